// Where a stored file is written back, and the folders that keep a restore where it belongs: a
// restore into another folder never writes outside it (no ".." in a stored name, no symbolic
// link followed below the folder), and a restore to the stored paths follows only links that
// belong to the restoring user or to root (the rule the kernel applies in shared sticky
// folders), so another user's link cannot send a file elsewhere. Folders are reached one level
// at a time from folders held open, never by a path checked earlier.
#pragma once

#include "core/backup/backupfs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mtl::backup {

struct RestoreTarget {
    std::string path;
    bool refused = false;  // the stored name would lead elsewhere
};

// `destination` is empty (stored paths) or ends with "/". With `fullPath` the stored path
// without its leading "/" goes below the destination; otherwise only its file name.
RestoreTarget restoreTarget(std::string_view storedName, std::string_view destination, bool fullPath);

enum class FolderState { Ready, Missing, Refused };

struct FolderFound {
    FolderState state = FolderState::Missing;
    FolderHandle folder;  // when Ready
    bool made = false;    // this restore created the folder: only what it put there is in it
};

// The folders of one restore, kept open while files of them follow each other.
class RestoreFolders {
public:
    // `destination` as for restoreTarget; `user` is the restoring user, whose links (and
    // root's) a stored path may pass through.
    RestoreFolders(BackupFileSystem& files, std::string destination, std::uint32_t user);

    // The folder `folder` (a path ending with "/", or empty for the current folder), opened.
    // With `create` missing folders are made on the way, otherwise a missing one is Missing.
    // A link where none may be, or one that leads nowhere, refuses the folder; a folder that
    // cannot be made, or another kind of entry in its place, leaves it Missing. The folders
    // made are added to `made` (without their final "/") when given.
    FolderFound find(std::string_view folder, bool create, std::vector<std::string>* made = nullptr);

private:
    enum class LinkRule { Follow, Refuse, OwnedOnly };

    // From `base`, the folders of `key` after its first `from` characters.
    FolderFound walk(const std::string& key, std::size_t from, FolderFound base, LinkRule rule, bool create,
                     std::vector<std::string>* made);
    // One level down from `at` (replaced by the folder reached).
    FolderState step(FolderHandle& at, const std::string& name, LinkRule rule, bool create, bool& made, int& links);
    FolderFound start(bool absolute);

    BackupFileSystem& m_files;
    std::string m_destination;
    std::uint32_t m_user;
    // Where walks begin, each opened once: "/", the current folder and the destination.
    FolderFound m_root, m_current, m_destinationFolder;
    // The levels reached below them, by path; dropped when there are many (a file being
    // written keeps its own folder open).
    std::unordered_map<std::string, FolderFound> m_open;
};

} // namespace mtl::backup
