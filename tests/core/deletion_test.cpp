// Deleting one listed entry without following links or removing folders, the typed records
// of full deletions with their log blocks and report tables, and the deletion log document.
#include "core/results/deletion.h"
#include "core/results/deletionlog.h"
#include "core/results/deletionpass.h"
#include "core/common/errors.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace mtl {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Fixture giving each test a fresh temporary folder; remove() passes the path as a string to the
// system remover, so each result carries both an outcome and an errno-style error code.
class RemoveEntryTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path root() const { return dir.path(); }
    RemoveResult remove(const fs::path& path) { return systemEntryRemover().remove(path.string()); }
};

// Each removal is checked twice: by its outcome and by the filesystem afterwards. For links,
// reading the target back proves that the link itself went and not what it pointed at.
TEST_F(RemoveEntryTest, RemovesFilesAndLinksThemselves)
{
    writeFile(root() / "plik.tmp", "x");
    EXPECT_EQ(remove(root() / "plik.tmp").outcome, RemoveOutcome::Removed);
    EXPECT_FALSE(fs::exists(root() / "plik.tmp"));

    // A link goes, its target stays.
    writeFile(root() / "canary", "keep");
    // The link is absolute and points at a regular file, so following it would delete canary and
    // the later read would fail.
    fs::create_symlink(root() / "canary", root() / "link.tmp");
    EXPECT_EQ(remove(root() / "link.tmp").outcome, RemoveOutcome::Removed);
    EXPECT_FALSE(fs::is_symlink(root() / "link.tmp"));
    EXPECT_EQ(readFile(root() / "canary"), "keep");

    // A link to a folder goes as itself too; the folder keeps its content.
    fs::create_directories(root() / "folder");
    writeFile(root() / "folder" / "inside", "keep");
    // A link to a folder is removed as a single entry; reading inside afterwards proves nothing
    // under the folder was reached through the link.
    fs::create_directory_symlink(root() / "folder", root() / "dirlink");
    EXPECT_EQ(remove(root() / "dirlink").outcome, RemoveOutcome::Removed);
    EXPECT_EQ(readFile(root() / "folder" / "inside"), "keep");
}

// Every refusal must leave the filesystem as it was, which the final read of inside.tmp checks
// after all cases have run.
TEST_F(RemoveEntryTest, RefusesFoldersLinksOnTheWayAndOddNames)
{
    fs::create_directories(root() / "folder");
    writeFile(root() / "folder" / "inside.tmp", "keep");
    fs::create_directory_symlink(root() / "folder", root() / "via");

    struct Case {
        std::string path;
        RemoveOutcome outcome;
        int error;
    };
    // A trailing slash and a '..' last component are refused with EINVAL rather than resolved. A
    // missing file and a file under a missing folder both count as Missing with error 0, not as
    // failures. An empty path is EINVAL. The case through via gives ELOOP even though the file is
    // real.
    const Case cases[] = {
        {(root() / "folder").string(), RemoveOutcome::Refused, EISDIR},
        // The file exists, but only through a link on the way: it is not deleted.
        {(root() / "via" / "inside.tmp").string(), RemoveOutcome::Refused, ELOOP},
        {(root() / "folder").string() + "/", RemoveOutcome::Refused, EINVAL},
        {(root() / "folder" / "..").string(), RemoveOutcome::Refused, EINVAL},
        {(root() / "brak.tmp").string(), RemoveOutcome::Missing, 0},
        {(root() / "brak" / "x.tmp").string(), RemoveOutcome::Missing, 0},
        {"", RemoveOutcome::Refused, EINVAL},
    };
    // The path streamed into each expectation names the case that failed.
    for (const Case& c : cases) {
        const RemoveResult result = systemEntryRemover().remove(c.path);
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        EXPECT_EQ(result.error, c.error) << c.path;
    }
    // The file reachable through the via link still holds its content after every case.
    EXPECT_EQ(readFile(root() / "folder" / "inside.tmp"), "keep");
}

