/*
 * Creates the main window's timers and tray icon as children of owner, so Qt deletes them with it.
 * It also fills in the file-dialog descriptions and loads the eight category icons. The timers
 * only get their intervals here, and nothing here starts them.
 */
#include "ui/app/regions/components.h"

#include "ui/widgets/pictures.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace mtl::ui {

void Components::setupUi(QObject* owner, QMenu* trayMenu)
{
    auto makeTimer = [owner](const char* name, int interval) {
        auto* timer = new QTimer(owner);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        return timer;
    };
    // Intervals are in milliseconds: 2000, 1000 and 5.
    Timer1 = makeTimer("Timer1", 2000);
    Timer2 = makeTimer("Timer2", 1000);
    Timer4 = makeTimer("Timer4", 5);

    TrayIcon = new QSystemTrayIcon(owner);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setIcon(pictures::applicationIcon());
    TrayIcon->setToolTip(QStringLiteral("Miotlarz 9"));
    TrayIcon->setContextMenu(trayMenu);

    Zapisz.title = "Zapisz listę";
    // Each filter is made of "description|pattern" pairs; as WczytajAntywir shows, one description
    // can list several patterns separated by ';'.
    Zapisz.filter = "Miotlarz Find Files - *.MFF|*.mff";
    Otworz.title = "Wczytaj listę wyszukanych plików";
    Otworz.filter = "Miotlarz Find Files - *.MFF|*.mff";
    ExportHTML.title = "Zapisz raport";
    ExportHTML.initialName = "Raport";
    ExportHTML.filter = "Strona HTML|*.htm";
    WczytajSkin.filter = "Plik Skórki   (SKN)|*.skn";
    WczytajPlik.filter = "Dowolny plik do Ignorowania|*.*";
    WczytajAntywir.filter = "Pliki wykonalne (EXE)|*.exe;*.bat|Wszystkie pliki|*";

    // append adds to whatever the list already holds, so a second setupUi call would leave sixteen
    // icons.
    for (int index = 0; index < 8; ++index) ImageFormaty.append(pictures::categoryIcon(index));
}

} // namespace mtl::ui
