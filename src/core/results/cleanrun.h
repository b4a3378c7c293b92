// A whole clean pass without a window: scan a folder with a mask list and the two ignore
// lists, back every hit up into a new archive, delete the hits once that archive is complete,
// and write the deletion log. The command-line tool runs it; it holds no printing, so the
// window could run the same pass.
//
// Choices:
// - The scan leaves out what the window's intake leaves out: names on the type ignore list
//   (the engine's excluded masks), entries bigger than the auto-ignore threshold, and paths on
//   the path ignore list (each list line cancelling one hit, as the window's compare step
//   does). The threshold's entries are not added to the stored path list: the pass changes
//   no state file of the program.
// - Only entries that are not folders are hits: the deletion removes no folder, and the
//   window never searches for folder names.
// - The root is walked as its real path: the user chose it, a link in it included, and the
//   deletion then meets no link on the way to a hit.
// - A hit is deleted only when the archive, read back after the backup, holds a record under
//   its path: a file that vanished while the archive was written, or a link that leads to no
//   file (the archive stores what a link leads to, so it has nothing to keep for it), stays
//   and is reported. With the backup switched off every hit is deleted.
// - The details kept for the log are those the walk read (size, date, attributes): the
//   deletion does not look a path up again before removing it. A hit that was gone when its
//   turn came is kept with its path alone, as the deletion records do.
#pragma once

#include "core/backup/backupfile.h"
#include "core/platform/clock.h"
#include "core/results/deletion.h"
#include "core/results/deletionlog.h"
#include "core/scan/searchtypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mtl {

class DirectoryLister;
class EventPump;

// What the scan looks for and what it leaves out.
struct CleanFilters {
    std::vector<std::string> masks;          // the mode's mask list, or the user's
    std::vector<std::string> excludedMasks;  // the type ignore list
    std::vector<std::string> ignoredPaths;   // the path ignore list
    TOptions searchOptions = TOptions{okIncludeSubfolder, okLookForReadOnlyFile, okLookForHiddenFile,
                                      okLookForSystemFile, okLookForArchiveFile, okLookForAnyFile};
    std::optional<std::int64_t> autoIgnoreAbove;  // bytes; nothing when auto-ignore is off
};

// Reads the program's two ignore lists from its Filtry folder into `filters`. Throws
// FileError naming the list that cannot be read: a pass without them could delete what the
// user has set aside.
void readIgnoreLists(const std::filesystem::path& filtersFolder, CleanFilters& filters);

struct CleanHit {
    std::string path;
    std::int64_t size = 0;
    DateTime modified;
    std::uint32_t attributes = 0;
};

struct CleanScan {
    std::string root;            // the folder as walked
    std::vector<CleanHit> hits;  // in the order the walk reported them
    std::size_t ignoredByList = 0;  // found, but cancelled by the path ignore list
    std::size_t suspicious = 0;     // left out for their size and not on the path list already
    bool complete = true;           // false: the walk stopped at a folder it could not list
    int listingError = 0;
    std::string stoppedAt;
    DateTime started;
    std::int32_t elapsedMs = 0;

    std::int64_t totalBytes() const;
};

// Walks `root`. `onFound` hears the number of hits so far after each one. `lister` replaces
// the system's folder lister (tests change the tree through it). Throws InvalidMaskError when
// a malformed mask is tried.
CleanScan scanForClean(const std::string& root, const CleanFilters& filters, EventPump& pump, const Clock& clock,
                       const std::function<void(std::size_t)>& onFound = {}, DirectoryLister* lister = nullptr);

struct CleanPassOptions {
    bool backup = true;
    std::string backupFolder;  // folder text; the archive is made in it
    TCompressionLevel compression = clFastest;
    std::string logFolder;     // folder text
    std::string stamp;         // timeStamp of the pass: archive and log names, the archive title
    // The lifetime statistics the log shows (deletedFiles, scans, deletedBytes, deletedSize);
    // the other fields come from the pass.
    DeletionLogCounters lifetime;
};

struct NotDeleted {
    std::string path;
    std::string reason;
};

struct CleanOutcome {
    // The backup did not complete: nothing was deleted and no log written. `backupError`
    // says why.
    bool backupFailed = false;
    std::string backupError;
    std::string archive;  // the archive path tried or made; empty when none was needed
    std::int32_t archivedFiles = 0;

    std::vector<NotDeleted> notDeleted;  // in the order of the hits
    std::int64_t removed = 0;            // entries removed
    std::int64_t missing = 0;            // entries already gone when their turn came
    std::int64_t removedBytes = 0;

    std::filesystem::path logFile;
    std::optional<LogWritten> logWritten;  // nothing: the log could not be written
    std::string logError;
    DeletionLogCounters counters;  // as the log shows them

    // Every hit deleted (or already gone) and the log written.
    bool succeeded() const { return !backupFailed && notDeleted.empty() && logWritten.has_value(); }
};

struct CleanProgress {
    std::function<void(int percent)> backup;
    std::function<void(std::size_t done, std::size_t total)> deletion;
};

// Backs the hits up (unless switched off), deletes them through `remover` and writes the log.
// `files` replaces the file system the archive component uses (tests make it fail).
CleanOutcome runCleanPass(const CleanScan& scan, const CleanPassOptions& options, EntryRemover& remover,
                          EventPump& pump, const CleanProgress& progress = {},
                          backup::BackupFileSystem* files = nullptr);

// The counters of the log: the scan's counts and sizes, the deletion's, and the lifetime
// values given.
DeletionLogCounters cleanLogCounters(const CleanScan& scan, const DeletionRecords& records,
                                     const DeletionLogCounters& lifetime);

} // namespace mtl
