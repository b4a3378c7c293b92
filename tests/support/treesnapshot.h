// What a folder tree holds, to see that nothing in it changed: every entry's kind and
// permission bits, inode, modification time and bytes. And a tree's permissions set at once,
// to make an installed data folder read-only as a package installs it.
#pragma once

#include "support/fakes.h"

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

namespace mtl::test {

struct TreeEntry {
    mode_t mode = 0;
    ino_t inode = 0;
    long long mtimeNs = 0;
    std::string bytes;
    bool operator==(const TreeEntry&) const = default;
};
// By path below the root ("." for the root itself). Links are taken as themselves.
using TreeSnapshot = std::map<std::string, TreeEntry>;

inline TreeEntry treeEntryOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    TreeEntry entry{info.st_mode, info.st_ino, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec, {}};
    if (S_ISREG(info.st_mode)) entry.bytes = readFile(path);
    return entry;
}

inline TreeSnapshot treeSnapshot(const std::filesystem::path& root)
{
    TreeSnapshot result{{".", treeEntryOf(root)}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        result[std::filesystem::relative(entry.path(), root).string()] = treeEntryOf(entry.path());
    return result;
}

// Sets the permission bits of the root and of every folder and file below it (links are left).
inline void setTreeModes(const std::filesystem::path& root, std::filesystem::perms folders,
                         std::filesystem::perms files)
{
    std::filesystem::permissions(root, folders);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_symlink()) std::filesystem::permissions(entry.path(), entry.is_directory() ? folders : files);
}

} // namespace mtl::test
