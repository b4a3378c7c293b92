/*
 * Saves settings and statistics, resets the statistics, and keeps the option boxes consistent with
 * each other. The constructor connects three buttons on click and five option boxes on toggle,
 * each through connectGuarded with the dialogs service. A settings save gets each stored value's
 * text from the SettingsTable built here. It then writes to the registry and, through the
 * integration calls, to the desktop, and shows one message whether it succeeds or is refused. The
 * statistics reset asks first, then writes zeros to the registry and clears the counters on screen
 * and the hidden byte total. The same table is handed to start-up's load through table().
 */
#include "ui/app/settingsstore.h"

#include "core/app/settingslayout.h"
#include "core/common/errors.h"
#include "core/integration/shellintegration.h"
#include "core/platform/dialogs.h"
#include "core/platform/registry.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/modetab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/app/formstate.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/guardedconnect.h"
#include "ui/widgets/radiogroup.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace mtl::ui {

// m_table is built here from the two tab regions. SettingsTable throws std::logic_error when a
// stored value has no control of its name, so a layout that does not match the window fails while
// this object is being created.
SettingsControl::SettingsControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions), m_table(regions.settingsTab, regions.modeTab)
{
    Dialogs& dialogs = m_services.dialogs;
    SettingsTab& tab = m_ui.settingsTab;
    // Each button is paired with its member handler, so one loop can connect all three the same
    // way.
    const std::pair<QPushButton*, void (SettingsControl::*)()> buttons[] = {
        {tab.ZapiszUstawienia, &SettingsControl::ZapiszUstawieniaClick},
        {m_ui.modeTab.ZapiszWyborTrybu, &SettingsControl::ZapiszWyborTrybuClick},
        {tab.SpeedButton1, &SettingsControl::SpeedButton1Click},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);

    // toggled, not clicked: start-up sets the stored states from code, and a state that
    // changes must run the reaction as a user's click would.
    const std::pair<QCheckBox*, void (SettingsControl::*)()> options[] = {
        {tab.CheckBoxSpeed, &SettingsControl::CheckBoxSpeedClick},
        {tab.CheckBox100, &SettingsControl::CheckBox100Click},
        {tab.CheckBox102, &SettingsControl::CheckBox102Click},
        {tab.CheckBox103, &SettingsControl::CheckBox103Click},
        {tab.CheckBox141, &SettingsControl::CheckBox141Click},
    };
    // The reactions cannot loop. Checking CheckBoxSpeed unchecks CheckBox100, 102 and 103; each of
    // their reactions acts only when its own box is checked, so they do nothing. Checking
    // CheckBox100 unchecks CheckBoxSpeed, whose reaction returns at once because its box is no
    // longer checked.
    for (const auto& [box, handler] : options)
        connectGuarded(box, &QCheckBox::toggled, this, dialogs, handler);
}

// ---- Settings save ----------------------------------------------------------------------------

void SettingsControl::writeSettings()
{
    auto& registry = m_services.registry;
    {
        // The key is created when missing, so a first save works on a fresh account.
        auto key = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUstawienia), true);
        // Every bound value is written in the table's stored order, each as text: the compression
        // index as digits and boxes as "1" or "0".
        for (const auto& [name, value] : m_table.storedValues()) key.writeString(name, value);
    }
    {
        auto stats = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeySkanowan), true);
        // The two folders and the ignore size go into the statistics key, not the settings key;
        // start-up reads them back from there.
        stats.writeString("BAKKatalog", toBytes(m_ui.settingsTab.Edit4->text()));
        stats.writeString("LOGKatalog", toBytes(m_ui.settingsTab.Edit5->text()));
        stats.writeString("RozmiarIgnoral", toBytes(m_ui.settingsTab.EditRozmiarIgnorowania->text()));
    }
    // The drive and temporary fields are written as the monitor's values, which start-up reads
    // back into the same two fields.
    writeMonitorValues(registry, toBytes(m_ui.settingsTab.EditDysk->text()),
                       toBytes(m_ui.settingsTab.EditTemporary->text()));
    // The desktop ties, in this order: the monitor's autostart, then the folder menu entries.
    const auto targets = IntegrationTargets::forExecutableFolder(m_services.executableFolder);
    // Start-up reads this box back as whether the monitor's run value exists under the
    // machine-wide run key.
    saveAutostart(registry, targets, m_ui.settingsTab.CheckBox2->isChecked());
    saveFolderMenu(registry, targets, m_ui.settingsTab.CheckBox1->isChecked());
}

