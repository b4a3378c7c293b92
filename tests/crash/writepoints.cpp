// The counted calls: writing bytes, flushing them, renaming, removing and truncating. Opening
// a new file is no point of its own: being killed right after it is the same as being killed
// just before the first write that follows. Each definition here takes the place of the C
// library's for the whole process and hands over to the library's own through dlsym; those the
// library declares as never throwing carry its own __THROW, so the declarations agree.
// The 64-bit file offset names are defined here each under its own name, so the build's
// choice of offset size must not rename the 32-bit ones onto them.
#undef _FILE_OFFSET_BITS
#include "writepoints.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_points{0};
long g_killAt = 0;
long g_failAt = 0;

// False when the call must fail instead of being made.
bool passPoint()
{
    if (!g_armed.load()) return true;
    const long point = g_points.fetch_add(1) + 1;
    if (point == g_killAt) ::raise(SIGKILL);
    if (point == g_failAt) {
        errno = EIO;
        return false;
    }
    return true;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void mtl_write_points_arm(long killAt, long failAt)
{
    g_points = 0;
    g_killAt = killAt;
    g_failAt = failAt;
    g_armed = true;
}

long mtl_write_points_disarm()
{
    g_armed = false;
    return g_points.load();
}

ssize_t write(int fd, const void* bytes, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!passPoint()) return -1;
    return real(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (!passPoint()) return -1;
    return real(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (!passPoint()) return -1;
    return real(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (!passPoint()) return -1;
    return real(fd, parts, count);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (!passPoint()) return -1;
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (!passPoint()) return -1;
    return real(fd);
}

int ftruncate(int fd, off_t length) __THROW
{
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    if (!passPoint()) return -1;
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) __THROW
{
    static const auto real = next<int (*)(int, off64_t)>("ftruncate64");
    if (!passPoint()) return -1;
    return real(fd, length);
}

int rename(const char* from, const char* to) __THROW
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (!passPoint()) return -1;
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) __THROW
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    if (!passPoint()) return -1;
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (!passPoint()) return -1;
    return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) __THROW
{
    static const auto real = next<int (*)(const char*)>("unlink");
    if (!passPoint()) return -1;
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) __THROW
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    if (!passPoint()) return -1;
    return real(folder, path, flags);
}

int remove(const char* path) __THROW
{
    static const auto real = next<int (*)(const char*)>("remove");
    if (!passPoint()) return -1;
    return real(path);
}

} // extern "C"
