#include "core/results/fileactions.h"

#include "core/common/asciitext.h"
#include "core/common/uniquefd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace mtl {

namespace {

// Kinds of file that a desktop runs, or hands to an interpreter, when they are opened.
constexpr std::array<std::string_view, 16> kRunnableTypes = {
    ".desktop", ".sh", ".bash", ".zsh", ".csh", ".ksh", ".py", ".pl", ".rb", ".run", ".appimage", ".jar",
    ".exe", ".bat", ".cmd", ".msi"};

bool hasRunnableType(std::string_view path)
{
    const std::string lower = foldCase(path);
    for (const std::string_view type : kRunnableTypes)
        if (lower.size() > type.size() && std::string_view(lower).ends_with(type)) return true;
    return false;
}

} // namespace

std::string folderPart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool looksRunnable(const std::string& path)
{
    if (hasRunnableType(path)) return true;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
    // Opened without blocking on a FIFO swapped in meanwhile, and checked again through the
    // descriptor: only a regular file's first bytes are read.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    char start[2] = {};
    return ::read(fd.get(), start, sizeof start) == 2 && start[0] == '#' && start[1] == '!';
}

} // namespace mtl
