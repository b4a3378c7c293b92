// The settings tab's ties to the desktop through the window: the save's autostart and
// folder menu steps (registry values and the desktop files that mirror them), the monitor
// started at once, the browser cache panel, the antivirus choice and the companion programs.
#include "formfixture.h"

#include "core/platform/programfolder.h"
#include "support/process.h"
#include "support/scopedenv.h"
#include "ui/integration/integrationcontrol.h"

#include <QFrame>
#include <QtTest>

#include <sys/stat.h>

using namespace mtl;
using namespace mtl::test;

namespace {

// The key whose "MTL_Mon" value starts the monitor with the system; a save with the autostart
// ticked writes the monitor's path there under the local machine hive, and an unticked one removes
// the value.
const std::string kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The folder menu's command key for folders; its default value is the quoted program path followed
// by a quoted "%1", as checked in the tests below.
const std::string kDirectoryCommand = "Directory\\shell\\Miotluj tutaj !\\command";
// The same command for drives; the folder menu row of the refused-registry test makes this key's
// "Drive" branch refuse changes.
const std::string kDriveCommand = "Drive\\shell\\Miotluj tutaj !\\command";
// Tests compare the whole list of shown texts with this one message, so any extra word from the
// autostart or folder menu steps fails them.
const char* const kSaved = "Zapisano nowe ustawienia Miotlarza.\nZmiany będą wykonywane od następnego uruchomienia.";
// The one message a failed save shows, both when the registry refuses a value and when a desktop
// file cannot be written.
const char* const kRegistryFailure = "Błąd dostępu do rejestru. Nie masz uprawnień Administratora ?!";

} // namespace

// Each test builds the window anew over a temporary home whose config, data and cache variables
// point into it, so the desktop files a save writes stay inside that home and go with it.
class IntegrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    // Reset last in cleanup, after the variables pointing into it have been put back.
    std::unique_ptr<TempDir> home;
    // Each holds one variable for the test's length and restores its earlier value when reset.
    std::unique_ptr<ScopedEnv> config, data, cache;
    // Where the window's program and its companions are: a folder of its own, as in an
    // installed program, whose data is in another (the platform's program folder).
    std::filesystem::path executableFolder;

    // Dereferences the window; between f->form.reset() and createAt there is none, so nothing may
    // call this there.
    TSearchForm& form() const { return *f->form; }
    FakeRegistry& registry() const { return f->platform.registry; }
    std::filesystem::path configHome() const { return home->path() / "config"; }
    std::filesystem::path dataHome() const { return home->path() / "data"; }
    // The desktop file that mirrors the "MTL_Mon" Run value.
    std::filesystem::path autostartEntry() const { return configHome() / "autostart" / "MTL_Mon.desktop"; }
    std::vector<std::filesystem::path> folderFiles() const
    {
        // The three files that mirror the folder menu's registry commands; a save with the menu
        // ticked writes all three, and one with it unticked removes them.
        return {dataHome() / "applications" / "miotlarz-miotluj-tutaj.desktop",
                dataHome() / "kio" / "servicemenus" / "miotlarz-miotluj-tutaj.desktop",
                dataHome() / "nautilus" / "scripts" / "Miotluj tutaj !"};
    }
    // Stands for a fresh start of the program installed in the given folder: the platform's
    // services with only the executable folder changed, and no command-line arguments.
    void createAt(const std::filesystem::path& folder)
    {
        // Kept first, so the tests derive every expected program path from the folder the window
        // really got.
        executableFolder = folder;
        Services services = f->platform.services();
        services.executableFolder = folder;
        // Assigning to the unique_ptr destroys any window still held before the new one is kept.
        f->form = std::make_unique<TSearchForm>(services, std::vector<std::string>{});
    }
    void save()
    {
        // Cleared first, so the texts read after the click are only those of this save.
        f->platform.dialogs.messages.clear();
        form().settingsTab.ZapiszUstawienia->click();
    }

