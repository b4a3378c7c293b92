/*
 * Lists folders by decoding getdents64 records in place and answers status queries with statx
 * against the open folder's descriptor. Every listing, including those opened below others through
 * openBeneath, reads into the lister's single buffer by reference, so the lister must outlive them
 * all, and a refill by one listing overwrites the names another handed out.
 */
#include "core/scan/directorylister.h"

#include "core/common/beneath.h"
#include "core/common/uniquefd.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace mtl {

namespace {

// Large enough for a few hundred entries per call; folders of a typical tree fit in one.
constexpr std::size_t bufferSize = 32 * 1024;

// Only the folder and link kinds are taken from the listing; DT_UNKNOWN asks the caller to look
// the entry up, and regular files, devices, pipes and sockets all become Other.
EntryType typeOf(unsigned char type)
{
    switch (type) {
    case DT_DIR: return EntryType::Folder;
    case DT_LNK: return EntryType::Link;
    case DT_UNKNOWN: return EntryType::Unknown;
    default: return EntryType::Other;
    }
}

timespec toTimespec(const struct statx_timestamp& stamp) { return timespec{stamp.tv_sec, long(stamp.tv_nsec)}; }

class SystemListing final : public DirectoryListing {
public:
    SystemListing(UniqueFd fd, std::vector<char>& buffer) : m_fd(std::move(fd)), m_buffer(buffer) {}

    bool next(DirEntry& entry) override
    {
        // A refill happens only once the buffered records are used up; m_finished keeps a listing
        // that ended or failed from calling getdents64 again, where 0 marks the end and a negative
        // result keeps errno for error().
        if (m_position >= m_end) {
            if (m_finished) return false;
            const ssize_t read = ::getdents64(m_fd.get(), m_buffer.data(), m_buffer.size());
            if (read <= 0) {
                if (read < 0) m_error = errno;
                m_finished = true;
                return false;
            }
            m_position = 0;
            m_end = std::size_t(read);
        }
        // glibc's dirent64 has the layout of the kernel's records (linux_dirent64).
        const auto* record = reinterpret_cast<const struct dirent64*>(m_buffer.data() + m_position);
        // d_reclen covers the whole record with its padding, so the offset lands on the next
        // record; the name points into the shared buffer and is overwritten by the next refill.
        m_position += record->d_reclen;
        entry.cname = record->d_name;
        entry.name = std::string_view(record->d_name, std::strlen(record->d_name));
        entry.type = typeOf(record->d_type);
        return true;
    }

    int error() const override { return m_error; }

    int lookUp(const char* name, EntryStatus& out) override
    {
        struct statx buffer;
        const unsigned wanted = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                                STATX_CTIME | STATX_BTIME | STATX_INO;
        // A failing statx sets errno, which is returned as is; AT_SYMLINK_NOFOLLOW gives the link
        // itself.
        if (::statx(m_fd.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &buffer) != 0) return errno;
        out.mode = buffer.stx_mode;
        out.size = std::int64_t(buffer.stx_size);
        out.accessTime = toTimespec(buffer.stx_atime);
        out.modifyTime = toTimespec(buffer.stx_mtime);
        out.changeTime = toTimespec(buffer.stx_ctime);
        out.hasBirthTime = (buffer.stx_mask & STATX_BTIME) != 0;
        out.birthTime = out.hasBirthTime ? toTimespec(buffer.stx_btime) : out.changeTime;
        out.device = ::makedev(buffer.stx_dev_major, buffer.stx_dev_minor);
        out.inode = buffer.stx_ino;
        return 0;
    }

    std::unique_ptr<DirectoryListing> openBelow(std::string_view relative, int& error) override
    {
        UniqueFd fd = openBeneath(m_fd.get(), relative, O_RDONLY | O_DIRECTORY, error);
        if (!fd) return nullptr;
        return std::make_unique<SystemListing>(std::move(fd), m_buffer);
    }

private:
    UniqueFd m_fd;
    std::vector<char>& m_buffer;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
    int m_error = 0;
    bool m_finished = false;
};

} // namespace

SystemDirectoryLister::SystemDirectoryLister() : m_buffer(bufferSize) {}

std::unique_ptr<DirectoryListing> SystemDirectoryLister::open(const std::string& path, int& error)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::make_unique<SystemListing>(std::move(fd), m_buffer);
}

} // namespace mtl
