// Found-list files through the window: saving (".mff" always appended), loading (unchecked
// entries, the counters, the restore dialog's backup list), repairing, and the crash recovery
// of a deletion pass interrupted before the program's orderly end.
#include "backupwindow.h"

#include "core/common/linelist.h"
#include "ui/results/deletioncontrol.h"
#include "ui/results/listfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

class ListFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;

    TSearchForm& form() const { return w->form(); }
    ui::CheckListBox& found() const { return *form().scanTab.ListBox1; }
    FakeDialogs& dialogs() const { return w->f.platform.dialogs; }
    fs::path lists() const { return w->f.platform.scratch(); }

private slots:
    void init() { w = std::make_unique<BackupWindow>(); }
    void cleanup() { w.reset(); }

    // Two rows show that the extension is appended without checking the chosen name. "wyniki" is
    // written as "wyniki.mff", and "wyniki.mff" is written as "wyniki.mff.mff".
    void saveAlwaysAppendsTheExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("wyniki") << QStringLiteral("wyniki") << QStringLiteral("wyniki.mff");
        QTest::newRow("wyniki.mff") << QStringLiteral("wyniki.mff") << QStringLiteral("wyniki.mff.mff");
    }
    void saveAlwaysAppendsTheExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        w->listFound({"/d/a.tmp", "/d/b.tmp"});
        // Only one file request is answered here. The answer is a full path inside the scratch
        // folder, and the window adds the extension to it.
        dialogs().fileAnswers = {(lists() / chosen.toStdString()).string()};
        form().menus.Zapiszlist1->trigger();
        // Entries are written in list order, one per line, and every line ends with CRLF,
        // including the last one.
        QCOMPARE(readFile(lists() / written.toStdString()), std::string("/d/a.tmp\r\n/d/b.tmp\r\n"));
        QCOMPARE(dialogs().fileRequests.at(0).title, std::string("Zapisz listę"));
        QCOMPARE(dialogs().fileRequests.at(0).filter, std::string("Miotlarz Find Files - *.MFF|*.mff"));
        QCOMPARE(form().left.Label12->text(), QStringLiteral("Zapisano listę plików"));
    }

    void cancelledDialogsChangeNothing()
    {
        w->listFound({"/d/a.tmp"});
        // There are two cancelled answers, one for the SpeedButton2 save and one for the
        // Wczytajlist1 load. They are used in the order the commands run.
        dialogs().fileAnswers = {std::nullopt, std::nullopt};
        form().settingsTab.SpeedButton2->click();
        form().menus.Wczytajlist1->trigger();
        QCOMPARE(found().lines(), QStringList{QStringLiteral("/d/a.tmp")});
        // A cancelled save writes nothing, not even a copy into the Kopie folder, which stays
        // empty.
        QVERIFY(fs::is_empty(lists() / "Kopie"));
        // The menu command sets its status text whether or not the user confirmed.
        QCOMPARE(form().left.Label12->text(), QStringLiteral("Wczytano listę plików"));
    }

    void loadGivesUncheckedEntriesInFileOrder()
    {
        w->listFound({"/d/c.tmp", "/d/a.tmp", "/d/b.tmp"});
        // Row 1 is checked before saving, so the load below can show that saved entries come back
        // unchecked whatever their state was.
        found().setChecked(1, true);
        // The answer has no extension because the save appends ".mff", which is why the load below
        // asks for "lista.mff".
        dialogs().fileAnswers = {(lists() / "lista").string()};
        form().settingsTab.SpeedButton2->click();
        // The list is cleared before loading, so the rows seen afterwards can only have come from
        // the file.
        found().clearLines();

        dialogs().fileAnswers = {(lists() / "lista.mff").string()};
        form().settingsTab.SpeedButton3->click();
        // Index 1 is the load request, because index 0 was taken by the save just before it.
        QCOMPARE(dialogs().fileRequests.at(1).title, std::string("Wczytaj listę wyszukanych plików"));
        const QStringList expected{QStringLiteral("/d/c.tmp"), QStringLiteral("/d/a.tmp"), QStringLiteral("/d/b.tmp")};
        QCOMPARE(found().lines(), expected);
        for (int row = 0; row < 3; ++row) QVERIFY(!found().isChecked(row));
        QCOMPARE(form().counters.Label11->text(), QStringLiteral("Wczytanych: "));
        // Label50 is looked up by object name, and its text carries the row count: three entries
        // give "3 plików".
        QCOMPARE(w->f.text("Label50"), QStringLiteral("3 plików"));
        // The restore dialog's backup panel holds the same list.
        QCOMPARE(w->form9->backupList(), expected);
    }

    void unreadableListKeepsTheFoundList()
    {
        w->listFound({"/d/a.tmp"});
        // The answered path does not exist, so the load raises exactly one error message and
        // leaves the current list untouched.
        dialogs().fileAnswers = {(lists() / "nie-ma.mff").string()};
        form().menus.Wczytajlist1->trigger();
        QCOMPARE(found().lines(), QStringList{QStringLiteral("/d/a.tmp")});
        QCOMPARE(dialogs().messages.size(), std::size_t(1));
        QCOMPARE(dialogs().messages[0].icon, MessageIcon::Error);
    }

    void repairRemovesEntriesWhoseFilesAreGone()
    {
        const auto paths = w->makeFiles({{"a.tmp", "a"}, {"b.tmp", "b"}});
        fs::create_directories(w->data() / "folder.tmp");
        // The file has five lines: a real file, a blank line, a second real file, a missing path
        // and a folder. Loading keeps all five as entries.
        writeFile(lists() / "z-luka.mff", paths[0] + "\r\n\r\n" + paths[1] + "\r\n/d/nie-ma.tmp\r\n"
                                              + (w->data() / "folder.tmp").string() + "\r\n");
        dialogs().fileAnswers = {(lists() / "z-luka.mff").string()};
        form().menus.Wczytajlist1->trigger();
        QCOMPARE(found().count(), 5);
        QCOMPARE(found().line(1), QString());  // a blank line is an entry with empty text

        // The repair drops the blank entry, the missing path and the folder, and keeps the two
        // real files. That gives the counts 3 removed and 2 left in the summary.
        form().menus.Naprawbdnewpisylisty1->trigger();
        QCOMPARE(found().lines(), ui::toQStringList(paths));
        QCOMPARE(dialogs().texts().back(), std::string("Usunięto błędnych odwołań do plików:  3\n"
                                                       "Pozostało dobrych wpisów:                    2"));
        QCOMPARE(form().left.Label12->text(), QStringLiteral("Gotowe..."));
        QCOMPARE(form().counters.Label11->text(), QStringLiteral("Znalazłem: "));
        QCOMPARE(w->f.text("Label50"), QStringLiteral("2 plików"));

        // On a list that is already clean, the repair still shows its summary, with zero removed.
        form().menus.Naprawbdnewpisylisty1->trigger();
        QVERIFY(dialogs().texts().back().starts_with("Usunięto błędnych odwołań do plików:  0\n"));

        found().clearLines();
        // On an empty list the repair shows a warning instead of the summary.
        form().menus.Naprawbdnewpisylisty1->trigger();
        QCOMPARE(dialogs().texts().back(), std::string("Nie ma żadnych ścieżek plików wymagających naprawienia !"));
        QCOMPARE(dialogs().messages.back().icon, MessageIcon::Warning);
    }

    void crashDuringAPassReloadsTheListAtTheNextStart()
    {
        form().settingsTab.CheckBox122->setChecked(false);
        const auto paths = w->makeFiles({{"a.tmp", "a"}, {"b.tmp", "b"}, {"c.tmp", "c"}});
        w->listFound(paths);
        // Only row 1 (b.tmp) is selected, and after Usuwszystko1 two rows remain. The later repair
        // shows that the pass also took b.tmp off the disk.
        found().item(1)->setSelected(true);
        form().menus.Usuwszystko1->trigger();
        QCOMPARE(found().count(), 2);
        // The run ends abnormally: the autosave list outlives it.
        const fs::path autosave = w->f.platform.programFolder() / "autosave.mff";
        // The autosave text is kept before the form is destroyed. The reload below shows it still
        // lists all three paths as they stood before the pass.
        const std::string left = readFile(autosave);
        w->f.form.reset();  // an orderly end would remove it; put it back as a crash leaves it
        writeFile(autosave, left);

        // The next start: the list as it stood before the pass, the folder argument ignored.
        w->f.create({w->data().string()});
        w->f.form->show();
        QCOMPARE(dialogs().texts().back(), std::string("Podczas ostatniego skanowania wystąpił błąd !\nLista znalezionych "
                                                       "plików została zapisana.\nZostanie ona teraz wczytana ponownie..."));
        QCOMPARE(w->f.form->scanTab.ListBox1->lines(), ui::toQStringList(paths));
        QCOMPARE(w->f.form->counters.Label11->text(), QStringLiteral("Wczytanych: "));
        // Reloading after a crash keeps the autosave file; only the orderly end at the close of
        // this test removes it.
        QVERIFY(fs::exists(autosave));
        // The repair then takes out what the interrupted pass had already deleted.
        w->f.form->menus.Naprawbdnewpisylisty1->trigger();
        // b.tmp was deleted from disk by the interrupted pass, so the repair removes its entry and
        // keeps a.tmp and c.tmp in their order.
        QCOMPARE(w->f.form->scanTab.ListBox1->lines(), ui::toQStringList({paths[0], paths[2]}));
        // An orderly end removes the list.
        w->f.form.reset();
        QVERIFY(!fs::exists(autosave));
    }
};

QTEST_MAIN(ListFilesTest)
#include "listfiles_test.moc"
