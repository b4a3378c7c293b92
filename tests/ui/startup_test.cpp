// Start-up and shut-down of the main window, driven through the platform doubles.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "support/scopedenv.h"
#include "ui/app/program.h"
#include "ui/backup/form7.h"
#include "ui/backup/form9.h"
#include "ui/filters/form8.h"
#include "ui/results/form1.h"
#include "ui/widgets/animation.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/radiogroup.h"

#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

namespace {
// Error text of the failure state, compared by checkFailureState against the last message shown.
const char* const kFailureText =
    "Sygnatury są uszkodzone lub brakujące !\nSkanowanie nie może być kontynuowane.\nProszę zainstalować "
    "ponownie program lub pobrać nowe bazy.";
// Text shown when the log folder is unset.
const char* const kLogFolderText =
    "Katalog na pliki kopii zapasowej lub raportów nie istnieje !\nProszę go ustawić w programie.";

// Checks the window's failure state: the start button hidden, a red status, the signature labels
// at "( ! )", mode "0", and the error as the last message. Using back() lets earlier messages,
// such as a file-read error, come before it; at least one message must have been shown.
void checkFailureState(FormFixture& f)
{
    QVERIFY(f.form->left.RozpocznijSkanowanie->isHidden());
    QCOMPARE(f.text("Sygnatura_Status"), QStringLiteral("Bazy są uszkodzone !"));
    QCOMPARE(f.get<QLabel>("Sygnatura_Status")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(f.text("Label12"), QStringLiteral("Nie można skanować !"));
    for (const char* name : {"Sygnatura_Data", "Sygnatura_WersjaCODE", "Sygnatura_Uzywane", "Sygnatura_Wszystkie",
                             "Sygnatura_Spyware", "Sygnatura_Pornware"}) {
        QCOMPARE(f.text(name), QStringLiteral("( ! )"));
    }
    QCOMPARE(f.text("Sygnatura_WersjaMODE"), QStringLiteral("0"));
    const auto& last = f.platform.dialogs.messages.back();
    QCOMPARE(QString::fromStdString(last.text), QString::fromUtf8(kFailureText));
    QVERIFY(QString::fromStdString(last.title).startsWith(QStringLiteral("Uszkodzone sygnatury !")));
    QVERIFY(last.icon == MessageIcon::Error);
}
} // namespace

// Each test builds its own fixture or platform locally, so no init or cleanup slot is needed.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // One row per required file in the filters folder; removing any one of them must give the
    // failure state.
    void missingRequiredFileEntersFailureStateWithoutLoadingSettings_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"sygn.dll", "filtr_user.dat", "filtr_a1.dat", "filtr_a2.dat", "filtr_a3.dat",
                                 "filtr_exp-a1.dat", "filtr_exp-a2.dat", "filtr_exp-a3.dat", "filtr_pornware.dat",
                                 "filtr_spyware.dat", "filtr_ignoralplik.dat", "filtr_ignoraltyp.dat",
                                 "filtr_opisy.dat", "filtr_descript.dat"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void missingRequiredFileEntersFailureStateWithoutLoadingSettings()
    {
        QFETCH(QString, file);
        FormFixture f;
        f.storeUsualSettings();
        // A skin and advanced mode are stored so that applying them would be visible; the checks
        // below expect neither.
        f.setting("Skin", "ciemna.skn");
        f.setting("Zaawansowany", "1");
        // Removed before create, so the start-up check finds it missing.
        std::filesystem::remove(f.platform.filtersFolder() / file.toStdString());
        f.create();
        checkFailureState(f);
        // Nothing stored was applied: no skin, no statistics, no mode warning, no list.
        QCOMPARE(f.form->settingsTab.EditSkin->text(), QString());
        // Label16 stays "0" instead of the stored "7", since the settings were never loaded.
        QCOMPARE(f.text("Label16"), QStringLiteral("0"));
        // Only the failure message is shown; there is no advanced-mode warning despite
        // Zaawansowany "1".
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f.form->modeTab.ListBoxFiltry->count(), 0);
        QVERIFY(f.form->modeTab.RadioButton4->isChecked());
        // At exit the stored statistics are left alone.
        f.platform.registry.writes.clear();
        f.form.reset();
        QVERIFY(f.platform.registry.writes.empty());
        QCOMPARE(f.platform.registry.value(Hive::CurrentUser, kStatsKey, "Liczba"), std::string("7"));
    }

    // A signature file with a key that fails the check gives the failure state after the settings
    // were loaded.
    void keyMismatchEntersFailureStateAfterLoading()
    {
        FormFixture f;
        f.storeUsualSettings();
        // Overwrites the fixture's signature file before start-up reads it.
        writeFile(f.platform.filtersFolder() / "sygn.dll",
                  "[vers]\ncode=1\nmode=2\n[sygn]\ndata=2026-12-01\n"
                  "key=qw7xrb2tmn5vcp3hzdk8gef-ls2yta9nbq4mxc7prkwevab-31\n");
        f.create();
        checkFailureState(f);
        // KeyID holds the key as read from the file even though the check failed.
        QCOMPARE(f.form->hidden.KeyID, QStringLiteral("qw7xrb2tmn5vcp3hzdk8gef-ls2yta9nbq4mxc7prkwevab-31"));
        QCOMPARE(f.text("Label16"), QStringLiteral("7"));  // settings were loaded before the check
    }

    // A descriptions file that cannot be read gives an error message under the application title,
    // then the failure state's own message.
    void damagedDescriptionsFileIsReportedAndRefusesScanning()
    {
        FormFixture f;
        f.storeUsualSettings();
        writeFile(f.platform.filtersFolder() / "filtr_opisy.dat", "not an object stream");
        f.create();
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(2));
        QVERIFY(f.platform.dialogs.messages[0].icon == MessageIcon::Error);
        QCOMPARE(QString::fromStdString(f.platform.dialogs.messages[0].title), QStringLiteral("Miotlarz 9.0 Pro"));
        checkFailureState(f);
    }

    // The usual start: statistics, monitor folders, autostart, signature, ignore lists,
    // descriptions and animation are all loaded with no message.
    void usualStartLoadsStatisticsSignatureListsAndAnimation()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.platform.registry.set(Hive::CurrentUser, kMonitorKey, "Dysk", "/mnt/dane/");
        f.platform.registry.set(Hive::CurrentUser, kMonitorKey, "Temporary", "/home/u/.cache/");
        // A Run value under LocalMachine is what leaves CheckBox2 checked.
        f.platform.registry.set(Hive::LocalMachine, std::string(kRunKey), "MTL_Mon", "mtl_mon");
        // The ignore lists are written in the line-list format; their line counts appear in
        // Label_Ignorowan and Label_IgnorowanTypy.
        writeLineList(f.platform.filtersFolder() / "filtr_ignoralplik.dat", std::vector<std::string>{"/a/b.tmp", "/c"});
        writeLineList(f.platform.filtersFolder() / "filtr_ignoraltyp.dat", std::vector<std::string>{"x*.log"});
        auto& form = f.create();

        QVERIFY(f.platform.dialogs.messages.empty());
        QVERIFY(!form.left.RozpocznijSkanowanie->isHidden());
        QCOMPARE(f.text("Label16"), QStringLiteral("7"));
        QCOMPARE(f.text("Label20"), QStringLiteral("123456"));
        QCOMPARE(f.text("Label22"), QStringLiteral("2026-12-01 10:00:00"));
        QCOMPARE(f.text("Label26"), QStringLiteral("120 KB / 0 MB"));
        QCOMPARE(f.text("Label15"), QStringLiteral("3"));
        QCOMPARE(form.settingsTab.EditDysk->text(), QStringLiteral("/mnt/dane/"));
        QCOMPARE(form.settingsTab.EditTemporary->text(), QStringLiteral("/home/u/.cache/"));
        QVERIFY(form.settingsTab.CheckBox2->isChecked());
        // Both folder fields show the stored scratch folder with a trailing slash.
        const QString scratch = QString::fromStdString(f.platform.scratch().string() + "/");
        QCOMPARE(form.settingsTab.Edit4->text(), scratch);
        QCOMPARE(form.settingsTab.Edit5->text(), scratch);
        // The lifetime byte total and Edit1 both take the stored Skasowano value.
        QCOMPARE(form.hidden.deletions.lifetimeBytes(), 123456);
        QCOMPARE(form.hidden.Edit1, QStringLiteral("123456"));

        QCOMPARE(f.text("Sygnatura_Status"), QStringLiteral("Bazy załadowane - OK"));
        QCOMPARE(f.get<QLabel>("Sygnatura_Status")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        // The code version label ends with '-'.
        QVERIFY(f.text("Sygnatura_WersjaCODE").endsWith(u'-'));
        QCOMPARE(f.text("Sygnatura_Data"), QStringLiteral("2026-12-01"));
        // KeyID is expected in upper case here.
        QCOMPARE(form.hidden.KeyID, QStringLiteral("QW7XRB2TMN5VCP3HZDK8GEF-LS2YTA9NBQ4MXC7PRKWEVAB-31"));

        QCOMPARE(form.ignoreTab.ListaIgnorowania->lines(), (QStringList{QStringLiteral("/a/b.tmp"), QStringLiteral("/c")}));
        QCOMPARE(f.text("Label_Ignorowan"), QStringLiteral("2"));
        QCOMPARE(f.text("Label_IgnorowanTypy"), QStringLiteral("1"));
        QVERIFY(form.descriptionsTab.ListView->topLevelItemCount() > 0);

        // Start-up leaves the animation file in the program folder; the animation has 8 frames and
        // is not running.
        QVERIFY(std::filesystem::exists(f.platform.programFolder() / "monitor.avi"));
        QCOMPARE(form.left.Animacja->frameCount(), 8);
        QVERIFY(!form.left.Animacja->isActive());
    }

    // Only an exact "1" or "0" changes a box. Anything else, a leading blank included, leaves the
    // design state: CheckBox99 stays checked and CheckBox102 stays unchecked.
    void flagsApplyOnlyOneAndZero_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hints");   // CheckBox99, checked at design
        QTest::addColumn<bool>("html");    // CheckBox102, unchecked at design
        QTest::newRow("one") << "1" << true << true;
        QTest::newRow("zero") << "0" << false << false;
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("other") << "tak" << true << false;
        QTest::newRow("blank padded") << " 1" << true << false;
    }
    void flagsApplyOnlyOneAndZero()
    {
        QFETCH(QString, stored);
        QFETCH(bool, hints);
        QFETCH(bool, html);
        FormFixture f;
        f.storeUsualSettings();
        // The same string goes to two flags with opposite design states, so both directions show.
        f.setting("Podpowiedzi", stored.toStdString());
        f.setting("AutoHTML", stored.toStdString());
        // The other settings still apply normally alongside the odd flags.
        f.setting("Kompresja", "2");
        f.setting("Skin", "");
        f.setting("WiekBazy", "30");
        auto& form = f.create();
        QCOMPARE(form.settingsTab.CheckBox99->isChecked(), hints);
        QCOMPARE(form.settingsTab.CheckBox102->isChecked(), html);
        QCOMPARE(form.settingsTab.rgCompressionLevel->itemIndex(), 2);
        QCOMPARE(form.settingsTab.EditWiekBazy->text(), QStringLiteral("30"));
        // The hints switch ran when the flag changed the box: the start button keeps its hint,
        // the close button's follows the switch.
        QCOMPARE(form.left.Button1->toolTip().isEmpty(), !hints);
        // The start button keeps its hint whether hints are on or off.
        QVERIFY(!form.left.RozpocznijSkanowanie->toolTip().isEmpty());
    }

    // A stored advanced mode gives a warning while the window is still being built, before it is
    // shown.
    void storedAdvancedModeWarnsBeforeTheWindowIsShown()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.setting("Bezpieczny", "0");
        f.setting("Zaawansowany", "1");
        int listAtWarning = -1;
        // f.form is still empty while create runs, so -2 records that the warning came during
        // construction.
        f.platform.dialogs.onMessage = [&](const MessageRequest&) {
            listAtWarning = f.form ? f.form->modeTab.ListBoxFiltry->count() : -2;
        };
        auto& form = f.create();
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.platform.dialogs.messages[0].title), QStringLiteral("Uwaga !! "));
        QVERIFY(f.platform.dialogs.messages[0].icon == MessageIcon::Warning);
        QCOMPARE(listAtWarning, -2);  // still inside the window's creation
        // Construction alone does not show the window.
        QVERIFY(!form.isVisible());
        QVERIFY(form.modeTab.RadioButton3->isChecked());
        QVERIFY(!form.modeTab.RadioButton4->isChecked());
        QCOMPARE(form.modeTab.Label_EdytowanyTryb->text(), QStringLiteral("Zaawansowany"));
        // The list is loaded from filtr_a3.dat, and its count equals Label_LiczbaFiltrow.
        const auto expected = readLineList(f.platform.filtersFolder() / "filtr_a3.dat");
        QCOMPARE(form.modeTab.ListBoxFiltry->count(), int(expected.size()));
        QCOMPARE(f.text("Label_LiczbaFiltrow"), QString::number(expected.size()));
    }

    // The safe mode loads filtr_a1.dat with its 5 masks, but Label_EdytowanyTryb stays "?" and
    // LabelProgres "0": the radio button's reaction did not run.
    void storedSafeModeLoadsTheListWithoutItsReaction()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.platform.writeFilter("filtr_a1.dat", masks(5));
        auto& form = f.create();
        QVERIFY(form.modeTab.RadioButton4->isChecked());
        QCOMPARE(form.modeTab.ListBoxFiltry->count(), 5);
        QCOMPARE(f.text("Label_LiczbaFiltrow"), QStringLiteral("5"));
        QCOMPARE(form.modeTab.Label_EdytowanyTryb->text(), QStringLiteral("?"));
        QCOMPARE(form.hidden.LabelProgres, QStringLiteral("0"));
    }

    // An empty registry: the statistics labels stay empty rather than "0", no filter list is
    // loaded, and one message asks for the log folder.
    void noStoredSettingsBlanksStatisticsAndAsksForTheLogFolder()
    {
        FormFixture f;
        auto& form = f.create();
        for (const char* name : {"Label16", "Label20", "Label22", "Label26"}) QCOMPARE(f.text(name), QString());
        QCOMPARE(form.settingsTab.EditRozmiarIgnorowania->text(), QString());
        QCOMPARE(form.modeTab.ListBoxFiltry->count(), 0);
        QCOMPARE(f.text("Label_LiczbaFiltrow"), QStringLiteral("0"));
        QVERIFY(form.settingsTab.CheckBox2->isChecked());  // design state: without settings the autostart is not looked up
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.platform.dialogs.messages[0].text), QString::fromUtf8(kLogFolderText));
        QVERIFY(QString::fromStdString(f.platform.dialogs.messages[0].title).startsWith(QStringLiteral("Błąd")));
        // Edit5 falls back to homeFolder().
        QCOMPARE(form.settingsTab.Edit5->text(), QString::fromStdString(homeFolder().string()));
    }

    // "", "/" and "//" count as unset and are replaced by the home folder with a message; a real
    // folder is kept as stored.
    void unsetLogFolderTexts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("asks");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("root") << "/" << true;
        QTest::newRow("double root") << "//" << true;
        QTest::newRow("a folder") << "/var/log/" << false;
    }
    void unsetLogFolderTexts()
    {
        QFETCH(QString, folder);
        QFETCH(bool, asks);
        FormFixture f;
        f.storeUsualSettings();
        f.platform.registry.set(Hive::CurrentUser, kStatsKey, "LOGKatalog", folder.toStdString());
        auto& form = f.create();
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(asks ? 1 : 0));
        QCOMPARE(form.settingsTab.Edit5->text(), asks ? QString::fromStdString(homeFolder().string()) : folder);
    }

    // With autosave.mff present and a command-line folder, showing the window restores its three
    // CRLF-separated lines, and shutting down deletes the file.
    void recoveryBranchReloadsTheListAndExitRemovesIt()
    {
        FormFixture f;
        f.storeUsualSettings();
        const auto autosave = f.platform.programFolder() / "autosave.mff";
        writeFile(autosave, "/home/u/a.tmp\r\n/home/u/b.tmp\r\n/home/u/c.tmp\r\n");
        // The argument list gives the start a folder to work on.
        auto& form = f.create({"/home/u"});
        // The recovery runs on show, not during construction.
        form.show();
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(f.platform.dialogs.messages[0].title).startsWith(QStringLiteral("Przywracanie listy wyników")));
        QVERIFY(f.platform.dialogs.messages[0].icon == MessageIcon::Information);
        QCOMPARE(form.scanTab.ListBox1->count(), 3);
        QCOMPARE(form.scanTab.ListBox1->line(1), QStringLiteral("/home/u/b.tmp"));
        QCOMPARE(f.text("Label11"), QStringLiteral("Wczytanych: "));
        QCOMPARE(f.text("Label50"), QStringLiteral("3 plików"));
        f.form.reset();
        QVERIFY(!std::filesystem::exists(autosave));
    }

    // Shut-down writes Liczba from Label16 and ListBox from Label15, Skasowano from the lifetime
    // total, and producer and email values.
    void destructionWritesStatisticsFromTheLabels()
    {
        FormFixture f;
        f.storeUsualSettings();
        auto& form = f.create();
        form.counters.Label16.setText(QStringLiteral("8"));
        form.counters.Label15.setText(QStringLiteral("4"));
        f.form.reset();
        auto& r = f.platform.registry;
        QCOMPARE(r.value(Hive::CurrentUser, kStatsKey, "Liczba"), std::string("8"));
        QCOMPARE(r.value(Hive::CurrentUser, kStatsKey, "Skasowano"), std::string("123456"));
        QCOMPARE(r.value(Hive::CurrentUser, kStatsKey, "producent"), std::string("Kestrava"));
        QVERIFY(!r.value(Hive::CurrentUser, kStatsKey, "email").empty());
        QCOMPARE(r.value(Hive::CurrentUser, kDeletedKey, "ListBox"), std::string("4"));
    }

    // Without a statistics key, shut-down does not create it, but the deleted-list key is still
    // written.
    void destructionWithoutStatisticsKeyStillCreatesTheDeletedKey()
    {
        FormFixture f;
        f.setting("Bezpieczny", "1");
        f.create();
        f.form->counters.Label15.setText(QStringLiteral("2"));
        f.form.reset();
        QVERIFY(!f.platform.registry.keyExists(Hive::CurrentUser, kStatsKey));
        QCOMPARE(f.platform.registry.value(Hive::CurrentUser, kDeletedKey, "ListBox"), std::string("2"));
    }

    // A refused statistics write at shut-down gives one message under the application title and
    // does not stop the shut-down.
    void failedStatisticsWriteIsReportedNotFatal()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.create();
        f.platform.registry.failChangesUnder(Hive::CurrentUser, kStatsKey);
        f.form.reset();
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.platform.dialogs.messages[0].title), QStringLiteral("Miotlarz 9.0 Pro"));
    }

    // The close button emits endRequested once and stamps DataSystemowa from the fake clock: 9, 5
    // and 7 become "09-05-07", zero-padded and joined by dashes.
    void closeButtonStampsTheTimeAndEndsTheProgram()
    {
        FormFixture f;
        f.storeUsualSettings();
        auto& form = f.create();
        QSignalSpy ended(&form, &TSearchForm::endRequested);
        f.platform.clock.current = DateTime{2026, 12, 11, 9, 5, 7, 0};
        form.left.Button1->click();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(form.hidden.DataSystemowa, QStringLiteral("2026-12-11 09-05-07"));
        QCOMPARE(form.hidden.LabelIloscZnalez, QStringLiteral("0"));
    }

    // Six folders each hold one matching file, so the walk is still running when the first result
    // appears.
    void closeBoxDuringAScanStopsTheWalkAndEndsTheProgram()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.platform.writeFilter("filtr_a1.dat", "*.tmp\r\n");
        const auto root = f.platform.scratch() / "drzewo";
        for (int i = 0; i < 6; ++i) {
            std::filesystem::create_directories(root / ("d" + std::to_string(i)));
            writeFile(root / ("d" + std::to_string(i)) / "x.tmp", "x");
        }
        auto& form = f.create();
        form.settingsTab.SkanujDysk->setText(QString::fromStdString(root.string() + "/"));
        form.show();
        QSignalSpy ended(&form, &TSearchForm::endRequested);
        bool closed = false;
        // Runs while the walk pumps events; the flag makes it close the window only once, at the
        // first listed result.
        f.platform.pump.onPending = [&] {
            if (!closed && form.scanTab.ListBox1->count() == 1) {
                closed = true;
                QVERIFY(form.close());
            }
        };
        // Counted before the click so that only messages from the scan and the close are compared.
        const std::size_t messagesBefore = f.platform.dialogs.messages.size();
        form.left.RozpocznijSkanowanie->click();

        QVERIFY(closed);
        QVERIFY(!form.isVisible());
        QCOMPARE(ended.count(), 1);
        // The walk ended at its next event: nothing more was listed, the timers stopped, the
        // close box asked nothing.
        QCOMPARE(form.scanTab.ListBox1->count(), 1);
        // Both timers stopped and the start button enabled again after the walk ended.
        QVERIFY(!form.components.Timer1->isActive());
        QVERIFY(!form.components.Timer2->isActive());
        QVERIFY(form.left.RozpocznijSkanowanie->isEnabled());
        QCOMPARE(f.platform.dialogs.messages.size(), messagesBefore);
    }

    // Closing outside a scan ends the program without running the close button's steps.
    void closeBoxOutsideAScanEndsTheProgram()
    {
        FormFixture f;
        f.storeUsualSettings();
        auto& form = f.create();
        form.show();
        QSignalSpy ended(&form, &TSearchForm::endRequested);
        QVERIFY(form.close());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(form.hidden.DataSystemowa, QString());  // the close button's own steps did not run
    }

    // A missing filter with a command-line folder: showing the window ends the program after the
    // failure message, without scanning.
    void commandLineStartInTheFailureStateEndsAfterTheMessage()
    {
        FormFixture f;
        f.storeUsualSettings();
        std::filesystem::remove(f.platform.filtersFolder() / "filtr_a1.dat");
        auto& form = f.create({f.platform.scratch().string()});
        QSignalSpy ended(&form, &TSearchForm::endRequested);
        form.show();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(form.scanTab.ListBox1->count(), 0);
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
    }

    // The command-line folder fills SkanujDysk and is scanned at the first show; only a.tmp
    // matches "*.tmp".
    void commandLineFolderIsScannedAtTheFirstShow()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.platform.writeFilter("filtr_a1.dat", "*.tmp\r\n");
        writeFile(f.platform.scratch() / "a.tmp", "x");
        writeFile(f.platform.scratch() / "b.txt", "x");
        auto& form = f.create({f.platform.scratch().string()});
        form.show();
        QCOMPARE(form.settingsTab.SkanujDysk->text(), QString::fromStdString(f.platform.scratch().string()));
        QCOMPARE(form.scanTab.ListBox1->lines(), QStringList{QString::fromStdString((f.platform.scratch() / "a.tmp").string())});
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyszukiwanie gotowe !"));
    }

    // Program builds the search form and four more windows; show makes only the search form
    // visible. A safe mode and a set log folder are stored for the start.
    void programCreatesTheFiveWindowsWithOnlyTheMainOneShown()
    {
        TestPlatform platform;
        platform.registry.set(Hive::CurrentUser, kSettingsKey, "Bezpieczny", "1");
        platform.registry.set(Hive::CurrentUser, kStatsKey, "LOGKatalog", "/tmp/");
        ui::Program program(platform.services(), {});
        program.show();
        QCOMPARE(program.searchForm().objectName(), QStringLiteral("SearchForm"));
        QVERIFY(program.searchForm().isVisible());
        QCOMPARE(program.form8().objectName(), QStringLiteral("TForm8"));
        QCOMPARE(program.form1().objectName(), QStringLiteral("TForm1"));
        QCOMPARE(program.form9().objectName(), QStringLiteral("TForm9"));
        QCOMPARE(program.form7().objectName(), QStringLiteral("TForm7"));
        for (QWidget* dialog : {static_cast<QWidget*>(&program.form8()), static_cast<QWidget*>(&program.form1()),
                                static_cast<QWidget*>(&program.form9()), static_cast<QWidget*>(&program.form7())}) {
            QVERIFY(!dialog->isVisible());
        }
        QVERIFY(program.searchForm().windowTitle().startsWith(QStringLiteral(" Miotlarz 9.0 Professional")));
    }

    // With the data home pointed at a temporary folder, the first start stores Bezpieczny "1" and
    // a backup folder inside it; a second call keeps the existing Liczba "9".
    void firstStartWritesTheInstallerSettingsOnce()
    {
        TestPlatform platform;
        TempDir data;
        const ScopedEnv dataHome("XDG_DATA_HOME", data.path().string());
        ui::prepareFirstStart(platform.registry);
        QCOMPARE(platform.registry.value(Hive::CurrentUser, kSettingsKey, "Bezpieczny"), std::string("1"));
        const auto backup = platform.registry.value(Hive::CurrentUser, kStatsKey, "BAKKatalog");
        QVERIFY(QString::fromStdString(backup).startsWith(QString::fromStdString(data.path().string())));
        platform.registry.set(Hive::CurrentUser, kStatsKey, "Liczba", "9");
        ui::prepareFirstStart(platform.registry);  // not a first start any more
        QCOMPARE(platform.registry.value(Hive::CurrentUser, kStatsKey, "Liczba"), std::string("9"));
        // A first start then runs as any start does: no messages, the safe mode's list loaded.
        TSearchForm form(platform.services(), {});
        QVERIFY(platform.dialogs.messages.empty());
        QVERIFY(form.modeTab.ListBoxFiltry->count() > 0);
    }
};

// Runs every private slot of StartupTest as a test case.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
