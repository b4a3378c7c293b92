/*
 * Low-level file helpers built on POSIX calls: error texts, whole-file reading, complete writes,
 * folder creation, and temporary files. writeAtomically joins them. It creates a TempFile in the
 * target's folder, sets its permissions, writes and fsyncs it, renames it over the target with
 * replace, then syncs the folder. Every step takes its errno from these helpers and turns it into
 * a FileError.
 */
#include "core/common/fileio.h"

#include "core/common/errors.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mtl {

// Example: the action, then the path in quotes with a period, and the strerror text on its own
// line only when the errno is not 0.
std::string fileErrorText(std::string_view what, const std::filesystem::path& file, int errnoValue)
{
    std::string text(what);
    text += " \"";
    text += file.string();
    text += "\".";
    if (errnoValue != 0) {
        text += '\n';
        text += std::strerror(errnoValue);
    }
    return text;
}

std::string readFileBytes(const std::filesystem::path& file)
{
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw FileError(fileErrorText("Nie można otworzyć pliku", file, errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(fileErrorText("Nie można odczytać pliku", file, errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

int writeAll(int fd, std::span<const unsigned char> bytes)
{
    // Partial writes continue from where they stopped, and EINTR retries. It returns the errno (0
    // on success) so that each caller words its own error.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

int writeAll(int fd, std::string_view bytes)
{
    return writeAll(fd, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

void makeFolders(const std::filesystem::path& folder, mode_t mode)
{
    std::filesystem::path made;
    // Each prefix of the path is created in turn. EEXIST counts as success, which covers "/" and
    // every folder already there.
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), mode) == 0 || errno == EEXIST) continue;
        throw FileError(fileErrorText("Nie można utworzyć folderu", made, errno));
    }
}

UniqueFd openFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent_path, which means the working folder.
    return UniqueFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void removeFileQuietly(const std::filesystem::path& file) noexcept
{
    const std::string name = file.filename().string();
    // Names that do not denote a file are skipped. Any error is ignored, as noexcept requires.
    if (name.empty() || name == "." || name == "..") return;
    const UniqueFd folder = openFolder(file.parent_path());
    if (folder) (void)::unlinkat(folder.get(), name.c_str(), 0);
}

int syncFolder(int folderFd)
{
    // EINVAL is treated as success, as for file systems that cannot fsync a folder.
    if (::fsync(folderFd) == 0 || errno == EINVAL) return 0;
    return errno;
}

int keepPermissions(int fd, mode_t replacedMode)
{
    // Only the permission bits 0777 are carried over from the replaced file's mode.
    return ::fchmod(fd, replacedMode & 0777) == 0 ? 0 : errno;
}

TempFile::TempFile(TempFile&& other) noexcept
    : m_folder(other.m_folder), m_fd(std::move(other.m_fd)), m_name(std::move(other.m_name))
{
    // A moved-from string is left unspecified, so it is cleared, so that the other object's
    // discard cannot unlink the file.
    other.m_name.clear();
}

TempFile& TempFile::operator=(TempFile&& other) noexcept
{
    if (this != &other) {
        discard();
        m_folder = other.m_folder;
        m_fd = std::move(other.m_fd);
        m_name = std::move(other.m_name);
        other.m_name.clear();
    }
    return *this;
}

TempFile TempFile::create(int folderFd, std::string_view prefix, int& error)
{
    // A name of our own: no random source is needed, and O_EXCL settles a clash with a file
    // left behind by an earlier process that had the same ID.
    static std::atomic<unsigned> counter{0};
    const std::string base = std::string(prefix) + std::to_string(::getpid()) + '-';
    TempFile temp;
    error = EEXIST;
    // Only EEXIST leads to another try, up to 100 names such as ".mtl-write-4242-7". On failure
    // the TempFile is not valid, and error holds the last errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + std::to_string(counter++);
        const int fd = ::openat(folderFd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            temp.m_folder = folderFd;
            temp.m_fd.reset(fd);
            temp.m_name = std::move(name);
            error = 0;
            return temp;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    return temp;
}

int TempFile::replace(std::string_view target)
{
    // The file is closed before the rename so that a close error is reported too. On any error the
    // temporary file is removed.
    int error = m_fd.close() == 0 ? 0 : errno;
    if (error == 0 && ::renameat(m_folder, m_name.c_str(), m_folder, std::string(target).c_str()) != 0) error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    // Clearing the name keeps discard from unlinking the file now living under the target name.
    m_name.clear();
    return 0;
}

void TempFile::discard() noexcept
{
    m_fd.reset();
    if (!m_name.empty()) ::unlinkat(m_folder, m_name.c_str(), 0);
    m_name.clear();
}

namespace {

void writeAtomically(const std::filesystem::path& file, std::string_view bytes, std::optional<mode_t> mode)
{
    const auto fail = [&](int error) {
        throw FileError(fileErrorText("Nie można zapisać pliku", file, error));
    };
    const std::string name = file.filename().string();
    // A path such as "a/.." or one ending in "/" names no file, so it fails with EISDIR.
    if (name.empty() || name == "." || name == "..") fail(EISDIR);

    // Everything below happens inside the one folder opened here, so the temporary file and
    // the rename cannot end up in different places if the path changes meanwhile.
    const UniqueFd folder = openFolder(file.parent_path());
    if (!folder) fail(errno);
    struct stat replaced {};
    // Only a regular file being replaced gives its permissions to the new file.
    const bool replacing = ::fstatat(folder.get(), name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISREG(replaced.st_mode);

    int error = 0;
    TempFile temp = TempFile::create(folder.get(), ".mtl-write-", error);
    if (!temp.valid()) fail(error);
    // An explicit mode wins. Otherwise a new file keeps the 0666 that create passed, less the
    // umask.
    if (mode) {
        if (::fchmod(temp.fd(), *mode & 0777) != 0) fail(errno);
    } else if (replacing && (error = keepPermissions(temp.fd(), replaced.st_mode)) != 0) {
        fail(error);
    }
    if ((error = writeAll(temp.fd(), bytes)) != 0) fail(error);
    // The content is on disk before the rename makes it visible, and syncing the folder afterwards
    // makes the rename itself durable.
    if (::fsync(temp.fd()) != 0) fail(errno);
    if ((error = temp.replace(name)) != 0) fail(error);
    if ((error = syncFolder(folder.get())) != 0) fail(error);
}

} // namespace

void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes)
{
    writeAtomically(file, bytes, std::nullopt);
}

void writeFileAtomic(const std::filesystem::path& file, std::string_view bytes, mode_t mode)
{
    writeAtomically(file, bytes, mode);
}

} // namespace mtl