TEST_F(RemoveEntryTest, FileInAFolderThatRefusesWritingStays)
{
    // Run as an unprivileged user: the folder's owner may write it, nobody else.
    fs::create_directories(root() / "ro");
    writeFile(root() / "ro" / "plik.tmp", "x");
    ::chmod(root().c_str(), 0755);
    ::chmod((root() / "ro").c_str(), 0755);
    // The remover runs in a forked child so the switch of user and group cannot affect the test
    // process. The child reports by exit code: 0 when the result is Refused with EACCES, 1 for any
    // other result, and 3 when the ids could not be switched.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is set before the user because after setuid the process may no longer be
        // allowed to change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const RemoveResult result = systemEntryRemover().remove((root() / "ro" / "plik.tmp").string());
        ::_exit(result.outcome == RemoveOutcome::Refused && result.error == EACCES ? 0 : 1);
    }
    int status = 0;
    // Waiting for this child alone; WIFEXITED rules out a crash before the exit code is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The file must still be there: ro is 0755, and the child is not its owner.
    EXPECT_TRUE(fs::exists(root() / "ro" / "plik.tmp"));
}

// A list of paths as the command line holds them; `onAfter` runs after each entry, as the
// window's pending messages may.
struct VectorList : PassList {
    // paths and selected are parallel: selected[i] marks row i, and remove() erases the same index
    // from both so they stay aligned.
    std::vector<std::string> paths;
    std::vector<bool> selected;
    std::function<void(VectorList&)> onAfter;
    std::size_t size() const override { return paths.size(); }
    bool isSelected(std::size_t row) const override { return selected[row]; }
    std::string path(std::size_t row) const override { return paths[row]; }
    // Attributes are read from the file on disk at the time the pass asks for them, so a file
    // already deleted yields whatever readFileDetails returns for a missing path.
    std::optional<FileDetails> details(std::size_t, const std::string& path) override
    {
        return readFileDetails(path, AttributeSource::FromFile);
    }
    // The outcome is ignored; any row the pass reports is dropped, whether removed or missing.
    void remove(std::size_t row, RemoveOutcome) override
    {
        paths.erase(paths.begin() + std::ptrdiff_t(row));
        selected.erase(selected.begin() + std::ptrdiff_t(row));
    }
    // Lets a test change the list between entries, the way other events may while a pass runs.
    void afterEntry() override
    {
        if (onAfter) onAfter(*this);
    }
};

// Refuses exactly one path with EBUSY without touching it; every other path goes to the system
// remover.
class RefusingRemover : public EntryRemover {
public:
    std::string refused;
    RemoveResult remove(std::string_view path) override
    {
        if (path == refused) return {RemoveOutcome::Refused, EBUSY};
        return systemEntryRemover().remove(path);
    }
};

// Six files f0 to f5 hold 10, 20, ... 60 bytes; rows 1, 3 and 4 are selected.
TEST(DeletionPassTest, SelectedEntriesLastToFirst)
{
    test::TempDir dir;
    VectorList list;
    for (int i = 0; i < 6; ++i) {
        const fs::path file = dir.path() / ("f" + std::to_string(i) + ".tmp");
        // 10 * (i + 1) bytes each, so f1, the only file actually deleted here, holds 20.
        writeFile(file, std::string(std::size_t(10 * (i + 1)), 'x'));
        list.paths.push_back(file.string());
        list.selected.push_back(i == 1 || i == 3 || i == 4);
    }
    const std::vector<std::string> all = list.paths;
    // Deleted outside the pass, so the pass finds row 4 already missing.
    fs::remove(all[4]);  // gone before the pass reaches it
    RefusingRemover remover;
    remover.refused = all[3];
    DeletionRecords records;

    // A Full pass, so records receive entries; the remover refuses f3.
    const PassResult result = runDeletionPass(list, remover, records, {PassKind::Full, true, false});
    // removed counts f1 and the already gone f4, giving 2. f3 is not counted; it is reported in
    // refused with its path and EBUSY.
    EXPECT_EQ(result.removed, 2);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].path, all[3]);
    EXPECT_EQ(result.refused[0].error, EBUSY);
    // Rows 1 and 4 leave the list; row 3 stays because its removal was refused, and unselected
    // rows are untouched.
    EXPECT_EQ(list.paths, (std::vector<std::string>{all[0], all[2], all[3], all[5]}));
    EXPECT_TRUE(fs::exists(all[3]));
    EXPECT_FALSE(fs::exists(all[1]));
    // Last to first; the gone file by its path alone, no bytes; the refused one not at all.
    std::vector<DeletionRecord> logged;
    // The pass went from row 4 down to row 1, so f4 comes first in the logged order.
    records.forEachLogged([&](const DeletionRecord& r) { logged.push_back(r); });
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].path, all[4]);
    // A missing file is logged by its path alone, with no name, because no details could be read.
    EXPECT_TRUE(logged[0].name.empty());
    EXPECT_EQ(logged[1].path, all[1]);
    EXPECT_EQ(logged[1].name, "f1.tmp");
    // 20 bytes: only f1's size is counted. The gone f4 adds nothing, having no readable size, and
    // the refused f3 adds nothing.
    EXPECT_EQ(records.runBytes(), 20);
    EXPECT_EQ(records.deletedCount(), 2);
}