void SettingsControl::ZapiszUstawieniaClick()
{
    auto& dialogs = m_services.dialogs;
    // A registry value, or a desktop file that mirrors one, could not be written. What was
    // written before the failure stays written.
    const auto refused = [&dialogs] {
        dialogs.message({"Błąd dostępu do rejestru. Nie masz uprawnień Administratora ?!", "Błąd      ",
                         MessageIcon::Error, MessageButtons::Ok});
    };
    // Only registry and file failures get the permission message. Any other failure leaves this
    // method and goes to the guarded boundary. The success message is shown only when every step
    // has finished.
    try {
        writeSettings();
    } catch (const RegistryError&) {
        refused();
        return;
    } catch (const FileError&) {
        refused();
        return;
    }
    dialogs.message({"Zapisano nowe ustawienia Miotlarza.\nZmiany będą wykonywane od następnego uruchomienia.",
                     "Zapisano      ", MessageIcon::Information, MessageButtons::Ok});
}

void SettingsControl::ZapiszWyborTrybuClick() { ZapiszUstawieniaClick(); }

// ---- Statistics reset ---------------------------------------------------------------------------

void SettingsControl::SpeedButton1Click()
{
    auto& dialogs = m_services.dialogs;
    const auto answer = dialogs.message(
        {"Wszystkie statystyki programu o przeprowadzonych skanowaniach,\nliczbie usuniętych plików i ich rozmiar, "
         "zostaną wykasowane !\n\nCzy chcesz kontynuować i wykasować statystyki ?",
         "Ostrzeżenie      ", MessageIcon::Warning, MessageButtons::YesNo});
    // Any answer but Yes, including closing the box, leaves the registry and the counters
    // untouched.
    if (answer != MessageAnswer::Yes) return;

    auto& registry = m_services.registry;
    try {
        // Not created: without the key there are no stored statistics to clear.
        auto stats = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeySkanowan), false);
        // All four values become "0". If opening the key fails, the catch below skips the
        // remaining registry writes.
        for (const char* name : {"Liczba", "Data", "Skasowano", "SkasowanoMB"}) stats.writeString(name, "0");
        auto deleted = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUsunieto), true);
        deleted.writeString("ListBox", "0");
    } catch (const Error& error) {
        // The counters on screen are cleared all the same.
        showGeneralError(dialogs, error);
    }

    // The five counters are zeroed even after a registry failure, so the screen shows the reset
    // that was asked for.
    for (CounterLabel* counter : {&m_ui.counters.Label15, &m_ui.counters.Label16, &m_ui.counters.Label20,
                                  &m_ui.counters.Label22, &m_ui.counters.Label26})
        counter->set(0);
    // Start-up seeds Edit1 and the byte total from the stored total. Resetting both here keeps the
    // run's total from going on from the old figure.
    m_ui.hidden.Edit1 = QStringLiteral("0");
    m_ui.hidden.deletions.resetBytes();
}

// ---- Option reactions ---------------------------------------------------------------------------

void SettingsControl::CheckBoxSpeedClick()
{
    // Work monitoring off: no log, no report, no attribute clearing, the fastest packing.
    if (!m_ui.settingsTab.CheckBoxSpeed->isChecked()) return;
    m_ui.settingsTab.CheckBox100->setChecked(false);
    m_ui.settingsTab.CheckBox102->setChecked(false);
    m_ui.settingsTab.CheckBox103->setChecked(false);
    // Index 0 of the compression choice is the fastest packing.
    m_ui.settingsTab.rgCompressionLevel->setItemIndex(0);
}

void SettingsControl::CheckBox100Click()
{
    // Only checking a box clears the speed option; unchecking leaves it as it is.
    if (m_ui.settingsTab.CheckBox100->isChecked()) m_ui.settingsTab.CheckBoxSpeed->setChecked(false);
}

void SettingsControl::CheckBox102Click()
{
    if (m_ui.settingsTab.CheckBox102->isChecked()) m_ui.settingsTab.CheckBoxSpeed->setChecked(false);
}

void SettingsControl::CheckBox103Click()
{
    if (m_ui.settingsTab.CheckBox103->isChecked()) m_ui.settingsTab.CheckBoxSpeed->setChecked(false);
}

void SettingsControl::CheckBox141Click()
{
    // Because the reaction runs on toggle, start-up's load of CheckBox141 also sets whether the
    // field can be edited.
    m_ui.settingsTab.EditRozmiarIgnorowania->setEnabled(m_ui.settingsTab.CheckBox141->isChecked());
}

} // namespace mtl::ui
