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
    for (QWidget* child : window.findChildren<QWidget*>()) child->setToolTipDuration(milliseconds);
}

} // namespace mtl::ui
