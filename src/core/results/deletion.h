// Deleting found files: removing one listed entry from the disk without ever following a link
// or removing a folder, and the records a full deletion keeps for the statistics, the deletion
// log and the HTML report. The records are typed and small (one per deleted file); the log
// block and the report table of a file are rendered from them only when they are written,
// so a pass over hundreds of thousands of files keeps its memory in check.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mtl {

// The found list as it stood when the latest deletion pass began, in the program folder; a
// run that ends without its orderly exit leaves it, and the next start reloads the list.
inline constexpr const char* kAutosaveFile = "autosave.mff";

enum class RemoveOutcome {
    Removed,  // the entry is gone from its folder
    Missing,  // nothing stood at the path when the deletion came
    Refused,  // it could not be removed (error says why)
};

struct RemoveResult {
    RemoveOutcome outcome = RemoveOutcome::Removed;
    int error = 0;  // the errno of a refusal
};

// The disk operation of a deletion, so that tests can make it fail (they run as root).
class EntryRemover {
public:
    virtual ~EntryRemover() = default;
    // Removes the entry named by the absolute or relative `path` itself: a symbolic link goes,
    // never what it leads to. The folder holding it is opened without following a link
    // anywhere on the way; a folder at the path is refused (EISDIR), as is a path whose last
    // part is empty, "." or "..".
    virtual RemoveResult remove(std::string_view path) = 0;
};

EntryRemover& systemEntryRemover();

// What the full deletion of one file keeps: the details shown for it when it went. A file
// that was already gone has its own path and nothing else, never another file's details.
struct DeletionRecord {
    std::string path;
    std::string name;
    std::string type;
    std::string size;      // "2048 bajtów, 2 KB"
    std::string level;     // "Niski", "Średni", "Wysoki"
    std::string modified;  // "2005-02-11,  12:00:05"
};

// The record of a file that was already gone: its path alone.
inline DeletionRecord pathOnlyRecord(std::string path)
{
    DeletionRecord record;
    record.path = std::move(path);
    return record;
}

// The eight lines of a file's block in the deletion log, the first one empty.
std::vector<std::string> logBlockLines(const DeletionRecord& record);
// "Lokalizacja: " + path: the file's line in the error log.
std::string logPathLine(const DeletionRecord& record);
// The 38 lines of a file's table in the HTML report, its values escaped.
std::vector<std::string> htmlTableLines(const DeletionRecord& record);
// The file's line in the report's list of deleted paths.
std::string htmlDeletedLine(const DeletionRecord& record);

// The records and byte totals of the run's full deletions. Byte totals are 64-bit.
class DeletionRecords {
public:
    // `bytes` is the size of a file that was there when deleted; `log` and `html` say whether
    // the log block and the report table are kept for it (the two options at the time).
    void add(DeletionRecord record, std::optional<std::int64_t> bytes, bool log, bool html);

    // The lifetime byte total: the stored total of earlier runs and every size added since.
    void setStoredBytes(std::int64_t stored) { m_storedBytes = stored; }
    std::int64_t lifetimeBytes() const { return m_storedBytes + m_runBytes; }
    std::int64_t runBytes() const { return m_runBytes; }
    // Full deletions of the run, logged or not.
    std::int64_t deletedCount() const { return m_deleted; }
    // The statistics reset: the lifetime and run byte totals start again from 0 (the records
    // of the run stay for its log and report).
    void resetBytes();

    std::size_t loggedCount() const { return m_logged; }
    std::size_t reportedCount() const { return m_reported; }
    // The records with their log block, and those with their report table, in deletion order.
    void forEachLogged(const std::function<void(const DeletionRecord&)>& visit) const;
    void forEachReported(const std::function<void(const DeletionRecord&)>& visit) const;

    // Every log block's lines, each followed by CR LF (the log's list of deleted files).
    std::string logBlocksText() const;
    // Every logged file's "Lokalizacja: " line, each followed by CR LF (the error log's list).
    std::string logPathsText() const;

private:
    struct Entry {
        DeletionRecord record;
        bool logged = false;
        bool reported = false;
    };
    void forEachWith(bool Entry::*kept, const std::function<void(const DeletionRecord&)>& visit) const;
    std::vector<Entry> m_entries;  // only the records kept for the log or the report
    std::int64_t m_storedBytes = 0;
    std::int64_t m_runBytes = 0;
    std::int64_t m_deleted = 0;
    std::size_t m_logged = 0;
    std::size_t m_reported = 0;
};

} // namespace mtl
