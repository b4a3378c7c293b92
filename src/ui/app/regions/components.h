// The main window's non-visual components: the timers, the tray icon, the file dialog
// descriptions and the image list of the descriptions' categories.
#pragma once

#include "core/platform/dialogs.h"

#include <QList>
#include <QPixmap>

class QMenu;
class QObject;
class QSystemTrayIcon;
class QTimer;

namespace mtl::ui {

struct Components {
    QTimer* Timer1 = nullptr;  // progress gauge; the interval is set per scan
    QTimer* Timer2 = nullptr;  // scan clock and tray hint
    QTimer* Timer4 = nullptr;  // reopens the details dialog on the next file
    QSystemTrayIcon* TrayIcon = nullptr;
    FileDialogRequest Zapisz;
    FileDialogRequest Otworz;
    FileDialogRequest ExportHTML;
    FileDialogRequest WczytajSkin;
    FileDialogRequest WczytajPlik;
    FileDialogRequest WczytajAntywir;
    QList<QPixmap> ImageFormaty;  // category icons of the descriptions list, index 0..7

    void setupUi(QObject* owner, QMenu* trayMenu);
};

} // namespace mtl::ui
