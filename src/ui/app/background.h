// Background mode: "W tle" hides the main window into the tray icon, whose menu brings it
// back; from then on minimizing hides the window into the tray for the rest of the run. On
// a desktop without a notification area the window is minimized instead (a hidden window
// would have no way back but the end of a scan), and minimizing stays as it is.
#pragma once

#include "core/platform/services.h"

#include <QObject>

#include <functional>

class QWidget;

namespace mtl::ui {

struct Components;
struct LeftColumn;
struct Menus;

class BackgroundControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        QWidget& window;         // the main window
        LeftColumn& left;        // "W tle"
        Components& components;  // the tray icon
        Menus& menus;            // the tray menu's "Przywróć"
    };
    // Wires its reactions and watches the window's minimizing.
    BackgroundControl(const Services& services, Regions regions, QObject* parent);

    // Whether the desktop has a notification area (tests answer for it).
    void setTrayAvailable(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    bool minimizeToTray() const { return m_minimizeToTray; }

    void Praca_W_TleClick();
    void Przywrokno1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideIntoTray();

    const Services m_services;
    Regions m_ui;
    std::function<bool()> m_trayAvailable;
    bool m_minimizeToTray = false;
};

} // namespace mtl::ui
