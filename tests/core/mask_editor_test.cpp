// The mask editor's commands on a plain list (messages, refusals, the current line, the
// sorted place), the order in which the edited mode is found, and the dated backup copies.
#include "core/common/fileio.h"
#include "core/filters/maskeditor.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace mtl;

namespace {

// A list kept in a vector, sorted on request with letter case ignored (ASCII) and equal
// lines in the order they came, as the window's list does.
class VectorMaskList : public MaskListAccess {
public:
    explicit VectorMaskList(std::vector<std::string> lines, int current = -1, bool sorted = false)
        : lines(std::move(lines)), current(current), sorted(sorted)
    {
        // Sorting at once keeps the precondition of addLine, whose upper_bound needs lines already
        // in folded order.
        if (sorted) sortLines();
    }
    int count() const override { return int(lines.size()); }
    std::string line(int row) const override { return lines.at(std::size_t(row)); }
    void removeLine(int row) override
    {
        lines.erase(lines.begin() + row);
        // Only a current row left past the end is cleared here; in RemoveCurrent the row stays in
        // range, so the -1 expected there must come from removeMask itself.
        if (current >= count()) current = -1;
    }
    int addLine(const std::string& text) override
    {
        // upper_bound puts the new line after every line that folds equal to it, so equal lines
        // keep the order they came in; an unsorted list simply appends. The returned value is the
        // row of the new line.
        auto at = sorted ? std::upper_bound(lines.begin(), lines.end(), text, less) : lines.end();
        return int(lines.insert(at, text) - lines.begin());
    }
    int currentRow() const override { return current; }
    void setCurrentRow(int row) override { current = row; }
    void sortLines() override
    {
        sorted = true;
        // stable_sort keeps equal-folded lines in arrival order: {"b","C","a","B"} becomes a, b,
        // B, C.
        std::stable_sort(lines.begin(), lines.end(), less);
    }

    static bool less(const std::string& a, const std::string& b) { return foldCase(a) < foldCase(b); }

    // The members are public so that the test can compare the list and the current row directly
    // after a command.
    std::vector<std::string> lines;
    int current;
    bool sorted;
};

enum class Command { Add, Remove, Rename, Sort, Search };

struct EditCase {
    const char* name;
    std::vector<std::string> lines;
    bool sorted;
    int current;
    Command command;
    std::string text;  // the input field's text, or the search text
    // Expected:
    std::vector<std::string> after;
    int currentAfter;
    std::string notice;   // empty when the command refuses
    std::string refusal;  // empty when it does not
    // Whether the outcome reports a change in the number of lines: a refusal or a sort leaves it
    // false, and a rename that drops a line sets it.
    bool countChanged;
};

// gtest prints a failing parameter with this, so the case shows by its name.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

MaskEditorOutcome run(Command command, VectorMaskList& list, const std::string& text)
{
    switch (command) {
    case Command::Add: return addMask(list, text);
    case Command::Remove: return removeMask(list, text);
    case Command::Rename: return renameMask(list, text);
    case Command::Sort: return sortMasks(list);
    case Command::Search: return searchMask(list, text);
    }
    // Reached only for a value outside the enum.
    return {};
}

class MaskEditorCommand : public testing::TestWithParam<EditCase> {};

TEST_P(MaskEditorCommand, ChangesTheListAndTellsTheUser)
{
    const EditCase& c = GetParam();
    VectorMaskList list(c.lines, c.current, c.sorted);
    const MaskEditorOutcome outcome = run(c.command, list, c.text);
    EXPECT_EQ(list.lines, c.after);
    EXPECT_EQ(list.current, c.currentAfter);
    // A missing notice counts as an empty text, which is what the refusing cases expect.
    EXPECT_EQ(outcome.notice.value_or(""), c.notice);
    EXPECT_EQ(outcome.countChanged, c.countChanged);
    if (c.refusal.empty()) {
        EXPECT_FALSE(outcome.refusal);
    } else {
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->text, c.refusal);
        // Every refusal shares a fixed title prefix, a warning icon and a single Ok button; only
        // its text differs from case to case.
        EXPECT_TRUE(outcome.refusal->title.starts_with("Błąd "));
        EXPECT_EQ(outcome.refusal->icon, MessageIcon::Warning);
        EXPECT_EQ(outcome.refusal->buttons, MessageButtons::Ok);
    }
}

