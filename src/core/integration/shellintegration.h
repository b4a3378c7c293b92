// The settings save's two steps that tie the program into the desktop: the monitor's
// autostart value and the "Miotluj tutaj !" folder menu entries, each kept in the registry
// store and mirrored into the desktop's own places (desktopentries.h) so they work for real.
#pragma once

#include "core/integration/desktopentries.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace mtl {

class Registry;

// HKEY_CLASSES_ROOT keys of the folder and drive menu entries.
inline constexpr std::string_view kDirectoryMenuKey = "\\Directory\\shell\\Miotluj tutaj !";
inline constexpr std::string_view kDriveMenuKey = "\\Drive\\shell\\Miotluj tutaj !";
// The HKEY_LOCAL_MACHINE Run value that starts the monitor.
inline constexpr std::string_view kMonitorRunValue = "MTL_Mon";

// The menu entries' command: the quoted program path, a blank and the quoted placeholder.
std::string folderMenuCommand(const std::filesystem::path& program);

// The executables' names.
inline constexpr std::string_view kMainProgram = "miotlarz";
inline constexpr std::string_view kMonitorProgram = "mtl_mon";

// A companion program ("mtl_mon", "mtl_inst", "mtl_wiz"), beside the program's executable.
std::filesystem::path companionProgram(const std::filesystem::path& executableFolder, std::string_view name);
// What the disk monitor is started with to analyse at once instead of counting the start.
inline constexpr std::string_view kMonitorNowOption = "--now";

// The monitor's values under HKEY_CURRENT_USER (key "Monitor"): the folder it analyses, the
// browser cache folder and its start count "Load", which a save sets back to "0". The key is
// created when missing. Throws RegistryError.
void writeMonitorValues(Registry& registry, std::string_view folder, std::string_view cacheFolder);

// Where the save finds the programs it names.
struct IntegrationTargets {
    std::filesystem::path program;         // the main program
    std::filesystem::path monitorProgram;  // the disk monitor
    DesktopPlaces places;

    // The programs of `executableFolder`, the desktop's places of the current user.
    static IntegrationTargets forExecutableFolder(const std::filesystem::path& executableFolder);
};

// Ticked: the Run value and the autostart entry name the monitor; unticked: both go (a value
// or file that is missing, or cannot be removed, is passed over). Throws RegistryError or
// FileError when something cannot be written.
void saveAutostart(Registry& registry, const IntegrationTargets& targets, bool on);
// Ticked: both menu keys get the command and the folder action files are written;
// unticked: the keys (command first) and the files go, missing ones passed over.
void saveFolderMenu(Registry& registry, const IntegrationTargets& targets, bool on);

} // namespace mtl
