#include "core/common/beneath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mtl {

namespace {

// Longest part handed to the kernel at once: below PATH_MAX with room for the NUL, and
// always longer than one name (at most 255 bytes), so every part ends at a '/'.
constexpr std::size_t maxPart = PATH_MAX / 2;

std::atomic<bool> openat2Missing{false};

long callOpenat2(int baseFd, const char* path, int flags, bool beneath)
{
    open_how how{};
    how.flags = std::uint64_t(flags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | (beneath ? RESOLVE_BENEATH : 0);
    return ::syscall(SYS_openat2, baseFd, path, &how, sizeof how);
}

// Whether the last name of `path` is a link (the names before it being none). A folder
// wanted with O_NOFOLLOW that turns out to be a link fails with ENOTDIR; it is reported as
// the link it is (ELOOP), as a link on the way is.
bool endsInLink(int baseFd, const char* path, bool beneath)
{
    const long opened = callOpenat2(baseFd, path, O_PATH | O_NOFOLLOW | O_CLOEXEC, beneath);
    if (opened < 0) return false;
    const UniqueFd fd{int(opened)};
    struct stat status {};
    return ::fstat(fd.get(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The parts of `relative` no longer than maxPart each, every one but the last ending before
// a '/'; the caller opens all but the last as folders.
std::size_t partEnd(std::string_view relative)
{
    if (relative.size() <= maxPart) return relative.size();
    const std::size_t slash = relative.rfind('/', maxPart);
    // A name longer than the kernel allows: let the kernel say so.
    return slash == std::string_view::npos || slash == 0 ? relative.size() : slash;
}

UniqueFd openByComponents(int baseFd, std::string_view relative, int flags, bool beneath, int& error)
{
    UniqueFd current;
    int at = baseFd;
    std::string name;
    std::size_t position = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', position);
        const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
        name.assign(relative.substr(position, end - position));
        const bool last = relative.find_first_not_of('/', end) == std::string_view::npos;
        position = end + 1;
        if (name.empty() || name == ".") {
            if (!last) continue;
            name = ".";
        } else if (name == ".." && beneath) {
            error = EXDEV;
            return {};
        }
        const int wanted = last ? flags | O_NOFOLLOW | O_CLOEXEC : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        UniqueFd next(::openat(at, name.c_str(), wanted));
        if (!next) {
            error = errno;
            // A link where a folder is wanted says ENOTDIR here; openat2 says ELOOP, and so
            // does this, so that both ways report a link the same.
            struct stat status {};
            if (error == ENOTDIR && ::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(status.st_mode))
                error = ELOOP;
            return {};
        }
        current = std::move(next);
        at = current.get();
        if (last) break;
    }
    error = 0;
    return current;
}

UniqueFd openNoLinks(int baseFd, std::string_view relative, int flags, bool beneath, int& error)
{
    if (relative.empty()) relative = ".";
    if (openat2Missing.load(std::memory_order_relaxed)) return openByComponents(baseFd, relative, flags, beneath, error);
    flags |= O_NOFOLLOW | O_CLOEXEC;
    UniqueFd current;
    int at = baseFd;
    std::string part;
    for (;;) {
        const std::size_t end = partEnd(relative);
        const bool last = end == relative.size();
        part.assign(relative.substr(0, end));
        const long opened = callOpenat2(at, part.c_str(), last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC, beneath);
        if (opened < 0) {
            error = errno;
            if (error == ENOTDIR && (flags & O_DIRECTORY) && last && endsInLink(at, part.c_str(), beneath)) error = ELOOP;
            if (error != ENOSYS) return {};
            // An older kernel: the same walk a name at a time, from where this one got to.
            openat2Missing.store(true, std::memory_order_relaxed);
            return openByComponents(at, relative, flags, beneath, error);
        }
        current.reset(int(opened));
        at = current.get();
        if (last) break;
        relative.remove_prefix(end + 1);
    }
    error = 0;
    return current;
}

} // namespace

UniqueFd openBeneath(int baseFd, std::string_view relative, int flags, int& error)
{
    return openNoLinks(baseFd, relative, flags, true, error);
}

UniqueFd openComponentsBeneath(int baseFd, std::string_view relative, int flags, int& error)
{
    return openByComponents(baseFd, relative.empty() ? "." : relative, flags, true, error);
}

UniqueFd openFolderNoLinks(std::string_view path, int& error)
{
    if (!path.starts_with('/')) return openNoLinks(AT_FDCWD, path, O_PATH | O_DIRECTORY, false, error);
    const UniqueFd top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top) {
        error = errno;
        return {};
    }
    while (path.starts_with('/')) path.remove_prefix(1);
    return openNoLinks(top.get(), path, O_PATH | O_DIRECTORY, false, error);
}

} // namespace mtl
