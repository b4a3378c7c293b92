/*
 * Works out the values the backup and restore commands need around the archive component. These
 * are a new archive's path (with a free name chosen when the plain one is taken), the countdown
 * dialog's tick interval, the restore dialog's counts line and identity list lines, and a
 * blank-text test. Every function is independent and keeps no state; only freeArchivePath looks at
 * the file system.
 */
#include "core/backup/backupcommand.h"

#include "core/common/timestamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>

namespace mtl::backup {

namespace {

constexpr std::string_view kPrefix = "MtlBackup_";
constexpr std::string_view kExtension = ".mtb";
// More backups than this within one second is not a person at work.
constexpr int kMaxSameSecond = 999;

bool entryExists(std::string_view path)
{
    struct stat st {};
    const std::string text(path);
    // A name counts as taken when the stat succeeds or fails for any reason other than ENOENT.
    // Because a link is looked at itself, a dangling link also takes the name.
    return ::fstatat(AT_FDCWD, text.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the Gregorian rule: 2000 is a leap year and 1900 is not. `month` must lie in 1..12,
    // which the caller checks first.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

std::string archivePath(std::string_view folderText, std::string_view stamp)
{
    std::string path(folderText);
    path += kPrefix;
    path += stamp;
    path += kExtension;
    return path;
}

std::string freeArchivePath(std::string_view folderText, std::string_view stamp)
{
    std::string path = archivePath(folderText, stamp);
    // For example, if "S" and "S (2)" exist, the loop returns "S (3)". The last name tried is "S
    // (999)"; once it also exists, number reaches 1000 and the result is empty.
    for (int number = 2; entryExists(path); ++number) {
        if (number > kMaxSameSecond) return {};
        path = archivePath(folderText, std::string(stamp) + " (" + std::to_string(number) + ")");
    }
    return path;
}

std::string_view archiveFileName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<int> countdownInterval(std::string_view selected, long long listCount)
{
    if (selected == "1") return 10;
    // The comparison is textual: "10" and "2" are greater than "1", while "", "0" and "05" are
    // not.
    if (!(selected > std::string_view("1"))) return std::nullopt;
    if (listCount < 25) return 40;
    if (listCount < 50) return 70;
    if (listCount < 150) return 150;
    return 270;
}

std::string archiveCountsLine(std::int32_t fileCount, std::int32_t totalSize)
{
    // nearbyint rounds ties to even in the default rounding mode.
    const auto kilobytes = static_cast<long long>(std::nearbyint(static_cast<double>(totalSize) / 1024.0));
    // For example, 1536 bytes gives 1.5, which rounds to 2 KB, and 2560 bytes gives 2.5, which
    // also rounds to 2 KB. A negative total gives a negative count.
    return std::to_string(fileCount) + " plików, " + std::to_string(kilobytes) + " KB wszystkiego";
}

std::string identityLineText(std::string_view line)
{
    // The writer puts the path first and the date after the last tab: a path may hold a tab
    // of its own, the date never does.
    const auto tab = line.rfind('\t');
    if (tab == std::string_view::npos) return std::string(line);
    const std::string_view name = line.substr(0, tab);
    const auto equals = line.find('=', tab + 1);
    const std::string_view dateText =
        line.substr(tab + 1, equals == std::string_view::npos ? std::string_view::npos : equals - tab - 1);
    const std::string_view size = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);

    std::string date(dateText);
    std::int64_t packed = 0;
    const auto [end, error] = std::from_chars(dateText.data(), dateText.data() + dateText.size(), packed);
    // The whole date text must parse and fit in 32 bits; otherwise the raw text is shown.
    if (error == std::errc() && end == dateText.data() + dateText.size() && packed >= INT32_MIN && packed <= INT32_MAX) {
        // The packed date's high half: (year - 1980) * 512 + month * 32 + day.
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(packed)) >> 16;
        const int day = static_cast<int>(bits & 31);
        const int month = static_cast<int>((bits >> 5) & 15);
        const int year = static_cast<int>(bits >> 9) + 1980;
        // A month of 0 or a day past the month's end leaves the raw date text in place.
        if (month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)) date = shortDate(DateTime{year, month, day});
    }
    std::string text(name);
    text += " z ";
    text += date;
    text += ", ";
    text += size;
    text += " bajtów";
    return text;
}

bool isBlank(std::string_view text)
{
    // Control characters count as blanks too, as an edit's trimming takes them.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace mtl::backup
