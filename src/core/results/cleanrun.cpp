#include "core/results/cleanrun.h"

#include "core/backup/archivewalk.h"
#include "core/backup/backupcommand.h"
#include "core/backup/filespec.h"
#include "core/common/countertext.h"
#include "core/common/linelist.h"
#include "core/common/timestamp.h"
#include "core/platform/dialogs.h"
#include "core/results/deletionpass.h"
#include "core/results/filedetails.h"
#include "core/results/ignorelist.h"
#include "core/scan/easyfilesearch.h"
#include "core/scan/intake.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_set>

namespace mtl {

namespace {

DateTime dateTimeOf(const TSystemTime& time)
{
    return DateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

// The scan clock's text for a duration: minutes and seconds, the hours not shown.
std::string scanTimeText(std::int32_t elapsedMs)
{
    const std::int32_t seconds = elapsedMs / 1000;
    return scanClockText(int(seconds / 60 % 60), int(seconds % 60));
}

// The hits as the shared deletion pass sees them. A hit is deleted only when the archive holds
// it (when there is one); its details are the walk's own, so nothing is looked up by path
// again before the deletion.
class HitList final : public PassList {
public:
    HitList(const CleanScan& scan, const std::unordered_set<std::string>* stored, EventPump& pump,
            const CleanProgress& progress, CleanOutcome& outcome)
        : m_hits(scan.hits), m_stored(stored), m_pump(pump), m_progress(progress), m_outcome(outcome)
    {
    }
    std::size_t size() const override { return m_hits.size(); }
    bool isSelected(std::size_t row) const override
    {
        // The archive names its files by their absolute, lexically normal paths.
        return !m_stored || m_stored->contains(backup::expandPath(m_hits[row].path));
    }
    std::string path(std::size_t row) const override { return m_hits[row].path; }
    std::optional<FileDetails> details(std::size_t row, const std::string& path) override
    {
        const CleanHit& hit = m_hits[row];
        return makeFileDetails(path, hit.size, hit.modified, hit.attributes);
    }
    // The list itself stays: the pass goes from the last hit to the first, so the rows it
    // still visits are unaffected.
    void remove(std::size_t row, RemoveOutcome how) override
    {
        if (how == RemoveOutcome::Missing) {
            ++m_outcome.missing;
            return;
        }
        ++m_outcome.removed;
        m_outcome.removedBytes += m_hits[row].size;
    }
    void afterEntry() override
    {
        ++m_done;
        m_pump.yieldSliced();
        if (m_progress.deletion) m_progress.deletion(m_done, m_hits.size());
    }

private:
    const std::vector<CleanHit>& m_hits;
    const std::unordered_set<std::string>* m_stored;
    EventPump& m_pump;
    const CleanProgress& m_progress;
    CleanOutcome& m_outcome;
    std::size_t m_done = 0;
};

// Writes the archive of the hits; false (with the reason in the outcome) when it is not
// complete. The names of the files it holds go to `stored`.
bool backUp(const CleanScan& scan, const CleanPassOptions& options, EventPump& pump, const CleanProgress& progress,
            backup::BackupFileSystem* files, CleanOutcome& outcome, std::unordered_set<std::string>& stored)
{
    const auto fail = [&outcome](std::string reason) {
        outcome.backupFailed = true;
        outcome.backupError = std::move(reason);
        return false;
    };
    if (options.backupFolder.empty()) return fail("no backup folder is set");
    // A second pass within the same second gets a name of its own.
    outcome.archive = backup::freeArchivePath(options.backupFolder, options.stamp);
    if (outcome.archive.empty()) return fail("no free archive name in " + options.backupFolder);

    TBackupFile component(pump, nullptr, files);
    component.BackupTitle = "Plik z: " + options.stamp;
    component.SaveFileID = true;
    component.SetArchiveFlag = true;
    component.MaxSize = 0;
    component.CompressionLevel = options.compression;
    std::string error;
    component.OnError = [&error](TBackupFile&, std::int32_t code, const std::string& text) {
        error = text + " (error " + std::to_string(code) + ")";
    };
    component.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool& go) { go = false; };
    if (progress.backup) {
        component.OnProgress = [&progress](TBackupFile&, const std::string&, TPercentage percent, bool&) {
            progress.backup(percent);
        };
    }
    std::vector<std::string> specs;
    specs.reserve(scan.hits.size());
    for (const CleanHit& hit : scan.hits) specs.push_back(hit.path);
    bool done = false;
    try {
        done = component.Backup(specs, outcome.archive);
    } catch (const std::exception& thrown) {
        return fail(thrown.what());
    }
    if (!done || component.ErrorCode() != 0) {
        if (error.empty()) error = "the backup did not finish (error " + std::to_string(component.ErrorCode()) + ")";
        return fail(error);
    }
    outcome.archivedFiles = component.FilesDone();

    // What a restore would write, read back from the archive on the disk.
    try {
        auto names = backup::storedFileNames(files ? *files : backup::systemFileSystem(), outcome.archive);
        if (!names) return fail("the archive cannot be read back: a volume is missing");
        stored = std::move(*names);
    } catch (const std::exception& thrown) {
        return fail(std::string("the archive cannot be read back: ") + thrown.what());
    }
    return true;
}

// deletionLogPath, or when a log already stands there (a pass within the same second as
// another), the first free one of "<stamp> (2)", "(3)", ...: a log is never replaced. Looked up
// without following a link at the name; empty when no free name is found.
std::filesystem::path freeLogPath(const std::string& folderText, const std::string& stamp)
{
    constexpr int kMaxSameSecond = 99;
    // The name joins the folder with its own separator; the folder's are not doubled.
    std::string_view folder = folderText;
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    for (int number = 1; number <= kMaxSameSecond; ++number) {
        const std::string suffix = number == 1 ? std::string() : " (" + std::to_string(number) + ")";
        const std::filesystem::path path = deletionLogPath(folder, stamp + suffix);
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT) return path;
    }
    return {};
}

} // namespace

