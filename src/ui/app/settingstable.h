// The stored settings bound to the window's controls: one table, in the order the save
// writes it, that the settings save reads from and start-up's load applies to (in the load
// order the table gives).
#pragma once

#include "core/app/settingslayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QObject;

namespace mtl {
struct ScanMode;
}

namespace mtl::ui {

struct ModeTab;
struct SettingsTab;

class SettingsTable {
public:
    SettingsTable(SettingsTab& settingsTab, ModeTab& modeTab);

    // Each value's name and the text to store, from the current state of its control: the
    // compression index as a number, texts as they stand, boxes and mode buttons as "1" or "0".
    std::vector<std::pair<std::string_view, std::string>> storedValues() const;

    // Applies stored texts in the load order. `stored` reads a value by name. A choice takes
    // a whole number within its items (anything else keeps the design choice); a text goes
    // into its field; a box or mode button "1" checks it and "0" unchecks it, any other text
    // leaves it. Setting a state that differs runs the control's reaction as a click would;
    // after a mode's "1" checks its button, `modeChosen` loads that mode's list.
    void apply(const std::function<std::string(std::string_view name)>& stored,
               const std::function<void(const ScanMode&)>& modeChosen) const;

private:
    struct Binding {
        const SettingValue* value;
        QObject* control;
    };
    std::vector<Binding> m_bindings;  // in the stored order
};

} // namespace mtl::ui
