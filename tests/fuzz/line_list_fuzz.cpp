// Fuzzing the line list reader, the reader of the mask lists, the ignore lists, the found list
// files and the autosave file, with both of its text rules: the bytes as stored, and decoded
// text (UTF-8 when the text is valid UTF-8 as a whole, Windows-1250 otherwise). Each input is
// checked against a plain reading of the line rules written out here, against the codec's
// own round trip, and against the writer (what is written reads back the same), and one
// input in sixteen also goes through a file.
//
//   line_list_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/common/textcodec.h"
#include "core/common/utf8.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

// The line rules as the reader's header states them, one character at a time.
std::vector<std::string> referenceLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    bool pendingCr = false;  // the last character was a CR: an LF now adds no line end
    for (const char c : bytes) {
        if (c == '\0') break;
        if (c == '\n' && pendingCr) {
            pendingCr = false;
            continue;
        }
        pendingCr = c == '\r';
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

void checkCodec(std::string_view bytes)
{
    const std::string decoded = mtl::decodeText(bytes);
    if (!mtl::isValidUtf8(decoded)) fail("decodeText gave invalid UTF-8", bytes);
    if (mtl::isValidUtf8(bytes) && decoded != bytes) fail("decodeText changed valid UTF-8", bytes);
    // Windows-1250 text loses nothing on its way to UTF-8 and back.
    const std::string converted = mtl::cp1250ToUtf8(bytes);
    char32_t missing = 0;
    const auto back = mtl::utf8ToCp1250Exact(converted, missing);
    if (!back || *back != bytes) fail("Windows-1250 round trip differs", bytes);
    (void)mtl::utf8ToCp1250Html(bytes);
}

class Scratch : public mtl::fuzz::ScratchFolder {
public:
    Scratch() : ScratchFolder("miotlarz-linefuzz") {}
};

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    return {
        "*.tmp\r\n*.bak\r\n~*.*\r\n",
        "a\nb\rc\r\n\n\rd",
        "\r\n\r\n\r\n",
        "za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1\r\n\x8C\x8F\xA3\r\n",  // Windows-1250
        "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n\xEF\xBB\xBFpierwsza\r\n",      // UTF-8
        std::string("przed\0po\r\n", 10),
        "\x81\x83\x88\x90\x98\xA0\xAD\r\n",
    };
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> raw = mtl::parseLineList(bytes, mtl::LineText::Bytes);
    if (raw != referenceLines(bytes)) fail("lines differ from the line rules", bytes);

    std::string_view text = bytes.substr(0, bytes.find('\0'));
    const std::vector<std::string> decoded = mtl::parseLineList(bytes, mtl::LineText::Decoded);
    if (decoded.size() != raw.size()) fail("decoded list has another number of lines", bytes);
    const bool utf8 = mtl::isValidUtf8(text);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string expected = utf8 ? raw[i] : mtl::cp1250ToUtf8(raw[i]);
        if (decoded[i] != expected) fail("decoded line differs", bytes);
        if (!mtl::isValidUtf8(decoded[i])) fail("decoded line is not UTF-8", bytes);
    }

    // What the writer makes of the entries reads back as the same entries.
    const std::string written = mtl::formatLineList(raw);
    if (mtl::parseLineList(written, mtl::LineText::Bytes) != raw) fail("written list reads back differently", bytes);

    checkCodec(text);

    if (size % 16 == 0) {
        const auto file = scratch.root / "lista.dat";
        try {
            mtl::writeLineList(file, decoded);
            if (mtl::readLineList(file) != decoded) fail("list file reads back differently", bytes);
            mtl::writeLineList(file, raw);
            if (mtl::readLineList(file, mtl::LineText::Bytes) != raw) fail("byte list file reads back differently", bytes);
        } catch (const mtl::Error& error) {
            fail("list file could not be written or read", error.what());
        }
    }
    return 0;
}
