// The mask editor panel: opening with its warning and the dated backup copies, the commands
// with their message line and count, the search at every change, closing (the mode's file
// written, or a write failure reported with the list kept), the text editor switch that
// writes nothing, and the sorted mode surviving a mode change.
#include "formfixture.h"

#include "core/filters/maskeditor.h"
#include "ui/app/hints.h"
#include "ui/widgets/checklistbox.h"

#include <QFrame>
#include <QGroupBox>
#include <QtTest>

#include <set>

using namespace mtl;
using namespace mtl::test;

namespace {
// This is the warning expected when remove or rename is pressed with no current row; two rows of
// the command table share it.
const QString kNoLine = QStringLiteral("Nie zaznaczono żadnego typu filtra do usunięcia !");
}

// Each test gets a FormFixture with the usual settings stored and the form created. The startup
// messages are cleared, so every message count starts from zero.
class MaskEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    // This is the filter list of the mode tab, holding the masks of whichever mode is checked.
    ui::CheckListBox* list() const { return f->form->modeTab.ListBoxFiltry; }
    QFrame* panel() const { return f->get<QFrame>("PanelEdytorFiltrow"); }
    QString notice() const { return f->text("LabelKomunikat"); }
    // Editor buttons are reached only by object name, so a renamed button fails here at lookup.
    void click(const char* button) { f->get<QPushButton>(button)->click(); }
    std::filesystem::path userFile() const { return f->platform.filtersFolder() / "filtr_user.dat"; }
    // Builds the path of a backup copy with backupCopyName, so the tests never rebuild the naming
    // scheme themselves.
    std::filesystem::path copyOf(std::string_view file, const std::string& stamp) const
    {
        return f->platform.filtersFolder() / backupCopyName(file, stamp);
    }
    // Collects only file names in the filters folder. Comparing two such sets shows whether
    // closing left any extra file behind.
    std::set<std::filesystem::path> folderEntries() const
    {
        std::set<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(f->platform.filtersFolder()))
            names.insert(entry.path().filename());
        return names;
    }
    // The user mode with these masks loaded, the editor open and its warning answered.
    void openOnUserMode(const std::string& masks)
    {
        // The file is written before RadioButton2 is clicked because the list is filled from the
        // file when the mode is chosen. Masks written after the click would not appear.
        f->platform.writeFilter("filtr_user.dat", masks);
        f->form->modeTab.RadioButton2->click();
        click("Button25");
        QVERIFY(!panel()->isHidden());
        // Clearing the opening warning leaves the message list holding only what the tested
        // command itself produces.
        f->platform.dialogs.messages.clear();
    }

