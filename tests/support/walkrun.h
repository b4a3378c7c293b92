// Runs a search engine component and keeps what its events said, for tests that look at a
// whole walk afterwards: the reports, the records, the folders announced and the statistics.
#pragma once

#include "core/scan/easyfilesearch.h"

#include <string>
#include <vector>

namespace mtl::test {

struct WalkRun {
    bool result = false;
    std::vector<std::string> reports;  // Path + Name, in report order
    std::vector<TFileInformations> records;
    std::vector<std::string> folders;  // OnChangeFolder, in order
    std::vector<TStatistics> statistics;
};

inline void connect(TEasyFileSearch& search, WalkRun& run)
{
    search.OnFileFound = [&run](const TFileInformations& info) {
        run.reports.push_back(info.Path + info.Name);
        run.records.push_back(info);
    };
    search.OnChangeFolder = [&run](const std::string& path) { run.folders.push_back(path); };
    search.OnStatistics = [&run](const TStatistics& stats) { run.statistics.push_back(stats); };
}

inline WalkRun execute(TEasyFileSearch& search)
{
    WalkRun run;
    connect(search, run);
    run.result = search.Execute();
    return run;
}

} // namespace mtl::test