private slots:
    void init()
    {
        f = std::make_unique<FormFixture>();
        // The usual settings are stored before the window exists, since it reads them as it is
        // built.
        f->storeUsualSettings();
        home = std::make_unique<TempDir>();
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", configHome().string());
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", dataHome().string());
        // The cache folder's name has a blank and a '%' too; the cache panel test expects exactly
        // this path back.
        cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", (home->path() / "cache 100%").string());
        // The program answers to a path with blanks and a '%' in it.
        const auto awkward = home->path() / "Mój program 100% \"v9\"";
        // The window is built in a folder with blanks, a '%' and double quotes in its name, so
        // every command and desktop file written must quote and escape it.
        std::filesystem::create_directory(awkward);
        createAt(awkward);
    }
    void cleanup()
    {
        // The window goes first, then the variables are restored, then the home with everything
        // written into it is removed.
        f.reset();
        config.reset();
        data.reset();
        cache.reset();
        home.reset();
    }

    void saveWithBothTickedWritesTheEntriesAndTheirDesktopFiles()
    {
        // CheckBox1 comes ticked from the usual settings; ticking CheckBox2 as well makes the save
        // write every entry.
        QVERIFY(form().settingsTab.CheckBox1->isChecked());
        form().settingsTab.CheckBox2->setChecked(true);
        save();
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{kSaved});

        const std::string program = (executableFolder / "miotlarz").string();
        // The path is quoted whole, so its blanks and quotes reach the command as one argument.
        QCOMPARE(registry().value(Hive::ClassesRoot, kDirectoryCommand, ""), "\"" + program + "\" \"%1\"");
        QCOMPARE(registry().value(Hive::ClassesRoot, kDriveCommand, ""), "\"" + program + "\" \"%1\"");
        QCOMPARE(registry().value(Hive::LocalMachine, kRun, "MTL_Mon"), (executableFolder / "mtl_mon").string());
        for (const auto& file : folderFiles()) QVERIFY2(std::filesystem::exists(file), file.c_str());
        for (const auto& entry : {autostartEntry(), folderFiles()[0]}) {
            // The validator must accept both files in silence: a non-zero status or any output
            // fails, with the output and the file's text shown.
            const auto check = runProcess({"desktop-file-validate", entry.string()});
            QVERIFY2(check.status == 0 && check.output.empty(), (check.output + readFile(entry)).c_str());
        }
        QVERIFY(readFile(autostartEntry()).find("mtl_mon") != std::string::npos);
        // The Exec line with the '%' doubled and each double quote preceded by two backslashes,
        // then "%f" for the folder chosen.
        QVERIFY(readFile(folderFiles()[0]).find("100%% \\\\\"v9\\\\\"/miotlarz\" %f\n") != std::string::npos);

        // The next start shows the autostart as it is stored.
        f->form.reset();
        createAt(executableFolder);
        // CheckBox2 is read back from what the save stored.
        QVERIFY(form().settingsTab.CheckBox2->isChecked());
    }

    void saveWithBothUntickedRemovesEveryEntryAndFile()
    {
        form().settingsTab.CheckBox2->setChecked(true);
        // Everything written first, so the second save has entries and files to remove.
        save();
        form().settingsTab.CheckBox1->setChecked(false);
        form().settingsTab.CheckBox2->setChecked(false);
        save();
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{kSaved});
        QVERIFY(!registry().readValue(Hive::LocalMachine, kRun, "MTL_Mon"));
        QVERIFY(!registry().keyExists(Hive::ClassesRoot, "Directory\\shell\\Miotluj tutaj !"));
        QVERIFY(!registry().keyExists(Hive::ClassesRoot, "Drive\\shell\\Miotluj tutaj !"));
        QVERIFY(!std::filesystem::exists(autostartEntry()));
        for (const auto& file : folderFiles()) QVERIFY2(!std::filesystem::exists(file), file.c_str());

        // Nothing left to remove: the save still succeeds without a word from these steps.
        save();
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{kSaved});
        f->form.reset();
        createAt(executableFolder);
        QVERIFY(!form().settingsTab.CheckBox2->isChecked());
    }

    void aMovedProgramSavedAgainUpdatesTheEntries()
    {
        // The first save records the awkward folder; rebuilt in "moved", the second save must
        // overwrite both the drive command and the script.
        save();
        f->form.reset();
        const auto moved = home->path() / "moved";
        std::filesystem::create_directory(moved);
        createAt(moved);
        save();
        QCOMPARE(registry().value(Hive::ClassesRoot, kDriveCommand, ""),
                 "\"" + (moved / "miotlarz").string() + "\" \"%1\"");
        // The script quotes the program path in single quotes, hence the closing quote right after
        // the name.
        QVERIFY(readFile(folderFiles()[2]).find("/moved/miotlarz'") != std::string::npos);
    }

    void aRefusedRegistryValueEndsTheSaveWithTheRegistryMessage_data()
    {
        QTest::addColumn<int>("hive");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("folderMenuWritten");
        QTest::newRow("autostart") << int(Hive::LocalMachine) << QString::fromStdString(kRun) << false;
        // Both rows expect the same message and no folder menu files.
        QTest::newRow("folder menu") << int(Hive::ClassesRoot) << QStringLiteral("Drive") << false;
    }
    void aRefusedRegistryValueEndsTheSaveWithTheRegistryMessage()
    {
        QFETCH(int, hive);
        QFETCH(QString, key);
        form().settingsTab.CheckBox2->setChecked(true);
        registry().failChangesUnder(Hive(hive), key.toStdString());
        save();
        // Exactly one text, so messages[0] below is that message.
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{kRegistryFailure});
        QVERIFY(f->platform.dialogs.messages[0].icon == MessageIcon::Error);
        // The monitor's values were written before; no folder menu file after the failure.
        QCOMPARE(registry().value(Hive::CurrentUser, kMonitorKey, "Load"), std::string("0"));
        for (const auto& file : folderFiles()) QVERIFY2(!std::filesystem::exists(file), file.c_str());
    }

    void anUnwritableDesktopFolderIsReportedAsTheRegistryFailure()
    {
        std::filesystem::create_directories(dataHome());
        // A file where the applications folder belongs makes writing the folder menu's desktop
        // file fail.
        writeFile(dataHome() / "applications", "a file, not a folder");
        save();
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{kRegistryFailure});
    }

    void runningTheMonitorNowWritesItsValuesAndStartsIt()
    {
        // Preset to "2", so the click is seen to write "0".
        registry().set(Hive::CurrentUser, kMonitorKey, "Load", "2");
        form().settingsTab.EditDysk->setText(QStringLiteral("/dane/"));
        form().settingsTab.EditTemporary->setText(QString());
        f->platform.shell.result = false;  // a missing monitor is not reported
        form().settingsTab.Button26->click();
        QCOMPARE(registry().value(Hive::CurrentUser, kMonitorKey, "Dysk"), std::string("/dane/"));
        // An empty temporary folder is stored as an empty value, not left out.
        QCOMPARE(registry().readValue(Hive::CurrentUser, kMonitorKey, "Temporary"), std::optional<std::string>(""));
        QCOMPARE(registry().value(Hive::CurrentUser, kMonitorKey, "Load"), std::string("0"));
        QCOMPARE(f->platform.shell.started.size(), std::size_t(1));
        QCOMPARE(f->platform.shell.started[0].first, (executableFolder / "mtl_mon").string());
        QCOMPARE(f->platform.shell.started[0].second, std::string("--now"));
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    void theCachePanelSetsTheDesktopsCacheFolder()
    {
        QFrame* panel = form().panels.WskazTemporary;
        QLineEdit* edit = form().settingsTab.EditTemporary;
        edit->setText(QStringLiteral("/stare/"));
        form().show();
        form().settingsTab.Button28->click();
        QVERIFY(panel->isVisible());

        // Shortens the wait before the cache folder is set, so QTRY_COMPARE sees it within its
        // timeout.
        form().integration->setAutoSetDelay(50);
        bool seenEmpty = false;
        // Called while the setting is pending; it records that the edit has been emptied by then.
        f->platform.pump.onPending = [&] { seenEmpty = edit->text().isEmpty(); };
        form().panels.GetTemporary_Generuj->click();
        QVERIFY(seenEmpty);
        QCOMPARE(edit->text(), QString());
        QTRY_COMPARE(edit->text(), QString::fromStdString((home->path() / "cache 100%").string() + "/"));
        QVERIFY(!panel->isVisible());
        // The panel is hidden and enabled again once the folder is set.
        QVERIFY(panel->isEnabled());

        // Without the variable, the cache folder of the home folder.
        {
            // An empty XDG_CACHE_HOME counts as none: the home folder's ".cache" is used.
            const ScopedEnv noCache("XDG_CACHE_HOME", "");
            const ScopedEnv homeFolder("HOME", "/home/uzytkownik");
            form().settingsTab.Button28->click();
            form().panels.GetTemporary_Generuj->click();
            QTRY_COMPARE(edit->text(), QStringLiteral("/home/uzytkownik/.cache/"));
        }

        // While the setting is pending the panel takes no other click.
        form().settingsTab.Button28->click();
        form().panels.GetTemporary_Generuj->click();
        QVERIFY(!form().panels.GetTemporary_Anuluj->isEnabled());
        QTRY_VERIFY(!panel->isVisible());

        // "Anuluj" only hides the panel.
        edit->setText(QStringLiteral("/stare/"));
        form().settingsTab.Button28->click();
        form().panels.GetTemporary_Anuluj->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("/stare/"));
    }

    void theCachePanelLetsTheUserPickTheFolder()
    {
        QLineEdit* edit = form().settingsTab.EditTemporary;
        edit->setText(QStringLiteral("/stare/"));
        auto& dialogs = f->platform.dialogs;
        // First answer is a cancel, which leaves the edit as it was and hides the panel; the
        // second gets a trailing slash.
        dialogs.folderAnswers = {std::nullopt, std::string("/home/u/przegladarka")};
        form().settingsTab.Button28->click();
        form().panels.GetTemporary_SamWskaz->click();
        QVERIFY(!form().panels.WskazTemporary->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("/stare/"));
        form().settingsTab.Button28->click();
        form().panels.GetTemporary_SamWskaz->click();
        QCOMPARE(edit->text(), QStringLiteral("/home/u/przegladarka/"));
        QCOMPARE(dialogs.folderRequests.size(), std::size_t(2));
    }

    void theAntivirusProgramIsChosenInAFileDialog()
    {
        QLineEdit* edit = form().settingsTab.EditAntywirus;
        edit->setText(QStringLiteral("/usr/bin/stary"));
        auto& dialogs = f->platform.dialogs;
        // A cancelled dialog keeps the old program; the chosen file is taken as given, with no
        // slash added.
        dialogs.fileAnswers = {std::nullopt, std::string("/opt/skaner/skanuj")};
        form().settingsTab.Button8->click();
        QCOMPARE(edit->text(), QStringLiteral("/usr/bin/stary"));
        form().settingsTab.Button8->click();
        QCOMPARE(edit->text(), QStringLiteral("/opt/skaner/skanuj"));
        QCOMPARE(dialogs.fileRequests.size(), std::size_t(2));
        QVERIFY(dialogs.fileRequests[0].filter.starts_with("Pliki wykonalne (EXE)|*.exe;*.bat"));
        QCOMPARE(dialogs.fileRequests[0].initialDir, withTrailingSlash(homeFolder().string()));
    }

    void companionProgramsStartOrTheirAbsenceIsReported_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("onInfoTab");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("missing");
        const QString installer = QStringLiteral(
            "Nie można uruchomić Monitora Instalacji Oprogramowania, ponieważ brakuje pliku \"mtl_inst\"");
        const QString wizard =
            QStringLiteral("Nie można uruchomić Kreatora Ustawień, ponieważ brakuje pliku \"mtl_wiz\"");
        QTest::newRow("Button6") << "Button6" << false << "mtl_inst" << installer;
        QTest::newRow("Button34") << "Button34" << true << "mtl_wiz" << wizard;
        QTest::newRow("Button35") << "Button35" << false << "mtl_wiz" << wizard;
    }
    void companionProgramsStartOrTheirAbsenceIsReported()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, missing);
        auto* clicked = f->get<QPushButton>(button.toLatin1().constData());
        QVERIFY(clicked);
        form().show();
        const auto program = executableFolder / file.toStdString();
        // Removed from the executable folder; the copy written next in the data folder must not be
        // found instead.
        std::filesystem::remove(program);
        // One in the program folder is not the program's: that folder holds data only.
        writeFile(f->platform.programFolder() / file.toStdString(), "#!/bin/sh\n");

        clicked->click();
        QCOMPARE(f->platform.dialogs.texts(), std::vector<std::string>{missing.toStdString()});
        QCOMPARE(f->platform.dialogs.messages[0].title, std::string("Błąd      "));
        QVERIFY(f->platform.dialogs.messages[0].icon == MessageIcon::Error);
        QVERIFY(f->platform.shell.started.empty());
        // On failure the window stays as it is; a started companion minimizes it, possibly later,
        // hence QTRY_VERIFY.
        QVERIFY(!form().isMinimized());

        writeFile(program, "#!/bin/sh\n");
        clicked->click();
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f->platform.shell.started.size(), std::size_t(1));
        QCOMPARE(f->platform.shell.started[0].first, (executableFolder / file.toStdString()).string());
        // Companions are started with no arguments.
        QCOMPARE(f->platform.shell.started[0].second, std::string());
        QTRY_VERIFY(form().isMinimized());
    }
};

// Builds the application object the widgets need and runs each private slot as a test, with init
// and cleanup around it.
QTEST_MAIN(IntegrationTest)
#include "integration_test.moc"
