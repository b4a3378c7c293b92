#include "core/platform/programfolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// Set by the build from the install layout (GNUInstallDirs): the data folder relative to the
// executables' folder.
#ifndef MIOTLARZ_DATA_FROM_BINDIR
#error "MIOTLARZ_DATA_FROM_BINDIR comes from the build (src/core/CMakeLists.txt)"
#endif

namespace mtl {
namespace {

bool isFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether this process may change the folder's entries and those of its Filtry. The effective
// IDs count, as for any write the program makes.
bool writable(const std::filesystem::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, (folder / "Filtry").c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

std::filesystem::path executableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

std::filesystem::path installedDataFolder(const std::filesystem::path& executables)
{
    return (executables / MIOTLARZ_DATA_FROM_BINDIR).lexically_normal();
}

ProgramFolderChoice chooseProgramFolder(const std::string& home, const std::filesystem::path& executables,
                                        const std::filesystem::path& userFolder)
{
    if (!home.empty()) return {home, {}};
    // The build tree and an unpacked copy hold the data beside the executables and stay the
    // program folder, as long as the user can write there; a shared copy the user cannot
    // change is used the way an installed one is.
    if (isFolder(executables / "Filtry")) {
        if (writable(executables)) return {executables, {}};
        return {userFolder, executables};
    }
    // An installed program: its data is never written, whoever runs it (root included, whose
    // rights would not stop a write), so every account runs from a folder of its own.
    const auto installed = installedDataFolder(executables);
    if (isFolder(installed / "Filtry")) return {userFolder, installed};
    // No data anywhere: the executables' folder, where start-up reports the missing files.
    return {executables, {}};
}

ProgramFolderChoice chooseProgramFolder()
{
    const char* home = std::getenv("MIOTLARZ_HOME");
    return chooseProgramFolder(home ? home : "", executableFolder(), userDataFolder());
}

std::filesystem::path programFolder() { return chooseProgramFolder().folder; }

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

namespace {

std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& belowHome)
{
    if (const char* value = std::getenv(variable); value && *value == '/') return std::filesystem::path(value);
    return homeFolder() / belowHome;
}

} // namespace

std::filesystem::path configHome() { return baseFolder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path dataHome() { return baseFolder("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path cacheHome() { return baseFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path userDataFolder() { return dataHome() / "Miotlarz"; }

std::string withTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace mtl
