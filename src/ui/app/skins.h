// Skins: a skin file (".skn") holds a Qt style sheet that re-skins every window of the
// program at once; an empty choice is the default look built into the program. The chosen
// file is applied when picked and at every start; it is stored by the settings save.
#pragma once

#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

struct Components;
struct SettingsTab;

class SkinControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        SettingsTab& settingsTab;  // the skin field and its button
        Components& components;    // the skin file dialog
    };
    // Wires its reaction to the settings tab's button.
    SkinControl(const Services& services, Regions regions, QObject* parent);

    // The skin named by the settings field, or the default look when it is empty. A file
    // that cannot be read leaves the look as it is and reports nothing.
    void applyChosen();
    void Button30Click();  // "Zmień skórkę"

private:
    const Services m_services;
    Regions m_ui;
};

} // namespace mtl::ui
