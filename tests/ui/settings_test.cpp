// The settings store driven through the window: the save behind both "Zastosuj wprowadzone
// zmiany" buttons and what the next start reads back, registry failures during the save, the
// statistics reset and the option reactions, also as start-up applies stored values.
#include "formfixture.h"

#include "core/app/settingslayout.h"
#include "ui/widgets/radiogroup.h"

#include <QtTest>

#include <filesystem>

using namespace mtl;
using namespace mtl::test;

namespace {

// Success text of the save, compared whole against the message the window shows, so any change to
// that text in the window must be made here too.
const char* const kSaved = "Zapisano nowe ustawienia Miotlarza.\nZmiany będą wykonywane od następnego uruchomienia.";
// Error text the save shows when a registry write fails; the same text is expected whichever of
// the three keys refused the write.
const char* const kRegistryFailure = "Błąd dostępu do rejestru. Nie masz uprawnień Administratora ?!";
// Confirmation asked by the statistics reset button, compared byte for byte; the test answers it
// through the dialog double's queued answers.
const char* const kResetQuestion =
    "Wszystkie statystyki programu o przeprowadzonych skanowaniach,\nliczbie usuniętych plików i ich rozmiar, "
    "zostaną wykasowane !\n\nCzy chcesz kontynuować i wykasować statystyki ?";

// Keeps only CurrentUser writes whose key equals the given one exactly, in log order. Writes to
// subkeys or to other hives are left out, so each per-key count below covers that key alone.
std::vector<FakeRegistry::Write> writesUnder(const FakeRegistry& registry, const std::string& key)
{
    // Copies of the log entries, so clearing the fake registry's log later does not change a
    // result already taken.
    std::vector<FakeRegistry::Write> result;
    for (const auto& write : registry.writes)
        if (write.hive == Hive::CurrentUser && write.key == key) result.push_back(write);
    return result;
}

} // namespace

// Each test runs on a fresh FormFixture built by init: usual settings stored, window created, then
// the message and write logs emptied so only the test's own action is counted.
class SettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    // Both accessors dereference the fixture without checks. They are valid between init and
    // cleanup, and form() must not be used after f->form.reset() until f->create() runs again.
    TSearchForm& form() const { return *f->form; }
    FakeRegistry& registry() const { return f->platform.registry; }
    // Reads the registry's current value rather than the write log, so it sees values stored
    // before the test as well as those the test wrote.
    std::string stored(const std::string& key, const char* name) const
    {
        // Always looks under Hive::CurrentUser; LocalMachine values such as the Run entry are not
        // reachable through this helper.
        return registry().value(Hive::CurrentUser, key, name);
    }
    // Options away from their design state, on every kind of control the save reads.
    void changeOptions()
    {
        // Checking RadioButton3 is what makes the save write Zaawansowany "1" and Bezpieczny "0"
        // in the expected values below.
        form().modeTab.RadioButton3->setChecked(true);
        // Index 2 is stored as Kompresja "2".
        form().settingsTab.rgCompressionLevel->setItemIndex(2);
        form().settingsTab.EditAntywirus->setText(QStringLiteral("/usr/bin/skaner"));
        form().settingsTab.EditWiekBazy->setText(QStringLiteral("30"));
        form().settingsTab.CheckBox102->setChecked(true);
        form().settingsTab.CheckBox145->setChecked(false);
        form().settingsTab.CheckBoxDzwieki->setChecked(false);
        form().settingsTab.CheckBox141->setChecked(false);
        // A non-number on purpose: the save stores it unchanged as RozmiarIgnoral, and the next
        // start shows it again.
        form().settingsTab.EditRozmiarIgnorowania->setText(QStringLiteral("abc"));
        // Edit4 and Edit5 point inside the scratch folder and are written as BAKKatalog and
        // LOGKatalog, in that order.
        form().settingsTab.Edit4->setText(QString::fromStdString(f->platform.scratch().string() + "/kopie/"));
        form().settingsTab.Edit5->setText(QString::fromStdString(f->platform.scratch().string() + "/logi/"));
        form().settingsTab.EditDysk->setText(QStringLiteral("/dane/"));
        form().settingsTab.EditTemporary->setText(QStringLiteral("/tmp/"));
        // Cleared after the changes, because the reactions the controls fire could show messages
        // or write values; only what the save itself does is left to check.
        f->platform.dialogs.messages.clear();
        // From here on the write log holds the save's writes alone, which the exact counts below
        // rely on.
        registry().writes.clear();
    }

