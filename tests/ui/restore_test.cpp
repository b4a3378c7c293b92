// Restores through the windows: the quick restore of the tab "Odzyskiwanie", the advanced
// restore dialog with its rules and destinations, the archive information it shows, damaged
// archives, and cancelling a restore while it runs.
#include "backupwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;
using mtl::test::backup::Op;

namespace {

const std::string kArchiveName = "MtlBackup_2026-12-11 12-00-05.mtb";
// Every backed-up file gets this modification time before the backup, so the archive stores a
// known date; restoreByEachRule puts copies on disk 86400 seconds on either side of it to make one
// older and one newer file.
constexpr std::time_t kStoredTime = 1700000000;  // 2023-11-14

} // namespace

// Each test builds a fresh BackupWindow in init and drops it in cleanup, so no archive, message or
// setting carries over from one test to the next.
class RestoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;
    // The files made by the last backUp call, in the order they were given; tests check, remove
    // and rewrite them by index.
    std::vector<std::string> paths;

    // Backs up these files through the window's command and returns the archive's path.
    fs::path backUp(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // makeFiles returns the full paths on disk, so later checks can compare against paths[i]
        // wherever the window put its data folder.
        paths = w->makeFiles(files);
        // The times are set before the files are listed, so the archive stores kStoredTime and not
        // the moment the files were written.
        for (const std::string& path : paths) setModified(path, kStoredTime);
        w->listFound(paths);
        // A failure is thrown, not checked with QVERIFY, because QVERIFY returns from the function
        // it fails in and can only do so where the function returns nothing.
        if (w->commands().Utwrzkopiwszystkichplikw1Click() != BackupOutcome::Ready) throw std::runtime_error("backup");
        // The backup's own messages and countdowns are cleared, so a test sees only what its
        // restore shows.
        w->f.platform.dialogs.messages.clear();
        w->countdowns.clear();
        // Kopiuj_Do holds the archive the command has just written; the damaged-archive test cuts
        // this file in half.
        return w->form().hidden.Kopiuj_Do.toStdString();
    }
    // The texts of every message shown since the last clear, in the order they were shown.
    std::vector<std::string> messages() const { return w->f.platform.dialogs.texts(); }
    // The quick restore's wording, for example quickSuccess(2, 2) gives "…Odzyskano: 2pliki
    // (plików)  z: 2 dostępnych w kopii.", with no space before "pliki" and a newline between the
    // sentences.
    static std::string quickSuccess(int done, int count)
    {
        return "Odzyskanie plików z kopii zapasowej zakończone sukcesem.\nOdzyskano: " + std::to_string(done)
            + "pliki (plików)  z: " + std::to_string(count) + " dostępnych w kopii.";
    }
    // The dialog's wording differs from the quick one: a carriage return between the sentences and
    // a space before "pliki".
    static std::string dialogSuccess(int done, int count)
    {
        return "Odzyskanie plików z kopii zapasowej zakończone sukcesem.\rOdzyskano: " + std::to_string(done)
            + " pliki (plików)  z: " + std::to_string(count) + " dostępnych w kopii.";
    }
    // Shown when the quick restore fails; damaged archives expect it after the component's own
    // message.
    static constexpr const char* kQuickFailure =
        "Nieznany błąd odzyskiwania z kopii zapasowej !\nByć może używane pliki nie mogą być nadpisane.\n"
        "Skorzystaj z odzyskiwania zaawansowanego.";
    // The dialog's failure text, shown for a failed restore and for one cancelled while it runs.
    static constexpr const char* kDialogFailure =
        "Błąd odzyskiwania z kopii zapasowej lub anulowano !\nByć może pliki nie moga być nadpisane. Wybierz "
        "inny tryb odzyskiwania !";

