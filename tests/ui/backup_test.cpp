// Backups made through the main window: the two commands of the found list's menu, the
// archive they leave in the backup folder (read back by a component of its own), the
// countdown dialog, the hidden panel of the restore dialog, and the failures that must never
// be reported as a ready backup.
#include "backupwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;
using mtl::test::backup::Op;

namespace {

// Every expected archive name, archive title and DataSystemowa value below is built from this one
// text, so two archives made in the same test can only differ by the " (2)" the command puts
// before the extension.
const char* const kStamp = "2026-12-11 12-00-05";  // the fake clock's time
// The name the first archive of a test gets in the backup folder. A second one in the same second
// is checked as this name with " (2)" before ".mtb".
const std::string kArchiveName = std::string("MtlBackup_") + kStamp + ".mtb";

} // namespace

// init builds a fresh BackupWindow for each test and cleanup destroys it, so archives, shown
// dialogs, recorded countdowns, played sounds and faults armed with failOn all start empty every
// time.
class BackupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;

    // Label12 on the window's left region carries the command's status line. Tests compare it with
    // the ready text, the failure text, or the value read before the command, to show that nothing
    // was reported.
    QString status() const { return w->form().left.Label12->text(); }

private slots:
    void init() { w = std::make_unique<BackupWindow>(); }
    void cleanup() { w.reset(); }

    // Goes through the menu action rather than the commands object, so the whole handler runs:
    // archive, hidden fields, countdown and ready sound.
    void allFilesCommandStoresEveryListedFile()
    {
        // makeFiles creates the files under the data folder and returns their full paths in the
        // order given; the second lies in a sub folder.
        const auto paths = w->makeFiles({{"a.tmp", "alpha"}, {"sub/b.log", std::string(40000, 'b')}});
        // A file listed twice is stored once; one that is gone is left out without a word.
        w->listFound({paths[0], paths[1], paths[0], (w->data() / "zniknal.tmp").string()});
        w->form().scanTab.ListBox1->setChecked(0, true);  // ticked or not, every line goes
        w->form().settingsTab.CheckBoxDzwieki->setChecked(true);

        w->form().menus.Utwrzkopiwszystkichplikw1->trigger();

        QCOMPARE(status(), QStringLiteral("Kopia zapasowa gotowa..."));
        // No message box at all: the vanished listed file is skipped without a dialog.
        QCOMPARE(w->f.platform.dialogs.messages.size(), std::size_t(0));
        QCOMPARE(w->archives(), std::vector<std::string>{kArchiveName});
        // Kopiuj_Do is the full archive path, the backup folder joined with the archive name. The
        // hidden panel's Tworzenie button writes to whatever it holds (see
        // hiddenPanelBacksUpItsOwnList).
        QCOMPARE(w->form().hidden.Kopiuj_Do, ui::qs((w->backups() / kArchiveName).string()));
        QCOMPARE(w->form().hidden.DataSystemowa, QString::fromLatin1(kStamp));
        // 4, not 2: the count is of list lines, the duplicate and the vanished path included,
        // while the archive below holds only the 2 distinct files that exist.
        QCOMPARE(w->form().hidden.Zaznaczone, QStringLiteral("4"));
        // The restore dialog is handed the lines unchanged, duplicate and vanished path still in
        // them. Only the archive leaves them out.
        QCOMPARE(w->form9->backupList(), ui::toQStringList({paths[0], paths[1], paths[0],
                                                            (w->data() / "zniknal.tmp").string()}));

        // Read back from the file on disk, so these checks see what was really written.
        const ArchiveInfo info = ArchiveInfo::of(w->backups() / kArchiveName);
        QCOMPARE(info.title, std::string("Plik z: ") + kStamp);
        QCOMPARE(info.fileCount, 2);
        QCOMPARE(info.identities.size(), std::size_t(2));
        // Each identity line starts with the stored path and a tab. The number after '=' follows
        // the content length: 5 for "alpha" here, and 5 for "first" and 7 for "second!" in
        // twoBackupsInOneSecondKeepBoth.
        QVERIFY(info.identities[0].starts_with(paths[0] + "\t"));
        QVERIFY(info.identities[0].ends_with("=5"));
        QVERIFY(info.identities[1].starts_with(paths[1] + "\t"));

        // The content comes back whole.
        fs::remove_all(w->data());
        // The data folder was removed just before, so the files read below can only have come from
        // the archive. With an empty second argument the files reappear at their stored full
        // paths, as the reads show.
        NoEventPump pump;
        TBackupFile reader(pump);
        QVERIFY(reader.Restore((w->backups() / kArchiveName).string(), ""));
        QCOMPARE(readFile(paths[0]), std::string("alpha"));
        QCOMPARE(readFile(paths[1]), std::string(40000, 'b'));

        // One countdown per ready backup. label2 quotes the archive name, label3 shows the folder
        // with a trailing slash, and label5 the same line count of 4 as Zaznaczone.
        QCOMPARE(w->countdowns.size(), std::size_t(1));
        QCOMPARE(w->countdowns[0].label2, QStringLiteral("Plik kopii:      \"") + ui::qs(kArchiveName) + u'"');
        QCOMPARE(w->countdowns[0].label3, QStringLiteral("Lokalizacja:  ") + ui::qs(w->backups().string() + "/"));
        QCOMPARE(w->countdowns[0].label5, QStringLiteral("4"));
        // Sounds were switched on above, so gotowe.wav from the program folder is played exactly
        // once.
        QCOMPARE(w->f.platform.sounds.played,
                 std::vector<std::string>{(w->f.platform.programFolder() / "gotowe.wav").string()});
    }

    // Utwrzkopizapasowpliku1Click stores only the list's current row, here row 1 (b.tmp). It is
    // called directly so its returned outcome can be checked.
    void singleFileCommandStoresTheCurrentFile()
    {
        const auto paths = w->makeFiles({{"a.tmp", "a"}, {"b.tmp", "bb"}, {"c.tmp", "ccc"}});
        w->listFound(paths);
        w->form().settingsTab.CheckBoxDzwieki->setChecked(false);
        w->form().scanTab.ListBox1->setCurrentRow(1);
        QCOMPARE(w->commands().Utwrzkopizapasowpliku1Click(), BackupOutcome::Ready);

        const ArchiveInfo info = ArchiveInfo::of(w->backups() / kArchiveName);
        QCOMPARE(info.fileCount, 1);
        QCOMPARE(info.identities.size(), std::size_t(1));
        QVERIFY(info.identities[0].starts_with(paths[1] + "\t"));
        QCOMPARE(w->form().hidden.Zaznaczone, QStringLiteral("1"));
        // 10 ms is the interval for a single line, the first row of
        // countdownIntervalFollowsTheListSize's table.
        QCOMPARE(w->countdowns.at(0).interval, 10);
        QCOMPARE(w->countdowns.at(0).label5, QStringLiteral("1"));
        QCOMPARE(status(), QStringLiteral("Kopia zapasowa gotowa..."));
        // Sounds off: nothing played.
        QVERIFY(w->f.platform.sounds.played.empty());
    }

    // Two of the three rows use the single-file command. The messages differ only in "pliku"
    // against "plików".
    void nothingToBackUp_data()
    {
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<bool>("withEntries");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file, empty list") << false << false << QStringLiteral("Brak pliku do utworzenia kopii zapasowej !");
        QTest::newRow("one file, none current") << false << true << QStringLiteral("Brak pliku do utworzenia kopii zapasowej !");
        QTest::newRow("all files, empty list") << true << false << QStringLiteral("Brak plików do utworzenia kopii zapasowej !");
    }
    void nothingToBackUp()
    {
        QFETCH(bool, allFiles);
        QFETCH(bool, withEntries);
        QFETCH(QString, message);
        if (withEntries) w->listFound(w->makeFiles({{"a.tmp", "a"}}));
        // No current row. For the single-file command this makes even a non-empty list count as
        // nothing to back up.
        w->form().scanTab.ListBox1->setCurrentRow(-1);
        // Read before the call, so the check after it proves the failure left the status line as
        // it was.
        const QString before = status();
        const BackupOutcome outcome = allFiles ? w->commands().Utwrzkopiwszystkichplikw1Click()
                                               : w->commands().Utwrzkopizapasowpliku1Click();
        QCOMPARE(outcome, BackupOutcome::Failed);
        QCOMPARE(w->f.platform.dialogs.texts(), std::vector<std::string>{message.toStdString()});
        // The title is compared byte for byte, trailing spaces included.
        QCOMPARE(w->f.platform.dialogs.messages[0].title, std::string("Brak pliku      "));
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::Error);
        QCOMPARE(status(), before);
        QVERIFY(w->archives().empty());
        QVERIFY(w->countdowns.empty());
    }

    void backupFolderNotSet_data()
    {
        QTest::addColumn<QString>("folder");
        // Both an empty text and a lone "/" count as a backup folder that is not set.
        QTest::newRow("empty") << QString();
        QTest::newRow("root separator") << QStringLiteral("/");
    }
    void backupFolderNotSet()
    {
        QFETCH(QString, folder);
        w->listFound(w->makeFiles({{"a.tmp", "a"}}));
        w->form().hidden.LabelBAK_Katalog = folder;
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Failed);
        QCOMPARE(w->f.platform.dialogs.texts(),
                 std::vector<std::string>{"Katalog na kopie zapasowe plików nie jest ustawiony !\nWskaż folder w "
                                          "ustawieniach i spróbuj ponownie."});
        QCOMPARE(w->f.platform.dialogs.messages[0].title, std::string("Brak folderu      "));
        // The wait text stays: it is set before the folder check fails and is not replaced
        // afterwards.
        QCOMPARE(status(), QStringLiteral("CZEKAJ - TWORZĘ KOPIĘ !"));
        QVERIFY(w->archives().empty());
    }

    void folderTextIsJoinedVerbatim()
    {
        w->listFound(w->makeFiles({{"a.tmp", "a"}}));
        // Without the final separator the archive lands beside the folder, its name run on.
        w->form().hidden.LabelBAK_Katalog = ui::qs(w->backups().string());
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        // Worked through: "<scratch>/Kopie" + "MtlBackup_<stamp>.mtb" gives a file named
        // "KopieMtlBackup_<stamp>.mtb" in scratch, the backup folder's parent.
        const fs::path expected = w->f.platform.scratch() / (std::string("Kopie") + kArchiveName);
        QVERIFY(fs::is_regular_file(expected));
        QCOMPARE(ArchiveInfo::of(expected).fileCount, 1);
        // Nothing lands inside the backup folder itself.
        QVERIFY(w->archives().empty());
    }

    void twoBackupsInOneSecondKeepBoth()
    {
        // The same fixed stamp serves twice. The second archive must get " (2)" rather than
        // overwrite the first, and the changed content (5 then 7 bytes) tells the two apart.
        const auto paths = w->makeFiles({{"a.tmp", "first"}});
        w->listFound(paths);
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        writeFile(paths[0], "second!");
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);

        const std::string second = std::string("MtlBackup_") + kStamp + " (2).mtb";
        QCOMPARE(w->archives(), (std::vector<std::string>{second, kArchiveName}));
        QVERIFY(ArchiveInfo::of(w->backups() / kArchiveName).identities.at(0).ends_with("=5"));
        QVERIFY(ArchiveInfo::of(w->backups() / second).identities.at(0).ends_with("=7"));
        QCOMPARE(w->countdowns.at(1).label2, QStringLiteral("Plik kopii:      \"") + ui::qs(second) + u'"');
    }

    // The component reports its own error; the command must then not call the backup ready,
    // play the ready sound or count down, and its caller learns of it.
    void failedBackupIsNeverReady_data()
    {
        // Op is kept as an int in the data table and cast back in the test.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("pathPart");
        // pathPart picks the path the armed fault applies to: the archive name for faults on the
        // archive itself, b.tmp for reading one of the sources.
        QTest::newRow("archive cannot be made") << int(Op::CreateArchive) << QStringLiteral("MtlBackup_");
        QTest::newRow("a file unreadable while stored") << int(Op::ReadSource) << QStringLiteral("b.tmp");
        QTest::newRow("archive write fails") << int(Op::WriteArchive) << QStringLiteral("MtlBackup_");
        QTest::newRow("archive cannot reach the disk") << int(Op::SyncArchive) << QStringLiteral("MtlBackup_");
    }
    void failedBackupIsNeverReady()
    {
        QFETCH(int, op);
        QFETCH(QString, pathPart);
        w->listFound(w->makeFiles({{"a.tmp", "a"}, {"b.tmp", std::string(70000, 'b')}}));
        w->form().settingsTab.CheckBoxDzwieki->setChecked(true);
        // Arms one fault for the given operation and path before the command runs.
        w->faults.failOn({Op(op), pathPart.toStdString()});

        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Failed);
        // The failure text replaces the wait text here. In failurePassedUpEndsTheCommand the
        // thrown failure leaves the wait text standing instead.
        QCOMPARE(status(), QStringLiteral("Kopia zapasowa nie powiodła się !"));
        QVERIFY(w->countdowns.empty());
        QVERIFY(w->f.platform.sounds.played.empty());
        // The component's own error box was shown.
        QCOMPARE(w->f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::Error);
    }

    // An OpenSource fault while sizes are summed makes the component throw FileError before any
    // archive exists.
    void failurePassedUpEndsTheCommand()
    {
        // A listed file that exists but cannot be opened while the sizes are summed: the
        // component passes the failure up before writing anything.
        w->listFound(w->makeFiles({{"a.tmp", "a"}}));
        w->faults.failOn({Op::OpenSource, "a.tmp"});
        // Through the action, the thrown FileError ends at the handler, and its text ("open
        // refused") shows in a box. The direct call below has no such handler, so the exception
        // reaches the test.
        w->form().menus.Utwrzkopiwszystkichplikw1->trigger();  // through the handler boundary
        // The wait status stays, since the command ended at the throw before any ready or failed
        // status was set.
        QCOMPARE(status(), QStringLiteral("CZEKAJ - TWORZĘ KOPIĘ !"));
        QCOMPARE(w->f.platform.dialogs.messages.size(), std::size_t(1));
        QVERIFY(w->f.platform.dialogs.messages[0].text.find("open refused") != std::string::npos);
        QVERIFY(w->countdowns.empty());
        QVERIFY(w->archives().empty());
        // And a caller that asked for the backup learns it failed.
        QVERIFY_THROWS_EXCEPTION(FileError, w->commands().Utwrzkopiwszystkichplikw1Click());
    }

    void compressionAndModeByPosition()
    {
        // 50000 equal bytes compress to very little, so the archive's size shows whether the
        // chosen level compressed at all.
        w->listFound(w->makeFiles({{"a.tmp", std::string(50000, 'z')}}));
        // Position 1 "Normalna" is the level that stores without compressing.
        w->form().settingsTab.rgCompressionLevel->setItemIndex(1);
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        // Besides the level, the component is set to mode bmAll, the archive flag on and MaxSize
        // 0.
        QCOMPARE(w->form9->Backupfile1.CompressionLevel, clNone);
        QVERIFY(fs::file_size(w->backups() / kArchiveName) > 50000);
        QCOMPARE(w->form9->Backupfile1.BackupMode(), bmAll);
        QVERIFY(w->form9->Backupfile1.SetArchiveFlag);
        QCOMPARE(w->form9->Backupfile1.MaxSize, 0);

        w->form().settingsTab.rgCompressionLevel->setItemIndex(3);  // "Bez kompresji": the strongest
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        QCOMPARE(w->form9->Backupfile1.CompressionLevel, clMax);
        // Under 5000 bytes for 50000 equal bytes shows real compression. The archive has the "
        // (2)" name because the stamp repeats.
        QVERIFY(fs::file_size(w->backups() / (std::string("MtlBackup_") + kStamp + " (2).mtb")) < 5000);
    }

    // ---- The countdown dialog ----

    void countdownIntervalFollowsTheListSize_data()
    {
        // Each row gives a number of list lines and the countdown interval in ms. The bands run 1
        // → 10, 2-24 → 40, 25-49 → 70, 50-149 → 150, 150 and up → 270, and the rows sit on both
        // sides of each boundary.
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("interval");
        for (const auto& [files, interval] : std::vector<std::pair<int, int>>{
                 {1, 10}, {2, 40}, {24, 40}, {25, 70}, {26, 70}, {49, 70}, {50, 150}, {51, 150}, {149, 150},
                 {150, 270}, {151, 270}})
            QTest::addRow("%d files", files) << files << interval;
    }
    void countdownIntervalFollowsTheListSize()
    {
        QFETCH(int, files);
        QFETCH(int, interval);
        std::vector<std::string> paths;
        // Paths that do not exist. The interval follows the number of list lines only, and the
        // command still reports Ready.
        for (int i = 0; i < files; ++i) paths.push_back((w->data() / ("brak" + std::to_string(i))).string());
        w->listFound(paths);
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        QCOMPARE(w->countdowns.at(0).interval, interval);
        QVERIFY(w->countdowns.at(0).counting);
        // label5 shows the line count as plain digits.
        QCOMPARE(w->countdowns.at(0).label5, QString::number(files));
    }

    // singleShot(0) runs the lambda inside the dialog's modal loop, so the timers and the gauge
    // can be checked while the dialog is shown.
    void countdownFillsTheGaugeAndClosesItself()
    {
        TForm7& dialog = *w->form7;
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Przygotowanie pliku (plików) do skopiowania..."));
        // A count of 30 falls in the 25-49 band, hence the 70 ms interval checked below.
        dialog.prepareCountdown(QStringLiteral("30"), 30);
        dialog.runModal = nullptr;
        // Driven tick by tick from inside the modal loop.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(dialog.Timer1.isActive());
            QCOMPARE(dialog.Timer1.interval(), 70);
            QCOMPARE(dialog.Label1->text(), QStringLiteral("Tworzenie kopii bezpieczeństwa plików..."));
            // The gauge fills in 40 ticks. After 39 the close pause has not started; the 40th
            // stops Timer1 and starts the 100 ms closePause, whose end accepts and hides the
            // dialog.
            for (int tick = 1; tick < 40; ++tick) dialog.Timer1Timer();
            QCOMPARE(dialog.Gauge->value(), 39);
            QVERIFY(!dialog.closePause.isActive());
            dialog.Timer1Timer();
            QCOMPARE(dialog.Gauge->value(), 40);
            QVERIFY(!dialog.Timer1.isActive());
            QVERIFY(dialog.closePause.isActive());
            QCOMPARE(dialog.closePause.interval(), 100);
        });
        dialog.showModally();  // returns once the pause after the last tick has passed
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Tworzenie kopii bezpieczeństwa plików..."));
    }

    void countdownOfOneFileRunsOnItsOwn()
    {
        TForm7& dialog = *w->form7;
        dialog.runModal = nullptr;
        dialog.prepareCountdown(QStringLiteral("1"), 7);
        // Nothing drives the ticks here, so the real Timer1 and closePause must close the dialog,
        // leaving the gauge full at 40.
        dialog.showModally();  // 40 ticks of 10 ms and the pause: the real timers close it
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Gauge->value(), 40);
    }

    void cancelClosesAtOnce()
    {
        TForm7& dialog = *w->form7;
        dialog.runModal = nullptr;
        // A long countdown of 500 lines, so Cancel is pressed long before the gauge could fill.
        // The dialog is rejected and Timer1 stopped at once.
        dialog.prepareCountdown(QStringLiteral("500"), 500);
        QTimer::singleShot(0, &dialog, [&] { dialog.ButtonAnuluj->click(); });
        dialog.showModally();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.Timer1.isActive());
    }

    void countdownDialogFrame()
    {
        TForm7& dialog = *w->form7;
        // Checked before any countdown is prepared: the dialog's initial state, with Button hidden
        // and Timer1 stopped at 40 ms.
        QCOMPARE(dialog.size(), QSize(394, 144));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dialog.Label2->text(), QStringLiteral("Plik kopii:"));
        QCOMPARE(dialog.Label3->text(), QStringLiteral("Lokalizacja: "));
        QCOMPARE(dialog.Label4->text(), QStringLiteral("Komunikaty:  kompresowanie"));
        QCOMPARE(dialog.Label5->text(), QStringLiteral("?"));
        QCOMPARE(dialog.Label6->text(), QStringLiteral("plików"));
        QVERIFY(dialog.Button->isHidden());
        QCOMPARE(dialog.Button->text(), QStringLiteral("Odliczaj"));
        QCOMPARE(dialog.ButtonAnuluj->text(), QStringLiteral("Anuluj"));
        QVERIFY(!dialog.Timer1.isActive());
        QCOMPARE(dialog.Timer1.interval(), 40);
    }

    // ---- The restore dialog's hidden panel ----

    void hiddenPanelBacksUpItsOwnList()
    {
        TForm9& dialog = *w->form9;
        // Edit2 toggles Panel3: a double click shows it, a single click hides it again.
        QVERIFY(dialog.Panel3->isHidden());
        QTest::mouseDClick(dialog.Edit2, Qt::LeftButton);
        QVERIFY(!dialog.Panel3->isHidden());
        QTest::mouseClick(dialog.Edit2, Qt::LeftButton);
        QVERIFY(dialog.Panel3->isHidden());

        // A loaded found list becomes the panel's list.
        const auto paths = w->makeFiles({{"x.tmp", "x"}, {"y.tmp", "yy"}});
        // takeLoadedList makes a loaded found list the panel's list.
        w->commands().takeLoadedList(ui::toQStringList(paths));
        QCOMPARE(dialog.backupList(), ui::toQStringList(paths));

        // "Dodaj..." asks for a file spec and adds what is confirmed.
        w->f.platform.dialogs.inputAnswers = {std::string((w->data() / "*.tmp").string()), std::nullopt};
        dialog.Button4->click();
        dialog.Button4->click();
        QCOMPARE(w->f.platform.dialogs.inputRequests.size(), std::size_t(2));
        QCOMPARE(dialog.backupList().size(), 3);
        QCOMPARE(dialog.backupList().last(), ui::qs((w->data() / "*.tmp").string()));

        // "Tworzenie..." runs the backup step with the panel's list and the window's archive path.
        w->form().hidden.Kopiuj_Do = ui::qs((w->backups() / "panel.mtb").string());
        w->form().hidden.DataSystemowa = QStringLiteral("dziś");
        dialog.Button2->click();
        const ArchiveInfo info = ArchiveInfo::of(w->backups() / "panel.mtb");
        QCOMPARE(info.title, std::string("Plik z: dziś"));
        QCOMPARE(info.fileCount, 2);  // the wildcard spec names the same two files

        // Button5 empties the panel's list.
        dialog.Button5->click();
        QVERIFY(dialog.backupList().isEmpty());
    }

    void withoutIdentityListWhenUnticked()
    {
        w->listFound(w->makeFiles({{"a.tmp", "a"}}));
        // CbSaveFileID on the restore dialog decides whether identity lines are written. The file
        // itself is still stored.
        w->form9->CbSaveFileID->setChecked(false);
        QCOMPARE(w->commands().Utwrzkopiwszystkichplikw1Click(), BackupOutcome::Ready);
        const ArchiveInfo info = ArchiveInfo::of(w->backups() / kArchiveName);
        QCOMPARE(info.fileCount, 1);
        QVERIFY(info.identities.empty());
    }
};

QTEST_MAIN(BackupTest)
#include "backup_test.moc"
