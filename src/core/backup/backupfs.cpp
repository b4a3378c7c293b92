#include "core/backup/backupfs.h"

#include "core/backup/archiveformat.h"
#include "core/common/beneath.h"
#include "core/common/errors.h"
#include "core/common/fileio.h"

#include <algorithm>
#include <optional>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mtl::backup {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kIoBufferSize = 256 * 1024;
constexpr std::size_t kMinReadBufferSize = 4096;
// Most restored files are small; a buffer below the allocator's mapping threshold is reused
// from file to file instead of being mapped and unmapped each time.
constexpr std::size_t kRestoreBufferSize = 64 * 1024;

[[noreturn]] void fail(std::string_view what, const fs::path& file, int err)
{
    throw FileError(fileErrorText(what, file, err));
}

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Directory;
    if (S_ISLNK(mode)) return EntryKind::Symlink;
    return EntryKind::Other;
}

EntryStatus statusFrom(const struct stat& st)
{
    return {kindOf(st.st_mode), static_cast<std::uint64_t>(st.st_size), packDosDate(st.st_mtime),
            static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint32_t>(st.st_mode), static_cast<std::uint32_t>(st.st_uid),
            static_cast<std::uint32_t>(st.st_gid)};
}

// A path longer than the kernel takes at once (a very deep folder chain) is reached through
// its folder, opened a part at a time without following a link on the way; the last name is
// then looked up below that folder. Empty when the path is not too long or its folder cannot
// be opened, with errno telling why.
struct LongPath {
    UniqueFd folder;
    std::string name;
};
std::optional<LongPath> longPathParts(const fs::path& path)
{
    if (errno != ENAMETOOLONG || !path.has_parent_path() || !path.has_filename()) return std::nullopt;
    int error = 0;
    LongPath parts{openFolderNoLinks(path.parent_path().native(), error), path.filename().native()};
    if (!parts.folder) {
        errno = error;
        return std::nullopt;
    }
    return parts;
}

