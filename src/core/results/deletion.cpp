/*
 * Removes one entry from the disk through a descriptor of its folder, and keeps the run's deletion
 * records with their byte totals and counts. The system remover splits a path into folder and last
 * name, opens the folder without following links, looks at the entry without following a link and
 * then unlinks it; ENOENT at any step means Missing. DeletionRecords stores only the records
 * wanted by the log or the report, each flagged for its use. The line builders render a record's
 * log block, error-log line, report table and report path line only when asked, and the two text
 * methods join the logged records with CR LF.
 */
#include "core/results/deletion.h"

#include "core/common/beneath.h"
#include "core/results/htmlreport.h"
#include "core/common/uniquefd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace mtl {

namespace {

class SystemEntryRemover final : public EntryRemover {
public:
    RemoveResult remove(std::string_view path) override
    {
        const auto slash = path.rfind('/');
        // Example: "/a/b" has its last slash at 2, so the name is "b" and the folder "/a"; "b" has
        // no slash and is its own name.
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // A trailing slash, as in "a/b/", leaves an empty name; an empty name, "." or ".." would
        // name a folder or its parent rather than an entry, so they are refused with EINVAL.
        if (name.empty() || name == "." || name == "..") return {RemoveOutcome::Refused, EINVAL};
        // A path with no slash lives in the working folder.
        std::string_view folder = slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
        // For "/x" the cut at slash 0 leaves an empty folder text, so the root is named instead.
        if (slash == 0) folder = "/";
        int error = 0;
        // openFolderNoLinks reports its failure through error, and that value chooses between
        // Missing and Refused below.
        const UniqueFd folderFd = openFolderNoLinks(folder, error);
        if (!folderFd) {
            // A folder on the way that is gone takes the entry with it.
            if (error == ENOENT) return {RemoveOutcome::Missing, 0};
            return {RemoveOutcome::Refused, error};
        }
        // The name is copied because the C calls need a null-terminated text and a view does not
        // give one.
        const std::string entry(name);
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW makes the look describe a link itself, so a link to a folder is not
        // taken for a folder and is unlinked like a file.
        if (::fstatat(folderFd.get(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? RemoveResult{RemoveOutcome::Missing, 0} : RemoveResult{RemoveOutcome::Refused, errno};
        if (S_ISDIR(status.st_mode)) return {RemoveOutcome::Refused, EISDIR};
        // unlinkat without AT_REMOVEDIR removes no folder, even one swapped in since the look.
        if (::unlinkat(folderFd.get(), entry.c_str(), 0) != 0)
            return errno == ENOENT ? RemoveResult{RemoveOutcome::Missing, 0} : RemoveResult{RemoveOutcome::Refused, errno};
        return {RemoveOutcome::Removed, 0};
    }
};

} // namespace

EntryRemover& systemEntryRemover()
{
    // One function-local instance serves every caller; the class has no fields, so sharing it
    // carries no state between calls.
    static SystemEntryRemover remover;
    return remover;
}

// The leading empty line sets each block apart from the previous one once the blocks are joined,
// and the asterisk line closes it.
std::vector<std::string> logBlockLines(const DeletionRecord& r)
{
    return {"",
            "Nazwa pliku: " + r.name,
            "Typ pliku:   " + r.type,
            "Rozmiar:     " + r.size,
            "Lokalizacja: " + r.path,
            "Alert:       " + r.level,
            "Data modyf.: " + r.modified,
            "*******************"};
}

std::string logPathLine(const DeletionRecord& record) { return "Lokalizacja: " + record.path; }

std::vector<std::string> htmlTableLines(const DeletionRecord& r)
{
    // Names are data: escaped, a file name never becomes markup in the report.
    const auto value = [](const std::string& text) { return "<span class=\"style6\">" + escapeHtml(text) + "</span>"; };
    return {"<TABLE>",
            "  <TR>",
            "    <TD WIDTH=10>",
            "    <TD WIDTH=10>",
            "    <TD WIDTH=166>",
            "    <TD WIDTH=559>",
            "  <TR>",
            "    <TD>",
            "    <TD>",
            "    <TD>Nazwa pliku :",
            "    <TD>" + value(r.name),
            "  <TR>",
            "      <TD>",
            "      <TD>",
            "      <TD>Lokalizacja:&nbsp;&nbsp;",
            "      <TD>" + value(r.path),
            "  <TR>",
            "    <TD>",
            "    <TD>",
            "    <TD> Rozszerzenie pliku:",
            "    <TD>" + value(r.type),
            "          <TR>",
            "            <TD>",
            "            <TD>",
            "            <TD> Rozmiar:&nbsp;&nbsp;",
            "            <TD>" + value(r.size),
            "          <TR>",
            "            <TD>",
            "            <TD>",
            "            <TD> Alert niestabilności:",
            "            <TD>" + value(r.level) + "<TR>",
            "            <TD>",
            "            <TD>",
            "            <TD> Data modyfikacji:",
            "            <TD>" + value(r.modified) + "<TR>",
            "            <TD>",
            "<p>&nbsp; </p>",
            "  </TABLE>"};
}

// Only the path is shown, so a record made by pathOnlyRecord gives a complete line here.
std::string htmlDeletedLine(const DeletionRecord& record)
{
    return "<p align=\"left\"><font color=\"#FFCC33\">" + escapeHtml(record.path) + "</font></p>";
}

// Every call counts one deletion and adds the bytes when they are known. A record wanted by
// neither the log nor the report is dropped at once, so memory grows only with kept records.
// Example: add(r, 2048, true, false) adds 2048 to the run bytes, raises the deleted and logged
// counts by one, and keeps r flagged as logged only.
void DeletionRecords::add(DeletionRecord record, std::optional<std::int64_t> bytes, bool log, bool html)
{
    if (bytes) m_runBytes += *bytes;
    ++m_deleted;
    if (!log && !html) return;
    m_logged += log ? 1 : 0;
    m_reported += html ? 1 : 0;
    m_entries.push_back({std::move(record), log, html});
}

// The stored total is cleared too, so lifetimeBytes() reads 0 until the next add. The deletion
// count and the kept entries are untouched.
void DeletionRecords::resetBytes()
{
    m_storedBytes = 0;
    m_runBytes = 0;
}

// kept points at one of Entry's two flags, so one loop serves both walks, in the order the records
// were added.
void DeletionRecords::forEachWith(bool Entry::*kept, const std::function<void(const DeletionRecord&)>& visit) const
{
    for (const Entry& entry : m_entries)
        if (entry.*kept) visit(entry.record);
}

void DeletionRecords::forEachLogged(const std::function<void(const DeletionRecord&)>& visit) const
{
    forEachWith(&Entry::logged, visit);
}

void DeletionRecords::forEachReported(const std::function<void(const DeletionRecord&)>& visit) const
{
    forEachWith(&Entry::reported, visit);
}

// The result goes into the log as a single entry of its line list; with no logged records it is
// empty.
std::string DeletionRecords::logBlocksText() const
{
    std::string text;
    forEachLogged([&](const DeletionRecord& record) {
        for (const std::string& line : logBlockLines(record)) {
            text += line;
            text += "\r\n";
        }
    });
    return text;
}

std::string DeletionRecords::logPathsText() const
{
    std::string text;
    forEachLogged([&](const DeletionRecord& record) {
        text += logPathLine(record);
        text += "\r\n";
    });
    return text;
}

} // namespace mtl
