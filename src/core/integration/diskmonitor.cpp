/*
 * Runs one start of the disk monitor. parseMonitorArguments turns the command line into
 * MonitorOptions, then runDiskMonitor reads the stored values, counts the start in "Load", and
 * only on an acting start builds the folder list, the safe-scan filters and the findings. Findings
 * above the threshold become a notification; the key of the action the user picks is mapped back
 * to a folder by actionFolder, and the main program is started on it through the shell. The text
 * helpers format counts and sizes in Polish for the notification body and the notes.
 */
#include "core/integration/diskmonitor.h"

#include "core/app/settingslayout.h"
#include "core/common/countertext.h"
#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/filters/scanmodes.h"
#include "core/integration/shellintegration.h"
#include "core/platform/registry.h"
#include "core/platform/shell.h"
#include "core/results/cleansettings.h"
#include "core/scan/masks.h"

#include <charconv>
#include <cstring>
#include <unordered_set>

namespace mtl {

namespace {

// The exit statuses listed here are kMonitorDone, kMonitorFailed and kMonitorUsage, and the
// default threshold is kMonitorThresholdBytes; they must change together with this text.
constexpr std::string_view kUsage =
    "usage: mtl_mon [--now] [--threshold BYTES]\n"
    "       mtl_mon --help | -h\n"
    "The disk-cleanliness monitor of Miotlarz. It reads the folders the program stored for it\n"
    "(HKEY_CURRENT_USER SOFTWARE\\Kestrava\\Miotlarz\\Monitor: \"Dysk\" and \"Temporary\") and\n"
    "counts what the program's safe scan (mode \"Bezpieczny\", with the ignore lists) finds\n"
    "there. When the files found take more than the threshold, a desktop notification offers to\n"
    "start Miotlarz on the folder. The monitor deletes and changes nothing.\n"
    "Without --now it analyses at every fourth start only: the stored value \"Load\" counts the\n"
    "starts and is set back to \"0\" when the analysis runs.\n"
    "  --now              analyse at once (and set \"Load\" back to \"0\"), as the program's\n"
    "                     button \"Przeprowadź teraz analizę dysku\" does\n"
    "  --threshold BYTES  notify above this many bytes instead of 5 MiB (5242880)\n"
    "exit status: 0 nothing to do or the analysis ran, 1 the analysis could not run or a\n"
    "             folder could not be listed completely, 2 usage error\n";

// Key of a click on the message itself; actionFolder maps it to the first folder with hits.
constexpr std::string_view kDefaultAction = "default";
// Each button's key is this prefix plus the folder's index in MonitorFindings::folders, e.g.
// "folder-1" for the second folder analysed.
constexpr std::string_view kFolderActionPrefix = "folder-";

// The stored count: a whole number from 0 up, anything else 0.
std::int64_t storedLoad(const std::string& text)
{
    try {
        // Text that parseInteger refuses, such as "abc", counts as 0, and so does a negative "-3";
        // "7" stays 7.
        const std::int64_t value = parseInteger(text);
        return value < 0 ? 0 : value;
    } catch (const ConversionError&) {
        return 0;
    }
}

std::string_view withoutFinalSlashes(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

} // namespace

MonitorOptions parseMonitorArguments(std::span<const std::string_view> args)
{
    MonitorOptions options;
    bool thresholdGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help does not end the loop, so "--help --bogus" still throws.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == kMonitorNowOption) {
            options.now = true;
        } else if (arg == "--threshold") {
            if (thresholdGiven) throw MonitorUsageError{"give --threshold once"};
            thresholdGiven = true;
            if (i + 1 >= args.size()) throw MonitorUsageError{"--threshold needs a value"};
            // The value is the next argument; ++i consumes it so the loop does not read it as an
            // option.
            const std::string_view text = args[++i];
            std::int64_t value = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first non-digit and reports out-of-range values, so "5M"
            // fails the end check, "-1" fails value < 0 and a number beyond int64 fails on error;
            // "5242880" passes.
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
                throw MonitorUsageError{"--threshold must be a whole number of bytes: '" + std::string(text) + "'"};
            options.thresholdBytes = value;
        } else {
            // "-x" gives "unknown option -x", "foo" gives "unexpected argument foo".
            throw MonitorUsageError{(arg.starts_with("-") ? "unknown option " : "unexpected argument ") +
                                    std::string(arg)};
        }
    }
    return options;
}

std::string_view monitorUsage()
{
    return kUsage;
}

MonitorSettings readMonitorSettings(Registry& registry)
{
    MonitorSettings settings;
    const auto key = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyMonitor), false);
    // runDiskMonitor stops on stored == false before it writes anything.
    settings.stored = key.isOpen();
    settings.disk = key.readString("Dysk");
    settings.temporary = key.readString("Temporary");
    return settings;
}

