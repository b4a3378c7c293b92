// The ignore lists driven through the window's controls: adding paths and masks, the two
// popup menus, the found list's "Dodaj pliki do listy Ignorowań", the compare step, the
// sorted mode, the counters and the list files written after every change.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QtTest>

#include <filesystem>
#include <stdexcept>

using namespace mtl;
using namespace mtl::test;
namespace fs = std::filesystem;
using mtl::ui::CheckListBox;

namespace {

// Path ignore list file in the filters folder; read at start-up and rewritten after every change
// to the path list.
const char* const kPathFile = "filtr_ignoralplik.dat";
// Mask ignore list file, handled the same way for the mask list.
const char* const kMaskFile = "filtr_ignoraltyp.dat";

// Turns UTF-8 literals into the QStringList form that CheckListBox::lines returns, for QCOMPARE.
QStringList qlist(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines) list.append(QString::fromUtf8(line));
    return list;
}

// Same conversion for lines parsed from a stored list file by readLineList.
QStringList qlist(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const auto& line : lines) list.append(QString::fromStdString(line));
    return list;
}

} // namespace

// Most tests build their window through start; addPath builds its own because it writes a real
// file first. cleanup destroys the window after each test, and messages are checked through
// onlyMessage or messages.empty().
class IgnoreListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    // A window whose ignore files hold these bytes at start-up.
    void start(const std::string& paths, const std::string& masks)
    {
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        // Both files are written before create because the window loads them only at start-up.
        f->platform.writeFilter(kPathFile, paths);
        f->platform.writeFilter(kMaskFile, masks);
        f->create();
        // Clears any start-up messages, so onlyMessage and the empty checks see only what the
        // test's own action showed.
        f->platform.dialogs.messages.clear();
    }
    // A real file of the scratch folder; its path as the lists hold it.
    std::string file(const std::string& name) const
    {
        const auto path = f->platform.scratch() / name;
        // The path has to exist on disk: adding a path and deleting from disk both check for a
        // real file.
        writeFile(path, "dane");
        return path.string();
    }
    // Bytes read exactly as stored, so line ends (LF versus CR LF) can be checked; stored gives
    // the parsed lines instead.
    std::string raw(const char* name) const { return readFile(f->platform.filtersFolder() / name); }
    QStringList stored(const char* name) const { return qlist(readLineList(f->platform.filtersFolder() / name)); }
    CheckListBox* pathBox() const { return f->form->ignoreTab.ListaIgnorowania; }
    CheckListBox* maskBox() const { return f->form->ignoreTab.ListBoxIgnorujTypy; }
    // The one message shown; a test that sees none or several fails here.
    const MessageRequest& onlyMessage() const
    {
        const auto& shown = f->platform.dialogs.messages;
        // It throws rather than returning, because the function returns a reference and, with no
        // messages, there would be nothing to refer to.
        if (shown.size() != 1)
            throw std::runtime_error(std::to_string(shown.size()) + " messages instead of one");
        return shown.front();
    }
    static void select(CheckListBox* list, std::initializer_list<int> rows)
    {
        // Adds to the selection without clearing it, so rows picked by earlier calls stay
        // selected.
        for (int row : rows) list->item(row)->setSelected(true);
    }