TEST(DeletionPassTest, FastPassRecordsNothingAndSurvivesAShrinkingList)
{
    test::TempDir dir;
    VectorList list;
    for (int i = 0; i < 5; ++i) {
        const fs::path file = dir.path() / ("f" + std::to_string(i));
        writeFile(file, "x");
        list.paths.push_back(file.string());
        list.selected.push_back(true);
    }
    // Something run between entries empties the front of the list.
    list.onAfter = [](VectorList& l) {
        // Traced: the pass removes f4, leaving four rows. The hook then drops f0 and f1, leaving
        // two. The pass must carry on within those two rows, removing f2 and f3, so removed is 3
        // and the list ends empty without an out-of-range row.
        if (l.paths.size() > 2) {
            l.paths.erase(l.paths.begin(), l.paths.begin() + 2);
            l.selected.erase(l.selected.begin(), l.selected.begin() + 2);
        }
    };
    DeletionRecords records;
    // A Fast pass deletes files but neither counts nor logs anything in records.
    const PassResult result = runDeletionPass(list, systemEntryRemover(), records, {PassKind::Fast, true, true});
    EXPECT_TRUE(list.paths.empty());
    EXPECT_EQ(result.removed, 3);
    EXPECT_EQ(records.deletedCount(), 0);
    EXPECT_EQ(records.loggedCount(), 0u);
}

// Every record gets the same fields except its path; the strings are stored and later printed as
// given.
DeletionRecord record(const std::string& path)
{
    return {path, "a.tmp", ".tmp", "24 bajtów, 0 KB", "Niski", "2026-12-11,  12:00:05"};
}

TEST(DeletionRecordsTest, TotalsAndKeptRecords)
{
    DeletionRecords records;
    // The stored total is the starting value of the lifetime byte count.
    records.setStoredBytes(1000);
    // Judging by the counts below, the third argument puts the record in the log and the fourth in
    // the report. With both off, the deletion and its bytes are still counted.
    records.add(record("/d/a.tmp"), 24, true, true);
    records.add(record("/d/b.tmp"), 100, false, false);  // options off: only counted
    // A nullopt size adds no bytes but still counts the deletion.
    records.add(pathOnlyRecord("/d/gone.tmp"), std::nullopt, true, false);
    // Lifetime is 1000 + 24 + 100 = 1124; runBytes holds only this run's 124.
    EXPECT_EQ(records.lifetimeBytes(), 1124);
    EXPECT_EQ(records.runBytes(), 124);
    EXPECT_EQ(records.deletedCount(), 3);
    EXPECT_EQ(records.loggedCount(), 2u);
    EXPECT_EQ(records.reportedCount(), 1u);
    // One "Lokalizacja:" line per logged record, in the order added, each ended with CRLF.
    EXPECT_EQ(records.logPathsText(), "Lokalizacja: /d/a.tmp\r\nLokalizacja: /d/gone.tmp\r\n");
    // A gone file's block holds its own path and nothing of another file.
    EXPECT_EQ(records.logBlocksText(),
              "\r\nNazwa pliku: a.tmp\r\nTyp pliku:   .tmp\r\nRozmiar:     24 bajtów, 0 KB\r\n"
              "Lokalizacja: /d/a.tmp\r\nAlert:       Niski\r\nData modyf.: 2026-12-11,  12:00:05\r\n"
              "*******************\r\n"
              "\r\nNazwa pliku: \r\nTyp pliku:   \r\nRozmiar:     \r\nLokalizacja: /d/gone.tmp\r\nAlert:       \r\n"
              "Data modyf.: \r\n*******************\r\n");
    // After the reset the lifetime count starts again from 0, so a later 5-byte deletion leaves 5.
    records.resetBytes();
    EXPECT_EQ(records.lifetimeBytes(), 0);
    records.add(record("/d/c.tmp"), 5, false, false);
    EXPECT_EQ(records.lifetimeBytes(), 5);
}

