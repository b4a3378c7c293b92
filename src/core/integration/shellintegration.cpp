/*
 * Saves the program's shell-menu and autostart choices both as registry values and as the desktop
 * files written by desktopentries. IntegrationTargets gathers the main and monitor program paths
 * beside the executables and the desktop places; saveAutostart and saveFolderMenu write or remove
 * both forms together, and writeMonitorValues stores what the monitor reads.
 */
#include "core/integration/shellintegration.h"

#include "core/app/settingslayout.h"
#include "core/common/errors.h"
#include "core/platform/registry.h"

namespace mtl {
namespace {

// The menu key's "command" subkey, whose unnamed value holds the command line.
std::string commandKey(std::string_view menuKey) { return std::string(menuKey) + "\\command"; }

// Deleting is best effort: what cannot be deleted stays, without a word.
template <typename Delete>
void deleteQuietly(Delete&& remove)
{
    // Only RegistryError is swallowed; any other exception still propagates.
    try {
        remove();
    } catch (const RegistryError&) {
    }
}

} // namespace

std::filesystem::path companionProgram(const std::filesystem::path& executableFolder, std::string_view name)
{
    return executableFolder / std::string(name);
}

void writeMonitorValues(Registry& registry, std::string_view folder, std::string_view cacheFolder)
{
    // Opened with creation allowed; "Load" = "0" restarts the monitor's count of starts.
    auto monitor = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyMonitor), true);
    monitor.writeString("Dysk", folder);
    monitor.writeString("Temporary", cacheFolder);
    monitor.writeString("Load", "0");
}

IntegrationTargets IntegrationTargets::forExecutableFolder(const std::filesystem::path& executableFolder)
{
    return {companionProgram(executableFolder, kMainProgram), companionProgram(executableFolder, kMonitorProgram),
            DesktopPlaces::fromEnvironment()};
}

std::string folderMenuCommand(const std::filesystem::path& program)
{
    // For "/opt/m/miotlarz" this gives "\"/opt/m/miotlarz\" \"%1\"", where %1 stands for the
    // clicked folder.
    return "\"" + program.string() + "\" \"%1\"";
}

void saveAutostart(Registry& registry, const IntegrationTargets& targets, bool on)
{
    auto run = RegistryKey::open(registry, Hive::LocalMachine, std::string(kRunKey), true);
    if (on) {
        // The registry value is written before the desktop entry; a failure in either throws and
        // stops the save.
        run.writeString(kMonitorRunValue, targets.monitorProgram.string());
        installAutostartEntry(targets.places, targets.monitorProgram);
        return;
    }
    deleteQuietly([&] { run.deleteValue(kMonitorRunValue); });
    removeAutostartEntry(targets.places);
}

void saveFolderMenu(Registry& registry, const IntegrationTargets& targets, bool on)
{
    if (on) {
        const std::string command = folderMenuCommand(targets.program);
        // The same command goes under both the folder menu key and the drive menu key.
        for (const std::string_view menuKey : {kDirectoryMenuKey, kDriveMenuKey}) {
            auto key = RegistryKey::open(registry, Hive::ClassesRoot, commandKey(menuKey), true);
            key.writeString("", command);
        }
        installFolderAction(targets.places, targets.program);
        return;
    }
    for (const std::string_view menuKey : {kDirectoryMenuKey, kDriveMenuKey}) {
        // The command subkey is deleted before its menu key, each failure passed over.
        deleteQuietly([&] { registry.deleteKey(Hive::ClassesRoot, commandKey(menuKey)); });
        deleteQuietly([&] { registry.deleteKey(Hive::ClassesRoot, menuKey); });
    }
    removeFolderAction(targets.places);
}

} // namespace mtl