private slots:
    void cleanup() { f.reset(); }

    // ---- "Wczytaj" and "Dodaj ścieżkę" ----

    void loadPutsTheChosenPathIntoTheField()
    {
        start("", "");
        f->form->ignoreTab.Edit6->setText(QStringLiteral("/stary/tekst"));
        f->platform.dialogs.fileAnswers = {std::string("/home/u/plik.tmp")};
        // Button31 opens the file dialog; the answer queued in fileAnswers replaces the field's
        // old text.
        f->form->ignoreTab.Button31->click();
        QCOMPARE(f->form->ignoreTab.Edit6->text(), QStringLiteral("/home/u/plik.tmp"));
        QCOMPARE(f->platform.dialogs.fileRequests.back().filter, std::string("Dowolny plik do Ignorowania|*.*"));

        // nullopt stands for a cancelled dialog: the field ends up empty rather than keeping the
        // earlier path, and nothing is added to the list.
        f->platform.dialogs.fileAnswers = {std::nullopt};
        f->form->ignoreTab.Button31->click();
        QCOMPARE(f->form->ignoreTab.Edit6->text(), QString());
        QCOMPARE(pathBox()->count(), 0);
    }

    void addPath_data()
    {
        // A bare "@" means a folder created at scratch/folder, used to show that a folder does not
        // count as a file.
        QTest::addColumn<QString>("entry");  // "@name": a real file of the scratch folder
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty field") << "" << false << "Nie podano ścieżki do żadnego pliku !" << "Brak ścieżki";
        QTest::newRow("no such file") << "/nie/ma/takiego.tmp" << false
                                      << "We wskazanej ścieżce nie istnieje taki plik !" << "Błąd";
        QTest::newRow("a folder is no file") << "@" << false << "We wskazanej ścieżce nie istnieje taki plik !"
                                             << "Błąd";
        QTest::newRow("new file") << "@nowy.tmp" << true << "" << "";
        // stary.tmp is the path already loaded from the file, so adding it again leaves the list
        // unchanged and shows no message.
        QTest::newRow("already listed") << "@stary.tmp" << false << "" << "";
        // Another letter case is another file on Linux.
        QTest::newRow("other letter case") << "@STARY.tmp" << true << "" << "";
    }
    void addPath()
    {
        QFETCH(QString, entry);
        QFETCH(bool, added);
        QFETCH(QString, message);
        QFETCH(QString, title);
        f = std::make_unique<FormFixture>();
        // The old file is created before the window, so the loaded entry names an existing file.
        const std::string old = (f->platform.scratch() / "stary.tmp").string();
        writeFile(old, "x");
        f->storeUsualSettings();
        // LF line ends: a save shows as the file rewritten with CR LF.
        f->platform.writeFilter(kPathFile, old + "\n");
        f->create();
        f->platform.dialogs.messages.clear();

        QString path = entry;
        if (entry == u"@") {
            path = QString::fromStdString((f->platform.scratch() / "folder").string());
            fs::create_directory(path.toStdString());
        } else if (entry.startsWith(u'@')) {
            path = QString::fromStdString(file(entry.mid(1).toStdString()));
        }
        f->form->ignoreTab.Edit6->setText(path);
        f->form->ignoreTab.Button5->click();

        QStringList expected{QString::fromStdString(old)};
        if (added) expected.append(path);
        QCOMPARE(pathBox()->lines(), expected);
        QCOMPARE(f->text("Label_Ignorowan"), QString::number(expected.size()));
        QCOMPARE(stored(kPathFile), expected);
        // The file started with LF line ends, and every row, the rejected ones included, expects
        // CR LF, so each Button5 click rewrites the file.
        QVERIFY(raw(kPathFile).find("\r\n") != std::string::npos);
        QCOMPARE(f->form->ignoreTab.Edit6->text(), path);
        if (message.isEmpty()) {
            QVERIFY(f->platform.dialogs.messages.empty());
        } else {
            const auto& shown = onlyMessage();
            QCOMPARE(QString::fromStdString(shown.text), message);
            // Only the start of the title, up to and including the space, is checked; what follows
            // the space is left open.
            QVERIFY(QString::fromStdString(shown.title).startsWith(title + u' '));
            QVERIFY(shown.icon == MessageIcon::Error);
        }
    }

    // ---- "Dodaj rozszerzenie" ----

    void addMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty field") << "" << false;
        QTest::newRow("new mask") << "*.bak" << true;
        QTest::newRow("same mask") << "r?port.*" << false;
        // Unlike paths, mask duplicates are found regardless of ASCII letter case, so R?PORT.*
        // matches r?port.* and is not added.
        QTest::newRow("ascii case differs") << "R?PORT.*" << false;
        // The mask syntax is not checked; any non-empty text is accepted.
        QTest::newRow("not validated") << "[[**" << true;
    }
    void addMask()
    {
        QFETCH(QString, mask);
        QFETCH(bool, added);
        start("", "r?port.*\n");
        f->form->ignoreTab.Edit7->setText(mask);
        f->form->ignoreTab.Button16->click();
        QStringList expected = qlist({"r?port.*"});
        if (added) expected.append(mask);
        QCOMPARE(maskBox()->lines(), expected);
        QCOMPARE(f->text("Label_IgnorowanTypy"), QString::number(expected.size()));
        // Exact bytes: each line ends in CR LF, so even the empty-field row rewrites "r?port.*\n"
        // as "r?port.*\r\n".
        QCOMPARE(raw(kMaskFile), expected.join(QStringLiteral("\r\n")).toStdString() + "\r\n");
        if (mask.isEmpty()) {
            const auto& shown = onlyMessage();
            QCOMPARE(shown.text, std::string("Nie podano żadnego typu filtra !"));
            QVERIFY(QString::fromStdString(shown.title).startsWith(QStringLiteral("Błąd ")));
            QVERIFY(shown.icon == MessageIcon::Warning);
        } else {
            QVERIFY(f->platform.dialogs.messages.empty());
        }
    }

    void emptyMaskLineIsLoadedAndKept()
    {
        start("", "*.tmp\r\n\r\n*.bak\r\n");
        // Empty lines are neither dropped nor merged: three lines load and the counter shows 3.
        QCOMPARE(maskBox()->lines(), qlist({"*.tmp", "", "*.bak"}));
        QCOMPARE(f->text("Label_IgnorowanTypy"), QStringLiteral("3"));
    }

    void unwritableListFileIsReportedAndTheListKeepsItsLine()
    {
        start("", "*.tmp\r\n");
        // Without the data folder the file cannot be replaced.
        fs::remove_all(f->platform.filtersFolder());
        f->form->ignoreTab.Edit7->setText(QStringLiteral("*.bak"));
        f->form->ignoreTab.Button16->click();
        // The failed save does not take the new mask back out of the box.
        QCOMPARE(maskBox()->lines(), qlist({"*.tmp", "*.bak"}));
        const auto& shown = onlyMessage();
        QCOMPARE(shown.title, std::string(kApplicationTitle));
        QVERIFY(shown.icon == MessageIcon::Error);
        QVERIFY(shown.text.find(kMaskFile) != std::string::npos);
    }

    // ---- Popup menu of the path list ----

    void deleteFromDiskTakesOnlySelectedExistingFiles()
    {
        start("", "");
        const std::string a = file("a.tmp"), b = file("b.tmp"), c = file("c.tmp");
        // gone.tmp is never created, so it stands for a listed path with no file.
        const std::string gone = (f->platform.scratch() / "gone.tmp").string();
        for (const auto& path : {a, b, gone, c}) pathBox()->addLine(QString::fromStdString(path));
        // Rows 0, 2 and 3 are a, gone and c; b stays unselected.
        select(pathBox(), {0, 2, 3});
        // The high alert is shown beforehand so the test can see that deleting resets it.
        f->form->left.Alert_Wysoki->show();
        f->form->left.LabelAlerty->setText(QStringLiteral("Wysokie !"));

        f->form->menus.Usutenplikzdysku1->trigger();

        QVERIFY(!fs::exists(a));
        QVERIFY(!fs::exists(c));
        QVERIFY(fs::exists(b));
        // Only existing selected files are deleted and dropped from the list; the selected missing
        // path gone.tmp stays listed.
        const QStringList left{QString::fromStdString(b), QString::fromStdString(gone)};
        QCOMPARE(pathBox()->lines(), left);
        QCOMPARE(stored(kPathFile), left);
        QCOMPARE(f->text("Label_Ignorowan"), QStringLiteral("2"));
        QVERIFY(f->form->left.Alert_Wysoki->isHidden());
        QCOMPARE(f->text("LabelAlerty"), QStringLiteral("-"));
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    void repairRemovesPathsWithoutFile_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("two of five missing") << 2;
        QTest::newRow("all present") << 0;
    }
    void repairRemovesPathsWithoutFile()
    {
        QFETCH(int, missing);
        start("", "");
        QStringList present;
        for (int i = 0; i < 5; ++i) {
            const auto path = QString::fromStdString(file("f" + std::to_string(i)));
            pathBox()->addLine(path);
            // The first `missing` files are removed after being listed; e.g. with 2, f0 and f1 are
            // gone and f2 to f4 stay.
            if (i < missing) fs::remove(path.toStdString());
            else present.append(path);
        }
        QString duringPending;
        // Runs while the window pumps pending events, so it catches the progress text shown before
        // the repair ends.
        f->platform.pump.onPending = [&] { duringPending = f->text("Label12"); };

        f->form->menus.Usunieistnijcepliki1->trigger();

        QCOMPARE(duringPending, QStringLiteral("Trwa naprawa wpisów..."));
        QCOMPARE(f->text("Label12"), QStringLiteral("Gotowe..."));
        QCOMPARE(pathBox()->lines(), present);
        QCOMPARE(stored(kPathFile), present);
        QCOMPARE(f->text("Label_Ignorowan"), QString::number(present.size()));
        const auto& shown = onlyMessage();
        // With 2 missing the text reports 2 removed and 3 left; the spacing in the text is matched
        // as it stands.
        QCOMPARE(QString::fromStdString(shown.text),
                 QStringLiteral("Usunięto błędnych odwołań do plików:  %1\nPozostało dobrych wpisów:                    %2")
                     .arg(missing)
                     .arg(5 - missing));
        QCOMPARE(shown.title, std::string(kApplicationTitle));
        QVERIFY(shown.icon == MessageIcon::None);
    }

    void repairOfAnEmptyListWarnsAndWritesNothing()
    {
        start("", "");
        // Without its file the path list loads empty, so the repair has nothing to work on.
        fs::remove(f->platform.filtersFolder() / kPathFile);
        f->form->menus.Usunieistnijcepliki1->trigger();
        const auto& shown = onlyMessage();
        QCOMPARE(shown.text, std::string("Nie ma żadnych ścieżek plików wymagających naprawienia !"));
        QVERIFY(shown.icon == MessageIcon::Warning);
        QVERIFY(!fs::exists(f->platform.filtersFolder() / kPathFile));
        // No pending events were pumped, so the repair did not start its progress step.
        QCOMPARE(f->platform.pump.pendingCalls, 0);
    }

    void removeSelectedFromTheList()
    {
        start("/a\r\n/b\r\n/c\r\n/d\r\n", "");
        // Rows 0 and 2 are /a and /c.
        select(pathBox(), {0, 2});
        f->form->menus.Usuzlistyignorowania1->trigger();
        QCOMPARE(pathBox()->lines(), qlist({"/b", "/d"}));
        QCOMPARE(stored(kPathFile), qlist({"/b", "/d"}));
        QCOMPARE(f->text("Label_Ignorowan"), QStringLiteral("2"));
    }

    void clearList_data()
    {
        QTest::addColumn<bool>("pathList");
        QTest::addColumn<bool>("yes");
        QTest::newRow("paths, Yes") << true << true;
        QTest::newRow("paths, No") << true << false;
        QTest::newRow("masks, Yes") << false << true;
        QTest::newRow("masks, No") << false << false;
    }
    void clearList()
    {
        QFETCH(bool, pathList);
        QFETCH(bool, yes);
        // LF line ends, so the rewrite after a No shows in the file.
        start("/a\n/b\n", "*.tmp\n*.bak\n");
        // Answers the Yes/No question that the clear command asks before doing anything.
        f->platform.dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        CheckListBox* list = pathList ? pathBox() : maskBox();
        const char* fileName = pathList ? kPathFile : kMaskFile;
        const QStringList before = list->lines();

        (pathList ? f->form->menus.Czylist1 : f->form->menus.Czylist2)->trigger();

        const auto& asked = onlyMessage();
        QCOMPARE(QString::fromStdString(asked.text),
                 pathList ? QStringLiteral("Czy napewno chcesz usunąć całą listę ignorowanych plików ?")
                          : QStringLiteral("Czy napewno chcesz usunąć całą listę ignorowanych filtrów ?\nMożesz "
                                           "doprowadzić do destabilizacji systemu i aplikacji !"));
        QVERIFY(QString::fromStdString(asked.title)
                    .startsWith(pathList ? QStringLiteral("Usuwanie listy ignorowań ")
                                         : QStringLiteral("Usuwanie listy filtrów ")));
        QVERIFY(asked.icon == MessageIcon::Question);
        QVERIFY(asked.buttons == MessageButtons::YesNo);
        const QStringList after = yes ? QStringList() : before;
        QCOMPARE(list->lines(), after);
        // After Yes the file is emptied; after No it is still rewritten, with CR LF line ends,
        // which is why it started with LF.
        QCOMPARE(raw(fileName), yes ? std::string() : after.join(QStringLiteral("\r\n")).toStdString() + "\r\n");
        QCOMPARE(f->text(pathList ? "Label_Ignorowan" : "Label_IgnorowanTypy"), QString::number(after.size()));
        // The other list is left alone.
        QCOMPARE(raw(pathList ? kMaskFile : kPathFile), std::string(pathList ? "*.tmp\n*.bak\n" : "/a\n/b\n"));
    }

    // ---- Popup menu of the mask list ----

    void removeMaskTakesOnlyTheCurrentOne()
    {
        start("", "*.a\r\n*.b\r\n*.c\r\n*.d\r\n");
        select(maskBox(), {0, 1, 3});
        // Makes row 1 (*.b) current without changing the selection; the three selected rows are
        // there to show that only the current line is removed.
        maskBox()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(maskBox()->selectedItems().size(), 3);
        f->form->menus.Usufiltrzlisty1->trigger();
        QCOMPARE(maskBox()->lines(), qlist({"*.a", "*.c", "*.d"}));
        QCOMPARE(stored(kMaskFile), qlist({"*.a", "*.c", "*.d"}));
        QCOMPARE(f->text("Label_IgnorowanTypy"), QStringLiteral("3"));
    }

    void removeMaskWithoutCurrentLineRemovesNothing()
    {
        start("", "*.a\r\n*.b\r\n");
        // With no current row nothing is removed and no message is shown.
        maskBox()->setCurrentRow(-1);
        f->form->menus.Usufiltrzlisty1->trigger();
        QCOMPARE(maskBox()->lines(), qlist({"*.a", "*.b"}));
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    // ---- Sorted mode ----

    void sortedModeKeepsLaterLinesInPlace_data()
    {
        QTest::addColumn<bool>("pathList");
        QTest::newRow("paths") << true;
        QTest::newRow("masks") << false;
    }
    void sortedModeKeepsLaterLinesInPlace()
    {
        QFETCH(bool, pathList);
        start("", "");
        CheckListBox* list = pathList ? pathBox() : maskBox();
        const char* fileName = pathList ? kPathFile : kMaskFile;
        // For paths the prefix is the scratch folder, so "aa" can be a real file that passes the
        // existence check; for masks any text will do.
        const QString p = pathList ? QString::fromStdString(f->platform.scratch().string() + "/") : QStringLiteral("*.");
        auto texts = [&](std::initializer_list<const char*> names) {
            QStringList result;
            for (const char* name : names) result.append(p + QString::fromLatin1(name));
            return result;
        };
        list->setLines(texts({"b", "C", "a"}));

        (pathList ? f->form->menus.Posortujlist1 : f->form->menus.Posortujlist2)->trigger();
        // The order ignores letter case: a, b, C; plain code-point order would put C first.
        QCOMPARE(list->lines(), texts({"a", "b", "C"}));
        QCOMPARE(stored(fileName), texts({"a", "b", "C"}));

        // Lines arriving from elsewhere (the scan's intake, the details dialog) go to their place too.
        list->addLine(p + QStringLiteral("B2"));
        QCOMPARE(list->lines(), texts({"a", "b", "B2", "C"}));
        if (pathList) {
            // Creates the file, because Button5 adds only existing paths.
            file("aa");
            f->form->ignoreTab.Edit6->setText(p + QStringLiteral("aa"));
        } else {
            f->form->ignoreTab.Edit7->setText(p + QStringLiteral("aa"));
        }
        (pathList ? f->form->ignoreTab.Button5 : f->form->ignoreTab.Button16)->click();
        QCOMPARE(list->lines(), texts({"a", "aa", "b", "B2", "C"}));
        QCOMPARE(stored(fileName), list->lines());
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    // ---- Found list and compare step ----

    void addCheckedFoundFilesToTheIgnoreList()
    {
        start("/t/b\r\n", "");
        f->form->scanTab.ListBox1->setLines(qlist({"/t/a", "/t/b", "/t/c", "/t/d"}));
        // Rows 0, 1 and 3 are /t/a, /t/b and /t/d; /t/c stays unchecked.
        for (int row : {0, 1, 3}) f->form->scanTab.ListBox1->setChecked(row, true);

        f->form->menus.Usuignorowane1->trigger();

        QCOMPARE(f->form->scanTab.ListBox1->lines(), qlist({"/t/c"}));
        // Walked from the last entry; "/t/b" goes in a second time.
        QCOMPARE(pathBox()->lines(), qlist({"/t/b", "/t/d", "/t/b", "/t/a"}));
        QCOMPARE(stored(kPathFile), pathBox()->lines());
        QCOMPARE(f->text("Label_Ignorowan"), QStringLiteral("4"));
        QCOMPARE(f->text("Label11"), QStringLiteral("Zostało: "));
        QCOMPARE(f->text("Label50"), QStringLiteral("1 plików"));
        QCOMPARE(f->text("Label12"), QStringLiteral("Dodano plik(i) do listy ignorowań"));

        // Two ignore entries "/t/b" cancel two found copies, never a third.
        f->form->scanTab.ListBox1->setLines(qlist({"/t/b", "/t/b", "/t/x", "/t/b"}));
        f->form->hidden.Button15->click();
        // Each ignore entry removes one found line, taken from the top: the first two /t/b go and
        // the third stays.
        QCOMPARE(f->form->scanTab.ListBox1->lines(), qlist({"/t/x", "/t/b"}));
        QCOMPARE(f->text("Label48"), QStringLiteral("2 plików"));
    }

    void addFoundFilesWithEmptyFoundList()
    {
        start("/t/b\n", "");
        f->form->menus.Usuignorowane1->trigger();
        const auto& shown = onlyMessage();
        QCOMPARE(shown.text, std::string("Brak plików na liście !"));
        QVERIFY(QString::fromStdString(shown.title).startsWith(QStringLiteral("Błąd ")));
        QVERIFY(shown.icon == MessageIcon::Error);
        // The unchanged LF bytes show the file was not rewritten.
        QCOMPARE(raw(kPathFile), std::string("/t/b\n"));
    }

    void compareStep_data()
    {
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("one line cancelled")
            << qlist({"/t/a.tmp", "/t/b.tmp", "/t/c.tmp"}) << qlist({"/t/b.tmp", "/t/q.tmp"})
            << qlist({"/t/a.tmp", "/t/c.tmp"});
        // One ignore entry cancels only one of the two equal found lines.
        QTest::newRow("one entry, one of two equal lines")
            << qlist({"/t/a", "/t/a"}) << qlist({"/t/a"}) << qlist({"/t/a"});
        // The Windows example (C:\TEMP\A.TMP against c:\temp\a.tmp) names two files on Linux.
        QTest::newRow("letter case differs") << qlist({"/TEMP/A.TMP"}) << qlist({"/temp/a.tmp"})
                                             << qlist({"/TEMP/A.TMP"});
        QTest::newRow("same letter case") << qlist({"/TEMP/A.TMP"}) << qlist({"/TEMP/A.TMP"}) << QStringList();
        QTest::newRow("nothing to ignore") << qlist({"/t/a", "/t/b"}) << QStringList() << qlist({"/t/a", "/t/b"});
        QTest::newRow("empty found list") << QStringList() << qlist({"/t/a"}) << QStringList();
    }
    void compareStep()
    {
        QFETCH(QStringList, found);
        QFETCH(QStringList, ignored);
        QFETCH(QStringList, kept);
        start("", "");
        pathBox()->setLines(ignored);
        CheckListBox* list = f->form->scanTab.ListBox1;
        list->setLines(found);
        // Every row starts checked and selected, so the test can show that the compare step clears
        // both.
        for (int row = 0; row < list->count(); ++row) {
            list->setChecked(row, true);
            list->item(row)->setSelected(true);
        }
        f->form->hidden.Button15->click();

        QCOMPARE(list->lines(), kept);
        for (int row = 0; row < list->count(); ++row) {
            QVERIFY(!list->isChecked(row));
            QVERIFY(!list->item(row)->isSelected());
        }
        // Label48 counts the removed lines and Label50 the kept ones; e.g. in the first row 3
        // found minus 2 kept gives "1 plików".
        QCOMPARE(f->text("Label48"), QStringLiteral("%1 plików").arg(found.size() - kept.size()));
        QCOMPARE(f->text("Label50"), QStringLiteral("%1 plików").arg(kept.size()));
        // The compare's working list is left empty afterwards.
        QVERIFY(f->form->hidden.ListaPorownana.isEmpty());
        // The ignore list itself is not consumed.
        QCOMPARE(pathBox()->lines(), ignored);
        QVERIFY(f->platform.dialogs.messages.empty());
    }
};

QTEST_MAIN(IgnoreListsTest)
#include "ignorelists_test.moc"
