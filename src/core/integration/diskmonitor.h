// The disk-cleanliness monitor `mtl_mon`: a companion program started at every login (and at
// once by the settings tab's button) that counts what the program's safe scan would find in
// the folders the main program stored for it, and when that is more than a few megabytes
// offers, in a desktop notification, to start the program on the folder.
//
// Choices:
// - The main program stores the monitor's settings under HKEY_CURRENT_USER
//   `SOFTWARE\Kestrava\Miotlarz\Monitor`: "Dysk" (the folder to analyse), "Temporary" (a
//   browser cache folder, may be empty) and "Load" = "0". When that key is absent the program
//   has never stored them: the monitor does nothing and creates nothing, because a key of its
//   own making would make the program show empty folder fields at its next start.
// - Fourth-start rule: "Load" counts the starts. Each start without `--now` adds one (a text
//   that is no whole number from 0 up counts as 0); the start that brings it to 4 (or beyond)
//   analyses and stores "0". The count is stored before the analysis, so an analysis that
//   fails or is cut short by the end of the session does not repeat at every following start.
//   `--now` (the button's start, right after the program stored "Load" = "0") analyses at
//   once and stores "0".
// - The analysis is the scan a clean pass runs (core/results/cleanrun.h) with the masks of the
//   mode "Bezpieczny" and the program folder's two ignore lists, and with the stored attribute
//   and subfolder options and auto-ignore threshold, so the count is what the program would
//   list for the folder. It only reads: the walk opens folders below the open root, follows no
//   link and changes nothing.
// - "Temporary" is analysed too when it is set and is not the folder "Dysk" names; a file found
//   by both walks (the cache folder lies below the analysed one) counts once, for "Dysk".
// - The notification names each folder with hits; its actions start the main program (the file
//   `miotlarz` beside the monitor) with that folder's text as its one argument.
#pragma once

#include "core/integration/notifier.h"
#include "core/results/cleanrun.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

class Clock;
class EventPump;
class Registry;
class Shell;

// Above this many bytes of hits the monitor shows its notification.
inline constexpr std::int64_t kMonitorThresholdBytes = 5 * 1024 * 1024;
// The monitor analyses at every this many starts.
inline constexpr int kMonitorStartsPerAnalysis = 4;
// How long the notification waits for the user before it is withdrawn and the monitor ends.
inline constexpr std::chrono::minutes kMonitorNotificationWait{5};

// Exit statuses of mtl_mon.
inline constexpr int kMonitorDone = 0;     // nothing to do, or the analysis ran
inline constexpr int kMonitorFailed = 1;   // the analysis could not run or was incomplete
inline constexpr int kMonitorUsage = 2;    // wrong arguments

struct MonitorOptions {
    bool help = false;
    bool now = false;
    std::int64_t thresholdBytes = kMonitorThresholdBytes;
};

struct MonitorUsageError {
    std::string text;
};

// The arguments after the program name. Throws MonitorUsageError.
MonitorOptions parseMonitorArguments(std::span<const std::string_view> args);
std::string_view monitorUsage();

// The values the main program stored for the monitor.
struct MonitorSettings {
    bool stored = false;  // the key `Monitor` exists
    std::string disk;       // "Dysk"
    std::string temporary;  // "Temporary"
};
MonitorSettings readMonitorSettings(Registry& registry);

struct StartCount {
    bool act = false;
    std::string storedLoad;  // "Load" as this start left it
};
// Applies the fourth-start rule (or `now`) to "Load" in the existing `Monitor` key and stores
// the new value. Throws RegistryError when it cannot be stored.
StartCount countMonitorStart(Registry& registry, bool now);

// The folders to analyse, in order: "Dysk" when set, then "Temporary" when set and not the
// same folder (a final '/' makes no difference).
std::vector<std::string> monitorFolders(const MonitorSettings& settings);

// The masks of the mode "Bezpieczny", the ignore lists from the program folder's Filtry and
// the stored options. Throws FileError when a list cannot be read.
CleanFilters monitorFilters(Registry& registry, const std::filesystem::path& programFolder);

struct FolderFindings {
    std::string folder;  // as stored: the main program is started with this text
    std::size_t files = 0;
    std::int64_t bytes = 0;
    bool complete = true;  // false: the walk stopped at a folder it could not list
    int listingError = 0;
    std::string stoppedAt;
};

struct MonitorFindings {
    std::vector<FolderFindings> folders;  // one for each folder analysed, in order
    std::size_t files = 0;
    std::int64_t bytes = 0;
    bool complete() const;
};

// Walks each folder and sums the hits; a path found by an earlier folder's walk counts there
// only. Throws InvalidMaskError when a malformed mask is tried.
MonitorFindings analyseFolders(std::span<const std::string> folders, const CleanFilters& filters, EventPump& pump,
                               const Clock& clock);

// "1 plik", "3 pliki", "12 plików": the count with the Polish plural of "plik".
std::string fileCountText(std::size_t count);
// Mebibytes with one decimal and a decimal comma: "12,3 MB".
std::string megabytesText(std::int64_t bytes);

// The notification for findings above the threshold: a line for each folder with hits, the
// action "default" (a click on the message) and a button for each such folder.
Notification monitorNotification(const MonitorFindings& findings);
// The folder whose action has `key`; empty when no action of the notification has it.
std::string actionFolder(const MonitorFindings& findings, std::string_view key);

struct MonitorServices {
    Registry& registry;
    Notifier& notifier;
    Shell& shell;
    EventPump& pump;
    const Clock& clock;
    std::filesystem::path programFolder;
    // The folder of the executables, where the main program is.
    std::filesystem::path executableFolder;
    // Hears each line the monitor has to say (standard error in mtl_mon).
    std::function<void(const std::string&)> note;
};

// One start of the monitor, after the arguments were read; returns the exit status.
int runDiskMonitor(const MonitorServices& services, const MonitorOptions& options);

} // namespace mtl