int statLong(const fs::path& path, struct stat& st, bool followLink)
{
    if (::fstatat(AT_FDCWD, path.c_str(), &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0) return 0;
    const auto parts = longPathParts(path);
    if (!parts) return -1;
    return ::fstatat(parts->folder.get(), parts->name.c_str(), &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW);
}

UniqueFd openLong(const fs::path& path, int flags)
{
    UniqueFd fd(::open(path.c_str(), flags));
    if (fd) return fd;
    const auto parts = longPathParts(path);
    if (!parts) return fd;
    return UniqueFd(::openat(parts->folder.get(), parts->name.c_str(), flags));
}

// Opens a regular file for reading. Other kinds are refused before they can block (a FIFO
// would wait for a writer) or fail later.
UniqueFd openRegular(const fs::path& path, struct stat& st)
{
    UniqueFd fd = openLong(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd.get() < 0) fail("Nie można otworzyć pliku", path, errno);
    if (::fstat(fd.get(), &st) != 0) fail("Nie można otworzyć pliku", path, errno);
    if (!S_ISREG(st.st_mode)) fail("Nie można otworzyć pliku", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void writeAll(int fd, const unsigned char* data, std::size_t size, const fs::path& path)
{
    if (const int error = mtl::writeAll(fd, std::span(data, size))) fail("Nie można zapisać pliku", path, error);
}

class SystemSource final : public SourceFile {
public:
    SystemSource(const fs::path& path, UniqueFd fd, const struct stat& st)
        : m_path(path), m_fd(std::move(fd)), m_size(static_cast<std::uint64_t>(st.st_size)),
          m_date(packDosDate(st.st_mtime))
    {
    }
    std::uint64_t size() const override { return m_size; }
    std::int32_t date() const override { return m_date; }
    std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override
    {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t n = ::pread(m_fd.get(), into.data() + done, into.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("Nie można odczytać pliku", m_path, errno);
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

private:
    fs::path m_path;
    UniqueFd m_fd;
    std::uint64_t m_size = 0;
    std::int32_t m_date = 0;
};

class SystemArchiveReader final : public ReadableFile {
public:
    explicit SystemArchiveReader(const fs::path& path) : m_path(path)
    {
        struct stat st {};
        m_fd = openRegular(path, st);
        m_size = static_cast<std::uint64_t>(st.st_size);
        // No larger than the archive: looking into a small one (the restore dialog lists and
        // opens them one after another) costs no quarter-megabyte buffer each time.
        m_buffer.resize(std::clamp<std::uint64_t>(m_size, kMinReadBufferSize, kIoBufferSize));
    }
    std::size_t read(std::span<unsigned char> into) override
    {
        std::size_t done = 0;
        while (done < into.size()) {
            if (m_begin == m_end && !fill()) break;
            const std::size_t n = std::min(into.size() - done, m_end - m_begin);
            std::memcpy(into.data() + done, m_buffer.data() + m_begin, n);
            m_begin += n;
            done += n;
        }
        m_position += done;
        return done;
    }
    std::uint64_t skip(std::uint64_t count) override
    {
        const std::uint64_t buffered = m_end - m_begin;
        if (count <= buffered) {
            m_begin += count;
            m_position += count;
            return count;
        }
        const std::uint64_t fileOffset = m_position + buffered;  // where the descriptor stands
        const std::uint64_t target = std::min(m_position + count, std::max(m_size, fileOffset));
        if (::lseek(m_fd.get(), static_cast<off_t>(target), SEEK_SET) < 0) fail("Nie można odczytać pliku", m_path, errno);
        m_begin = m_end = 0;
        const std::uint64_t moved = target - m_position;
        m_position = target;
        return moved;
    }
    std::uint64_t position() const override { return m_position; }

private:
    bool fill()
    {
        for (;;) {
            const ssize_t n = ::read(m_fd.get(), m_buffer.data(), m_buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("Nie można odczytać pliku", m_path, errno);
            }
            m_begin = 0;
            m_end = static_cast<std::size_t>(n);
            return n > 0;
        }
    }

    fs::path m_path;
    UniqueFd m_fd;
    std::vector<unsigned char> m_buffer;
    std::size_t m_begin = 0, m_end = 0;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
};

// Buffered writing to a descriptor; the owner closes or discards.
class BufferedWriter {
public:
    BufferedWriter(fs::path path, std::size_t capacity) : m_path(std::move(path)), m_capacity(capacity) {}
    void write(int fd, std::span<const unsigned char> bytes)
    {
        if (m_buffer.size() + bytes.size() > m_capacity) {
            flush(fd);
            if (bytes.size() >= m_capacity) {
                writeAll(fd, bytes.data(), bytes.size(), m_path);
                m_position += bytes.size();
                return;
            }
        }
        if (m_buffer.capacity() == 0) m_buffer.reserve(m_capacity);
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
        m_position += bytes.size();
    }
    void flush(int fd)
    {
        if (m_buffer.empty()) return;
        try {
            writeAll(fd, m_buffer.data(), m_buffer.size(), m_path);
        } catch (...) {
            m_buffer.clear();  // what did not get out is lost either way; the error says so
            throw;
        }
        m_buffer.clear();
    }
    std::uint64_t position() const { return m_position; }

private:
    fs::path m_path;
    std::size_t m_capacity;
    std::vector<unsigned char> m_buffer;
    std::uint64_t m_position = 0;
};

// Creates an archive volume without ever writing through what stood at its name: the file is
// made exclusively and without following a link, in the folder opened once here (the user
// named that folder, so links on the way to it are followed). An older file or link at the
// name is removed first; truncating it instead would also empty every other name of that file,
// or the file a link there leads to.
UniqueFd createExclusive(const fs::path& path, const UniqueFd& folder)
{
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") fail("Nie można utworzyć pliku", path, EISDIR);
    if (!folder) fail("Nie można utworzyć pliku", path, errno);
    std::optional<mode_t> replacedMode;
    // Someone who keeps putting something back at the name wins after a few rounds: the
    // archive is then not made rather than written where it should not be.
    for (int attempt = 0; attempt < 8; ++attempt) {
        UniqueFd fd(::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd) {
            if (replacedMode) keepPermissions(fd.get(), *replacedMode);
            return fd;
        }
        if (errno != EEXIST) fail("Nie można utworzyć pliku", path, errno);
        struct stat st {};
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone again
        // A folder, a FIFO or a device at the name is not an older archive.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) fail("Nie można utworzyć pliku", path, EEXIST);
        if (S_ISREG(st.st_mode)) replacedMode = st.st_mode;
        if (::unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) fail("Nie można utworzyć pliku", path, errno);
    }
    fail("Nie można utworzyć pliku", path, EEXIST);
}

class SystemArchiveWriter final : public WritableFile {
public:
    explicit SystemArchiveWriter(const fs::path& path)
        : m_path(path), m_writer(path, kIoBufferSize), m_folder(openFolder(path.parent_path())),
          m_fd(createExclusive(path, m_folder))
    {
    }
    ~SystemArchiveWriter() override
    {
        try {
            m_writer.flush(m_fd.get());
        } catch (const FileError&) {
            // The owner flushes before it lets go of a volume it wants complete.
        }
    }
    void write(std::span<const unsigned char> bytes) override { m_writer.write(m_fd.get(), bytes); }
    std::uint64_t position() const override { return m_writer.position(); }
    void flush() override { m_writer.flush(m_fd.get()); }
    // The folder held since the file was made is the one its name stands in.
    void sync() override
    {
        flush();
        if (::fsync(m_fd.get()) != 0) fail("Nie można zapisać pliku", m_path, errno);
        if (::fsync(m_folder.get()) != 0 && errno != EINVAL) fail("Nie można zapisać pliku", m_path, errno);
    }

private:
    fs::path m_path;
    BufferedWriter m_writer;
    UniqueFd m_folder;
    UniqueFd m_fd;
};

class SystemRestoredFile final : public RestoredFile {
public:
    SystemRestoredFile(FolderHandle folder, const std::string& name, const std::string& shown,
                       const EntryStatus& existing)
        : m_folder(std::move(folder)), m_name(name), m_shown(shown), m_writer(shown, kRestoreBufferSize),
          m_replaces(existing.exists())
    {
        // The temporary file and the rename at commit both happen in the folder held here.
        int error = 0;
        m_temp = TempFile::create(m_folder->get(), ".mtl-restore-", error);
        if (!m_temp.valid()) fail("Nie można utworzyć pliku", m_shown, error);
        // A replaced file keeps its permissions (and, when we may, its owner). Neither is worth
        // failing the restore for: the restored content matters more.
        if (existing.kind == EntryKind::File) {
            keepPermissions(m_temp.fd(), existing.mode);
            if (::geteuid() == 0 && ::fchown(m_temp.fd(), existing.owner, existing.group) != 0) {
                // the owner stays the restoring user
            }
        }
    }
    void write(std::span<const unsigned char> bytes) override { m_writer.write(m_temp.fd(), bytes); }
    std::uint64_t position() const override { return m_writer.position(); }
    void flush() override { m_writer.flush(m_temp.fd()); }
    void commit(std::int32_t date) override
    {
        m_writer.flush(m_temp.fd());
        if (const auto when = unpackDosDate(date)) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {*when, 0}};
            ::futimens(m_temp.fd(), times);
        }
        // A file that replaces another is on disk before it takes the name, so a crash leaves
        // the old file or the whole new one. A new name puts nothing at risk, and flushing
        // each of thousands of small files would make a restore ten times slower.
        if (m_replaces && ::fsync(m_temp.fd()) != 0) fail("Nie można zapisać pliku", m_shown, errno);
        if (const int error = m_temp.replace(m_name)) fail("Nie można zapisać pliku", m_shown, error);
    }

private:
    FolderHandle m_folder;
    std::string m_name, m_shown;
    BufferedWriter m_writer;
    bool m_replaces;
    TempFile m_temp;  // after the folder it lives in; removed unless committed
};

class SystemFileSystem final : public BackupFileSystem {
public:
    EntryStatus status(const fs::path& path) override
    {
        struct stat st {};
        if (statLong(path, st, true) != 0) return {};
        return statusFrom(st);
    }
    EntryStatus linkStatus(const fs::path& path) override
    {
        struct stat st {};
        if (statLong(path, st, false) != 0) return {};
        return statusFrom(st);
    }
    std::vector<FolderEntry> listFolder(const fs::path& folder) override
    {
        std::vector<FolderEntry> entries;
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
        if (!dir) return entries;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            EntryKind kind = EntryKind::Other;
            switch (entry->d_type) {
            case DT_REG: kind = EntryKind::File; break;
            case DT_DIR: kind = EntryKind::Directory; break;
            case DT_LNK: kind = EntryKind::Symlink; break;
            case DT_UNKNOWN: {
                struct stat st {};
                if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) kind = kindOf(st.st_mode);
                break;
            }
            default: break;
            }
            entries.push_back({std::string(name), kind});
        }
        return entries;
    }
    std::unique_ptr<SourceFile> openSource(const fs::path& path) override
    {
        UniqueFd fd = openLong(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd.get() < 0) {
            if (errno == ENOENT || errno == ENOTDIR) return nullptr;
            fail("Nie można otworzyć pliku", path, errno);
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) fail("Nie można otworzyć pliku", path, errno);
        // O_NONBLOCK kept a FIFO from waiting; on a regular file it changes nothing.
        if (!S_ISREG(st.st_mode)) return nullptr;
        return std::make_unique<SystemSource>(path, std::move(fd), st);
    }
    std::unique_ptr<ReadableFile> openArchive(const fs::path& path) override
    {
        return std::make_unique<SystemArchiveReader>(path);
    }
    std::unique_ptr<WritableFile> createArchive(const fs::path& path) override
    {
        return std::make_unique<SystemArchiveWriter>(path);
    }
    fs::path writeTempFile(std::string_view prefix, std::string_view bytes) override
    {
        std::error_code ec;
        fs::path folder = fs::temp_directory_path(ec);
        if (ec) folder = "/tmp";
        std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
        UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
        if (fd.get() < 0) fail("Nie można utworzyć pliku", pattern, errno);
        try {
            writeAll(fd.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pattern);
            if (fd.close() != 0) fail("Nie można zapisać pliku", pattern, errno);
        } catch (...) {
            ::unlink(pattern.c_str());
            throw;
        }
        return pattern;
    }
    bool removeFile(const fs::path& path) override { return ::unlink(path.c_str()) == 0; }
    UniqueFd openFolderPath(const fs::path& path, int& error) override
    {
        UniqueFd fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        error = fd ? 0 : errno;
        // Too long to be taken at once: opened a part at a time, following no link.
        if (error == ENAMETOOLONG) fd = openFolderNoLinks(path.native(), error);
        return fd;
    }
    UniqueFd openSubfolder(int folder, const std::string& name, bool followLink, int& error) override
    {
        // O_PATH: only a base for the *at calls, so a folder that may be searched but not
        // listed still serves.
        const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
        UniqueFd fd(::openat(folder, name.c_str(), flags));
        error = fd ? 0 : errno;
        return fd;
    }
    bool makeSubfolder(int folder, const std::string& name) override { return ::mkdirat(folder, name.c_str(), 0777) == 0; }
    EntryStatus entryStatus(int folder, const std::string& name) override
    {
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
        return statusFrom(st);
    }
    std::optional<LinkInfo> readLink(int folder, const std::string& name) override
    {
        const UniqueFd link(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!link || ::fstat(link.get(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(link.get(), "", target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        return LinkInfo{static_cast<std::uint32_t>(st.st_uid), std::move(target)};
    }
    std::unique_ptr<RestoredFile> createRestored(FolderHandle folder, const std::string& name, const std::string& shown,
                                                 const EntryStatus& existing) override
    {
        return std::make_unique<SystemRestoredFile>(std::move(folder), name, shown, existing);
    }
    bool archiveAttribute(const fs::path&) override { return false; }
    void clearArchiveAttribute(const fs::path&) override {}
};

} // namespace

BackupFileSystem& systemFileSystem()
{
    static SystemFileSystem instance;
    return instance;
}

std::size_t MemoryReadable::read(std::span<unsigned char> into)
{
    const std::size_t n = std::min(into.size(), m_bytes.size() - m_position);
    std::memcpy(into.data(), m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

std::uint64_t MemoryReadable::skip(std::uint64_t count)
{
    const std::uint64_t n = std::min<std::uint64_t>(count, m_bytes.size() - m_position);
    m_position += static_cast<std::size_t>(n);
    return n;
}

void MemoryWritable::write(std::span<const unsigned char> bytes)
{
    m_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace mtl::backup
