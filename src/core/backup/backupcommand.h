// What the program's backup and restore commands work out before and after they call the
// archive component: the name of a new archive, the countdown of the dialog that follows a
// backup, and the lines that describe an archive in the restore dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl::backup {

// The folder text and the file name joined as they stand: "MtlBackup_" + stamp + ".mtb". The
// folder text is expected to end with the separator; without it the name runs into the
// folder's own name, as the user set it.
std::string archivePath(std::string_view folderText, std::string_view stamp);

// archivePath, or, when something already stands at that name, the first free one of
// "MtlBackup_<stamp> (2).mtb", "(3)", ...: names change only once a second, and a second
// backup within the same second must not replace the first. Looked up in the folder itself,
// without following a link at the name. Empty when no free name is found.
std::string freeArchivePath(std::string_view folderText, std::string_view stamp);

// The file name part of an archive path (what the countdown dialog shows).
std::string_view archiveFileName(std::string_view path);

// The countdown dialog's tick interval in milliseconds. `selected` is the text of the count of
// files being backed up ("1" for the single-file command), `listCount` the found list's item
// count. Nothing when the dialog does not count down (a count text that is neither "1" nor
// greater than "1" as text). The found list's count at exactly 25, 50 and 150 falls into
// the next longer step.
std::optional<int> countdownInterval(std::string_view selected, long long listCount);

// "<count> plików, <KB> KB wszystkiego", the KB being the total divided by 1024 and rounded
// to the nearest whole number, ties to even.
std::string archiveCountsLine(std::int32_t fileCount, std::int32_t totalSize);

// One line of the identity list ("path\t<packed date>=<size>") as the restore dialog shows it:
// "path z <short date>, <size> bajtów". The path ends at the last tab (a path may hold a tab)
// and the date at the first "=" after it, so a path holding "=" is split correctly. A date that cannot be read is shown as it stands; a
// line without a tab is shown whole.
std::string identityLineText(std::string_view line);

// The text of an edit with leading and trailing blanks taken away is empty.
bool isBlank(std::string_view text);

} // namespace mtl::backup
