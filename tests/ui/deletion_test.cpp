// Deletion through the main window: the pass over the selected entries, quick delete, the
// single-file command, the speed mode, the backup that must complete before anything goes,
// files that will not go, the records and counters, "Ustaw normalny atrybut", and the
// deletion log written by the close button.
#include "backupwindow.h"

#include "core/common/linelist.h"
#include "core/results/deletion.h"
#include "ui/results/foundlist.h"
#include "ui/results/deletioncontrol.h"
#include "ui/results/ignorelists.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include <set>

using namespace mtl;
using namespace mtl::test;

namespace {

// Refuses the paths it is given, as a file system refuses a file in use or protected; every
// other path goes to the real removal.
class RefusingRemover : public EntryRemover {
public:
    // Paths whose removal is refused, matched as exact strings, so tests put in the same strings
    // they hold in paths. cleanup empties the set between tests.
    std::set<std::string> refused;
    // A refused path gets Refused with EACCES and the file is left alone; any other path goes to
    // systemEntryRemover.
    RemoveResult remove(std::string_view path) override
    {
        if (refused.contains(std::string(path))) return {RemoveOutcome::Refused, EACCES};
        return systemEntryRemover().remove(path);
    }
};

// Returns the permission bits, with setuid, setgid and sticky (07777), read by lstat, so a
// symbolic link reports its own mode and not its target's. st starts zeroed, so a failed lstat
// gives 0.
mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

// init builds a fresh BackupWindow for each test, hands its deletion the shared remover and turns
// sounds off. cleanup destroys the window and empties refused and paths, so nothing carries from
// one test to the next.
class DeletionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;
    RefusingRemover remover;
    // The files the current test listed, in list order, so row i of ListBox1 is paths[i] until
    // something is removed.
    std::vector<std::string> paths;

    TSearchForm& form() const { return w->form(); }
    QString status() const { return form().left.Label12->text(); }
    // Reads the text of a counter by its object name through the fixture, e.g. "Label50".
    QString counter(const char* name) const { return w->f.text(name); }
    fs::path autosave() const { return w->f.platform.programFolder() / "autosave.mff"; }

    // Ten listed files of 24 bytes each, "p0.tmp" .. "p9.tmp".
    void listTen()
    {
        // Each file holds 24 copies of one letter, 'a' + i, so sizes match and contents differ.
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < 10; ++i) files.emplace_back("p" + std::to_string(i) + ".tmp", std::string(24, char('a' + i)));
        paths = w->makeFiles(files);
        w->listFound(paths);
    }
    // Adds the rows to the selection without clearing it and without moving the current row.
    void select(std::initializer_list<int> rows) const
    {
        for (int row : rows) form().scanTab.ListBox1->item(row)->setSelected(true);
    }
    void options(bool log, bool html, bool backup, bool speed) const
    {
        // The speed option and the log and report options switch each other off.
        ui::SettingsTab& tab = form().settingsTab;
        tab.CheckBox100->setChecked(log);
        tab.CheckBox102->setChecked(html);
        tab.CheckBox122->setChecked(backup);
        // Speed is set last, so when it is true it has the final say over the log and report boxes
        // just set.
        tab.CheckBoxSpeed->setChecked(speed);
    }
    std::vector<std::string> loggedPaths() const
    {
        std::vector<std::string> logged;
        // Collected in the order forEachLogged gives, which is last entry first, as the first test
        // shows.
        form().hidden.deletions.forEachLogged([&](const DeletionRecord& r) { logged.push_back(r.path); });
        return logged;
    }