private slots:
    // Settings are stored before create so that start-up reads a known state; the clears then drop
    // whatever start-up showed or wrote.
    void init()
    {
        // A new fixture per test gives each test new platform doubles, so no registry value or
        // message carries over.
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        f->create();
        f->platform.dialogs.messages.clear();
        registry().writes.clear();
    }
    // Destroying the fixture also destroys the window, whose shut-down writes then go to doubles
    // that are discarded with it.
    void cleanup() { f.reset(); }

    // ---- Settings save ----

    void saveWritesEveryValueInOrder_data()
    {
        // Both rows click a button found by object name, so both buttons must lead to the same
        // save with the same writes.
        QTest::addColumn<QString>("button");
        QTest::newRow("tab Ustawienia") << "ZapiszUstawienia";
        QTest::newRow("tab Wybór trybu") << "ZapiszWyborTrybu";
    }
    void saveWritesEveryValueInOrder()
    {
        QFETCH(QString, button);
        changeOptions();
        const QString bakBefore = form().hidden.LabelBAK_Katalog;

        // toLatin1 is enough because the object names are plain ASCII.
        f->get<QPushButton>(button.toLatin1().constData())->click();

        // One write per entry of settingsValues(), in the layout's order, is expected under the
        // settings key.
        const auto options = writesUnder(registry(), kSettingsKey);
        QCOMPARE(options.size(), settingsValues().size());
        // The values changeOptions moves away from design; every other entry must still equal the
        // layout's designValue, so a save that writes a wrong value for an untouched control fails
        // here.
        const std::map<std::string, std::string> changed = {
            {"Kompresja", "2"},    {"Antywirus", "/usr/bin/skaner"}, {"WiekBazy", "30"}, {"AutoHTML", "1"},
            {"Ukryty", "0"},       {"Dzwieki", "0"},                 {"Ignorowanie", "0"}, {"Zaawansowany", "1"},
            {"Bezpieczny", "0"},
        };
        // Write i is paired with layout entry i, so an order change fails on the name before the
        // value is compared.
        for (std::size_t i = 0; i < options.size(); ++i) {
            const auto& layout = settingsValues()[i];
            QCOMPARE(options[i].name, std::string(layout.name));
            const auto other = changed.find(options[i].name);
            QCOMPARE(options[i].value, other != changed.end() ? other->second : std::string(layout.designValue));
        }
        // The statistics key gets exactly three writes: the two folders from Edit4 and Edit5, then
        // the ignore threshold.
        const auto stats = writesUnder(registry(), kStatsKey);
        QCOMPARE(stats.size(), std::size_t(3));
        QCOMPARE(stats[0].name + "=" + stats[0].value, "BAKKatalog=" + form().settingsTab.Edit4->text().toStdString());
        QCOMPARE(stats[1].name + "=" + stats[1].value, "LOGKatalog=" + form().settingsTab.Edit5->text().toStdString());
        // Stored as the field holds it: nothing is validated.
        QCOMPARE(stats[2].name + "=" + stats[2].value, std::string("RozmiarIgnoral=abc"));
        // The monitor key gets the disk, the temporary folder and Load, in that order; Load "0"
        // goes with the monitor autostart being off.
        const auto monitor = writesUnder(registry(), kMonitorKey);
        QCOMPARE(monitor.size(), std::size_t(3));
        QCOMPARE(monitor[0].name + "=" + monitor[0].value, std::string("Dysk=/dane/"));
        QCOMPARE(monitor[1].name + "=" + monitor[1].value, std::string("Temporary=/tmp/"));
        QCOMPARE(monitor[2].name + "=" + monitor[2].value, std::string("Load=0"));
        // Then the folder menu's two commands (the monitor's autostart is off: no Run value).
        QCOMPARE(registry().writes.size(), options.size() + 8);
        const auto& last = registry().writes;
        // The two command keys are the last writes of the save and are compared exactly, leading
        // backslash included.
        QCOMPARE(last[last.size() - 2].key, std::string("\\Directory\\shell\\Miotluj tutaj !\\command"));
        QCOMPARE(last[last.size() - 1].key, std::string("\\Drive\\shell\\Miotluj tutaj !\\command"));

        // Exactly one message, the success information; no error may appear before it.
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const auto& shown = f->platform.dialogs.messages[0];
        QCOMPARE(shown.text, std::string(kSaved));
        QVERIFY(QString::fromStdString(shown.title).startsWith(QStringLiteral("Zapisano ")));
        QVERIFY(shown.icon == MessageIcon::Information);
        // The folders in use change only at the next start.
        QCOMPARE(form().hidden.LabelBAK_Katalog, bakBefore);
    }

    // A round trip: save, destroy the window, then create a new one on the same fake registry,
    // which must show every saved value again.
    void savedSettingsAreReadBackAtTheNextStart()
    {
        changeOptions();
        form().settingsTab.ZapiszUstawienia->click();
        const QString bak = form().settingsTab.Edit4->text();
        // Resetting the form runs the window's shut-down; create then reads the registry as a new
        // start does.
        f->form.reset();

        f->create();
        TSearchForm& next = form();
        // RadioButton3 and RadioButton4 form the mode pair, so restoring one must leave the other
        // off.
        QVERIFY(next.modeTab.RadioButton3->isChecked());
        QVERIFY(!next.modeTab.RadioButton4->isChecked());
        QCOMPARE(next.settingsTab.rgCompressionLevel->itemIndex(), 2);
        QCOMPARE(next.settingsTab.EditAntywirus->text(), QStringLiteral("/usr/bin/skaner"));
        QCOMPARE(next.settingsTab.EditWiekBazy->text(), QStringLiteral("30"));
        QVERIFY(next.settingsTab.CheckBox102->isChecked());
        QVERIFY(!next.settingsTab.CheckBox145->isChecked());
        QVERIFY(!next.settingsTab.CheckBoxDzwieki->isChecked());
        // Values that changeOptions left alone come back as they were stored, and the start-up
        // reactions do not change them here.
        QVERIFY(next.settingsTab.CheckBox100->isChecked());
        QVERIFY(!next.settingsTab.CheckBoxSpeed->isChecked());
        QVERIFY(!next.settingsTab.CheckBox141->isChecked());
        // Ignorowanie "0" read back disables the threshold field, while its text "abc" is still
        // restored.
        QVERIFY(!next.settingsTab.EditRozmiarIgnorowania->isEnabled());
        QCOMPARE(next.settingsTab.EditRozmiarIgnorowania->text(), QStringLiteral("abc"));
        // At the next start the folder in use takes the saved Edit4 value, unlike just after the
        // save, when it stayed unchanged.
        QCOMPARE(next.hidden.LabelBAK_Katalog, bak);
        QCOMPARE(next.settingsTab.Edit4->text(), bak);
        QCOMPARE(next.settingsTab.EditDysk->text(), QStringLiteral("/dane/"));
        QCOMPARE(next.settingsTab.EditTemporary->text(), QStringLiteral("/tmp/"));
    }

    // Each row fails every change under one key. The counts show how far the save got: the
    // settings key comes first with 29 option writes, then statistics with 3, then the monitor
    // key.
    void registryFailureEndsTheSaveWhereItHappens_data()
    {
        QTest::addColumn<QString>("failingKey");
        QTest::addColumn<int>("optionWrites");
        QTest::addColumn<int>("statsWrites");
        // Failing the first key stops the save before any write, so both counts are 0.
        QTest::newRow("Ustawienia") << QString::fromStdString(kSettingsKey) << 0 << 0;
        QTest::newRow("Skanowan") << QString::fromStdString(kStatsKey) << 29 << 0;
        QTest::newRow("Monitor") << QString::fromStdString(kMonitorKey) << 29 << 3;
    }
    void registryFailureEndsTheSaveWhereItHappens()
    {
        QFETCH(QString, failingKey);
        QFETCH(int, optionWrites);
        QFETCH(int, statsWrites);
        changeOptions();
        // Writes under the chosen key are refused; writes already made under the other keys stay.
        registry().failChangesUnder(Hive::CurrentUser, failingKey.toStdString());

        form().settingsTab.ZapiszUstawienia->click();

        // Monitor writes are expected to be zero in every row, since the save stops at the failing
        // key or earlier.
        QCOMPARE(int(writesUnder(registry(), kSettingsKey).size()), optionWrites);
        QCOMPARE(int(writesUnder(registry(), kStatsKey).size()), statsWrites);
        QVERIFY(writesUnder(registry(), kMonitorKey).empty());
        // What was written before the failure stays.
        if (optionWrites) QCOMPARE(stored(kSettingsKey, "Zaawansowany"), std::string("1"));
        // A failure gives one error message with only OK, and no success message follows it.
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const auto& shown = f->platform.dialogs.messages[0];
        QCOMPARE(shown.text, std::string(kRegistryFailure));
        QVERIFY(QString::fromStdString(shown.title).startsWith(QStringLiteral("Błąd ")));
        QVERIFY(shown.icon == MessageIcon::Error);
        QVERIFY(shown.buttons == MessageButtons::Ok);
    }

    // ---- Statistics reset ----

    void resetAnswered_data()
    {
        // Yes and No answer the single question the reset asks.
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void resetAnswered()
    {
        QFETCH(bool, yes);
        // Deletions of this run on top of the stored lifetime total.
        form().hidden.deletions.setStoredBytes(100);
        form().hidden.deletions.add(pathOnlyRecord("/d/a.tmp"), 200, false, false);
        // One queued answer, used by the reset's question.
        f->platform.dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};

        // SpeedButton1 is the statistics reset.
        form().settingsTab.SpeedButton1->click();

        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const auto& asked = f->platform.dialogs.messages[0];
        QCOMPARE(asked.text, std::string(kResetQuestion));
        QVERIFY(QString::fromStdString(asked.title).startsWith(QStringLiteral("Ostrzeżenie")));
        QVERIFY(asked.icon == MessageIcon::Warning);
        QVERIFY(asked.buttons == MessageButtons::YesNo);
        // With No, nothing is written and the counters keep the usual settings' 7 and 3.
        if (!yes) {
            QVERIFY(registry().writes.empty());
            QCOMPARE(f->text("Label16"), QStringLiteral("7"));
            QCOMPARE(f->text("Label15"), QStringLiteral("3"));
            QCOMPARE(form().hidden.deletions.lifetimeBytes(), 300);
            return;
        }
        // With Yes, all five statistics labels and Edit1 become "0", and both byte totals are
        // cleared.
        for (const char* name : {"Label15", "Label16", "Label20", "Label22", "Label26"})
            QCOMPARE(f->text(name), QStringLiteral("0"));
        QCOMPARE(form().hidden.Edit1, QStringLiteral("0"));
        QCOMPARE(form().hidden.deletions.lifetimeBytes(), 0);
        QCOMPARE(form().hidden.deletions.runBytes(), 0);
        // The four statistics values and the deleted-list counter under kDeletedKey are stored as
        // "0".
        for (const char* name : {"Liczba", "Data", "Skasowano", "SkasowanoMB"})
            QCOMPARE(stored(kStatsKey, name), std::string("0"));
        QCOMPARE(stored(kDeletedKey, "ListBox"), std::string("0"));
        // The folders of the same key are left alone.
        QCOMPARE(stored(kStatsKey, "RozmiarIgnoral"), std::string("2570000"));
    }

    // The two ways the statistics cannot be written: the write is refused, or the key no longer
    // exists.
    void resetWhenStatisticsCannotBeWrittenStillClearsTheCounters_data()
    {
        QTest::addColumn<bool>("keyMissing");
        QTest::newRow("write refused") << false;
        QTest::newRow("key missing") << true;
    }
    void resetWhenStatisticsCannotBeWrittenStillClearsTheCounters()
    {
        QFETCH(bool, keyMissing);
        // deleteKey removes the key, while failChangesUnder keeps it and refuses writes under it.
        if (keyMissing) registry().deleteKey(Hive::CurrentUser, kStatsKey);
        else registry().failChangesUnder(Hive::CurrentUser, kStatsKey);
        // Cleared after the setup so the check below sees only the reset's writes.
        registry().writes.clear();
        f->platform.dialogs.answers = {MessageAnswer::Yes};

        form().settingsTab.SpeedButton1->click();

        // The question is message 0 and the write error is message 1, shown under the application
        // title.
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(2));
        const auto& failure = f->platform.dialogs.messages[1];
        QCOMPARE(failure.title, std::string(kApplicationTitle));
        QVERIFY(failure.icon == MessageIcon::Error);
        QVERIFY(!failure.text.empty());
        QVERIFY(registry().writes.empty());
        // Either the key is missing or it still holds the stored "7": nothing was written.
        QVERIFY(!registry().keyExists(Hive::CurrentUser, kStatsKey) || stored(kStatsKey, "Liczba") == "7");
        // The window's counters are cleared even though storing them failed.
        for (const char* name : {"Label15", "Label16", "Label20", "Label22", "Label26"})
            QCOMPARE(f->text(name), QStringLiteral("0"));
        QCOMPARE(form().hidden.Edit1, QStringLiteral("0"));
    }

    // ---- Option reactions ----

    void speedOptionClearsTheMonitoringOptions()
    {
        // Sets up all three monitoring boxes and a compression level, so the speed option's effect
        // on each is visible.
        form().settingsTab.CheckBox102->setChecked(true);
        form().settingsTab.rgCompressionLevel->setItemIndex(3);
        QVERIFY(form().settingsTab.CheckBox100->isChecked() && form().settingsTab.CheckBox103->isChecked());

        // A click, not setChecked, so the reaction runs as it does for a user's click.
        form().settingsTab.CheckBoxSpeed->click();

        QVERIFY(form().settingsTab.CheckBoxSpeed->isChecked());
        QVERIFY(!form().settingsTab.CheckBox100->isChecked());
        QVERIFY(!form().settingsTab.CheckBox102->isChecked());
        QVERIFY(!form().settingsTab.CheckBox103->isChecked());
        // Turning speed on also resets compression to index 0.
        QCOMPARE(form().settingsTab.rgCompressionLevel->itemIndex(), 0);

        // Unchecking it changes nothing else.
        form().settingsTab.rgCompressionLevel->setItemIndex(2);
        // Turning it off leaves the monitoring boxes off and keeps compression at 2; no message is
        // shown.
        form().settingsTab.CheckBoxSpeed->click();
        QVERIFY(!form().settingsTab.CheckBox100->isChecked());
        QCOMPARE(form().settingsTab.rgCompressionLevel->itemIndex(), 2);
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    void monitoringOptionUnchecksSpeedOnly_data()
    {
        QTest::addColumn<QString>("option");
        // One row per monitoring box; the row name is the box's object name, which the check below
        // relies on.
        for (const char* name : {"CheckBox100", "CheckBox102", "CheckBox103"}) QTest::newRow(name) << name;
    }
    void monitoringOptionUnchecksSpeedOnly()
    {
        QFETCH(QString, option);
        // Speed on first clears the three boxes and compression; compression is then set to 1 so
        // any later change to it shows.
        form().settingsTab.CheckBoxSpeed->click();
        form().settingsTab.rgCompressionLevel->setItemIndex(1);

        // Clicking one monitoring box checks it and turns speed off, while the other two stay off
        // and compression stays 1.
        f->get<QCheckBox>(option.toLatin1().constData())->click();

        QVERIFY(!form().settingsTab.CheckBoxSpeed->isChecked());
        for (QCheckBox* box : {form().settingsTab.CheckBox100, form().settingsTab.CheckBox102, form().settingsTab.CheckBox103})
            QCOMPARE(box->isChecked(), box->objectName() == option);
        QCOMPARE(form().settingsTab.rgCompressionLevel->itemIndex(), 1);
    }

    void thresholdFieldFollowsAutoIgnore()
    {
        // Design state: the box is checked and the field enabled; each click toggles both
        // together.
        QVERIFY(form().settingsTab.CheckBox141->isChecked());
        QVERIFY(form().settingsTab.EditRozmiarIgnorowania->isEnabled());
        form().settingsTab.CheckBox141->click();
        QVERIFY(!form().settingsTab.EditRozmiarIgnorowania->isEnabled());
        form().settingsTab.CheckBox141->click();
        QVERIFY(form().settingsTab.EditRozmiarIgnorowania->isEnabled());
    }

    // With Kompresja 3 and the three monitoring flags at 1, a stored SpeedUp "1" still ends with
    // speed on, the boxes off and compression 0; SpeedUp "0" keeps them all.
    void storedOptionsRunTheReactionsAtStartUp_data()
    {
        QTest::addColumn<QString>("speedUp");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("compression");
        QTest::newRow("SpeedUp 1 wins over AutoLog 1") << "1" << true << false << 0;
        QTest::newRow("SpeedUp 0 keeps them") << "0" << false << true << 3;
    }
    void storedOptionsRunTheReactionsAtStartUp()
    {
        QFETCH(QString, speedUp);
        QFETCH(bool, speed);
        QFETCH(bool, monitoring);
        QFETCH(int, compression);
        // The window is destroyed before the values change, so create reads them as a start does.
        f->form.reset();
        f->setting("Kompresja", "3");
        f->setting("AutoLog", "1");
        f->setting("AutoHTML", "1");
        f->setting("AutoAtrybut", "1");
        f->setting("SpeedUp", speedUp.toStdString());
        f->setting("Ignorowanie", "0");
        f->create();

        QCOMPARE(form().settingsTab.CheckBoxSpeed->isChecked(), speed);
        QCOMPARE(form().settingsTab.CheckBox100->isChecked(), monitoring);
        QCOMPARE(form().settingsTab.CheckBox102->isChecked(), monitoring);
        QCOMPARE(form().settingsTab.CheckBox103->isChecked(), monitoring);
        QCOMPARE(form().settingsTab.rgCompressionLevel->itemIndex(), compression);
        // Ignorowanie "0" disables the threshold field at start in both rows.
        QVERIFY(!form().settingsTab.EditRozmiarIgnorowania->isEnabled());
    }
};

// Runs every private slot as a test case, with init and cleanup around each.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
