// The tab "Odzyskiwanie" driven through the window's controls: the counters and the re-read
// on every show, deleting archives (after the warning) and logs, links and names that are not
// UTF-8 in the folders, a file that will not go, opening a log in the text editor, and the
// two folder pickers of the settings tab.
#include "formfixture.h"

#include "ui/platform/pathtext.h"
#include "ui/widgets/filelistbox.h"

#include <QProcess>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

using namespace mtl;
using namespace mtl::test;
namespace fs = std::filesystem;
using mtl::ui::FileListBox;

// Lets QTest data columns hold std::optional<std::string>, the folder dialog's answer, where
// nullopt means the pick was cancelled.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// lstat, not stat, judges a link by itself: true while the link entry is there, even when its
// target is gone.
bool entryExists(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Restores the working folder when it goes.
class WorkingFolder {
public:
    // Saves the current working folder before changing it. The destructor switches back even if
    // the block is left by an exception.
    explicit WorkingFolder(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

} // namespace

// Each test calls start itself, because the folders' files must exist before the window is
// created. cleanup drops the fixture.
class BackupFoldersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    fs::path backups() const { return f->platform.scratch() / "Kopie"; }
    fs::path logs() const { return f->platform.scratch() / "Logi"; }

    // A window whose stored backup and log folders hold these files at start-up.
    void start(std::initializer_list<const char*> archives, std::initializer_list<const char*> logNames)
    {
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        auto& registry = f->platform.registry;
        // Both folders are stored with a trailing slash, the same form the folder pickers produce
        // (see folderPickers).
        registry.set(Hive::CurrentUser, kStatsKey, "BAKKatalog", backups().string() + "/");
        registry.set(Hive::CurrentUser, kStatsKey, "LOGKatalog", logs().string() + "/");
        fs::create_directories(backups());
        fs::create_directories(logs());
        // Each file's content is its own name, just so it is not empty.
        for (const char* name : archives) writeFile(backups() / name, name);
        for (const char* name : logNames) writeFile(logs() / name, name);
        f->create();
        // Cleared after create, so any message checked later comes from the test's own actions,
        // not from start-up.
        f->platform.dialogs.messages.clear();
    }
    TSearchForm& form() const { return *f->form; }
    FileListBox* archiveList() const { return f->get<FileListBox>("FileListBox1"); }
    FileListBox* logList() const { return f->get<FileListBox>("FileListBox2"); }
    void showTab(const char* name) const
    {
        // Making TabSheet6 current is what re-reads the folders and updates Label62 and Label63.
        form().pages.PageControl1->setCurrentWidget(f->get<QWidget>(name));
    }
    // Selects the lines with these names (each must be listed).
    static void select(FileListBox* list, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            // Throws when a name matches no line or more than one, so a wrong name fails the test
            // instead of quietly selecting nothing.
            if (found.size() != 1) throw std::runtime_error(std::string("not listed: ") + name);
            found.front()->setSelected(true);
        }
    }
    static QStringList names(std::initializer_list<const char*> list)
    {
        QStringList result;
        for (const char* name : list) result.append(QString::fromUtf8(name));
        return result;
    }
    // The names in a folder, sorted, as the list shows them.
    static QStringList onDisk(const fs::path& folder)
    {
        QStringList result;
        for (const auto& entry : fs::directory_iterator(folder)) result.append(ui::qs(entry.path().filename().string()));
        // Sorted, so the order matches the list's whatever order the folder yields.
        result.sort();
        return result;
    }

private slots:
    void cleanup() { f.reset(); }

    // ---- Showing the tab ----

    void countersWaitForTheFirstShowThenFollowEveryShow()
    {
        start({"MtlBackup_1.mtb", "stara.backup", "notatka.txt"}, {"Miotlarz-log 1.mtl"});
        // "?" until the tab is first shown: nothing is counted at start-up.
        QCOMPARE(f->text("Label62"), QStringLiteral("?"));
        QCOMPARE(f->text("Label63"), QStringLiteral("?"));
        showTab("TabSheet6");
        // Three files in Kopie but only 2 counted, the .mtb and the .backup; notatka.txt is not
        // listed. The one .mtl log gives 1.
        QCOMPARE(f->text("Label62"), QStringLiteral("2"));
        QCOMPARE(f->text("Label63"), QStringLiteral("1"));

        // Files made while the tab is away are listed and counted at its next show.
        showTab("TabSheet2");
        writeFile(backups() / "MtlBackup_2.mtb", "x");
        writeFile(logs() / "Miotlarz-log 2.mtl", "x");
        writeFile(logs() / "Miotlarz-log 3.mtl", "x");
        // Still 2 while another tab is current: the counts change only when TabSheet6 is shown
        // again.
        QCOMPARE(f->text("Label62"), QStringLiteral("2"));
        showTab("TabSheet6");
        QCOMPARE(archiveList()->fileNames(), names({"MtlBackup_1.mtb", "MtlBackup_2.mtb", "stara.backup"}));
        QCOMPARE(f->text("Label62"), QStringLiteral("3"));
        QCOMPARE(f->text("Label63"), QStringLiteral("3"));
    }

    void listsKeepTheFoldersOfTheStart()
    {
        start({"a.mtb"}, {"a.mtl"});
        const fs::path other = f->platform.scratch() / "Inne";
        fs::create_directories(other);
        writeFile(other / "b.mtb", "x");
        // Edit4's text changes, but the list keeps reading the folder stored at start-up, so b.mtb
        // in the other folder is not listed.
        form().settingsTab.Edit4->setText(ui::qs(other.string() + "/"));
        showTab("TabSheet6");
        QCOMPARE(archiveList()->fileNames(), names({"a.mtb"}));
    }

    // ---- Deleting archives and logs ----

    void deletingArchives_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // Only Yes deletes. No and a closed box (Cancel) leave all four files.
        QTest::newRow("yes") << int(MessageAnswer::Yes) << names({"b.mtb", "d.mtb"});
        QTest::newRow("no") << int(MessageAnswer::No) << names({"a.mtb", "b.mtb", "c.backup", "d.mtb"});
        QTest::newRow("closed") << int(MessageAnswer::Cancel) << names({"a.mtb", "b.mtb", "c.backup", "d.mtb"});
    }
    void deletingArchives()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        start({"a.mtb", "b.mtb", "c.backup", "d.mtb"}, {"a.mtl"});
        showTab("TabSheet6");
        // a.mtb and c.backup are selected, so Yes leaves b.mtb and d.mtb.
        select(archiveList(), {"a.mtb", "c.backup"});
        f->platform.dialogs.answers = {MessageAnswer(answer)};
        // Button23 deletes the selected archives after the warning; Button24 deletes logs without
        // asking.
        f->get<QPushButton>("Button23")->click();

        const auto& shown = f->platform.dialogs.messages;
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text,
                 std::string("Usuwanie kopii zapasowych usuniętych plików nie jest zalecane !\nJeśli kopia była dawno "
                             "utworzona i od tego czasu nie wystąpiły\nproblemy z aplikacjami - można ją usunąć.\n\n"
                             "Czy chcesz usunąć kopię zapasową ?"));
        QVERIFY(QString::fromStdString(shown[0].title).startsWith(QStringLiteral("Ostrzeżenie ")));
        QVERIFY(shown[0].icon == MessageIcon::Warning);
        QVERIFY(shown[0].buttons == MessageButtons::YesNo);
        // Disk, list and counter must all agree, and the log folder stays untouched.
        QCOMPARE(onDisk(backups()), left);
        QCOMPARE(archiveList()->fileNames(), left);
        QCOMPARE(f->text("Label62"), QString::number(left.size()));
        QCOMPARE(onDisk(logs()), names({"a.mtl"}));
    }

    void logsGoWithoutAQuestionAndPendingMessagesRunAfterEach()
    {
        start({"a.mtb"}, {"a.mtl", "b.mtl", "c.mtl"});
        showTab("TabSheet6");
        select(logList(), {"a.mtl", "c.mtl"});
        // Each file is gone and its line still listed when messages run: last to first.
        QStringList seen;
        // onPending runs whenever the window lets pending messages run. Each call records the
        // folder and the list as "disk/list".
        f->platform.pump.onPending = [&] {
            seen.append(QStringLiteral("%1/%2").arg(onDisk(logs()).join(u','), logList()->fileNames().join(u',')));
        };
        f->get<QPushButton>("Button24")->click();
        QVERIFY(f->platform.dialogs.messages.empty());
        // First call: c.mtl is gone from disk while all three lines are still listed. Second call:
        // a.mtl is gone too and c.mtl's line has been removed.
        QCOMPARE(seen, QStringList({QStringLiteral("a.mtl,b.mtl/a.mtl,b.mtl,c.mtl"),
                                    QStringLiteral("b.mtl/a.mtl,b.mtl")}));
        QCOMPARE(logList()->fileNames(), names({"b.mtl"}));
        QCOMPARE(f->text("Label63"), QStringLiteral("1"));
        QCOMPARE(onDisk(backups()), names({"a.mtb"}));
    }

    void deletingEverythingCountsZero()
    {
        start({"a.mtb", "b.backup"}, {"a.mtl", "b.mtl"});
        showTab("TabSheet6");
        archiveList()->selectAll();
        logList()->selectAll();
        // One Yes answer is enough, since only Button23 asks.
        f->platform.dialogs.answers = {MessageAnswer::Yes};
        f->get<QPushButton>("Button23")->click();
        f->get<QPushButton>("Button24")->click();
        QCOMPARE(f->text("Label62"), QStringLiteral("0"));
        QCOMPARE(f->text("Label63"), QStringLiteral("0"));
        QVERIFY(onDisk(backups()).isEmpty());
        QVERIFY(onDisk(logs()).isEmpty());
    }

    void aLinkNamedLikeAnArchiveGoesItselfNeverItsTarget()
    {
        start({"a.mtb"}, {});
        const fs::path outside = f->platform.scratch() / "poza";
        fs::create_directories(outside);
        writeFile(outside / "cel.mtb", "dane");
        // link.mtb points at a file outside the backup folder. folder.mtb is a link to a folder
        // and is not listed.
        fs::create_symlink(outside / "cel.mtb", backups() / "link.mtb");
        fs::create_directory_symlink(outside, backups() / "folder.mtb");  // a link to a folder is no file
        showTab("TabSheet6");
        QCOMPARE(archiveList()->fileNames(), names({"a.mtb", "link.mtb"}));
        select(archiveList(), {"link.mtb"});
        f->platform.dialogs.answers = {MessageAnswer::Yes};
        f->get<QPushButton>("Button23")->click();
        // entryExists uses lstat, so this proves the link itself is gone, and the read below that
        // its target survived.
        QVERIFY(!entryExists(backups() / "link.mtb"));
        QCOMPARE(readFile(outside / "cel.mtb"), std::string("dane"));
        QCOMPARE(archiveList()->fileNames(), names({"a.mtb"}));
    }

    void namesThatAreNotUtf8AreListedAndDeleted()
    {
        start({}, {});
        // A name whose bytes are not valid UTF-8. The list must keep those bytes, so that viewing
        // and deleting reach the same file.
        const std::string name = "raport-\xff\xfe.mtl";
        writeFile(logs() / name, "x");
        showTab("TabSheet6");
        QCOMPARE(logList()->count(), 1);
        // ui::toBytes turns the listed text back into the exact bytes on disk.
        QCOMPARE(ui::toBytes(logList()->item(0)->text()), name);
        logList()->setCurrentRow(0);
        // Button17 views the current log, which must open the file under its raw name.
        f->get<QPushButton>("Button17")->click();
        QCOMPARE(f->platform.shell.edited, std::vector<std::string>{(logs() / name).string()});
        f->get<QPushButton>("Button24")->click();
        QVERIFY(!entryExists(logs() / name));
        QCOMPARE(f->text("Label63"), QStringLiteral("0"));
    }

    void deletionDoesNotDependOnTheWorkingFolder()
    {
        start({}, {"a.mtl"});
        const fs::path elsewhere = f->platform.scratch() / "gdzie-indziej";
        fs::create_directories(elsewhere);
        // A file of the same name in the working folder shows that deletion uses the full log
        // path: the one in Logi goes, the one in gdzie-indziej stays.
        writeFile(elsewhere / "a.mtl", "x");
        showTab("TabSheet6");
        select(logList(), {"a.mtl"});
        {
            const WorkingFolder inside(elsewhere);
            f->get<QPushButton>("Button24")->click();
        }
        QVERIFY(!entryExists(logs() / "a.mtl"));
        QVERIFY(entryExists(elsewhere / "a.mtl"));
    }

    // A log in a folder the user may not write to stays, without a message, and is listed
    // and counted again. Root may write anywhere, so as root the case runs again in a child
    // process of this test as an unprivileged user.
    void aFileThatWillNotGoIsListedAgain()
    {
        // As root, the folder permissions below would not stop the deletion. So the test reruns
        // itself as uid and gid 65534 through setpriv, passing its own name so only this function
        // runs.
        if (::geteuid() == 0) {
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // HOME is moved to /tmp and XDG_RUNTIME_DIR removed, so the child does not point at
            // root's own folders.
            environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            child.setProcessEnvironment(environment);
            child.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                         QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                         QStringLiteral("aFileThatWillNotGoIsListedAgain")});
            // -1 waits without a timeout. If the child did not exit normally with code 0, its
            // merged output becomes the failure message.
            QVERIFY(child.waitForFinished(-1));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            return;
        }
        start({}, {"a.mtl", "b.mtl"});
        showTab("TabSheet6");
        select(logList(), {"a.mtl", "b.mtl"});
        // 0555 takes write permission off the folder, so removing entries inside it fails. 0755 is
        // restored before the checks, so cleanup can remove the files.
        fs::permissions(logs(), fs::perms(0555));
        f->get<QPushButton>("Button24")->click();
        fs::permissions(logs(), fs::perms(0755));
        QVERIFY(f->platform.dialogs.messages.empty());
        QCOMPARE(onDisk(logs()), names({"a.mtl", "b.mtl"}));
        QCOMPARE(logList()->fileNames(), names({"a.mtl", "b.mtl"}));
        // Both deletions failed, so both lines stay and the count is 2, not 0.
        QCOMPARE(f->text("Label63"), QStringLiteral("2"));
    }

    // ---- Viewing a log ----

    void theSelectedLogOpensInTheTextEditor()
    {
        start({}, {"a.mtl", "b.mtl"});
        showTab("TabSheet6");
        auto& edited = f->platform.shell.edited;
        // Nothing selected: no editor is opened empty.
        f->get<QPushButton>("Button17")->click();
        QVERIFY(edited.empty());

        logList()->setCurrentRow(1);
        f->get<QPushButton>("Button17")->click();
        QCOMPARE(edited, std::vector<std::string>{(logs() / "b.mtl").string()});

        // A double click on a line views that line's log.
        FileListBox* list = logList();
        // The click first makes row 0 current; the double click then views a.mtl, adding one more
        // edited entry.
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(edited.size(), std::size_t(2));
        QCOMPARE(edited.back(), (logs() / "a.mtl").string());
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    // ---- Choosing the folders ----

    void folderPickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("title");
        // The folder dialog's answer for this row: nullopt for a cancel.
        QTest::addColumn<std::optional<std::string>>("picked");
        QTest::addColumn<QString>("expected");  // "=": the text as it was
        const QString backupTitle = QStringLiteral("Wybierz folder dla plików Kopii zapasowej - BACKUP");
        const QString logTitle = QStringLiteral("Wybierz folder dla plików raportu - MTL");
        // A picked folder gets "/" appended, so "/" becomes "//". A cancel leaves the text as it
        // was.
        QTest::newRow("backup picked") << "Button18" << "Edit4" << backupTitle
                                       << std::optional<std::string>("/home/u/Kopie") << "/home/u/Kopie/";
        QTest::newRow("backup cancelled") << "Button18" << "Edit4" << backupTitle << std::optional<std::string>()
                                          << "=";
        QTest::newRow("backup root") << "Button18" << "Edit4" << backupTitle << std::optional<std::string>("/")
                                     << "//";
        QTest::newRow("log picked") << "Button19" << "Edit5" << logTitle
                                    << std::optional<std::string>("/home/u/Dzienniki ł") << "/home/u/Dzienniki ł/";
        QTest::newRow("log cancelled") << "Button19" << "Edit5" << logTitle << std::optional<std::string>() << "=";
        QTest::newRow("log root") << "Button19" << "Edit5" << logTitle << std::optional<std::string>("/") << "//";
    }
    void folderPickers()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, title);
        QFETCH(std::optional<std::string>, picked);
        QFETCH(QString, expected);
        start({}, {});
        QLineEdit* field = f->get<QLineEdit>(edit.toLatin1().constData());
        const QString before = field->text();
        // The field must start non-empty, or the cancelled rows could not show that the text was
        // kept.
        QVERIFY(!before.isEmpty());
        f->platform.dialogs.folderAnswers = {picked};
        f->get<QPushButton>(button.toLatin1().constData())->click();
        // Exactly one folder request, titled after the button pressed.
        QCOMPARE(f->platform.dialogs.folderRequests, std::vector<std::string>{title.toStdString()});
        QCOMPARE(field->text(), expected == u"=" ? before : expected);
        QVERIFY(f->platform.dialogs.messages.empty());
    }
};


QTEST_MAIN(BackupFoldersTest)
#include "backupfolders_test.moc"
