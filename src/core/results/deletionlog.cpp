/*
 * Builds the deletion log and its shorter error-log variant as lists of entries, and writes one of
 * them. Both share the banner lines and the counter block from appendCounters. They differ in
 * their headings, in the error log's note about memory, and in whether each deleted file appears
 * as a full block or only as its path line. writeDeletionLog tries the full log first and falls
 * back to the error log under the same file name.
 */
#include "core/results/deletionlog.h"

#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/linelist.h"

#include <string>

namespace mtl {

namespace {

// The long banner frames each heading; the short one separates the last scan's counters from the
// lifetime ones.
const std::string kBanner(57, '=');
const std::string kShortBanner(41, '=');

// Lines 8 to 19 of the log, 13 to 24 of the error log: the counters, their labels padded so
// that the values start in one column.
void appendCounters(std::vector<std::string>& lines, const DeletionLogCounters& c)
{
    lines.push_back("Znaleziono na dysku: " + c.found + " plików");
    lines.push_back("Rozmiar plików:      " + c.foundSize);
    lines.push_back("Zignorowano:         " + c.ignored);
    lines.push_back("Podejrzanych:        " + c.suspicious);
    lines.push_back("Skasowano teraz:     " + c.deletedNow + ",  " + c.deletedNowSize);
    lines.push_back(kShortBanner);
    lines.push_back("Usunięto wszystkich plików: " + c.deletedFiles);
    lines.push_back("Wszystkich skanowań:        " + c.scans);
    lines.push_back("Usunięto wszystkich bajtów: " + c.deletedBytes);
    lines.push_back("Rozmiar wszystkich plików:  " + c.deletedSize);
    lines.push_back("Ostatnio skanowano:         " + c.lastScan);
    lines.push_back("Czas skanowania:            " + c.scanTime);
}

} // namespace

std::filesystem::path deletionLogPath(std::string_view folderText, std::string_view stamp)
{
    // Example: folder "/home/u/logs" and stamp S give "/home/u/logs/Miotlarz-log S.mtl"; the space
    // before the stamp is part of the name.
    std::string path(folderText);
    path += "/Miotlarz-log ";
    path += stamp;
    path += ".mtl";
    return path;
}

std::vector<std::string> deletionLogLines(std::string_view title, std::string_view stamp,
                                          const DeletionLogCounters& counters, const DeletionRecords& records)
{
    // Seven entries come before the twelve counter lines, and eight follow them, so the list has
    // 27 entries with the block text at 25.
    std::vector<std::string> lines{kBanner, "================ LOG usuniętych plików ==================", kBanner, "",
                                   "Wersja: " + std::string(title), "Plik LOG wygenerowany dnia: " + std::string(stamp),
                                   ""};
    appendCounters(lines, counters);
    lines.insert(lines.end(), {"", kBanner, "================ Spis usuniętych plików =================", kBanner, "",
                               records.logBlocksText(), "", kBanner});
    return lines;
}

std::vector<std::string> errorLogLines(std::string_view title, std::string_view stamp,
                                       const DeletionLogCounters& counters, const DeletionRecords& records)
{
    // Twelve entries come before the twelve counter lines, and eight follow them, so the list has
    // 32 entries with the path text at 30.
    std::vector<std::string> lines{kBanner,
                                   "============ ERROR LOG usuniętych plików ================",
                                   kBanner,
                                   "",
                                   "Nie można było zapisać logu z informacjami o wszystkich usuniętych",
                                   "teraz plikach z powodu ZBYT MAŁEJ PAMIĘCI PODRĘCZNEJ RAM",
                                   "",
                                   kBanner,
                                   "",
                                   "Wersja: " + std::string(title),
                                   "Plik ERROR LOG wygenerowany dnia: " + std::string(stamp),
                                   ""};
    appendCounters(lines, counters);
    lines.insert(lines.end(), {"", kBanner, "======= Spis usuniętych plików (tylko ścieżki) ==========", kBanner, "",
                               records.logPathsText(), "", kBanner});
    return lines;
}

LogWritten writeDeletionLog(const std::filesystem::path& file, std::string_view title, std::string_view stamp,
                            const DeletionLogCounters& counters, const DeletionRecords& records)
{
    try {
        // The full list is built inside the try as well, so a failure while joining a large block
        // text also falls through to the shorter log.
        writeLineList(file, deletionLogLines(title, stamp, counters, records));
        return LogWritten::Normal;
    } catch (const std::exception&) {
        // Whatever went wrong (memory, the folder, the disk), the shorter log is tried next.
    }
    // This attempt is not guarded: its failure propagates to the caller.
    writeLineList(file, errorLogLines(title, stamp, counters, records));
    return LogWritten::ErrorLog;
}

} // namespace mtl
