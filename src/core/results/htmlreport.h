// The HTML report of a run: information about the program and its databases, the counters of
// the last scan and of the whole history, and one table per file deleted with the report
// option on. The page declares windows-1250 and is written in it, every line ended by CR LF;
// every value taken from a file name or a counter is escaped, so a name is always shown as
// text and never becomes markup.
#pragma once

#include "core/platform/clock.h"
#include "core/results/deletion.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// The values the page shows, as the window has them.
struct ReportValues {
    std::string title;            // the application title
    std::string signatureDate;    // the databases' publication date
    std::string signatureCode;    // the version code with its "-"
    std::string signatureMode;    // the version number
    DateTime generated;           // when the report is made
    std::string found;            // files the last scan found ("0" without a scan)
    std::string foundSize;        // "12 KB"
    std::string ignored;          // "3 plików"
    std::string suspicious;       // "0 plików"
    std::string deletedNowSize;   // "1 KB"
    std::string deletedFiles;     // lifetime count
    std::string scans;            // lifetime count
    std::string deletedBytes;     // lifetime bytes
    std::string deletedSize;      // "N KB,  M MB"
    std::string scanTime;         // the last scan's duration
    std::string lastScan;         // the last scan's start
    bool reportOption = false;    // whether the report option is on now
};

// "&", "<", ">" and '"' as character references.
std::string escapeHtml(std::string_view text);

// "13 grudzień 2026": the day with two digits, the month's full name, the year.
std::string reportDate(const DateTime& when);

// The page's 107 entries, each one line except the list of tables (the 102nd), which holds the
// tables' lines each followed by CR LF; UTF-8.
std::vector<std::string> htmlReportLines(const ReportValues& values, const DeletionRecords& records);

// The file's bytes: the entries each followed by CR LF, in windows-1250 with any character
// that code page lacks written as a numeric character reference.
std::string htmlReportBytes(const ReportValues& values, const DeletionRecords& records);

// "<chosen name>_<stamp>.htm", the chosen name kept as typed (an extension included).
std::filesystem::path reportPath(std::string_view chosenName, std::string_view stamp);

} // namespace mtl
