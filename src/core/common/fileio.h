// Whole-file reading and atomic replacement, with errors that name the file, and the pieces
// every writer that replaces a file by renaming shares: the temporary file beside the
// target, the permissions a replaced file keeps and the flush of the folder.
#pragma once

#include "core/common/uniquefd.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace mtl {

// Throws FileError when the file cannot be opened or read.
std::string readFileBytes(const std::filesystem::path& file);
// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder, so readers see the old or the new file, never a part, and the new
// one survives a crash once this returns. A new file gets the usual permissions of the
// process (0666 less its creation mask); a replaced regular file keeps its permission bits.
// A symbolic link at the target is replaced, never followed. On failure the target is as it
// was and no temporary file is left, except when only the folder's flush after the rename
// fails: the new file is then in place, but its name may not survive a crash, so FileError is
// thrown all the same. Throws FileError.
void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same, the new file getting exactly the permission bits `mode` (less any set-user-ID,
// set-group-ID and sticky bit), for files that must be executable.
void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

// "Nie można otworzyć pliku "PATH".\n<reason>" and its relatives.
std::string fileErrorText(std::string_view what, const std::filesystem::path& file, int errnoValue);

// Writes every byte, resuming after interruptions; 0 or the errno of the failure.
int writeAll(int fd, std::span<const unsigned char> bytes);
int writeAll(int fd, std::string_view bytes);

// Makes every missing folder of `folder` with the permission bits `mode` (less the creation
// mask); existing ones are left as they are. Throws FileError naming the folder that failed.
void makeFolders(const std::filesystem::path& folder, mode_t mode);

// Opens a folder for the *at calls and for syncFolder; empty (errno set) when it cannot.
UniqueFd openFolder(const std::filesystem::path& folder);

// Removes one of the program's own files, relative to its opened folder: a link put at the
// name goes itself (never its target), a folder there is never removed, and a file already
// gone, or one that cannot be removed, is passed over.
void removeFileQuietly(const std::filesystem::path& file) noexcept;

// Flushes a folder's entries to disk, so a rename in it survives a crash; 0 or the errno.
// A file system that cannot flush a folder at all counts as done.
int syncFolder(int folderFd);

// Sets on `fd` the permission bits of a file being replaced, so that the new file has the
// rights the old one had. Set-user-ID, set-group-ID and sticky bits are never passed on.
// 0 or the errno.
int keepPermissions(int fd, mode_t replacedMode);

// A new file under a temporary name in a folder, to be renamed over a name in the same
// folder once it is complete; removed again unless it was. The folder's descriptor is
// borrowed and must stay open while this lives.
class TempFile {
public:
    TempFile() = default;
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    ~TempFile() { discard(); }

    // Creates an empty file in `folderFd` named `prefix`, the process ID, '-' and a counter,
    // exclusively and without following a link, taking the next name while one is in use.
    // It gets the permissions of any new file (0666 less the creation mask, which the kernel
    // applies), so nothing process-wide is read or changed. On failure the result is empty
    // and `error` holds the errno.
    static TempFile create(int folderFd, std::string_view prefix, int& error);

    bool valid() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    const std::string& name() const { return m_name; }

    // Closes the file (close's own failure included) and renames it over `target` in the same
    // folder. 0 or the errno; on failure the temporary file is removed, the target untouched.
    int replace(std::string_view target);
    // Closes and removes it (also done when it goes out of scope uncommitted).
    void discard() noexcept;

private:
    int m_folder = -1;
    UniqueFd m_fd;
    std::string m_name;  // empty once renamed or removed
};

} // namespace mtl