private slots:
    // Every test gets a new window, and so a new fake platform and a new dialog.
    void init() { w = std::make_unique<BackupWindow>(); }
    void cleanup()
    {
        // The window goes first, before paths is cleared; nothing of the old window outlives the
        // test.
        w.reset();
        paths.clear();
    }

    // ---- Quick restore ----

    void quickRestorePutsEveryFileBack()
    {
        // The second file lies in a subfolder, so after remove_all the restore must create the
        // folder again.
        backUp({{"a.tmp", "alpha"}, {"sub/b.tmp", std::string(70000, 'b')}});
        fs::remove_all(w->data());
        w->selectOnTab(kArchiveName);
        // It stays -1 unless a message is shown, so the check for 100 also proves the message
        // came.
        int barDuringMessage = -1;
        // The handler reads the bar at the moment the message appears: full while it is shown,
        // back to 0 after.
        w->f.platform.dialogs.onMessage = [&](const MessageRequest&) {
            barDuringMessage = w->form().restoreTab.ProgressBar2->value();
        };
        w->form().restoreTab.Button3->click();

        QCOMPARE(messages(), std::vector<std::string>{quickSuccess(2, 2)});
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::None);
        QCOMPARE(barDuringMessage, 100);
        QCOMPARE(w->form().restoreTab.ProgressBar2->value(), 0);
        QCOMPARE(readFile(paths[0]), std::string("alpha"));
        QCOMPARE(readFile(paths[1]), std::string(70000, 'b'));
        struct stat st {};
        // The restored file must exist and its time be readable before the date is compared.
        QCOMPARE(::stat(paths[0].c_str(), &st), 0);
        // The packed date keeps even seconds.
        QCOMPARE(st.st_mtime / 2, kStoredTime / 2);
    }

    // No archive is selected on the tab before the click; the list is only refreshed.
    void quickRestoreWithoutSelectedArchiveFails()
    {
        backUp({{"a.tmp", "a"}});
        w->form().restoreTab.FileListBox1->refresh();
        w->form().restoreTab.Button3->click();
        QCOMPARE(messages(), std::vector<std::string>{kQuickFailure});
        // The title is compared with its trailing spaces.
        QCOMPARE(w->f.platform.dialogs.messages[0].title, std::string("Przywracanie anulowane      "));
        QCOMPARE(w->form().restoreTab.ProgressBar2->value(), 0);
    }

    // The tab's quick restore takes its destination from the advanced dialog's radio buttons and
    // path field, not from a field of its own.
    void quickRestoreUsesTheDialogsDestination()
    {
        backUp({{"a.tmp", "a"}});
        const fs::path other = w->f.platform.scratch() / "inne";
        fs::create_directories(other);
        w->form9->rbOtherPath->setChecked(true);
        // The folder is given with a trailing separator, as the folder picker would write it.
        w->form9->EdPath->setText(ui::qs(other.string() + "/"));
        w->selectOnTab(kArchiveName);
        w->form().restoreTab.Button3->click();
        QCOMPARE(messages(), std::vector<std::string>{quickSuccess(1, 1)});
        QCOMPARE(readFile(other / "a.tmp"), std::string("a"));

        // A blank destination stops it at 30, without a word.
        w->f.platform.dialogs.messages.clear();
        // Three spaces count as blank: no message, and the bar left at 30 shows where the restore
        // stopped.
        w->form9->EdPath->setText(QStringLiteral("   "));
        w->form().restoreTab.Button3->click();
        QVERIFY(messages().empty());
        QCOMPARE(w->form().restoreTab.ProgressBar2->value(), 30);
    }

    // ---- The dialog ----

    void openingTheDialogListsTheBackupFolder_data()
    {
        // Both ways of opening must list the same folder.
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("tab button") << false;
        QTest::newRow("found list menu") << true;
    }
    void openingTheDialogListsTheBackupFolder()
    {
        QFETCH(bool, fromMenu);
        backUp({{"a.tmp", "a"}});
        QStringList listed;
        QString folder;
        // runModal is replaced, so no modal loop runs; FormShow is called by hand and the list
        // read while the dialog would be showing.
        w->form9->runModal = [&](TForm9& dialog) {
            dialog.FormShow();
            folder = dialog.FileListBox1->directory();
            listed = dialog.FileListBox1->fileNames();
        };
        if (fromMenu)
            w->form().menus.Odzyskajplikizkopiizapas1->trigger();
        else
            w->form().restoreTab.Button2->click();
        // The folder is expected with a trailing separator.
        QCOMPARE(folder, ui::qs(w->backups().string() + "/"));
        QCOMPARE(listed, QStringList{ui::qs(kArchiveName)});
    }

    // The dialog's captions and defaults, checked on the dialog as the window built it, before it
    // is ever shown.
    void dialogControls()
    {
        TForm9& d = *w->form9;
        QCOMPARE(d.size(), QSize(582, 486));
        QCOMPARE(d.Label2->text(), QStringLiteral("Dostępne pliki kopii zapasowych"));
        QCOMPARE(d.FileListBox1->mask(), QStringLiteral("*.mtb;*.backup"));
        QCOMPARE(d.FileListBox1->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(d.Label3->text(), QStringLiteral("Data utworzenia kopii zapasowej:"));
        QVERIFY(d.Edit2->isReadOnly());
        QCOMPARE(d.Label4->text(), QStringLiteral("Informacje o plikach w kopii zapasowej:"));
        QVERIFY(d.Edit1->isReadOnly());
        QCOMPARE(d.Button3->text(), QStringLiteral("Odzyskaj pliki z wybranej kopii"));
        QCOMPARE(d.Button6->text(), QStringLiteral("Anuluj odzyskiwanie"));
        QCOMPARE(d.Button7->text(), QStringLiteral("Zamknij"));
        QCOMPARE(d.rgRestoreMode->title(), QStringLiteral("Opcje odzyskiwania"));
        // Five rules; restoreByEachRule relies on this order of positions 0 to 4.
        QCOMPARE(d.rgRestoreMode->itemCount(), 5);
        QCOMPARE(d.rgRestoreMode->itemIndex(), 0);
        QCOMPARE(d.rgRestoreMode->itemText(2), QStringLiteral("Nie odzyskuj"));
        QCOMPARE(d.gbRestorepath->title(), QStringLiteral("Opcje odzyskiwania:"));
        QVERIFY(d.rbOrigpath->isChecked());
        QCOMPARE(d.rbOtherPath->text(), QStringLiteral("Inna lokalizacja:"));
        QVERIFY(!d.EdPath->isEnabled());
        QVERIFY(!d.CbFullPath->isEnabled());
        QCOMPARE(d.CbFullPath->text(), QStringLiteral("(łącznie z oryginalnymi ścieżkami)"));
        QCOMPARE(d.WskazFolder->text(), QStringLiteral("..."));
        QVERIFY(d.MeFiles->isReadOnly());
        QCOMPARE(d.MeFiles->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(d.Label1->text(), QStringLiteral("Wybierz plik kopii zapasowej i naciśnij \"Odzyskaj pliki...\". "
                                                  "Czekaj na komunikat ukończenia !"));
        QVERIFY(d.Panel3->isHidden());
        QCOMPARE(d.Button2->text(), QStringLiteral("Tworzenie..."));
        QCOMPARE(d.rgBackupMode->itemText(0), QStringLiteral("bmAll"));
        QCOMPARE(d.rgBackupMode->itemIndex(), 0);
        QVERIFY(d.CbSaveFileID->isChecked());
        QCOMPARE(d.BtnCancel->text(), QStringLiteral("Anulowanie"));

        // Choosing the other location enables the path field and the full-path box, and choosing
        // the original path disables them again.
        d.rbOtherPath->setChecked(true);
        QVERIFY(d.EdPath->isEnabled());
        QVERIFY(d.CbFullPath->isEnabled());
        d.rbOrigpath->setChecked(true);
        QVERIFY(!d.EdPath->isEnabled());
    }

    void folderPickerAppendsTheSeparator()
    {
        TForm9& d = *w->form9;
        // The answers are used one per click, in order; std::nullopt stands for a cancelled
        // picker.
        w->f.platform.dialogs.folderAnswers = {std::string("/srv/kopie"), std::nullopt, std::string("/")};
        d.WskazFolder->click();
        QCOMPARE(d.EdPath->text(), QStringLiteral("/srv/kopie/"));
        QCOMPARE(w->f.platform.dialogs.folderRequests.at(0), std::string("Wskaż dowolny folder"));
        d.WskazFolder->click();  // cancelled: nothing changes
        QCOMPARE(d.EdPath->text(), QStringLiteral("/srv/kopie/"));
        d.WskazFolder->click();  // a root becomes the root and a second separator
        // The picker's "/" gets a separator added like any other folder, giving "//".
        QCOMPARE(d.EdPath->text(), QStringLiteral("//"));
    }

    void archiveInformation()
    {
        // The first file lies in a folder whose name holds '=', and the files list must show such
        // a path unchanged.
        backUp({{"a=b/x.tmp", "12345"}, {"y.tmp", std::string(2000, 'y')}});
        w->selectInDialog(kArchiveName);
        TForm9& d = *w->form9;
        QCOMPARE(d.Edit2->text(), QStringLiteral("Plik z: 2026-12-11 12-00-05"));
        // The expected size is read from the archive through ArchiveInfo, apart from what the
        // dialog shows.
        const ArchiveInfo info = ArchiveInfo::of(w->backups() / kArchiveName);
        // The kilobyte count is info.totalSize divided by 1024 and rounded; the file count and
        // size make up one line.
        QCOMPARE(d.Edit1->text(), QStringLiteral("2 plików, %1 KB wszystkiego").arg(qRound(info.totalSize / 1024.0)));
        QCOMPARE(d.MeFiles->toPlainText(), ui::qs(paths[0] + " z 2023-11-14, 5 bajtów\n" + paths[1]
                                                  + " z 2023-11-14, 2000 bajtów"));
    }

    void kilobytesRoundHalfToEven_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("counts");
        // 1536 / 1024 = 1.5 rounds up to 2, while 2560 / 1024 = 2.5 rounds down to 2: halves go to
        // the even neighbour.
        QTest::newRow("1536") << 1536 << QStringLiteral("1 plików, 2 KB wszystkiego");
        QTest::newRow("2560") << 2560 << QStringLiteral("1 plików, 2 KB wszystkiego");
    }
    void kilobytesRoundHalfToEven()
    {
        QFETCH(int, bytes);
        QFETCH(QString, counts);
        // Without the identity list the total is the files' own size.
        w->form9->CbSaveFileID->setChecked(false);
        backUp({{"a.tmp", std::string(std::size_t(bytes), 'k')}});
        w->selectInDialog(kArchiveName);
        QCOMPARE(w->form9->Edit1->text(), counts);
        QCOMPARE(w->form9->MeFiles->toPlainText(), QStringLiteral("Brak informacji o tej kopii zapasowej"));
        QCOMPARE(w->form9->Edit2->text(), QStringLiteral("Plik z: 2026-12-11 12-00-05"));
    }

    void emptyTitleShowsNothingMore()
    {
        backUp({{"a.tmp", "a"}});
        // The archive is made directly with TBackupFile, so its title can be left empty, which the
        // window's command would not allow.
        NoEventPump pump;
        TBackupFile maker(pump);
        maker.BackupTitle = "";
        maker.SaveFileID = true;
        QVERIFY(maker.Backup(paths, (w->backups() / "bez tytulu.mtb").string()));
        w->selectInDialog("bez tytulu.mtb");
        // With an empty title the date, the counts and the files list all stay empty, even though
        // SaveFileID is on.
        QVERIFY(w->form9->Edit2->text().isEmpty());
        QVERIFY(w->form9->Edit1->text().isEmpty());
        QVERIFY(w->form9->MeFiles->toPlainText().isEmpty());
    }

    // Each rule by its position, the captions as they stand: a file missing on disk, one older
    // than the stored copy and one newer.
    void restoreByEachRule_data()
    {
        // In restored, "m", "o" and "n" stand for the missing, older and newer file; its length is
        // the number of files the success message must count.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("restored");  // of missing, older, newer
        QTest::newRow("0 all") << 0 << QStringLiteral("mon");
        QTest::newRow("1 no overwrite") << 1 << QStringLiteral("m");
        QTest::newRow("2 \"Nie odzyskuj\" is newer") << 2 << QStringLiteral("mo");
        QTest::newRow("3 existing") << 3 << QStringLiteral("on");
        QTest::newRow("4 existing newer") << 4 << QStringLiteral("o");
    }
    void restoreByEachRule()
    {
        QFETCH(int, position);
        QFETCH(QString, restored);
        backUp({{"m.tmp", "stored m"}, {"o.tmp", "stored o"}, {"n.tmp", "stored n"}});
        // The first file is missing on disk, the second is older than its stored copy and the
        // third newer, each with different content from the archive.
        fs::remove(paths[0]);
        writeFile(paths[1], "disk o");
        setModified(paths[1], kStoredTime - 86400);
        writeFile(paths[2], "disk n");
        setModified(paths[2], kStoredTime + 86400);

        w->selectInDialog(kArchiveName);
        w->form9->rgRestoreMode->setItemIndex(position);
        w->form9->Button3->click();
        // Pressing the dialog's button stores the chosen position as the component's RestoreMode.
        QCOMPARE(w->form9->Backupfile1.RestoreMode, TRestoreMode(position));
        QCOMPARE(messages(), std::vector<std::string>{dialogSuccess(int(restored.size()), 3)});
        QCOMPARE(fs::exists(paths[0]), restored.contains(u'm'));
        QCOMPARE(readFile(paths[1]), std::string(restored.contains(u'o') ? "stored o" : "disk o"));
        QCOMPARE(readFile(paths[2]), std::string(restored.contains(u'n') ? "stored n" : "disk n"));

        // The quick restore then keeps the rule last chosen in the dialog.
        w->f.platform.dialogs.messages.clear();
        // Only the group is reset, without the dialog's button; RestoreMode keeps the earlier rule
        // and the quick restore uses it.
        w->form9->rgRestoreMode->setItemIndex(0);
        w->selectOnTab(kArchiveName);
        w->form().restoreTab.Button3->click();
        QCOMPARE(w->form9->Backupfile1.RestoreMode, TRestoreMode(position));
    }

    void otherLocation_data()
    {
        // A folder text that starts with "inne/" is placed under the scratch folder, and a blank
        // text must restore nothing.
        QTest::addColumn<QString>("folderText");
        QTest::addColumn<bool>("fullPath");
        QTest::newRow("empty: nothing happens") << QString() << false;
        QTest::newRow("blank: nothing happens") << QStringLiteral("  ") << false;
        QTest::newRow("flat") << QStringLiteral("inne/") << false;
        QTest::newRow("with stored paths") << QStringLiteral("inne/") << true;
    }
    void otherLocation()
    {
        QFETCH(QString, folderText);
        QFETCH(bool, fullPath);
        backUp({{"a.tmp", "a"}, {"sub/b.tmp", "b"}});
        fs::remove_all(w->data());
        const fs::path other = w->f.platform.scratch() / "inne";
        fs::create_directories(other);
        TForm9& d = *w->form9;
        d.rbOtherPath->setChecked(true);
        // Only texts starting with 'i' get the scratch prefix, so the empty and blank rows stay as
        // given.
        d.EdPath->setText(folderText.startsWith(u'i') ? ui::qs(w->f.platform.scratch().string() + "/") + folderText
                                                      : folderText);
        d.CbFullPath->setChecked(fullPath);
        w->selectInDialog(kArchiveName);
        d.Button3->click();
        // A blank destination ends the restore with no message and nothing written to the other
        // folder.
        if (folderText.trimmed().isEmpty()) {
            QVERIFY(messages().empty());
            QVERIFY(fs::is_empty(other));
            return;
        }
        QCOMPARE(messages(), std::vector<std::string>{dialogSuccess(2, 2)});
        // The originals were removed before the restore and must not come back at their own paths.
        QVERIFY(!fs::exists(paths[0]));
        if (fullPath) {
            // The stored absolute path below the folder, without its leading separator.
            QCOMPARE(readFile(other / paths[0].substr(1)), std::string("a"));
            QCOMPARE(readFile(other / paths[1].substr(1)), std::string("b"));
        } else {
            QCOMPARE(readFile(other / "a.tmp"), std::string("a"));
            QCOMPARE(readFile(other / "b.tmp"), std::string("b"));
        }
    }

    void noArchiveSelectedInTheDialog()
    {
        backUp({{"a.tmp", "a"}});
        // With the list cleared, nothing is selected; the dialog reports failure and restores
        // nothing.
        w->form9->FileListBox1->clear();
        w->form9->Button3->click();
        QCOMPARE(messages(), std::vector<std::string>{kDialogFailure});
        QCOMPARE(w->form9->Backupfile1.FilesDone(), 0);
    }

    // ---- Damaged archives ----

    void damagedArchiveGivesTheErrorNeverSuccess_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::newRow("quick restore") << true;
        QTest::newRow("dialog") << false;
    }
    void damagedArchiveGivesTheErrorNeverSuccess()
    {
        QFETCH(bool, quick);
        // Two files of 100000 bytes each, so that halving the archive cuts into the stored data
        // rather than its header.
        const fs::path archive = backUp({{"a.tmp", std::string(100000, 'a')}, {"b.tmp", std::string(100000, 'b')}});
        fs::remove_all(w->data());
        // Cut in the middle of the data: what was written whole may come back, but never a
        // success message.
        fs::resize_file(archive, fs::file_size(archive) / 2);
        // A text file with the archive's extension, so it is listed but has no readable header.
        writeFile(w->backups() / "smieci.mtb", "to nie jest archiwum, tylko tekst");
        struct Case {
            std::string name;
            std::vector<std::string> shown;
            int bar;  // the quick restore's bar afterwards
        };
        // For each archive: the messages in order, and the quick restore's bar afterwards.
        const Case cases[] = {
            // The component reports the short read, then the way used reports the failure.
            {kArchiveName, {"Nie można odczytać danych z pliku kopii zapasowej !", quick ? kQuickFailure : kDialogFailure}, 0},
            // A header that cannot be read is passed up: the general error report alone, and
            // the quick restore's bar stays where it was.
            {"smieci.mtb", {"Nie można odczytać pliku kopii zapasowej !"}, 50},
        };
        for (const Case& c : cases) {
            w->f.platform.dialogs.messages.clear();
            if (quick) {
                // Quick restore: the bar must end at 0 for the cut archive and stay at 50 for the
                // text file.
                w->selectOnTab(c.name);
                w->form().restoreTab.Button3->click();
                QCOMPARE(w->form().restoreTab.ProgressBar2->value(), c.bar);
            } else {
                w->selectInDialog(c.name);  // reading its information must not fail either
                // Anything shown while reading the archive's information is dropped, so only the
                // restore's messages are compared.
                w->f.platform.dialogs.messages.clear();
                w->form9->Button3->click();
            }
            QCOMPARE(messages(), c.shown);
            // After either failure the component is no longer busy, so a later restore can start.
            QVERIFY(!w->form9->Backupfile1.Busy());
        }
    }

    // ---- Cancelling ----

    void cancelInTheMiddleOfARestore()
    {
        std::vector<std::pair<std::string, std::string>> files;
        // Six files of 200000 bytes, each filled with its own letter, so a half-written file would
        // show in its size.
        for (int i = 0; i < 6; ++i) files.emplace_back("f" + std::to_string(i) + ".tmp", std::string(200000, char('a' + i)));
        backUp(files);
        fs::remove_all(w->data());
        w->selectInDialog(kArchiveName);
        TForm9& d = *w->form9;
        // The two cancel questions take these answers in order: the first is refused, the second
        // accepted.
        w->f.platform.dialogs.answers = {MessageAnswer::No, MessageAnswer::Yes};
        int asked = 0;
        bool barShown = false;
        QString fileShown;
        // The hook runs each time the restore lets events through; it clicks cancel only while a
        // restore runs, after 300000 bytes are done, and at most twice.
        w->f.platform.pump.onPending = [&] {
            if (!d.Backupfile1.Busy() || asked >= 2 || d.Backupfile1.BytesDone() < 300000) return;
            barShown = !d.ProgressBar1->isHidden();
            fileShown = d.Label1->text();
            ++asked;
            d.Button6->click();  // first answered No, then Yes
        };
        d.Button3->click();
        // The hook is removed, so events handled later, in cleanup among them, do not touch the
        // dialog.
        w->f.platform.pump.onPending = nullptr;

        QCOMPARE(asked, 2);
        const auto shown = messages();
        // Three messages: the cancel question refused, the question accepted, then the failure
        // text.
        QCOMPARE(shown.size(), std::size_t(3));
        QCOMPARE(shown[0], std::string("Czy chcesz przerwać odzyskiwanie plików z kopii zapasowej "));
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::Question);
        QCOMPARE(w->f.platform.dialogs.messages[0].buttons, MessageButtons::YesNo);
        QCOMPARE(shown[2], std::string(kDialogFailure));
        QVERIFY(barShown);
        QVERIFY(fileShown.endsWith(QStringLiteral(".tmp")));
        // Ended after the chunk in hand: some files back, not all, and none half-written.
        const int done = d.Backupfile1.FilesDone();
        QVERIFY(done >= 1 && done < 6);
        int present = 0;
        for (const std::string& path : paths) {
            if (!fs::exists(path)) continue;
            ++present;
            // Each file that exists is whole: the restore stops between files and never leaves one
            // half-written.
            QCOMPARE(fs::file_size(path), std::uintmax_t(200000));
        }
        // The files on disk match the component's count of finished files.
        QCOMPARE(present, done);
        // The bar is hidden again and the line empty once the operation ended.
        QVERIFY(d.ProgressBar1->isHidden());
        QVERIFY(d.Label1->text().isEmpty());
    }

    void cancelWhenIdleClosesTheDialog()
    {
        TForm9& d = *w->form9;
        // Without the replacement hook, showModally runs a real modal loop, and the queued click
        // fires inside it.
        d.runModal = nullptr;
        QTimer::singleShot(0, &d, [&] { d.BtnCancel->click(); });
        d.showModally();
        // Cancel with no restore running closes the dialog as rejected, asking nothing.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(w->f.platform.dialogs.messages.empty());
    }
};

// QTEST_MAIN makes the main function that creates the application object and runs every private
// slot as a test.
QTEST_MAIN(RestoreTest)
#include "restore_test.moc"