private slots:
    void init()
    {
        w = std::make_unique<BackupWindow>();
        form().deletion->setRemover(remover);
        form().settingsTab.CheckBoxDzwieki->setChecked(false);
    }
    void cleanup()
    {
        w.reset();
        remover.refused.clear();
        paths.clear();
    }

    // Rows 2 and 5 are selected while the current row moves to 7 with NoUpdate. The pass must go
    // by the selection, not by the focused row.
    void passDeletesExactlyTheSelectedEntries()
    {
        options(true, true, true, false);
        listTen();
        select({2, 5});
        form().scanTab.ListBox1->setCurrentRow(7, QItemSelectionModel::NoUpdate);  // the focus elsewhere
        form().menus.Usuwszystko1->trigger();

        for (int i = 0; i < 10; ++i) QCOMPARE(fs::exists(paths[i]), i != 2 && i != 5);
        QCOMPARE(form().scanTab.ListBox1->count(), 8);
        QVERIFY(!form().scanTab.ListBox1->lines().contains(ui::qs(paths[2])));
        // Each record names the file it was written for, last entry first.
        QCOMPARE(loggedPaths(), (std::vector<std::string>{paths[5], paths[2]}));
        form().hidden.deletions.forEachLogged([](const DeletionRecord& r) {
            QCOMPARE(fs::path(r.path).filename().string(), r.name);
            QCOMPARE(r.size, std::string("24 bajtów, 0 KB"));
        });
        QCOMPARE(form().hidden.deletions.reportedCount(), std::size_t(2));
        QCOMPARE(status(), QStringLiteral("Usunięto zaznaczone pliki"));
        QCOMPARE(form().counters.Label11->text(), QStringLiteral("Zostało: "));
        QCOMPARE(counter("Label50"), QStringLiteral("8 plików"));
        QCOMPARE(counter("Label24"), QStringLiteral("2 plików"));
        QCOMPARE(counter("Label15"), QStringLiteral("5"));  // 3 stored + 2
        // The backup came first and holds every listed file, selected or not.
        QCOMPARE(w->archives().size(), std::size_t(1));
        // The archive holds all ten files although only two were selected, so the backup covers
        // the whole list.
        QCOMPARE(ArchiveInfo::of(w->backups() / w->archives()[0]).fileCount, 10);
        // The autosave list is the list as it stood before the pass.
        QCOMPARE(readLineList(autosave(), LineText::Bytes), paths);
    }

    // The pump hook runs whenever the pass lets messages through. Inside it the test fires a
    // second deletion command and the hidden delete button, then checks that each path is listed
    // exactly while its file exists and that Label50 matches the list size.
    void windowStaysLiveAndConsistentDuringAPass()
    {
        options(true, false, false, false);
        form().settingsTab.CheckBoxDzwieki->setChecked(true);
        listTen();
        form().scanTab.ListBox1->selectAll();
        // With a refresh interval of 0 the messages run at least once per file, as turns >= 10
        // requires for ten files.
        form().deletion->setRefreshInterval(0);
        // Whenever messages run, the list holds exactly the entries whose files are still there
        // and the counters agree with it.
        int turns = 0;
        bool consistent = true;
        w->f.platform.pump.onPending = [&] {
            ++turns;
            // A second deletion command given meanwhile waits for this one to end.
            form().menus.Usuwszystko1->trigger();
            form().hidden.UsunNormalnie->click();
            QCoreApplication::processEvents();
            const QStringList listed = form().scanTab.ListBox1->lines();
            for (const std::string& path : paths)
                if (listed.contains(ui::qs(path)) != fs::exists(path)) consistent = false;
            if (counter("Label50") != QString::number(listed.size()) + QStringLiteral(" plików")) consistent = false;
        };
        form().menus.Usuwszystko1->trigger();
        // The hook is cleared before the checks, so nothing later runs the reentrant commands.
        w->f.platform.pump.onPending = nullptr;
        QVERIFY(consistent);
        QVERIFY(turns >= 10);
        QCOMPARE(form().scanTab.ListBox1->count(), 0);
        // The details of the last file deleted are on show.
        QCOMPARE(form().hidden.Edit3, ui::qs(paths[0]));
    }

    // With logging off, no records or reports are kept, but counting goes on. 3000 + 2000 = 5000
    // bytes appear in Edit2, Label18 shows 5000 / 1024 rounded down to 4 KB, and Label15 is 3
    // stored + 2.
    void logOptionOffKeepsCounting()
    {
        options(false, false, false, false);
        std::vector<std::pair<std::string, std::string>> files{{"a.tmp", std::string(3000, 'a')},
                                                               {"b.tmp", std::string(2000, 'b')}};
        paths = w->makeFiles(files);
        w->listFound(paths);
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();
        QCOMPARE(form().hidden.deletions.loggedCount(), std::size_t(0));
        QCOMPARE(form().hidden.deletions.reportedCount(), std::size_t(0));
        QCOMPARE(counter("Label18"), QStringLiteral("4 KB"));
        QCOMPARE(counter("Label15"), QStringLiteral("5"));
        QCOMPARE(form().hidden.Edit2, QStringLiteral("5000"));
        QVERIFY(w->archives().empty());  // automatic backup off
    }

    void lifetimeTotalGoesOnFromTheStoredOne()
    {
        // Stored "Skasowano" 1000, one file of 24 bytes.
        w.reset();
        // The window is rebuilt with a hook that stores the lifetime total before the form reads
        // it. The remover is set again because init's window is gone.
        w = std::make_unique<BackupWindow>(
            [](FormFixture& f) { f.platform.registry.set(Hive::CurrentUser, kStatsKey, "Skasowano", "1000"); });
        form().deletion->setRemover(remover);
        QCOMPARE(counter("Label20"), QStringLiteral("1000"));
        options(true, false, false, false);
        paths = w->makeFiles({{"a.tmp", std::string(24, 'x')}});
        w->listFound(paths);
        form().scanTab.ListBox1->setCurrentRow(0);
        form().menus.Usuplik1->trigger();
        // 1000 stored + 24 bytes deleted = 1024, shown in Label20 and Edit1. 1024 bytes is 1 KB
        // and 0 MB in Label26.
        QCOMPARE(counter("Label20"), QStringLiteral("1024"));
        QCOMPARE(counter("Label26"), QStringLiteral("1 KB,  0 MB"));
        QCOMPARE(form().hidden.Edit1, QStringLiteral("1024"));
        QCOMPARE(form().counters.Label11->text(), QStringLiteral("Zostało: "));
        QVERIFY(!fs::exists(paths[0]));
        QVERIFY(!fs::exists(autosave()));  // the single-file command writes no autosave list
    }

    void storedCounterThatIsNoNumberCountsAsZero()
    {
        // An empty stored count is read as 0, so one deletion gives "1" and no error message is
        // shown.
        form().counters.Label15.setText(QString());
        options(false, false, false, false);
        paths = w->makeFiles({{"a.tmp", "a"}});
        w->listFound(paths);
        form().scanTab.ListBox1->setCurrentRow(0);
        form().menus.Usuplik1->trigger();
        QCOMPARE(counter("Label15"), QStringLiteral("1"));
        QVERIFY(w->f.platform.dialogs.messages.empty());
    }

    // With speed and backup both on, the pass over rows 0 and 1 makes no archive, records nothing
    // and shows "wyłączone !" in four counters. Quick delete then backs up and removes the eight
    // files left, emptying the list.
    void speedModeBacksUpOnlyInQuickDelete()
    {
        options(false, false, true, true);
        listTen();
        select({0, 1});
        form().menus.Usuwszystko1->trigger();
        QVERIFY(w->archives().empty());
        for (const char* name : {"Label18", "Label24", "Label50", "Label57"})
            QCOMPARE(counter(name), QStringLiteral("wyłączone !"));
        QCOMPARE(form().hidden.deletions.deletedCount(), 0);  // the fast deletion records nothing
        QCOMPARE(form().scanTab.ListBox1->count(), 8);

        form().left.SpeedButton4->click();
        QCOMPARE(w->archives().size(), std::size_t(1));
        QCOMPARE(form().scanTab.ListBox1->count(), 0);
        for (const std::string& path : paths) QVERIFY(!fs::exists(path));
        QCOMPARE(status(), QStringLiteral("Usuwanie zakończone !"));
        QCOMPARE(form().status.StatusGotowe->text(), QStringLiteral("Gotowe ! - możesz zamknąć Miotlarz."));
        QVERIFY(form().scanTab.ListBox1->isEnabled());
    }

    // On an empty list quick delete shows two messages in this order and writes no autosave list.
    void quickDeleteOnAnEmptyList()
    {
        form().left.SpeedButton4->click();
        QCOMPARE(w->f.platform.dialogs.texts(), (std::vector<std::string>{
                                                    "Brak plików na liście !",
                                                    "Brak plików na liście przeznaczonych do usunięcia !"}));
        QVERIFY(!fs::exists(autosave()));
    }

    void quickDeleteKeepsTheIgnoredCount()
    {
        options(false, false, false, false);
        listTen();
        // One listed path is on the path ignore list: the compare step takes it out first.
        form().ignoreTab.ListaIgnorowania->setLines({ui::qs(paths[4])});
        form().counters.Label48.setText(QStringLiteral("5 plików"));
        form().left.SpeedButton4->click();
        QCOMPARE(counter("Label48"), QStringLiteral("5 plików"));
        QVERIFY(fs::exists(paths[4]));
        for (int i = 0; i < 10; ++i)
            if (i != 4) QVERIFY(!fs::exists(paths[i]));
        QCOMPARE(counter("Label24"), QStringLiteral("9 plików"));
    }

    void failedBackupDeletesNothing_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("pass, no backup folder") << false << true;
        QTest::newRow("pass, archive cannot be made") << false << false;
        QTest::newRow("quick delete, archive cannot be made") << true << false;
    }
    // Three rows: the backup folder label emptied, or archive creation failing for names starting
    // "MtlBackup_", through the pass or quick delete. In each, all ten files and list rows stay,
    // and the last message is the fixed warning.
    void failedBackupDeletesNothing()
    {
        QFETCH(bool, quick);
        QFETCH(bool, folderMissing);
        options(true, false, true, false);
        listTen();
        select({1, 2, 3});
        if (folderMissing)
            form().hidden.LabelBAK_Katalog.clear();
        else
            w->faults.failOn({mtl::test::backup::Op::CreateArchive, "MtlBackup_"});
        if (quick)
            form().left.SpeedButton4->click();
        else
            form().menus.Usuwszystko1->trigger();
        for (const std::string& path : paths) QVERIFY(fs::exists(path));
        QCOMPARE(form().scanTab.ListBox1->count(), 10);
        const auto& shown = w->f.platform.dialogs.messages;
        // At least two messages: whatever the backup itself showed, then the warning checked
        // below.
        QVERIFY(shown.size() >= 2);  // the backup's own error, then ours
        QCOMPARE(shown.back().text, std::string("Kopia zapasowa nie powiodła się !\nŻaden plik nie został usunięty."));
        QCOMPARE(shown.back().title, std::string("Błąd      "));
        QCOMPARE(shown.back().icon, MessageIcon::Warning);
        QCOMPARE(form().hidden.deletions.deletedCount(), 0);
        QVERIFY(form().scanTab.ListBox1->isEnabled());
    }

    // A FIFO and a link to a folder match a mask like any file, but no archive can hold them:
    // after the backup they stay, listed and counted as left behind, while every regular
    // file the archive holds goes.
    void entriesTheArchiveCannotHoldStay_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::newRow("pass") << false;
        QTest::newRow("quick delete") << true;
    }
    void entriesTheArchiveCannotHoldStay()
    {
        QFETCH(bool, quick);
        options(false, false, true, false);
        listTen();
        const fs::path fifo = w->data() / "kolejka.tmp";
        const fs::path link = w->data() / "folder.tmp";
        QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
        fs::create_directories(w->data() / "cel");
        fs::create_directory_symlink(w->data() / "cel", link);
        std::vector<std::string> listed = paths;
        // The FIFO goes in at row 3 and the link at the end, twelve rows in all. Each is selected
        // one call at a time, since select takes a list.
        listed.insert(listed.begin() + 3, fifo.string());
        listed.push_back(link.string());
        w->listFound(listed);
        for (int row = 0; row < form().scanTab.ListBox1->count(); ++row) select({row});
        if (quick)
            form().left.SpeedButton4->click();
        else
            form().menus.Usuwszystko1->trigger();
        QCOMPARE(w->archives().size(), std::size_t(1));
        for (const std::string& path : paths) QVERIFY(!fs::exists(path));
        // Only the FIFO and the link stay listed; the link's target folder "cel" survives, and ten
        // deletions are counted.
        QCOMPARE(form().scanTab.ListBox1->lines(), ui::toQStringList({fifo.string(), link.string()}));
        QVERIFY(fs::is_fifo(fs::symlink_status(fifo)));
        QVERIFY(fs::is_symlink(fs::symlink_status(link)));
        QVERIFY(fs::is_directory(w->data() / "cel"));
        QCOMPARE(status(), QStringLiteral("Nie usunięto plików: 2"));
        QCOMPARE(form().hidden.deletions.deletedCount(), 10);
    }

    // An archive that cannot be read back once written keeps nothing for sure.
    void archiveThatCannotBeReadBackDeletesNothing()
    {
        options(false, false, true, false);
        listTen();
        select({0, 1, 2});
        // The archive is written (one is found) but opening it again fails. Nothing is deleted and
        // the only message is the warning.
        w->faults.failOn({mtl::test::backup::Op::OpenArchive, "MtlBackup_"});
        form().menus.Usuwszystko1->trigger();
        QCOMPARE(w->archives().size(), std::size_t(1));
        for (const std::string& path : paths) QVERIFY(fs::exists(path));
        QCOMPARE(form().scanTab.ListBox1->count(), 10);
        // The backup itself reported nothing: only the reading back failed.
        QCOMPARE(w->f.platform.dialogs.texts(), std::vector<std::string>{
                                                    "Kopia zapasowa nie powiodła się !\nŻaden plik nie został usunięty."});
    }

    void fileThatWillNotGoStaysListed()
    {
        options(true, false, false, false);
        listTen();
        select({3, 6});
        // paths[6] is refused while paths[3] goes. Only paths[3] is recorded, Label15 is 3 stored
        // + 1, and the status counts one file left.
        remover.refused = {paths[6]};
        form().menus.Usuwszystko1->trigger();
        QVERIFY(fs::exists(paths[6]));
        QVERIFY(!fs::exists(paths[3]));
        QVERIFY(form().scanTab.ListBox1->lines().contains(ui::qs(paths[6])));
        QCOMPARE(loggedPaths(), std::vector<std::string>{paths[3]});
        QCOMPARE(counter("Label15"), QStringLiteral("4"));
        QCOMPARE(counter("Label24"), QStringLiteral("1 plików"));
        QCOMPARE(status(), QStringLiteral("Nie usunięto plików: 1"));
    }

    void fileThatWillNotGoForReal()
    {
        // As an unprivileged user, in a child process: a file in a folder only root may write.
        options(true, false, false, false);
        listTen();
        form().scanTab.ListBox1->selectAll();
        // The real removal is used here, so refusal comes from the file system and not from the
        // refused set.
        form().deletion->setRemover(systemEntryRemover());
        // Only the test's own folders are opened up for the user: the private temporary folder
        // above them, the program folder (the autosave list may be written) and the data.
        const fs::path program = w->f.platform.programFolder();
        const fs::path top = program.parent_path();
        // 0755 on these folders lets the other user reach the files but not unlink them, so every
        // removal is refused. The program folder gets 0777 so the autosave list can still be
        // written.
        for (const fs::path& folder : {top, top / "scratch", w->data()}) ::chmod(folder.c_str(), 0755);
        ::chmod(program.c_str(), 0777);
        const pid_t child = ::fork();
        if (child == 0) {
            // setgid and setuid succeed only with the privilege to change user; if either fails
            // the child exits 3, and the parent's check for 0 fails. The child reports only
            // through its exit code.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            form().deletion->Usuwszystko1Click();
            const bool kept = form().scanTab.ListBox1->count() == 10
                && form().left.Label12->text() == QStringLiteral("Nie usunięto plików: 10")
                && form().hidden.deletions.deletedCount() == 0;
            ::_exit(kept ? 0 : 1);
        }
        // The parent checks that the child ended normally with 0 and that every file still exists
        // on disk.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        for (const std::string& path : paths) QVERIFY(fs::exists(path));
    }

    void goneFileIsRecordedByItsOwnPath()
    {
        options(true, true, false, false);
        listTen();
        // The details of another file are on show; the entry's file is gone.
        form().foundList->showDetails(ui::qs(paths[0]), AttributeSource::FromFile);
        fs::remove(paths[9]);
        form().scanTab.ListBox1->setCurrentRow(9);
        form().menus.Usuplik1->trigger();
        std::vector<DeletionRecord> logged;
        form().hidden.deletions.forEachLogged([&](const DeletionRecord& r) { logged.push_back(r); });
        QCOMPARE(logged.size(), std::size_t(1));
        QCOMPARE(logged[0].path, paths[9]);
        QVERIFY(logged[0].name.empty() && logged[0].size.empty() && logged[0].modified.empty());
        QCOMPARE(form().hidden.deletions.runBytes(), 0);
        QCOMPARE(form().scanTab.ListBox1->count(), 9);
    }

    void normalAttributeActsOnTheFileLastShown()
    {
        // All three files are set to 0444. found.tmp is shown from the found list, then
        // ignored.tmp from the ignore list; Zmie1 acts on the last shown, so ignored.tmp becomes
        // 0644 and found.tmp keeps 0444.
        paths = w->makeFiles({{"found.tmp", "f"}, {"ignored.tmp", "i"}, {"canary", "c"}});
        fs::create_symlink(paths[2], w->data() / "link.tmp");
        for (const std::string& path : paths) ::chmod(path.c_str(), 0444);
        w->listFound({paths[0]});
        form().scanTab.ListBox1->setCurrentRow(0);
        form().foundList->ListBox1Click();
        form().ignoreTab.ListaIgnorowania->setLines({ui::qs(paths[1]), ui::qs((w->data() / "link.tmp").string())});
        form().ignoreTab.ListaIgnorowania->setCurrentRow(0);
        form().ignoreLists->ListaIgnorowaniaClick();
        form().menus.Zmie1->trigger();
        QCOMPARE(modeOf(paths[1]), mode_t(0644));
        QCOMPARE(modeOf(paths[0]), mode_t(0444));
        QCOMPARE(status(), QStringLiteral("Ustawiono normalny atrybut..."));

        // A link last shown: neither the link nor its target changes.
        form().ignoreTab.ListaIgnorowania->setCurrentRow(1);
        form().ignoreLists->ListaIgnorowaniaClick();
        form().menus.Zmie1->trigger();
        // link.tmp points at canary; after Zmie1 on the link, canary still reads 0444.
        QCOMPARE(modeOf(paths[2]), mode_t(0444));
    }

    void emptyListCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("all selected") << QStringLiteral("Usuwszystko1");
        QTest::newRow("one file") << QStringLiteral("Usuplik1");
        QTest::newRow("normal attribute") << QStringLiteral("Zmie1");
    }
    void emptyListCommands()
    {
        QFETCH(QString, command);
        // The action is found by object name, so each row's string must match an action's name in
        // the form.
        w->f.form->findChild<QAction*>(command)->trigger();
        QCOMPARE(w->f.platform.dialogs.texts(), std::vector<std::string>{"Brak plików na liście !"});
        QCOMPARE(w->f.platform.dialogs.messages[0].title, std::string("Błąd      "));
        QVERIFY(!fs::exists(autosave()));
    }

    void hiddenButtonsDeleteTheCurrentEntry()
    {
        options(true, false, false, false);
        listTen();
        form().scanTab.ListBox1->setCurrentRow(0);
        // UsunNormalnie deletes row 0 (paths[0]) and records it; UsunSzybko then deletes the new
        // row 0 (paths[1]) without a record, so deletedCount stays 1.
        form().hidden.UsunNormalnie->click();
        QVERIFY(!fs::exists(paths[0]));
        QCOMPARE(form().hidden.deletions.deletedCount(), 1);
        form().scanTab.ListBox1->setCurrentRow(0);
        form().hidden.UsunSzybko->click();
        QVERIFY(!fs::exists(paths[1]));
        QCOMPARE(form().hidden.deletions.deletedCount(), 1);
        QCOMPARE(form().scanTab.ListBox1->count(), 8);
    }

    // ---- The deletion log at the close button ----

    void logOfTwoDeletionsByteForByte()
    {
        options(true, false, false, false);
        listTen();
        select({1, 2});
        form().menus.Usuwszystko1->trigger();
        const fs::path logs = w->f.platform.scratch() / "Logi";
        fs::create_directories(logs);
        // The close button writes the log into the folder in Edit5 and then emits endRequested
        // once. "Usunięto wszystkich plików: 5" is 3 stored + 2, and paths[2] is written before
        // paths[1], last entry first.
        form().settingsTab.Edit5->setText(ui::qs(logs.string() + "/"));
        QSignalSpy ends(w->f.form.get(), &TSearchForm::endRequested);
        form().left.Button1->click();
        QCOMPARE(ends.count(), 1);
        const std::string text = readFile(logs / "Miotlarz-log 2026-12-11 12-00-05.mtl");
        QVERIFY(text.starts_with("=========================================================\r\n"
                                 "================ LOG usuniętych plików ==================\r\n"));
        QVERIFY(text.find("Wersja: Miotlarz 9.0 Pro\r\nPlik LOG wygenerowany dnia: 2026-12-11 12-00-05\r\n")
                != std::string::npos);
        QVERIFY(text.find("Skasowano teraz:     2 plików,  0 KB\r\n") != std::string::npos);
        QVERIFY(text.find("Usunięto wszystkich plików: 5\r\n") != std::string::npos);
        QVERIFY(text.find("Lokalizacja: " + paths[2] + "\r\n") < text.find("Lokalizacja: " + paths[1] + "\r\n"));
        QVERIFY(text.ends_with("*******************\r\n\r\n\r\n"
                               "=========================================================\r\n"));
    }

    void logWithNothingDeletedAndNoLogWhenOff()
    {
        const fs::path logs = w->f.platform.scratch() / "Logi";
        fs::create_directories(logs);
        // Edit5 has no trailing slash here, unlike the test above, and the log still lands in the
        // folder. With logging off nothing is written; with it on and nothing deleted, the log
        // shows 0 files and an empty list.
        form().settingsTab.Edit5->setText(ui::qs(logs.string()));
        options(false, false, false, false);
        form().left.Button1->click();
        QVERIFY(fs::is_empty(logs));
        options(true, false, false, false);
        form().left.Button1->click();
        const std::string text = readFile(logs / "Miotlarz-log 2026-12-11 12-00-05.mtl");
        QVERIFY(text.find("Skasowano teraz:     0 plików,  0 KB\r\n") != std::string::npos);
        QVERIFY(text.ends_with("================ Spis usuniętych plików =================\r\n"
                               "=========================================================\r\n"
                               "\r\n\r\n\r\n"
                               "=========================================================\r\n"));
    }

    void errorLogWhenTheFullOneCannotBeWritten()
    {
        // A file size limit that the full log passes and the short one does not: the full log's
        // write fails for real and the error log takes its place.
        options(true, false, false, false);
        std::vector<std::pair<std::string, std::string>> files;
        // Thirty one-byte files are deleted and logged, enough that the full log passes 4096 bytes
        // while the short error log stays under it.
        for (int i = 0; i < 30; ++i) files.emplace_back("f" + std::to_string(i) + ".tmp", "x");
        paths = w->makeFiles(files);
        w->listFound(paths);
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();
        const fs::path logs = w->f.platform.scratch() / "Logi";
        fs::create_directories(logs);
        form().settingsTab.Edit5->setText(ui::qs(logs.string()));

        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
        // process. Limit and handler are put back right after the click.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old;
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        form().left.Button1->click();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);

        const std::string text = readFile(logs / "Miotlarz-log 2026-12-11 12-00-05.mtl");
        QVERIFY(text.starts_with("=========================================================\r\n"
                                 "============ ERROR LOG usuniętych plików ================\r\n"));
        QVERIFY(text.find("Plik ERROR LOG wygenerowany dnia: 2026-12-11 12-00-05\r\n") != std::string::npos);
        QVERIFY(text.find("Lokalizacja: " + paths[0] + "\r\n\r\n\r\n=====") != std::string::npos);
        // The error log lists locations only, with no "Nazwa pliku:" lines, and no message is
        // shown.
        QVERIFY(text.find("Nazwa pliku:") == std::string::npos);
        QVERIFY(w->f.platform.dialogs.messages.empty());
    }

    void neitherLogWrittenKeepsTheProgramOpen()
    {
        options(true, false, false, false);
        // The folder "brak" is never created, so neither log can be written. One error message is
        // shown and no end is requested.
        form().settingsTab.Edit5->setText(ui::qs((w->f.platform.scratch() / "brak").string()));
        QSignalSpy ends(w->f.form.get(), &TSearchForm::endRequested);
        form().left.Button1->click();
        QCOMPARE(ends.count(), 0);
        QCOMPARE(w->f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::Error);
    }
};

QTEST_MAIN(DeletionTest)
#include "deletion_test.moc"
