// How the search engine lists folders: entries in the order the file system returns them,
// the folder bit straight from the listing, and the status of an entry (lstat, never
// following a link) only when asked for. Only the root is opened by its path; every other
// folder is opened below the open root, following no link on the way, so a folder exchanged
// for a link after its parent was listed is refused rather than entered. The engine takes the
// lister as an interface so that tests can make chosen folders fail as a folder the user may
// not read does, or change the tree at a chosen moment.
//
// Threads: the engine opens and reads listings on a helper thread, one listing read at a time
// and each to its end before the next is opened; a listing that has been read stays open for
// lookUp() calls from the walking thread until it is destroyed there. The root's listing
// stays open for the whole walk: the helper opens folders below it while the walking thread
// may still look its entries up.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

enum class EntryType : std::uint8_t {
    Unknown,  // the file system did not say; ask for the status
    Folder,
    Link,     // a symbolic link, whatever it points to
    Other,    // a regular file, a device, a pipe, a socket
};

struct DirEntry {
    std::string_view name;
    const char* cname = nullptr;  // the same, NUL-terminated
    EntryType type = EntryType::Unknown;
};

struct EntryStatus {
    std::uint32_t mode = 0;  // st_mode: type and permission bits
    std::int64_t size = 0;
    timespec accessTime{};
    timespec modifyTime{};
    timespec changeTime{};
    timespec birthTime{};  // the status change time where the file system keeps no birth time
    bool hasBirthTime = false;
    std::uint64_t device = 0;  // st_dev: with the inode, which file this is
    std::uint64_t inode = 0;
};

// One open folder. Destroying it closes it.
class DirectoryListing {
public:
    virtual ~DirectoryListing() = default;
    // The next entry ("." and ".." included, as the system gives them); false at the end of
    // the listing or when it broke off (then error() tells why). The entry's texts stay
    // valid until the next call.
    virtual bool next(DirEntry& entry) = 0;
    // 0, or the errno of a listing that broke off before its end.
    virtual int error() const = 0;
    // The status of the entry `name` of this folder, the entry itself when it is a link:
    // 0, ENOENT when the entry vanished in the meantime, or another errno when the folder's
    // entries cannot be looked up at all (EACCES: the folder may be read but not searched).
    virtual int lookUp(const char* name, EntryStatus& out) = 0;
    // Opens the folder `relative` below this one ("a/b", built from listed names; empty for
    // this folder itself) for listing, refusing a link anywhere on the way (ELOOP) and any
    // way out of this folder; null and the errno when it cannot be listed. Paths of any
    // length are taken.
    virtual std::unique_ptr<DirectoryListing> openBelow(std::string_view relative, int& error) = 0;
};

class DirectoryLister {
public:
    virtual ~DirectoryLister() = default;
    // Opens the root of a walk, `path` as the user chose it (a link as its last part is
    // followed: the user picked it), or gives null and the errno that says why the folder
    // cannot be listed.
    virtual std::unique_ptr<DirectoryListing> open(const std::string& path, int& error) = 0;
};

// The real one: open(O_DIRECTORY) for the root, openat2 below it (core/common/beneath.h),
// getdents64 into one buffer shared by its listings (only one is read at a time), statx
// relative to the open folder.
class SystemDirectoryLister final : public DirectoryLister {
public:
    SystemDirectoryLister();
    std::unique_ptr<DirectoryListing> open(const std::string& path, int& error) override;

private:
    std::vector<char> m_buffer;
};

} // namespace mtl
