// Small helpers the main window's handlers share: the rules for setting controls from code,
// and how long hints stay. The path text conversion and the control builders come along,
// since every handler uses them.
#pragma once

#include "ui/platform/pathtext.h"
#include "ui/widgets/controlbuilder.h"

class QRadioButton;
class QWidget;

namespace mtl::ui {

// Unchecks a radio button even when it is the checked member of an exclusive group, which
// Qt otherwise refuses; the other members stay as they are and no reaction runs.
void uncheckRadio(QRadioButton* button);

// How long hints stay on screen once shown, for the window and every control in it.
void setHintDuration(QWidget& window, int milliseconds);

} // namespace mtl::ui
