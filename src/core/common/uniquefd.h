// The owner of a POSIX file descriptor: closes it when it goes out of scope, moves but never
// copies, so a descriptor is closed exactly once whatever path the code leaves by. Every
// descriptor the core opens lives in one of these.
#pragma once

#include <unistd.h>

namespace mtl {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Gives the descriptor up without closing it.
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes the one held (if any) and takes `fd`.
    void reset(int fd = -1) noexcept
    {
        if (m_fd >= 0 && m_fd != fd) ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and returns what close() returned, for writers whose data may only fail to
    // reach the disk at this point; the descriptor is gone either way.
    int close() noexcept
    {
        if (m_fd < 0) return 0;
        return ::close(release());
    }

private:
    int m_fd = -1;
};

} // namespace mtl