// The shared starting list is unsorted, so Add and Rename append and Sort is not implied.
const std::vector<std::string> abc = {"*.tmp", "~*.*", "*.bak"};
// The same refusal is given by Remove and by Rename when no line is current.
const std::string noLine = "Nie zaznaczono żadnego typu filtra do usunięcia !";

// In AddSortedGoesToItsPlaceLastBecomesCurrent, D.1 lands at row 2 by folded order, yet row 3, the
// last line, becomes current. Remove names the field's text in its notice, not the removed line.
// Rename removes the current line and adds the new text as Add would, making it current; if the
// new text already exists ignoring case, the old line goes, none is current and the notice says it
// was not added. In SearchFirstCharacterRule, "ba" contains "a" but starts with "b", so row 1 is
// found.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskEditorCommand,
    testing::Values(
        // Add
        EditCase{"AddAppends", abc, false, 0, Command::Add, "*.old", {"*.tmp", "~*.*", "*.bak", "*.old"}, 3,
                 "Dodano nowy filtr do bazy: *.old", "", true},
        EditCase{"AddKeepsBlanks", abc, false, -1, Command::Add, " *.x ", {"*.tmp", "~*.*", "*.bak", " *.x "}, 3,
                 "Dodano nowy filtr do bazy:  *.x ", "", true},
        EditCase{"AddEmptyRefused", abc, false, 1, Command::Add, "", abc, 1, "", "Nie podano żadnego typu filtra !",
                 false},
        EditCase{"AddOtherCaseIsDuplicate", abc, false, 1, Command::Add, "*.TMP", abc, 1,
                 "Filtr: *.TMP  już istnieje w bazie. Nie będzie dodany !", "", false},
        EditCase{"AddSortedGoesToItsPlaceLastBecomesCurrent", {"a.1", "c.1", "e.1"}, true, -1, Command::Add, "D.1",
                 {"a.1", "c.1", "D.1", "e.1"}, 3, "Dodano nowy filtr do bazy: D.1", "", true},
        // Remove
        EditCase{"RemoveCurrent", abc, false, 1, Command::Remove, "~*.*", {"*.tmp", "*.bak"}, -1,
                 "Usunięto filtr: ~*.* z bazy !", "", true},
        EditCase{"RemoveNamesTheFieldNotTheLine", abc, false, 0, Command::Remove, "changed", {"~*.*", "*.bak"}, -1,
                 "Usunięto filtr: changed z bazy !", "", true},
        EditCase{"RemoveWithoutCurrentRefused", abc, false, -1, Command::Remove, "*.tmp", abc, -1, "", noLine, false},
        // Rename
        EditCase{"RenameMovesToTheEnd", abc, false, 0, Command::Rename, "*.temp", {"~*.*", "*.bak", "*.temp"}, 2,
                 "Zmieniono nazwę filtra na: *.temp", "", true},
        EditCase{"RenameOnlyTheCase", abc, false, 0, Command::Rename, "*.TMP", {"~*.*", "*.bak", "*.TMP"}, 2,
                 "Zmieniono nazwę filtra na: *.TMP", "", true},
        EditCase{"RenameOntoAnotherMaskDropsIt", abc, false, 0, Command::Rename, "*.BAK", {"~*.*", "*.bak"}, -1,
                 "Filtr: *.BAK już istnieje w bazie. Nie będzie dodany !", "", true},
        EditCase{"RenameWithoutCurrentRefused", abc, false, -1, Command::Rename, "*.x", abc, -1, "", noLine, false},
        EditCase{"RenameToEmptyRefused", abc, false, 2, Command::Rename, "", abc, 2, "", "Nie podałeś żadnego filtra !",
                 false},
        EditCase{"RenameSortedGoesToItsPlace", {"a.1", "c.1", "e.1"}, true, 0, Command::Rename, "d.1",
                 {"c.1", "d.1", "e.1"}, 2, "Zmieniono nazwę filtra na: d.1", "", true},
        // Sort
        EditCase{"SortIgnoresCase", {"b", "C", "a", "B"}, false, -1, Command::Sort, "", {"a", "b", "B", "C"}, -1,
                 "Posortowano wpisy filtrów w bazie", "", false},
        // Search: the first line that contains the text and starts with its first character.
        EditCase{"SearchFirstCharacterRule", {"ba", "ab"}, false, -1, Command::Search, "a", {"ba", "ab"}, 1,
                 "Znaleziono wynik dla pozycji: a", "", false},
        EditCase{"SearchIsCaseSensitive", {"*.tmp"}, false, -1, Command::Search, "*.T", {"*.tmp"}, -1,
                 "Nie znaleziono dla: *.T", "", false},
        EditCase{"SearchInsideTheLine", {"*.tmp", "*.bak"}, false, 0, Command::Search, "*.b", {"*.tmp", "*.bak"}, 1,
                 "Znaleziono wynik dla pozycji: *.b", "", false},
        EditCase{"SearchEmptyFindsNothing", {"a", ""}, false, 0, Command::Search, "", {"a", ""}, 0,
                 "Nie znaleziono dla: ", "", false},
        // "ą" and "ć" share their first UTF-8 byte; the rule is about characters.
        EditCase{"SearchFirstCharacterIsWhole", {"ćą", "ąb"}, false, -1, Command::Search, "ą", {"ćą", "ąb"}, 1,
                 "Znaleziono wynik dla pozycji: ą", "", false}),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(MaskEditor, SortedModeStaysForLaterAdds)
{
    VectorMaskList list({"z", "y"});
    // sortMasks switches the list to sorted mode, so the later add of "a" goes to the front rather
    // than the end.
    sortMasks(list);
    addMask(list, "a");
    EXPECT_EQ(list.lines, (std::vector<std::string>{"a", "y", "z"}));
    // Removing twice without choosing a line: the second is refused.
    list.setCurrentRow(0);
    EXPECT_FALSE(removeMask(list, "a").refusal);
    // The first removal leaves no current row, so the second is refused for want of a chosen line.
    EXPECT_TRUE(removeMask(list, "a").refusal);
}