void readIgnoreLists(const std::filesystem::path& filtersFolder, CleanFilters& filters)
{
    filters.ignoredPaths = readLineList(filtersFolder / kPathIgnoreListFile, LineText::Bytes);
    filters.excludedMasks = readLineList(filtersFolder / kMaskIgnoreListFile);
}

std::int64_t CleanScan::totalBytes() const
{
    std::int64_t total = 0;
    for (const CleanHit& hit : hits) total += hit.size;
    return total;
}

CleanScan scanForClean(const std::string& root, const CleanFilters& filters, EventPump& pump, const Clock& clock,
                       const std::function<void(std::size_t)>& onFound, DirectoryLister* lister)
{
    CleanScan scan;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(root, ec);
    // A root that cannot be resolved is walked as given, and the walk says why it fails.
    scan.root = ec ? root : real.string();

    auto search = lister ? std::make_unique<TEasyFileSearch>(pump, *lister) : std::make_unique<TEasyFileSearch>(pump);
    search->RootPath = scan.root;
    search->SearchOptions = TOptions(filters.searchOptions).exclude(okLookForDirectory);
    search->FilterKind = TFilter{};
    search->setFileNames(filters.masks);
    search->setExcludedFiles(filters.excludedMasks);

    LineIndex onPathList;
    onPathList.rebuild(filters.ignoredPaths);
    std::vector<CleanHit> found;
    std::vector<std::string> foundPaths;
    std::string folder;
    search->OnChangeFolder = [&folder](const std::string& entered) { folder = entered; };
    search->OnFileFound = [&](const TFileInformations& info) {
        if (info.Attr & fileattr::directory) return;
        std::string path = info.Path + info.Name;
        if (filters.autoIgnoreAbove && info.Size > *filters.autoIgnoreAbove) {
            // The window moves it to the path list, where it stays out of later scans too;
            // one already there is counted nowhere.
            if (!onPathList.contains(path)) {
                onPathList.add(path);
                ++scan.suspicious;
            }
            return;
        }
        found.push_back({path, info.Size, dateTimeOf(info.LastWriteTime), info.Attr});
        foundPaths.push_back(std::move(path));
        if (onFound) onFound(found.size());
    };
    search->OnStatistics = [&scan](const TStatistics& statistics) { scan.elapsedMs = statistics.ElapsedMs; };

    scan.started = clock.now();
    scan.complete = search->Execute();
    if (!scan.complete) {
        scan.listingError = search->ListingError();
        scan.stoppedAt = folder;
    }

    const CompareOutcome compared = compareWithIgnoreList(foundPaths, filters.ignoredPaths);
    scan.ignoredByList = compared.ignored;
    scan.hits.reserve(compared.kept.size());
    for (const std::size_t index : compared.kept) scan.hits.push_back(std::move(found[index]));
    return scan;
}

DeletionLogCounters cleanLogCounters(const CleanScan& scan, const DeletionRecords& records,
                                     const DeletionLogCounters& lifetime)
{
    DeletionLogCounters counters = lifetime;
    counters.found = std::to_string(scan.hits.size());
    counters.foundSize = kbText(scan.totalBytes() / 1024);
    counters.ignored = filesText(std::int64_t(scan.ignoredByList));
    counters.suspicious = filesText(std::int64_t(scan.suspicious));
    counters.deletedNow = filesText(records.deletedCount());
    counters.deletedNowSize = kbText(records.runBytes() / 1024);
    counters.lastScan = shortDate(scan.started) + ", " + longTime(scan.started);
    counters.scanTime = scanTimeText(scan.elapsedMs);
    return counters;
}

CleanOutcome runCleanPass(const CleanScan& scan, const CleanPassOptions& options, EntryRemover& remover,
                          EventPump& pump, const CleanProgress& progress, backup::BackupFileSystem* files)
{
    CleanOutcome outcome;
    std::unordered_set<std::string> stored;
    if (options.backup && !scan.hits.empty()) {
        if (!backUp(scan, options, pump, progress, files, outcome, stored)) return outcome;
    }

    DeletionRecords records;
    HitList hits(scan, options.backup ? &stored : nullptr, pump, progress, outcome);
    const PassResult result = runDeletionPass(hits, remover, records, {PassKind::Full, true, false});
    // Reported in the order of the hits: those the archive does not hold, then the refused.
    for (std::size_t row = 0; row < scan.hits.size(); ++row)
        if (!hits.isSelected(row)) outcome.notDeleted.push_back({scan.hits[row].path, "not in the backup archive"});
    for (auto refused = result.refused.rbegin(); refused != result.refused.rend(); ++refused)
        outcome.notDeleted.push_back({refused->path, std::strerror(refused->error)});

    outcome.counters = cleanLogCounters(scan, records, options.lifetime);
    if (options.logFolder.empty()) {
        outcome.logError = "no log folder is set";
        return outcome;
    }
    outcome.logFile = freeLogPath(options.logFolder, options.stamp);
    if (outcome.logFile.empty()) {
        outcome.logError = "no free log name in " + options.logFolder;
        return outcome;
    }
    try {
        outcome.logWritten = writeDeletionLog(outcome.logFile, kApplicationTitle, options.stamp, outcome.counters, records);
    } catch (const std::exception& thrown) {
        outcome.logError = thrown.what();
    }
    return outcome;
}

} // namespace mtl
