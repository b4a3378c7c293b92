// The deletion log written when the program is closed with its close button: the counters of
// the last scan and of the whole history, and one block per file deleted in the run. When
// the full log cannot be written, a shorter error log with only the deleted paths takes its
// place under the same name. UTF-8 text, every line ended by CR LF.
#pragma once

#include "core/results/deletion.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// The counter texts the log shows, as the window has them.
struct DeletionLogCounters {
    std::string found;           // files the last scan left in the found list ("0" without a scan)
    std::string foundSize;       // "12 KB"
    std::string ignored;         // "3 plików"
    std::string suspicious;      // "0 plików"
    std::string deletedNow;      // "2 plików"
    std::string deletedNowSize;  // "1 KB"
    std::string deletedFiles;    // lifetime count
    std::string scans;           // lifetime count
    std::string deletedBytes;    // lifetime bytes
    std::string deletedSize;     // "N KB,  M MB"
    std::string lastScan;        // date and time of the last scan's start
    std::string scanTime;        // the last scan's duration
};

// "<folder text>/Miotlarz-log <stamp>.mtl": a folder text ending with "/" gives a doubled
// separator, which the file system takes as one.
std::filesystem::path deletionLogPath(std::string_view folderText, std::string_view stamp);

// The 27 entries of the log; the 25th is the whole list of blocks (lines each ended by CR LF).
std::vector<std::string> deletionLogLines(std::string_view title, std::string_view stamp,
                                          const DeletionLogCounters& counters, const DeletionRecords& records);
// The 32 entries of the error log; the 30th is the list of "Lokalizacja: " lines.
std::vector<std::string> errorLogLines(std::string_view title, std::string_view stamp,
                                       const DeletionLogCounters& counters, const DeletionRecords& records);

enum class LogWritten { Normal, ErrorLog };

// Writes the log to `file` (replacing it atomically), or the error log when that fails.
// Throws FileError when the error log cannot be written either.
LogWritten writeDeletionLog(const std::filesystem::path& file, std::string_view title, std::string_view stamp,
                            const DeletionLogCounters& counters, const DeletionRecords& records);

} // namespace mtl