TEST(DeletionRecordsTest, HtmlTable)
{
    // A record yields a fixed block of 38 lines; the checks pin the line index where each field's
    // cell appears.
    const auto lines = htmlTableLines(record("/d/a.tmp"));
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0], "<TABLE>");
    EXPECT_EQ(lines[10], "    <TD><span class=\"style6\">a.tmp</span>");
    EXPECT_EQ(lines[15], "      <TD><span class=\"style6\">/d/a.tmp</span>");
    EXPECT_EQ(lines[20], "    <TD><span class=\"style6\">.tmp</span>");
    EXPECT_EQ(lines[25], "            <TD><span class=\"style6\">24 bajtów, 0 KB</span>");
    EXPECT_EQ(lines[30], "            <TD><span class=\"style6\">Niski</span><TR>");
    EXPECT_EQ(lines[34], "            <TD><span class=\"style6\">2026-12-11,  12:00:05</span><TR>");
    EXPECT_EQ(lines[36], "<p>&nbsp; </p>");
    EXPECT_EQ(lines[37], "  </TABLE>");
    // The deleted list has one paragraph per record, holding only its path.
    EXPECT_EQ(htmlDeletedLine(record("/d/a.tmp")), "<p align=\"left\"><font color=\"#FFCC33\">/d/a.tmp</font></p>");
}

// Twelve preformatted strings that the log prints verbatim; nothing is computed from them.
DeletionLogCounters counters()
{
    return {"10", "12 KB", "1 plików", "0 plików", "2 plików", "0 KB", "7", "3", "1048", "1 KB,  0 MB",
            "2026-12-11 11:00:00", "00:00:02"};
}

// Expected log header. Every line ends in CRLF, and the version and date come from the arguments.
const std::string kHead =
    "=========================================================\r\n"
    "================ LOG usuniętych plików ==================\r\n"
    "=========================================================\r\n"
    "\r\n"
    "Wersja: Miotlarz 9.0 Pro\r\n"
    "Plik LOG wygenerowany dnia: 2026-12-11 12-00-05\r\n"
    "\r\n";
// The fifth and sixth counters share one line, for example "2 plików,  0 KB".
const std::string kCounters =
    "Znaleziono na dysku: 10 plików\r\n"
    "Rozmiar plików:      12 KB\r\n"
    "Zignorowano:         1 plików\r\n"
    "Podejrzanych:        0 plików\r\n"
    "Skasowano teraz:     2 plików,  0 KB\r\n"
    "=========================================\r\n"
    "Usunięto wszystkich plików: 7\r\n"
    "Wszystkich skanowań:        3\r\n"
    "Usunięto wszystkich bajtów: 1048\r\n"
    "Rozmiar wszystkich plików:  1 KB,  0 MB\r\n"
    "Ostatnio skanowano:         2026-12-11 11:00:00\r\n"
    "Czas skanowania:            00:00:02\r\n";

