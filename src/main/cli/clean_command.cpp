// miotlarz-cli clean: the program's scan, backup, deletion and log in one command, with the
// stored settings, the scan modes' mask lists and the program folder's ignore lists. The pass
// itself is the core's (core/results/cleanrun.h); this file reads the arguments and prints.
#include "commands.h"
#include "output.h"

#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/common/timestamp.h"
#include "core/filters/scanmodes.h"
#include "core/platform/clock.h"
#include "core/platform/eventpump.h"
#include "core/platform/fileregistry.h"
#include "core/platform/programfolder.h"
#include "core/results/cleanrun.h"
#include "core/results/cleansettings.h"
#include "core/scan/masks.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace cli {

namespace {

// The text ends with the heading "scan modes:" because usageText appends one line per mode after
// it, so any text added here must stay above that heading.
constexpr const char* kUsage =
    "usage: miotlarz-cli clean [--mode NAME | --masks FILE] [--dry-run] [--no-backup]\n"
    "                          [--backup-dir DIR] [--log-dir DIR] FOLDER | --stored-folder\n"
    "       miotlarz-cli clean --help | -h\n"
    "Finds the files below FOLDER that the program's scan finds, with the stored settings\n"
    "(subfolders, attribute options, the auto-ignore threshold) and the program folder's path\n"
    "and type ignore lists, then backs them all up into a new archive and deletes them once\n"
    "the archive is complete, and writes a deletion log. A FOLDER that begins with '-' is\n"
    "written as ./-NAME.\n"
    "  --mode NAME      the masks of a scan mode (default: the stored mode); the names are\n"
    "                   listed below, the setting names (Bezpieczny_Expres, ...) work as well\n"
    "  --masks FILE     the masks of a line list file instead of a mode\n"
    "  --dry-run        only print what would be deleted: each path (escaped as below), a tab\n"
    "                   and its size in bytes, then a line \"total: N files, B bytes\"; nothing\n"
    "                   is changed\n"
    "  --no-backup      delete without making an archive first\n"
    "  --backup-dir DIR make the archive (MtlBackup_<date> <time>.mtb) in DIR instead of the\n"
    "                   stored backup folder; it restores with 'miotlarz-cli archive restore'\n"
    "  --log-dir DIR    write the log (Miotlarz-log <date> <time>.mtl) to DIR instead of the\n"
    "                   stored log folder\n"
    "  --stored-folder  clean the folder the settings store instead of FOLDER: the analysed\n"
    "                   disk of the settings tab (\"Analizowany dysk\"), the home folder when\n"
    "                   the settings were never saved; for the weekly clean\n"
    "A file is deleted only when the archive holds it; when the backup fails nothing is\n"
    "deleted. Entries are removed themselves: a link goes, never what it leads to, and no\n"
    "folder is removed. Each file that stays is named on standard error as\n"
    "\"not deleted: PATH (reason)\". Paths are printed with control characters and bytes that\n"
    "are not UTF-8 escaped as \\n, \\t, \\r, \\\\ and \\xHH. Progress is shown on standard\n"
    "error when it is a terminal. The stored settings and lists are only read.\n"
    "exit status: 0 every file listed was deleted (or, with --dry-run, listed), 1 something\n"
    "             failed (a folder that cannot be listed, the backup, a file that stayed, the\n"
    "             log, output that cannot be written), 2 usage error or invalid mask\n"
    "scan modes:\n";

// Builds the help text by appending, for each scan mode in the order scanModes returns them, two
// spaces, the mode's editorText and its key in parentheses, one mode to a line.
std::string usageText()
{
    std::string text = kUsage;
    for (const auto& mode : mtl::scanModes()) {
        text += "  ";
        text += mode.editorText;
        text += "  (";
        text += mode.key;
        text += ")\n";
    }
    return text;
}

// Thrown for bad arguments and for a --masks file that cannot be read; cleanCommand prints its
// text, then the full usage on standard error, and returns 2.
struct UsageError {
    std::string text;
};

// The parsed command line; each optional is unset when its option was not given and is never an
// empty string, because parse rejects an empty value.
struct Arguments {
    std::optional<std::string> mode;
    std::optional<std::string> masks;
    bool dryRun = false;
    bool noBackup = false;
    std::optional<std::string> backupDir;
    std::optional<std::string> logDir;
    bool storedFolder = false;
    std::string folder;  // empty with --stored-folder
};

// Walks the arguments once, taking each option's value from the argument after it. The checks that
// combine options run only after the loop, so the order of options on the command line does not
// matter. A lone "-" counts as FOLDER, while any other argument starting with '-' is an unknown
// option, which is why the usage says to write such a folder as ./-NAME.
Arguments parse(Args args)
{
    Arguments parsed;
    std::optional<std::string> folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Advances i past the value so the loop does not read it again; for "--mode x FOLDER" i
        // moves from 0 to 1 here, and the loop's ++i then lands on FOLDER.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            return std::string(args[++i]);
        };
        // A repeated option is rejected before its value is read, and an empty value is rejected
        // after, so "--log-dir ''" is a usage error instead of an empty folder text.
        auto once = [&](std::optional<std::string>& slot) {
            if (slot) throw UsageError{"give " + std::string(arg) + " once"};
            slot = value();
            if (slot->empty()) throw UsageError{std::string(arg) + " needs a value"};
        };
        if (arg == "--mode") {
            once(parsed.mode);
        } else if (arg == "--masks") {
            once(parsed.masks);
        } else if (arg == "--backup-dir") {
            once(parsed.backupDir);
        } else if (arg == "--log-dir") {
            once(parsed.logDir);
        } else if (arg == "--dry-run") {
            parsed.dryRun = true;
        } else if (arg == "--no-backup") {
            parsed.noBackup = true;
        } else if (arg == "--stored-folder") {
            parsed.storedFolder = true;
        } else if (arg.starts_with("-") && arg != "-") {
            throw UsageError{"unknown option " + shown(arg)};
        } else {
            if (folder) throw UsageError{"give one FOLDER"};
            folder = std::string(arg);
        }
    }
    if (parsed.mode && parsed.masks) throw UsageError{"give either --mode or --masks"};
    if (parsed.noBackup && parsed.backupDir) throw UsageError{"--no-backup and --backup-dir exclude each other"};
    // The mode name is checked here, before any settings are read, so a misspelt name is a usage
    // error with status 2 rather than a refusal with status 1.
    if (parsed.mode && !mtl::findScanModeByName(*parsed.mode))
        throw UsageError{"unknown scan mode '" + shown(*parsed.mode) + "'"};
    // With --stored-folder the folder field stays empty; run takes the folder from the settings
    // once the filters and the output folders have been checked.
    if (parsed.storedFolder) {
        if (folder) throw UsageError{"give either FOLDER or --stored-folder"};
        return parsed;
    }
    // An empty FOLDER argument ("") is treated the same as a missing one.
    if (!folder || folder->empty()) throw UsageError{"FOLDER missing"};
    parsed.folder = *folder;
    return parsed;
}