StartCount countMonitorStart(Registry& registry, bool now)
{
    RegistryKey key = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyMonitor), false);
    StartCount count;
    const std::int64_t previous = storedLoad(key.readString("Load"));
    // Example: "Load" = "2" gives 3 < 4, so this start stores "3" and does not act; the next gives
    // 3 + 1 = 4 and acts. `now` acts whatever the count.
    count.act = now || previous + 1 >= kMonitorStartsPerAnalysis;
    // As the program itself writes it after an analysis.
    count.storedLoad = count.act ? "0" : std::to_string(previous + 1);
    // Written before the caller analyses; a failing write throws RegistryError, which
    // runDiskMonitor turns into kMonitorFailed without analysing.
    key.writeString("Load", count.storedLoad);
    return count;
}

std::vector<std::string> monitorFolders(const MonitorSettings& settings)
{
    std::vector<std::string> folders;
    if (!settings.disk.empty()) folders.push_back(settings.disk);
    // Only final slashes are ignored: "/data/" and "/data" are one folder, so "Temporary" is
    // dropped, while "/data/cache" stays and its repeated hits are left out by analyseFolders.
    // With "Dysk" empty, "Temporary" alone is analysed.
    if (!settings.temporary.empty() &&
        (settings.disk.empty() || withoutFinalSlashes(settings.temporary) != withoutFinalSlashes(settings.disk)))
        folders.push_back(settings.temporary);
    return folders;
}

CleanFilters monitorFilters(Registry& registry, const std::filesystem::path& programFolder)
{
    const std::filesystem::path filters = programFolder / "Filtry";
    CleanFilters result;
    // The masks come from the list file that the mode "Bezpieczny" names inside Filtry.
    result.masks = readLineList(filters / std::string(findScanMode("Bezpieczny")->file));
    readIgnoreLists(filters, result);

    const CleanSettings settings = readCleanSettings(registry);
    result.searchOptions = settings.searchOptions;
    try {
        result.autoIgnoreAbove = autoIgnoreThreshold(settings);
    } catch (const ConversionError&) {
        // The window would refuse such a threshold when it scans; the monitor only counts, so
        // it counts with the installed one.
        result.autoIgnoreAbove = parseInteger(kDefaultIgnoreThreshold);
    }
    return result;
}

bool MonitorFindings::complete() const
{
    // An empty list of folders counts as complete.
    for (const FolderFindings& folder : folders)
        if (!folder.complete) return false;
    return true;
}

MonitorFindings analyseFolders(std::span<const std::string> folders, const CleanFilters& filters, EventPump& pump,
                               const Clock& clock)
{
    MonitorFindings findings;
    // Holds every hit path counted so far across all folders; a failed insert means an earlier
    // folder already counted that exact path text.
    std::unordered_set<std::string> counted;
    for (const std::string& folder : folders) {
        // The hits of an incomplete walk are still counted; completeness is only recorded for
        // runDiskMonitor to report.
        const CleanScan scan = scanForClean(folder, filters, pump, clock);
        FolderFindings& found = findings.folders.emplace_back();
        found.folder = folder;
        found.complete = scan.complete;
        found.listingError = scan.listingError;
        found.stoppedAt = scan.stoppedAt;
        for (const CleanHit& hit : scan.hits) {
            if (!counted.insert(hit.path).second) continue;
            ++found.files;
            found.bytes += hit.size;
        }
        findings.files += found.files;
        findings.bytes += found.bytes;
    }
    return findings;
}

std::string fileCountText(std::size_t count)
{
    // Examples: 1 plik; 2, 3, 4, 22 pliki; 0, 5, 12, 13, 14, 21, 112 plików.
    const std::size_t lastDigit = count % 10, lastTwo = count % 100;
    const char* noun = "plików";
    if (count == 1) noun = "plik";
    else if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14)) noun = "pliki";
    return std::to_string(count) + " " + noun;
}

std::string megabytesText(std::int64_t bytes)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    if (bytes < 0) bytes = 0;
    std::int64_t whole = bytes / kMiB;
    // Rounds to the nearest tenth: 1572864 bytes gives whole 1 and (524288 * 10 + 524288) /
    // 1048576 = 5, so "1,5 MB".
    std::int64_t tenths = ((bytes % kMiB) * 10 + kMiB / 2) / kMiB;
    // Rounding can reach a whole MiB: 1048575 bytes gives tenths 10, carried into "1,0 MB".
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    return std::to_string(whole) + "," + std::to_string(tenths) + " MB";
}

