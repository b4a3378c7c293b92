/*
 * Places the progress gauge under the tab control with a range of 0 to 100. Two status labels
 * share one full-width rectangle at the bottom with the same sunken panel look. showScanning and
 * showReady switch which label is visible and empty both.
 */
#include "ui/app/regions/statusbar.h"

#include "ui/widgets/controlbuilder.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace mtl::ui {

void StatusBar::setupUi(QWidget* window)
{
    EncartaGauge = place(new QProgressBar(window), "EncartaGauge", {212, 466, 721, 16});
    EncartaGauge->setRange(0, 100);
    EncartaGauge->setValue(0);

    // Both labels get this same rectangle and so cover each other.
    const QRect statusPlace(0, 486, 939, 24);
    StatusSkanowania = makeLabel(window, "StatusSkanowania", QString(), statusPlace);
    StatusGotowe = makeLabel(window, "StatusGotowe", QString(), statusPlace);
    for (QLabel* status : {StatusSkanowania, StatusGotowe}) {
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->setIndent(4);
        // The filled background hides whatever lies behind the visible label.
        status->setAutoFillBackground(true);
    }
    // StatusGotowe is raised above the other and then hidden, so the scanning label is the one
    // seen at start.
    StatusGotowe->raise();
    StatusGotowe->hide();
}

void StatusBar::showScanning()
{
    StatusSkanowania->show();
    StatusGotowe->hide();
    // Both are cleared on every switch, so no old text stays behind.
    StatusSkanowania->clear();
    StatusGotowe->clear();
}

void StatusBar::showReady()
{
    StatusSkanowania->hide();
    StatusGotowe->show();
    StatusSkanowania->clear();
    StatusGotowe->clear();
}

} // namespace mtl::ui