// A failure that ends the command before anything was changed (status 1).
struct Refused {
    std::string text;
};

// The masks the scan looks for; a mask file of the user's that cannot be read is a usage
// error, as it is for scan.
std::vector<std::string> chosenMasks(const Arguments& arguments, const mtl::CleanSettings& settings)
{
    if (arguments.masks) {
        try {
            return mtl::readLineList(*arguments.masks);
        } catch (const mtl::Error& error) {
            throw UsageError{error.what()};
        }
    }
    // An explicit --mode wins over the stored mode; when no --mode is given, a null pointer here
    // means that no mode is stored in the settings.
    const mtl::ScanMode* mode = arguments.mode ? mtl::findScanModeByName(*arguments.mode) : settings.mode;
    if (!mode) throw Refused{"no scan mode is stored; give --mode or --masks"};
    try {
        // A mode's masks are read from the Filtry subfolder of the program folder under the mode's
        // file name; failing to read them is a refusal with status 1, unlike an unreadable --masks
        // file, which gives status 2.
        return mtl::readLineList(cli::programFolder() / "Filtry" / std::string(mode->file));
    } catch (const mtl::Error& error) {
        throw Refused{error.what()};
    }
}

// The folder text of the backup or the log folder: the option's, else the stored one. A
// folder that is not there is refused before anything is deleted.
std::string chosenFolder(const std::optional<std::string>& given, const std::string& stored, const char* what,
                         const char* option)
{
    std::string folder;
    // The option wins even when a stored folder is set; a stored text that isFolderSet rejects
    // counts as no folder at all.
    if (given) folder = *given;
    else if (mtl::isFolderSet(stored)) folder = stored;
    else throw Refused{std::string("no ") + what + " folder is set; give " + option};
    std::error_code ec;
    // The error_code overload of is_directory does not throw, so any error, including a path that
    // does not exist, reads as false and leads to the refusal.
    if (!std::filesystem::is_directory(folder, ec))
        throw Refused{std::string("the ") + what + " folder '" + shown(folder) + "' is not a folder"};
    // The folder is returned with a trailing slash, the form in which it is placed in the pass
    // options.
    return mtl::withTrailingSlash(folder);
}