Notification monitorNotification(const MonitorFindings& findings)
{
    Notification notification;
    notification.summary = "Miotlarz - Monitor Czystości Dysku";
    bool first = true;
    // index is the position in findings.folders, not among folders with hits, so skipped folders
    // leave gaps: with no hits in folder 0 and hits in folder 1, the actions are "default" and
    // "folder-1", labelled "Wyczyść".
    for (std::size_t index = 0; index < findings.folders.size(); ++index) {
        const FolderFindings& folder = findings.folders[index];
        if (folder.files == 0) continue;
        if (!notification.body.empty()) notification.body += "\n";
        notification.body += "Znaleziono " + fileCountText(folder.files) + " do usunięcia (" +
                             megabytesText(folder.bytes) + ") w folderze " + folder.folder;
        // Only the first folder with hits gets the message click, matching what actionFolder
        // returns for "default".
        if (first) notification.actions.push_back({std::string(kDefaultAction), "Otwórz Miotlarza"});
        notification.actions.push_back({std::string(kFolderActionPrefix) + std::to_string(index),
                                        first ? "Wyczyść" : "Wyczyść Temporary"});
        first = false;
    }
    return notification;
}

std::string actionFolder(const MonitorFindings& findings, std::string_view key)
{
    if (key == kDefaultAction) {
        for (const FolderFindings& folder : findings.folders)
            if (folder.files > 0) return folder.folder;
        return {};
    }
    if (!key.starts_with(kFolderActionPrefix)) return {};
    key.remove_prefix(kFolderActionPrefix.size());
    std::size_t index = 0;
    // from_chars into an unsigned index refuses a sign; the other checks refuse "folder-",
    // trailing text, an index past the list and a folder with no hits, since no button was made
    // for it.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (key.empty() || error != std::errc() || end != key.data() + key.size() || index >= findings.folders.size() ||
        findings.folders[index].files == 0)
        return {};
    return findings.folders[index].folder;
}

int runDiskMonitor(const MonitorServices& services, const MonitorOptions& options)
{
    // The note callback is optional; an empty one silences every line.
    const auto note = [&services](const std::string& line) {
        if (services.note) services.note(line);
    };
    const MonitorSettings settings = readMonitorSettings(services.registry);
    if (!settings.stored) {
        note("no monitor settings are stored yet; save the settings in Miotlarz first");
        return kMonitorDone;
    }
    try {
        // A start that does not act ends here with status 0, after its count was stored.
        if (!countMonitorStart(services.registry, options.now).act) return kMonitorDone;
    } catch (const RegistryError& error) {
        note(std::string("cannot store the count of starts: ") + error.what());
        return kMonitorFailed;
    }

    const std::vector<std::string> folders = monitorFolders(settings);
    if (folders.empty()) {
        note("no folder to analyse is set");
        return kMonitorDone;
    }
    MonitorFindings findings;
    // An Error from reading the lists or walking a folder ends the run with status 1 and no
    // notification.
    try {
        const CleanFilters filters = monitorFilters(services.registry, services.programFolder);
        findings = analyseFolders(folders, filters, services.pump, services.clock);
    } catch (const Error& error) {
        note(std::string("cannot analyse: ") + error.what());
        return kMonitorFailed;
    }
    int status = kMonitorDone;
    // Incomplete walks set status 1 but do not stop the notification, which then shows the partial
    // counts.
    for (const FolderFindings& folder : findings.folders) {
        if (folder.complete) continue;
        note("cannot list folder '" + folder.stoppedAt + "': " + std::strerror(folder.listingError) +
             "; the count is of the folders listed before it");
        status = kMonitorFailed;
    }
    // The threshold is strictly exceeded: exactly 5242880 bytes with the default shows nothing.
    if (findings.bytes <= options.thresholdBytes) return status;

    // notify waits until the user answers, closes it or the wait ends.
    const NotifyOutcome outcome = services.notifier.notify(monitorNotification(findings));
    switch (outcome.end) {
    case NotifyOutcome::End::Unavailable:
        // Without a notification the totals are at least written to the note.
        note("no notification shown: " + outcome.reason + " (" + fileCountText(findings.files) + ", " +
             megabytesText(findings.bytes) + " to clean)");
        return status;
    case NotifyOutcome::End::Closed:
    case NotifyOutcome::End::TimedOut:
        return status;
    case NotifyOutcome::End::Action:
        break;
    }
    const std::string folder = actionFolder(findings, outcome.action);
    // An unknown key, or one naming no folder with hits, starts nothing.
    if (folder.empty()) return status;
    const std::string program = companionProgram(services.executableFolder, kMainProgram).string();
    // The folder text is passed unchanged as the one argument; a failed start gives status 1 even
    // after a complete analysis.
    if (!services.shell.startProgram(program, folder)) {
        note("cannot start " + program);
        return kMonitorFailed;
    }
    return status;
}

} // namespace mtl
