/*
 * Implements the ignore lists' rules: equality of two entries by kind, the compare that cancels
 * found lines one for one against the path ignore list through a count per distinct entry, the
 * check that a listed path still names something other than a folder, and the repair message.
 */
#include "core/results/ignorelist.h"

#include "core/common/asciitext.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

namespace mtl {

bool sameIgnoreEntry(std::string_view a, std::string_view b, IgnoreEntry kind)
{
    if (kind == IgnoreEntry::Path) return a == b;
    return equalFoldingCase(a, b);
}

bool ignoreListHolds(std::span<const std::string> list, std::string_view entry, IgnoreEntry kind)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& line) { return sameIgnoreEntry(line, entry, kind); });
}

CompareOutcome compareWithIgnoreList(std::span<const std::string> found, std::span<const std::string> ignored)
{
    // How many found lines each distinct ignore entry may still cancel.
    std::unordered_map<std::string_view, std::size_t> left;
    left.reserve(ignored.size());
    // Equal ignore entries add up: with ignored [a, a] and found [a, a, a], the first two found
    // lines are cancelled and index 2 is kept, giving ignored 2.
    for (const auto& entry : ignored) ++left[entry];

    CompareOutcome outcome;
    outcome.kept.reserve(found.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        const auto partner = left.find(found[index]);
        if (partner != left.end() && partner->second > 0) {
            --partner->second;
            ++outcome.ignored;
        } else {
            outcome.kept.push_back(index);
        }
    }
    return outcome;
}

bool ignoredFileExists(const std::filesystem::path& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, and symlink_status lets a link
    // whose target is gone still count as present.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(status)) return false;
    return !std::filesystem::is_directory(status);
}

std::string repairReport(std::size_t removed, std::size_t remaining)
{
    return "Usunięto błędnych odwołań do plików:  " + std::to_string(removed) + "\nPozostało dobrych wpisów:                    "
         + std::to_string(remaining);
}

} // namespace mtl