// One line of progress on standard error, rewritten in place; only when it is a terminal.
class ProgressLine {
public:
    // Whether standard error is a terminal is decided once, at construction; when it is not, show
    // and clear do nothing, so stderr that is piped or logged gets no carriage returns.
    ProgressLine() : m_shown(::isatty(STDERR_FILENO) == 1) {}
    // Clearing in the destructor also removes the line when an exception leaves run, so the error
    // message that cleanCommand prints does not land after leftover progress text.
    ~ProgressLine() { clear(); }

    // Redraws at most once per 100 ms unless force is set. A shorter text is padded with spaces up
    // to the previous length, so that no old characters remain: after "scanning: 1000 found" (20
    // characters), a text of 15 characters gets 5 spaces.
    void show(const std::string& text, bool force = false)
    {
        if (!m_shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - m_last < std::chrono::milliseconds(100)) return;
        m_last = now;
        std::string line = "\r" + text;
        if (text.size() < m_width) line.append(m_width - text.size(), ' ');
        m_width = text.size();
        err(line);
    }
    void clear()
    {
        if (!m_shown || m_width == 0) return;
        err("\r" + std::string(m_width, ' ') + "\r");
        m_width = 0;
    }

private:
    bool m_shown;
    std::size_t m_width = 0;
    // The default time point is the clock's epoch, so the rate limit does not hold back the first
    // show.
    std::chrono::steady_clock::time_point m_last{};
};

// Prints each hit as its escaped path, a tab and its size, and returns 1 at the first failed
// write. The total line is printed even after an incomplete scan, which still returns 1 so that a
// partial listing is not taken as complete; a failed write of the total line is turned into status
// 1 by finishOutput.
int dryRun(const mtl::CleanScan& scan)
{
    for (const mtl::CleanHit& hit : scan.hits) {
        if (!out(shown(hit.path) + "\t" + std::to_string(hit.size) + "\n")) return 1;
    }
    outFormat("total: %zu files, %lld bytes\n", scan.hits.size(), static_cast<long long>(scan.totalBytes()));
    return scan.complete ? 0 : 1;
}

// After a failed backup only that failure is printed, with a message stating that nothing was
// deleted, and the status is 1. Otherwise each file that stayed is named on standard error, and
// the archive, the deletion counts and the log go to standard output.
int report(const mtl::CleanScan& scan, const mtl::CleanOutcome& outcome, bool backup)
{
    if (outcome.backupFailed) {
        // The archive name is added to the message only when the outcome names one.
        std::string where = outcome.archive.empty() ? "" : " (" + shown(outcome.archive) + ")";
        errFormat("miotlarz-cli clean: the backup failed%s: %s; nothing was deleted\n", where.c_str(),
                  shown(outcome.backupError).c_str());
        return 1;
    }
    for (const mtl::NotDeleted& entry : outcome.notDeleted)
        errFormat("not deleted: %s (%s)\n", shown(entry.path).c_str(), entry.reason.c_str());
    // The archive line is left out with --no-backup and when no archive was made.
    if (backup && !outcome.archive.empty())
        outFormat("archive: %s (%d files)\n", shown(outcome.archive).c_str(), int(outcome.archivedFiles));
    outFormat("deleted: %lld of %zu files, %lld bytes", static_cast<long long>(outcome.removed), scan.hits.size(),
              static_cast<long long>(outcome.removedBytes));
    // Files that were already gone are shown in parentheses only when there are any.
    if (outcome.missing > 0) outFormat(" (%lld already gone)", static_cast<long long>(outcome.missing));
    out("\n");
    // An empty logWritten means that no log was written at all; ErrorLog means that the short
    // error log was written in place of the full one, and its path is still printed.
    if (outcome.logWritten) {
        outFormat("log: %s\n", shown(outcome.logFile.string()).c_str());
        if (*outcome.logWritten == mtl::LogWritten::ErrorLog)
            err("miotlarz-cli clean: the full log could not be written; the short error log took its place\n");
    } else {
        errFormat("miotlarz-cli clean: cannot write the deletion log: %s\n", shown(outcome.logError).c_str());
    }
    // Success needs both the pass's own verdict and a complete scan, so a folder that could not be
    // listed turns an otherwise successful run into status 1.
    return outcome.succeeded() && scan.complete ? 0 : 1;
}