private slots:
    void init()
    {
        f = std::make_unique<FormFixture>();
        // The usual settings are stored before create, so the form starts from them.
        f->storeUsualSettings();
        f->create();
        f->platform.dialogs.messages.clear();
    }
    void cleanup() { f.reset(); }

    void openingWarnsThenCoversTheModesAndCopiesEveryList()
    {
        QVERIFY(panel()->isHidden());
        bool hiddenAtWarning = false;
        // onMessage runs while the warning is up. Recording isHidden there proves the panel
        // appears only after the warning has been answered.
        f->platform.dialogs.onMessage = [&](const MessageRequest&) { hiddenAtWarning = panel()->isHidden(); };
        click("Button25");
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& warning = f->platform.dialogs.messages[0];
        QCOMPARE(QString::fromStdString(warning.text),
                 QStringLiteral("Przechodzisz do edytora bazy filtrów Miotlarza.\nJeśli wprowadzisz zmiany "
                                "bezmyślnie, możesz doprowadzić\ndo znalezienia plików niebędących tymczasowymi "
                                "śmieciami.\n\nDla bezpieczeństwa zostanie utworzona kopia zapasowa baz filtrów."));
        QVERIFY(QString::fromStdString(warning.title).startsWith(QStringLiteral("Ostrzeżenie ")));
        QVERIFY(warning.icon == MessageIcon::Warning);
        QVERIFY(hiddenAtWarning);
        QVERIFY(!panel()->isHidden());
        // The panel takes exactly the mode group box's geometry, covering the mode choices while
        // it is open.
        QCOMPARE(panel()->geometry(), f->form->modeTab.modeGroupBox->geometry());

        // The fake clock starts at this time, so the stamp kept in DataSystemowa and the copy
        // names built from it are fixed.
        const std::string stamp = "2026-12-11 12-00-05";
        QCOMPARE(f->form->hidden.DataSystemowa, QString::fromStdString(stamp));
        // Each file named by maskListFilesForBackup must have a copy, and each copy must be byte
        // for byte the same as its source.
        for (std::string_view file : maskListFilesForBackup()) {
            QVERIFY2(std::filesystem::exists(copyOf(file, stamp)), std::string(file).c_str());
            QCOMPARE(readFile(copyOf(file, stamp)), readFile(f->platform.filtersFolder() / file));
        }
    }

    void copiesAreMadeOncePerStampAndNeverOverwritten()
    {
        const std::string first = "2026-12-11 12-00-05";
        f->platform.writeFilter("filtr_user.dat", "*.first\r\n");
        click("Button25");
        click("Button25");  // closing writes the checked mode's list, not this one
        f->platform.writeFilter("filtr_user.dat", "*.second\r\n");
        // Opening again within the same second: the names are taken, the first copies stay.
        click("Button25");
        // The copy under the first stamp still holds "*.first" although the file now holds
        // "*.second". An existing copy is never replaced by a later opening within the same stamp.
        QCOMPARE(readFile(copyOf("filtr_user.dat", first)), std::string("*.first\r\n"));
        click("Button25");
        // A second later the copies are new ones beside the old.
        f->platform.clock.current.second = 6;
        click("Button25");
        QCOMPARE(f->form->hidden.DataSystemowa, QStringLiteral("2026-12-11 12-00-06"));
        QCOMPARE(readFile(copyOf("filtr_user.dat", "2026-12-11 12-00-06")), std::string("*.second\r\n"));
        QCOMPARE(readFile(copyOf("filtr_user.dat", first)), std::string("*.first\r\n"));
    }

    void aCopyThatCannotBeMadeDoesNotStopTheEditor()
    {
        // With one filter file removed, its copy cannot be made. The editor still opens, no error
        // message appears, and the remaining files are still copied.
        std::filesystem::remove(f->platform.filtersFolder() / "filtr_pornware.dat");
        click("Button25");
        QVERIFY(!panel()->isHidden());
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));  // the warning alone
        QVERIFY(!std::filesystem::exists(copyOf("filtr_pornware.dat", "2026-12-11 12-00-05")));
        QVERIFY(std::filesystem::exists(copyOf("filtr_spyware.dat", "2026-12-11 12-00-05")));
    }

    // Each row gives the starting list, the sorted flag, the current row, the text field and the
    // button pressed. It then gives the expected list, current row, notice line, count label and
    // warning box text, where an empty box means no message.
    void commandsTellTheUser_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("box");

        const QStringList abc{"*.tmp", "~*.*", "*.bak"};
        // A new mask is appended at the end and becomes current, and the count goes from 3 to 4.
        QTest::newRow("add") << abc << false << 0 << "*.old" << "Button10" << QStringList{"*.tmp", "~*.*", "*.bak", "*.old"}
                             << 3 << "Dodano nowy filtr do bazy: *.old" << "4" << "";
        // An empty field adds nothing. The notice becomes "-" and a warning box explains why.
        QTest::newRow("add empty") << abc << false << 0 << "" << "Button10" << abc << 0 << "-" << "3"
                                   << "Nie podano żadnego typu filtra !";
        // Duplicates are found without regard to letter case, so "*.TMP" is refused against
        // "*.tmp". The refusal goes to the notice line, not a box.
        QTest::newRow("add other case") << abc << false << 0 << "*.TMP" << "Button10" << abc << 0
                                        << "Filtr: *.TMP  już istnieje w bazie. Nie będzie dodany !" << "3" << "";
        // With filtersSorted set, the new mask is placed in case-ignoring order instead of being
        // appended: "D" lands between "c" and "e".
        QTest::newRow("add sorted") << QStringList{"a", "c", "e"} << true << -1 << "D" << "Button10"
                                    << QStringList{"a", "c", "D", "e"} << 3 << "Dodano nowy filtr do bazy: D" << "4" << "";
        // Removing the current row leaves no row current.
        QTest::newRow("remove") << abc << false << 1 << "~*.*" << "Button14" << QStringList{"*.tmp", "*.bak"} << -1
                                << "Usunięto filtr: ~*.* z bazy !" << "2" << "";
        QTest::newRow("remove none") << abc << false << -1 << "~*.*" << "Button14" << abc << -1 << "-" << "3" << kNoLine;
        // A renamed mask leaves its place and is appended at the end as the current row, here row
        // 2.
        QTest::newRow("rename") << abc << false << 0 << "*.temp" << "Button27" << QStringList{"~*.*", "*.bak", "*.temp"}
                                << 2 << "Zmieniono nazwę filtra na: *.temp" << "3" << "";
        // Renaming a mask to a case variant of itself is allowed, because the entry being renamed
        // is not counted as its own duplicate.
        QTest::newRow("rename case") << abc << false << 0 << "*.TMP" << "Button27"
                                     << QStringList{"~*.*", "*.bak", "*.TMP"} << 2 << "Zmieniono nazwę filtra na: *.TMP"
                                     << "3" << "";
        // Renaming onto another existing mask removes the renamed entry and adds nothing, leaving
        // two masks and no current row.
        QTest::newRow("rename onto another") << abc << false << 0 << "*.bak" << "Button27" << QStringList{"~*.*", "*.bak"}
                                             << -1 << "Filtr: *.bak już istnieje w bazie. Nie będzie dodany !" << "2"
                                             << "";
        QTest::newRow("rename none") << abc << false << -1 << "*.x" << "Button27" << abc << -1 << "-" << "3" << kNoLine;
        QTest::newRow("rename empty") << abc << false << 2 << "" << "Button27" << abc << 2 << "-" << "3"
                                      << "Nie podałeś żadnego filtra !";
        // Sorting ignores letter case, so "C" comes after "b".
        QTest::newRow("sort") << QStringList{"b", "C", "a"} << false << -1 << "" << "Button20" << QStringList{"a", "b", "C"}
                              << -1 << "Posortowano wpisy filtrów w bazie" << "3" << "";
    }
    void commandsTellTheUser()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, sorted);
        QFETCH(int, current);
        QFETCH(QString, field);
        QFETCH(QString, button);
        QFETCH(QStringList, after);
        QFETCH(int, currentAfter);
        QFETCH(QString, notice);
        QFETCH(QString, count);
        QFETCH(QString, box);

        // The sorted flag is set before opening so that the add command sees it.
        f->form->hidden.filtersSorted = sorted;
        std::string file;
        // The file is rebuilt with CRLF endings, so the final check compares bytes exactly with
        // what was written.
        for (const QString& line : lines) file += line.toStdString() + "\r\n";
        openOnUserMode(file);
        list()->setCurrentRow(current);
        f->form->modeTab.EditDodajFiltr->setText(field);
        // Converting to Latin-1 is enough here because every button name in the table is plain
        // ASCII.
        click(button.toLatin1().constData());

        QCOMPARE(list()->lines(), after);
        QCOMPARE(list()->currentRow(), currentAfter);
        QCOMPARE(this->notice(), notice);
        QCOMPARE(f->text("Label_LiczbaFiltrow"), count);
        if (box.isEmpty()) {
            QVERIFY(f->platform.dialogs.messages.empty());
        } else {
            QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
            const MessageRequest& request = f->platform.dialogs.messages[0];
            QCOMPARE(QString::fromStdString(request.text), box);
            QVERIFY(QString::fromStdString(request.title).startsWith(QStringLiteral("Błąd ")));
            QVERIFY(request.icon == MessageIcon::Warning);
        }
        // Nothing reaches the file before the editor closes.
        QCOMPARE(readFile(userFile()), file);
    }

    void searchRunsAtEveryChangeWithTheFirstCharacterRule()
    {
        openOnUserMode("ba\r\nab\r\n*.tmp\r\n");
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("field"));
        QLineEdit* search = f->get<QLineEdit>("EditSzukajFiltra");
        // Each key press changes the search text and triggers a search. A match must start with
        // the text, so "a" finds "ab" at row 1 and skips "ba" at row 0.
        QTest::keyClick(search, Qt::Key_A);
        QCOMPARE(list()->currentRow(), 1);  // "ba" holds an a but starts otherwise
        QCOMPARE(notice(), QStringLiteral("Znaleziono wynik dla pozycji: a"));
        // A failed search reports the miss but keeps the previous current row.
        QTest::keyClick(search, Qt::Key_X);
        QCOMPARE(notice(), QStringLiteral("Nie znaleziono dla: ax"));
        QCOMPARE(list()->currentRow(), 1);
        search->setText(QStringLiteral("*.T"));  // letter case counts
        QCOMPARE(notice(), QStringLiteral("Nie znaleziono dla: *.T"));
        search->setText(QStringLiteral("*.t"));
        QCOMPARE(list()->currentRow(), 2);
        QCOMPARE(notice(), QStringLiteral("Znaleziono wynik dla pozycji: *.t"));
        search->clear();
        QCOMPARE(notice(), QStringLiteral("Nie znaleziono dla: "));
        // Searching never touches the add field, which still holds the text set before typing.
        QCOMPARE(f->form->modeTab.EditDodajFiltr->text(), QStringLiteral("field"));
    }

    void closingWritesTheCheckedModesFile()
    {
        openOnUserMode("*.a\r\n*.b");
        // The leading "ż" and the trailing space are kept exactly as typed, as the file written on
        // close shows.
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("ż*.c "));
        click("Button10");
        // The snapshot is taken after the add and before closing, so any temporary file left by
        // the write would show up as a difference.
        const std::set<std::filesystem::path> before = folderEntries();
        click("Button25");
        QVERIFY(panel()->isHidden());
        QVERIFY(f->platform.dialogs.messages.empty());
        QCOMPARE(readFile(userFile()), std::string("*.a\r\n*.b\r\nż*.c \r\n"));
        // Replaced through a temporary file that is gone again.
        QVERIFY(folderEntries() == before);
    }

    void aFailedWriteIsReportedAndTheListKept()
    {
        openOnUserMode("*.a\r\n");
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("*.new"));
        click("Button10");
        // A folder where the file was: the replacement cannot be renamed over it, even as root.
        std::filesystem::remove(userFile());
        std::filesystem::create_directory(userFile());
        writeFile(userFile() / "inside", "x");
        // Closing still hides the panel even though the write fails. It reports one error naming
        // the file, while the list in memory keeps both masks.
        click("Button25");
        QVERIFY(panel()->isHidden());
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& report = f->platform.dialogs.messages[0];
        QVERIFY(report.icon == MessageIcon::Error);
        QCOMPARE(QString::fromStdString(report.title), QStringLiteral("Miotlarz 9.0 Pro"));
        QVERIFY(QString::fromStdString(report.text).contains(QStringLiteral("filtr_user.dat")));
        QCOMPARE(list()->lines(), (QStringList{"*.a", "*.new"}));
        QVERIFY(std::filesystem::is_directory(userFile()));
    }

    void textEditorSwitchWritesNothing()
    {
        openOnUserMode("*.a\r\n");
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("*.new"));
        click("Button10");
        // Button29 closes the editor with one information message and hands the file to the
        // shell's editor without writing it. The added "*.new" stays only in memory.
        click("Button29");
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& request = f->platform.dialogs.messages[0];
        QCOMPARE(QString::fromStdString(request.text),
                 QStringLiteral("Edytor baz filtrów zostanie zamknięty. Wprowadzisz zmiany ręcznie nadpisując "
                                "edytowany plik."));
        QVERIFY(QString::fromStdString(request.title).startsWith(QStringLiteral("Zamykanie edytora ")));
        QVERIFY(request.icon == MessageIcon::Information);
        QVERIFY(panel()->isHidden());
        QCOMPARE(f->platform.shell.edited, std::vector<std::string>{userFile().string()});
        QCOMPARE(readFile(userFile()), std::string("*.a\r\n"));
        QCOMPARE(list()->lines(), (QStringList{"*.a", "*.new"}));
        // The next opening and closing writes the list in memory over the file.
        writeFile(userFile(), "*.hand\r\n");
        // Reopening does not reload from disk, so closing writes the list in memory over the
        // hand-made "*.hand".
        click("Button25");
        click("Button25");
        QCOMPARE(readFile(userFile()), std::string("*.a\r\n*.new\r\n"));
    }

    void sortedModeSurvivesAModeChange()
    {
        openOnUserMode("*.zz\r\n*.aa\r\n");
        // Sorting the user mode's list also leaves the editor in sorted mode, which later lists
        // follow.
        click("Button20");
        QCOMPARE(list()->lines(), (QStringList{"*.aa", "*.zz"}));
        click("Button25");
        QCOMPARE(readFile(userFile()), std::string("*.aa\r\n*.zz\r\n"));

        f->platform.writeFilter("filtr_a2.dat", "Z*\r\nb*\r\nA*\r\n");
        // The file for RadioButton1 is not in order, yet its list appears sorted without regard to
        // case, because the sorted mode carries over the mode change.
        f->form->modeTab.RadioButton1->click();
        QCOMPARE(list()->lines(), (QStringList{"A*", "b*", "Z*"}));
        click("Button25");
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("m*"));
        click("Button10");
        QCOMPARE(list()->lines(), (QStringList{"A*", "b*", "m*", "Z*"}));
        QCOMPARE(list()->currentRow(), 3);
        click("Button25");
        QCOMPARE(readFile(f->platform.filtersFolder() / "filtr_a2.dat"), std::string("A*\r\nb*\r\nm*\r\nZ*\r\n"));
    }

    void editorHintsFollowTheHintsSwitch()
    {
        // Each editor button is paired with the hint text it should show.
        const std::pair<const char*, QString> hints[] = {
            {"Button10", QStringLiteral("Dodaj własny typ filtra do wyszukiwania")},
            {"Button27", QStringLiteral("Zmień nazwę (sygnaturę) edytowanego filtra")},
            {"Button14", QStringLiteral("Zaznacz wybrany filtr i usuń")},
            {"Button20", QStringLiteral("Posortuj listę filtrów według kolejności alfabetycznej")},
            {"Button29", QStringLiteral("Edytuj plik ręcznie za pomocą notatnika systemowego")},
        };
        QCheckBox* hintsSwitch = f->get<QCheckBox>("CheckBox99");
        for (bool on : {false, true}) {
            hintsSwitch->setChecked(on);
            for (const auto& [name, hint] : hints) {
                // The tooltip shows the hint only while CheckBox99 is checked, but hintOf returns
                // the same text with the switch in either state.
                QCOMPARE(f->get<QPushButton>(name)->toolTip(), on ? hint : QString());
                QCOMPARE(ui::hintOf(*f->get<QPushButton>(name)), hint);
            }
        }
    }
};

QTEST_MAIN(MaskEditorTest)
#include "maskeditor_test.moc"
