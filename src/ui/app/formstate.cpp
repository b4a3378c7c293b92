/*
 * Two widget helpers. uncheckRadio lifts a radio button's group or auto exclusivity just long
 * enough to clear it, then restores the old setting. setHintDuration sets the tooltip duration on
 * a widget and, recursively, on every widget among its children.
 */
#include "ui/app/formstate.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace mtl::ui {

void uncheckRadio(QRadioButton* button)
{
    if (!button->isChecked()) return;
    if (QButtonGroup* group = button->group()) {
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(exclusive);
    } else {
        const bool autoExclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
    }
}

void setHintDuration(QWidget& window, int milliseconds)
{
    window.setToolTipDuration(milliseconds);
    for (QObject* child : window.children()) {
        if (auto* control = qobject_cast<QWidget*>(child)) setHintDuration(*control, milliseconds);
    }
}

} // namespace mtl::ui
