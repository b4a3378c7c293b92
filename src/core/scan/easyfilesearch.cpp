/*
 * Wraps the search worker behind a property-style interface: callers set public fields and
 * handlers, and Execute copies them all into the worker's settings and events before starting a
 * walk, so changes made between runs take effect on the next one. The default constructor makes
 * its own SystemDirectoryLister for the worker; the other hands the worker the lister it is given.
 */
#include "core/scan/easyfilesearch.h"

#include "core/common/errors.h"
#include "core/common/flagscope.h"

namespace mtl {

namespace {

DateTime today()
{
    const DateTime now = SystemClock().now();
    // Only year, month and day are kept, so both date filters start as today's date without its
    // time of day.
    return DateTime{now.year, now.month, now.day};
}

} // namespace

TEasyFileSearch::TEasyFileSearch(EventPump& pump)
    : m_pump(pump),
      m_ownLister(std::make_unique<SystemDirectoryLister>()),
      m_worker(pump, *m_ownLister)
{
    DateFilterFirstDate = DateFilterSecondDate = today();
}

TEasyFileSearch::TEasyFileSearch(EventPump& pump, DirectoryLister& lister) : m_pump(pump), m_worker(pump, lister)
{
    DateFilterFirstDate = DateFilterSecondDate = today();
}

std::string_view TEasyFileSearch::Version() const { return "TEasyFileSearch v1.03"; }

std::vector<std::string>& TEasyFileSearch::FileNames()
{
    m_pump.processPending();
    return m_fileNames;
}

bool TEasyFileSearch::Execute()
{
    // A second walk started from inside a yield of the first would replace the settings and
    // handlers the first one is using.
    if (m_running) throw Error("TEasyFileSearch: Execute called while a walk is running");
    FlagScope mark(m_running);  // cleared however the walk ends

    SearchSettings& settings = m_worker.settings;
    settings.SearchOptions = SearchOptions;
    settings.FilterKind = FilterKind;
    settings.DateFilterFileAccess = DateFilterFileAccess;
    settings.DateFilterKind = DateFilterKind;
    settings.DateFilterFirstDate = DateFilterFirstDate;
    settings.DateFilterSecondDate = DateFilterSecondDate;
    settings.SizeFilterKind = SizeFilterKind;
    settings.SizeFilterSize = SizeFilterSize;
    settings.ExcludedFiles = m_excludedFiles;
    settings.FileNames = m_fileNames;
    settings.RootPath = RootPath;
    m_worker.listAhead = ListAhead;
    m_worker.events = SearchEvents{OnFileFound, OnAcceptFile, OnChangeFolder, OnStatistics};

    // Pending events are handled once more just before the worker's walk begins, and the walk's
    // result is returned as is.
    m_pump.processPending();
    return m_worker.Execute();
}

} // namespace mtl
