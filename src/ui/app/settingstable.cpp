/*
 * Binds each stored setting to the window control of the same design name and turns it into text
 * or back. The constructor pairs every entry of settingsValues() with one control and keeps the
 * pairs in that order. The save reads them in that order through storedValues(). Start-up applies
 * them in load-step order through apply(). The kind of each value decides how its control is cast
 * and read or set: radio group, line edit, check box or mode radio button.
 */
#include "ui/app/settingstable.h"

#include "core/common/countertext.h"
#include "core/common/errors.h"
#include "core/filters/scanmodes.h"
#include "ui/app/formstate.h"
#include "ui/app/regions/modetab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

namespace mtl::ui {

// The list has 29 controls, and each value searches it from the start. A value's control field
// must equal a control's objectName exactly.
SettingsTable::SettingsTable(SettingsTab& tab, ModeTab& modes)
{
    // The controls a stored value may stand behind; each value finds its own by design name.
    const std::vector<QObject*> controls = {
        tab.rgCompressionLevel, tab.EditSkin, tab.EditAntywirus, tab.EditWiekBazy, tab.CheckBox1,
        tab.CheckBox100, tab.CheckBox99, tab.cbRecursive, tab.CheckBox102, tab.CheckBox103, tab.CheckBox122,
        tab.CheckBoxSpeed, tab.CheckBoxDzwieki, tab.CheckBoxUpdate, tab.CheckBox141, tab.CheckBox144,
        tab.CheckBox145, tab.CheckBox146, tab.CheckBox148, tab.CheckBox149, modes.RadioButton1,
        modes.RadioButton2, modes.RadioButton3, modes.RadioButton4, modes.RadioButton5, modes.RadioButton6,
        modes.RadioButton7, modes.RadioButton8, modes.RadioButton9,
    };
    for (const SettingValue& value : settingsValues()) {
        // The first control whose objectName matches is used.
        const auto control = std::find_if(controls.begin(), controls.end(), [&value](const QObject* candidate) {
            return candidate->objectName().toStdString() == value.control;
        });
        // The layout and the window are built together; a value without its control is a defect.
        if (control == controls.end())
            throw std::logic_error("no control " + std::string(value.control) + " for " + std::string(value.name));
        // The binding keeps the address of the value as settingsValues() returns it, together with
        // the matched control.
        m_bindings.push_back({&value, *control});
    }
}

std::vector<std::pair<std::string_view, std::string>> SettingsTable::storedValues() const
{
    std::vector<std::pair<std::string_view, std::string>> values;
    for (const auto& [value, control] : m_bindings) {
        std::string text;
        switch (value->kind) {
        // A group whose third item is chosen stores "2".
        case SettingKind::Choice: text = std::to_string(static_cast<RadioGroup*>(control)->itemIndex()); break;
        case SettingKind::Text: text = toBytes(static_cast<QLineEdit*>(control)->text()); break;
        case SettingKind::Flag:
        // Flags and modes are stored the same way: checked gives "1" and unchecked gives "0".
        case SettingKind::Mode: text = static_cast<QAbstractButton*>(control)->isChecked() ? "1" : "0"; break;
        }
        values.emplace_back(value->name, std::move(text));
    }
    return values;
}

void SettingsTable::apply(const std::function<std::string(std::string_view)>& stored,
                          const std::function<void(const ScanMode&)>& modeChosen) const
{
    // The bindings are sorted in a copy, so the stored order in m_bindings stays as it is for
    // storedValues(). The sort is stable, so values with the same loadStep keep their stored
    // order. For example, two values both with step 1 are applied in the order the save writes
    // them.
    std::vector<Binding> inLoadOrder = m_bindings;
    std::stable_sort(inLoadOrder.begin(), inLoadOrder.end(),
                     [](const Binding& a, const Binding& b) { return a.value->loadStep < b.value->loadStep; });
    for (const auto& [value, control] : inLoadOrder) {
        const std::string text = stored(value->name);
        switch (value->kind) {
        case SettingKind::Choice:
            // Only the save writes this value, always as one digit; anything else keeps the
            // design choice.
            if (text.empty()) break;
            try {
                auto* group = static_cast<RadioGroup*>(control);
                const auto index = parseInteger(text);
                // With four items, "3" selects the last one and "7" is ignored. A text such as "x"
                // throws ConversionError, which the empty catch below swallows, so the design
                // choice stays.
                if (index >= 0 && index < group->itemCount()) group->setItemIndex(int(index));
            } catch (const ConversionError&) {
            }
            break;
        // Whatever stored returns, an empty text included, replaces the field.
        case SettingKind::Text: static_cast<QLineEdit*>(control)->setText(qs(text)); break;
        case SettingKind::Flag: {
            auto* box = static_cast<QCheckBox*>(control);
            // A text other than "1" or "0", such as an empty one, leaves the box as designed.
            if (text == "1") box->setChecked(true);
            else if (text == "0") box->setChecked(false);
            break;
        }
        case SettingKind::Mode: {
            auto* button = static_cast<QRadioButton*>(control);
            if (text == "1") {
                button->setChecked(true);
                // The scan mode is looked up by the value's own name, and modeChosen is called
                // only after the button is checked.
                modeChosen(*findScanMode(value->name));
            } else if (text == "0") {
                // A plain setChecked(false) does not uncheck a checked auto-exclusive radio button
                // in Qt, so a helper does the unchecking.
                uncheckRadio(button);
            }
            break;
        }
        }
    }
}

} // namespace mtl::ui