TEST(MaskEditor, EditedModeIsTheFirstCheckedInButtonOrder)
{
    // RadioButton1 is tested before RadioButton4, whatever order the catalogue has.
    const ScanMode* mode = editedMode([](std::string_view radio) {
        return radio == "RadioButton4" || radio == "RadioButton1";
    });
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->file, "filtr_a2.dat");
    EXPECT_EQ(editedMode([](std::string_view radio) { return radio == "RadioButton9"; })->file, "filtr_exp-a3.dat");
    EXPECT_EQ(editedMode([](std::string_view) { return false; }), nullptr);
}

TEST(MaskEditor, MessagesOfOpeningAndTextEditor)
{
    const MessageRequest warning = editorOpeningWarning();
    // Only the beginning and end of the warning are fixed here; its middle may change without
    // failing the test.
    EXPECT_TRUE(warning.text.starts_with("Przechodzisz do edytora bazy filtrów Miotlarza.\nJeśli"));
    EXPECT_TRUE(warning.text.ends_with("\n\nDla bezpieczeństwa zostanie utworzona kopia zapasowa baz filtrów."));
    EXPECT_TRUE(warning.title.starts_with("Ostrzeżenie "));
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    const MessageRequest notice = textEditorNotice();
    EXPECT_EQ(notice.text,
              "Edytor baz filtrów zostanie zamknięty. Wprowadzisz zmiany ręcznie nadpisując edytowany plik.");
    EXPECT_TRUE(notice.title.starts_with("Zamykanie edytora "));
    EXPECT_EQ(notice.icon, MessageIcon::Information);
}

