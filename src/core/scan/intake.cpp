#include "core/scan/intake.h"

#include "core/common/countertext.h"
#include "core/common/uniquefd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace mtl {

void LineIndex::rebuild(std::span<const std::string> lines)
{
    m_lines.clear();
    m_lines.reserve(lines.size());
    m_lines.insert(lines.begin(), lines.end());
}

std::string numberText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.0f", value);
        return digits;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

std::string listTotalText(std::span<const std::string> lines)
{
    RunningTotal total;
    total.reset(lines);
    return total.text();
}

void RunningTotal::reset(std::span<const std::string> lines)
{
    clear();
    for (const std::string& line : lines) add(parseInteger(line));
}

std::int64_t RunningTotal::kilobytes() const
{
    // Below 10^15 a sum of whole numbers is one itself, and its text is its plain digits.
    if (std::fabs(m_sum) < 1e15) return std::int64_t(m_sum) / 1024;
    return parseInteger(text()) / 1024;
}

std::string kbTextOfBytes(std::string_view bytesText)
{
    // Integer division truncates toward zero, as the kilobyte counter always has.
    return kbText(parseInteger(bytesText) / 1024);
}

std::optional<std::int64_t> currentSize(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return std::int64_t(status.st_size);
}

namespace {

// Changes the mode of the file an O_PATH descriptor stands for. Such a descriptor takes no
// fchmod; fchmodat2 takes it with an empty name, and on kernels without that call the
// descriptor's name under /proc reaches the very same file (not a name that could have been
// exchanged since).
void changeModeOf(int fd, mode_t mode)
{
#ifndef SYS_fchmodat2
    constexpr long SYS_fchmodat2 = 452;  // the same number on every architecture
#endif
    if (::syscall(SYS_fchmodat2, fd, "", mode, AT_EMPTY_PATH) == 0) return;
    if (errno != ENOSYS && errno != EINVAL) return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ::chmod(self.c_str(), mode);
}

} // namespace

namespace {

void clearAttributesOf(const std::filesystem::path& path, std::optional<FileIdentity> seen)
{
    // The entry is opened once, below its folder and without following it, and both the test
    // and the change apply to that very entry whatever happens to its name meanwhile.
    const std::string& text = path.native();
    const std::size_t slash = text.rfind('/');
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return;
    std::string_view folderPath = ".";
    if (slash == 0) folderPath = "/";
    else if (slash != std::string::npos) folderPath = std::string_view(text).substr(0, slash);
    const UniqueFd folder(::open(std::string(folderPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    const UniqueFd entry(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry) return;
    struct stat status {};
    if (::fstat(entry.get(), &status) != 0) return;
    // A link (never changed, nor its target), a device, a pipe: nothing to clear.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return;
    // Another file put under the name since the walk saw it is not the user's choice.
    if (seen && (std::uint64_t(status.st_dev) != seen->device || std::uint64_t(status.st_ino) != seen->inode)) return;
    if (status.st_mode & S_IWUSR) return;
    changeModeOf(entry.get(), (status.st_mode & 0777) | S_IWUSR);
}

} // namespace

void clearAllAttributes(const std::filesystem::path& path, FileIdentity seen) { clearAttributesOf(path, seen); }

void clearAllAttributes(const std::filesystem::path& path) { clearAttributesOf(path, std::nullopt); }

void ScanClock::tick()
{
    if (++m_seconds < 60) return;
    m_seconds = 0;
    if (++m_minutes < 60) return;
    m_minutes = 0;
    if (++m_hours == 24) m_hours = 0;
}

std::string ScanClock::text() const { return scanClockText(m_minutes, m_seconds); }

std::string scanClockText(int minutes, int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

std::string scanTrayHint(int gaugePercent, std::string_view foundText)
{
    return "Miotlarz 9 - [Wykonano: " + std::to_string(gaugePercent) + "%, Znaleziono: " + std::string(foundText)
           + "]";
}

} // namespace mtl