// Everything that can be refused (settings, masks, ignore lists, threshold, output folders, stored
// folder) is checked before the scan and throws Refused before any file is touched. The scan runs
// next, and the backup and deletion pass runs only after it, and only when this is not a dry run.
int run(const Arguments& arguments)
{
    mtl::FileRegistry registry(mtl::FileRegistry::defaultFolder());
    const mtl::CleanSettings settings = mtl::readCleanSettings(registry);

    mtl::CleanFilters filters;
    filters.masks = chosenMasks(arguments, settings);
    try {
        // The ignore lists are read from the same Filtry folder as the mode masks; refusing when
        // they cannot be read keeps paths that should be ignored from being deleted.
        mtl::readIgnoreLists(cli::programFolder() / "Filtry", filters);
    } catch (const mtl::Error& error) {
        throw Refused{std::string(error.what()) + "; without the ignore lists nothing is deleted"};
    }
    filters.searchOptions = settings.searchOptions;
    try {
        filters.autoIgnoreAbove = mtl::autoIgnoreThreshold(settings);
    } catch (const mtl::ConversionError&) {
        throw Refused{"the stored auto-ignore threshold '" + shown(settings.ignoreThresholdText) +
                      "' is not a whole number"};
    }

    mtl::CleanPassOptions options;
    options.backup = !arguments.noBackup;
    // A dry run needs neither the backup folder nor the log folder, so missing stored folders do
    // not stop it.
    if (!arguments.dryRun) {
        if (options.backup)
            options.backupFolder = chosenFolder(arguments.backupDir, settings.backupFolder, "backup", "--backup-dir");
        options.logFolder = chosenFolder(arguments.logDir, settings.logFolder, "log", "--log-dir");
    }

    std::string folder = arguments.folder;
    if (arguments.storedFolder) {
        if (!mtl::isFolderSet(settings.storedFolder))
            throw Refused{"no folder to scan is stored (the settings tab's \"Analizowany dysk\"); save one in "
                          "the program or give FOLDER"};
        folder = settings.storedFolder;
    }

    mtl::NoEventPump pump;
    mtl::SystemClock clock;
    ProgressLine progress;
    const mtl::CleanScan scan =
        mtl::scanForClean(folder, filters, pump, clock, [&progress](std::size_t found) {
            progress.show("scanning: " + std::to_string(found) + " found");
        });
    progress.clear();
    // An incomplete scan is reported but does not stop the command: the hits found so far are
    // still listed or cleaned, and the status ends as 1.
    if (!scan.complete)
        errFormat("miotlarz-cli clean: cannot list folder '%s': %s\n", shown(scan.stoppedAt).c_str(),
                  std::strerror(scan.listingError));
    if (arguments.dryRun) return dryRun(scan);

    options.compression = settings.compression;
    // The stamp is taken after the scan, so it records when the pass starts rather than when the
    // command started.
    options.stamp = mtl::timeStamp(clock.now());
    options.lifetime.deletedFiles = settings.deletedFiles;
    options.lifetime.scans = settings.scans;
    options.lifetime.deletedBytes = settings.deletedBytes;
    options.lifetime.deletedSize = settings.deletedSize;
    mtl::CleanProgress steps;
    steps.backup = [&progress](int percent) { progress.show("backing up: " + std::to_string(percent) + "%"); };
    steps.deletion = [&progress](std::size_t done, std::size_t total) {
        // force is set on the last step so that the final "N of N" is drawn despite the rate
        // limit.
        progress.show("deleting: " + std::to_string(done) + " of " + std::to_string(total), done == total);
    };
    const mtl::CleanOutcome outcome = mtl::runCleanPass(scan, options, mtl::systemEntryRemover(), pump, steps);
    progress.clear();
    return report(scan, outcome, options.backup);
}

} // namespace

// A help option anywhere in the arguments takes precedence over every other argument, even invalid
// ones, and prints the usage to standard output with status 0.
int cleanCommand(Args args)
{
    for (const std::string_view arg : args) {
        if (isHelpOption(arg)) {
            out(usageText());
            return 0;
        }
    }
    // UsageError prints its message and the usage (status 2); InvalidMaskError prints its own text
    // without the command prefix (status 2); Refused and any other std::exception print the
    // message with the prefix (status 1).
    try {
        return run(parse(args));
    } catch (const UsageError& error) {
        errFormat("miotlarz-cli clean: %s\n", error.text.c_str());
        err(usageText());
        return 2;
    } catch (const mtl::InvalidMaskError& error) {
        errFormat("%s\n", error.what());
        return 2;
    } catch (const Refused& refused) {
        errFormat("miotlarz-cli clean: %s\n", refused.text.c_str());
        return 1;
    } catch (const std::exception& error) {
        errFormat("miotlarz-cli clean: %s\n", error.what());
        return 1;
    }
}

} // namespace cli