class BackupCopies : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        // Each list holds its own file name plus CRLF, so a copy can be traced back to the list it
        // came from.
        for (std::string_view file : maskListFilesForBackup()) test::writeFile(folder / file, std::string(file) + "\r\n");
    }
    // A copy's name is built from the list's name and the stamp, as in
    // "filtr_a1.dat.(stamp).backup".
    std::filesystem::path copyOf(std::string_view file) const { return folder / backupCopyName(file, stamp); }

    test::TempDir dir;
    std::filesystem::path folder = dir.path() / "Filtry";
    // A fixed stamp makes every call of makeBackupCopies within a test aim at the same copy names.
    const std::string stamp = "2026-12-11 12-00-05";
};

TEST_F(BackupCopies, EveryListIsCopiedByteForByteInOrder)
{
    // The explicit length of 11 keeps the NUL and the byte after it, which the string's text alone
    // would cut off; with CR, LF and a high byte this checks the copy is byte for byte.
    test::writeFile(folder / "filtr_a1.dat", std::string("*.a\r\n\xb9*.b\0c", 11));
    const std::vector<BackupCopy> copies = makeBackupCopies(folder, stamp);
    // One result per list, nine in all, in the order maskListFilesForBackup gives.
    ASSERT_EQ(copies.size(), 9u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].file, maskListFilesForBackup()[i]);
        EXPECT_EQ(copies[i].result, BackupCopyResult::Made) << copies[i].file;
        EXPECT_EQ(test::readFile(copyOf(copies[i].file)), test::readFile(folder / copies[i].file));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "filtr_a1.dat.(2026-12-11 12-00-05).backup"));
}

TEST_F(BackupCopies, TakenNamesAreNeverOverwritten)
{
    makeBackupCopies(folder, stamp);
    test::writeFile(folder / "filtr_user.dat", "changed\r\n");
    // A link at a copy's name is not written through either.
    const std::filesystem::path target = dir.path() / "elsewhere";
    test::writeFile(target, "outside");
    std::filesystem::remove(copyOf("filtr_a2.dat"));
    std::filesystem::create_symlink(target, copyOf("filtr_a2.dat"));

    // With the same stamp every name is already taken, so each copy reports NameTaken:
    // filtr_user.dat's copy keeps its first bytes, and the link's target is not written through.
    for (const BackupCopy& copy : makeBackupCopies(folder, stamp))
        EXPECT_EQ(copy.result, BackupCopyResult::NameTaken) << copy.file;
    EXPECT_EQ(test::readFile(copyOf("filtr_user.dat")), "filtr_user.dat\r\n");
    EXPECT_EQ(test::readFile(target), "outside");

    // Another stamp makes new copies beside the old ones.
    for (const BackupCopy& copy : makeBackupCopies(folder, "2026-12-11 12-00-06"))
        EXPECT_EQ(copy.result, BackupCopyResult::Made);
    // A new stamp gives fresh names, so the copy now holds the changed list.
    EXPECT_EQ(test::readFile(folder / backupCopyName("filtr_user.dat", "2026-12-11 12-00-06")), "changed\r\n");
}

TEST_F(BackupCopies, AMissingOrLinkedListIsSkippedAndTheOthersMade)
{
    std::filesystem::remove(folder / "filtr_a3.dat");
    std::filesystem::remove(folder / "filtr_spyware.dat");
    test::writeFile(dir.path() / "secret", "secret");
    std::filesystem::create_symlink(dir.path() / "secret", folder / "filtr_spyware.dat");
    for (const BackupCopy& copy : makeBackupCopies(folder, stamp)) {
        const bool skipped = copy.file == "filtr_a3.dat" || copy.file == "filtr_spyware.dat";
        EXPECT_EQ(copy.result, skipped ? BackupCopyResult::Failed : BackupCopyResult::Made) << copy.file;
        // symlink_status is used so that a link left at a copy's name would also count as present;
        // a skipped list must leave nothing there.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(copyOf(copy.file))), !skipped) << copy.file;
    }
}

TEST_F(BackupCopies, AMissingFolderMakesNothing)
{
    // With no folder, every list fails and no copy is made.
    for (const BackupCopy& copy : makeBackupCopies(dir.path() / "nowhere", stamp))
        EXPECT_EQ(copy.result, BackupCopyResult::Failed);
}

} // namespace
