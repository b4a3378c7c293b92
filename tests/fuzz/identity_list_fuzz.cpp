// Fuzzing the reading of a backup's identity list: the split into lines the restore dialog
// and the archive walk share, the dialog's line text and the path the command line compares
// with the restored records. The lines must join back into the text, and the dialog must show
// the path the comparison uses (an archived path may hold a tab or an "=").
//
//   identity_list_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/backup/archivereader.h"
#include "core/backup/archivewalk.h"
#include "core/backup/backupcommand.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    return {
        "/home/ala/.cache/a.tmp\t1502236672=120\r\n/home/ala/b=c.log\t-1=7\r\n/tmp/x y\t0=0\r\n",
        "/home/ala/z\ttabem\t1502236672=5\r\n/home/ala/linia\nz LF\t99=1\r\nbez tabulatora\r\nostatnia\t12",
        "\r\n\r\n\t\r\n\t=\r\n\t2147483647=\r\n\t-2147483649=1\r\n\t+5=1\r\n",
    };
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace bk = mtl::backup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = bk::splitIdentityList(text);

    std::string joined;
    for (const std::string& line : lines) {
        if (line.find("\r\n") != std::string::npos) fail("a line holds a line end", text);
        joined += line;
        joined += "\r\n";
    }
    if (!text.ends_with("\r\n") && !lines.empty()) joined.resize(joined.size() - 2);
    if (joined != text) fail("the lines do not join back into the list", text);

    std::vector<std::string> paths;
    for (const std::string& line : lines) {
        const std::string shown = bk::identityLineText(line);
        const std::string_view path = bk::identityListPath(line);
        if (line.find('\t') == std::string::npos) {
            if (shown != line) fail("a line without a tab is not shown whole", line);
        } else if (!std::string_view(shown).starts_with(std::string(path) + " z ")) {
            fail("the restore dialog shows another path than the comparison uses", line);
        }
        paths.emplace_back(path);
    }
    // The records a restore would write for exactly these paths agree with the list.
    if (bk::compareIdentityList(lines, paths).any()) fail("the list disagrees with its own paths", text);
    return 0;
}
