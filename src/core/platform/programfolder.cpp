#include "core/platform/programfolder.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace mtl {

std::filesystem::path programFolder()
{
    if (const char* home = std::getenv("MIOTLARZ_HOME"); home && *home) return std::filesystem::path(home);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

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
