/*
 * Keeps each control's hint in a dynamic property apart from its tooltip, so the tooltip can be
 * cleared and set again without losing the hint. setHint stores the hint and shows it, and
 * setHintOff stores it without showing it. showHint sets the tooltip from the stored hint or
 * clears it. CheckBox99Click applies that switch to a fixed set of the form's controls.
 */
#include "ui/app/hints.h"

#include "ui/app/searchform.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/foldertree.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include <array>

namespace mtl::ui {

namespace {
constexpr const char* kHintProperty = "mtlHint";
}

void setHint(QWidget& control, const QString& hint)
{
    control.setProperty(kHintProperty, hint);
    control.setToolTip(hint);
}

void setHintOff(QWidget& control, const QString& hint)
{
    control.setProperty(kHintProperty, hint);
    control.setToolTip(QString());
}

QString hintOf(const QWidget& control)
{
    const QVariant stored = control.property(kHintProperty);
    // A control never given a hint through setHint or setHintOff answers with its current tooltip.
    return stored.isValid() ? stored.toString() : control.toolTip();
}

void showHint(QWidget& control, bool on)
{
    control.setToolTip(on ? hintOf(control) : QString());
}

} // namespace mtl::ui

void TSearchForm::CheckBox99Click()
{
    // The switch covers these controls only; every other control keeps its own hint (the
    // start button, the scan path and the auto-ignore threshold go on showing theirs).
    const std::array<QWidget*, 38> switched = {
        left.DhCheckFolder1, settingsTab.SpeedButton1, left.SpeedButton4, left.Button1, restoreTab.Button2, restoreTab.Button3, left.Button4,
        ignoreTab.Button5, settingsTab.Button6, settingsTab.ZapiszUstawienia, modeTab.Button10, modeTab.Button14, ignoreTab.Button16, restoreTab.Button17,
        modeTab.Button20, modeTab.ZapiszWyborTrybu, restoreTab.Button23, restoreTab.Button24, modeTab.Button27, modeTab.Button29, ignoreTab.Button31,
        settingsTab.Button35, left.btnStop, descriptionsTab.EditWyszukaj, left.LabelAlerty, modeTab.RadioButton1, modeTab.RadioButton2,
        modeTab.RadioButton3, modeTab.RadioButton4, modeTab.RadioButton5, modeTab.RadioButton6, settingsTab.CheckBoxSpeed, left.Alert_Niski,
        left.Alert_Sredni, left.Alert_Wysoki, restoreTab.FileListBox1, restoreTab.FileListBox2, left.Praca_W_Tle,
    };
    // Each listed control is set to match the checkbox's current state, so calling this again
    // reapplies the same state rather than toggling it.
    const bool on = settingsTab.CheckBox99->isChecked();
    for (QWidget* control : switched)
        mtl::ui::showHint(*control, on);
}