TEST(DeletionLogTest, NormalLogByteForByte)
{
    test::TempDir dir;
    DeletionRecords records;
    records.add(record("/d/a.tmp"), 24, true, false);
    records.add(record("/d/b.tmp"), 24, true, false);
    // The folder and the name are joined without normalising, so a folder ending in '/' gives "//"
    // in the path.
    const fs::path file = deletionLogPath(dir.path().string() + "/", "2026-12-11 12-00-05");
    EXPECT_EQ(file.string(), dir.path().string() + "//Miotlarz-log 2026-12-11 12-00-05.mtl");
    // Normal means the full record blocks were written, rather than the path-only error log.
    EXPECT_EQ(writeDeletionLog(file, "Miotlarz 9.0 Pro", "2026-12-11 12-00-05", counters(), records), LogWritten::Normal);
    const std::string expected = kHead + kCounters + "\r\n"
        "=========================================================\r\n"
        "================ Spis usuniętych plików =================\r\n"
        "=========================================================\r\n"
        "\r\n"
        "\r\nNazwa pliku: a.tmp\r\nTyp pliku:   .tmp\r\nRozmiar:     24 bajtów, 0 KB\r\nLokalizacja: /d/a.tmp\r\n"
        "Alert:       Niski\r\nData modyf.: 2026-12-11,  12:00:05\r\n*******************\r\n"
        "\r\nNazwa pliku: a.tmp\r\nTyp pliku:   .tmp\r\nRozmiar:     24 bajtów, 0 KB\r\nLokalizacja: /d/b.tmp\r\n"
        "Alert:       Niski\r\nData modyf.: 2026-12-11,  12:00:05\r\n*******************\r\n"
        "\r\n"  // the list's own last line end, then line 26
        "\r\n"
        "=========================================================\r\n";
    // Compared byte for byte, including the blank line that closes the list.
    EXPECT_EQ(readFile(file), expected);
}

TEST(DeletionLogTest, NothingDeletedGivesThreeEmptyLines)
{
    test::TempDir dir;
    const fs::path file = dir.path() / "log.mtl";
    DeletionRecords records;
    writeDeletionLog(file, "Miotlarz 9.0 Pro", "2026-12-11 12-00-05", counters(), records);
    const std::string text = readFile(file);
    // With no records, three empty lines stand between the list heading and the closing rule.
    EXPECT_TRUE(text.ends_with("================ Spis usuniętych plików =================\r\n"
                               "=========================================================\r\n"
                               "\r\n\r\n\r\n"
                               "=========================================================\r\n"));
    // The empty normal log has 27 lines and the error log 32, counting each empty line.
    EXPECT_EQ(deletionLogLines("t", "s", counters(), records).size(), 27u);
    EXPECT_EQ(errorLogLines("t", "s", counters(), records).size(), 32u);
}

TEST(DeletionLogTest, ErrorLogLines)
{
    DeletionRecords records;
    records.add(record("/d/a.tmp"), 24, true, false);
    // The error log lists only the logged paths under its own heading and opens with the notice
    // block before the version.
    const auto lines = errorLogLines("Miotlarz 9.0 Pro", "2026-12-11 12-00-05", counters(), records);
    std::string text;
    // Joined with CRLF as the file would hold them, so the whole text is compared at once.
    for (const auto& line : lines) text += line + "\r\n";
    EXPECT_EQ(text,
              "=========================================================\r\n"
              "============ ERROR LOG usuniętych plików ================\r\n"
              "=========================================================\r\n"
              "\r\n"
              "Nie można było zapisać logu z informacjami o wszystkich usuniętych\r\n"
              "teraz plikach z powodu ZBYT MAŁEJ PAMIĘCI PODRĘCZNEJ RAM\r\n"
              "\r\n"
              "=========================================================\r\n"
              "\r\n"
              "Wersja: Miotlarz 9.0 Pro\r\n"
              "Plik ERROR LOG wygenerowany dnia: 2026-12-11 12-00-05\r\n"
              "\r\n"
                  + kCounters
                  + "\r\n"
                    "=========================================================\r\n"
                    "======= Spis usuniętych plików (tylko ścieżki) ==========\r\n"
                    "=========================================================\r\n"
                    "\r\n"
                    "Lokalizacja: /d/a.tmp\r\n"
                    "\r\n"
                    "\r\n"
                    "=========================================================\r\n");
}

TEST(DeletionLogTest, MissingFolderFailsBothLogs)
{
    test::TempDir dir;
    DeletionRecords records;
    // A missing folder is not created; the write throws FileError instead.
    EXPECT_THROW(writeDeletionLog(dir.path() / "brak" / "log.mtl", "t", "s", counters(), records), FileError);
    EXPECT_FALSE(fs::exists(dir.path() / "brak"));
}

} // namespace
} // namespace mtl
