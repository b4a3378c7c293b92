// The settings and statistics store behind the window: the settings save of both
// "Zastosuj wprowadzone zmiany" buttons, the statistics reset and the option reactions.
// The reactions are wired before start-up applies the stored options, so a stored value that
// changes a box runs its reaction exactly as a click would.
#pragma once

#include "core/platform/services.h"
#include "ui/app/settingstable.h"

#include <QObject>

namespace mtl::ui {

struct Counters;
struct HiddenControls;
struct ModeTab;
struct SettingsTab;

class SettingsControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        SettingsTab& settingsTab;
        ModeTab& modeTab;  // the checked scan mode is stored with the settings
        Counters& counters;  // the lifetime statistics
        HiddenControls& hidden;
    };
    // Wires its reactions to the regions' controls.
    SettingsControl(const Services& services, Regions regions, QObject* parent);

    void ZapiszUstawieniaClick();  // settings save
    void ZapiszWyborTrybuClick();  // the same save from the tab "Wybór trybu"
    void SpeedButton1Click();      // statistics reset

    // Option reactions; each looks at the box's new state.
    void CheckBoxSpeedClick();
    void CheckBox100Click();
    void CheckBox102Click();
    void CheckBox103Click();
    void CheckBox141Click();

    // The stored settings bound to their controls, for start-up's load.
    const SettingsTable& table() const { return m_table; }

private:
    // Steps 1 to 4 of the save; a RegistryError ends them where it happens.
    void writeSettings();

    const Services m_services;
    Regions m_ui;
    SettingsTable m_table;
};

} // namespace mtl::ui
