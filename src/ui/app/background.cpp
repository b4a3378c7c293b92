/*
 * Connects the "W tle" button and the tray menu's restore action to the main window, and watches
 * the window's state changes through an event filter. When the tray is available, Praca_W_TleClick
 * sets the flag that makes every later minimize hide the window into the tray. Przywrokno1Click
 * shows the window again and hides the tray icon but leaves that flag on. The filter does the
 * hiding one event loop turn later.
 */
#include "ui/app/background.h"

#include "ui/app/regions/components.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/platform/guardedconnect.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace mtl::ui {

BackgroundControl::BackgroundControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions),
      m_trayAvailable([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
    connectGuarded(m_ui.left.Praca_W_Tle, &QPushButton::clicked, this, m_services.dialogs,
                   &BackgroundControl::Praca_W_TleClick);
    connectGuarded(m_ui.menus.Przywrokno1, &QAction::triggered, this, m_services.dialogs,
                   &BackgroundControl::Przywrokno1Click);
    m_ui.window.installEventFilter(this);
}

void BackgroundControl::hideIntoTray()
{
    m_ui.components.TrayIcon->show();
    m_ui.window.hide();
}

void BackgroundControl::Praca_W_TleClick()
{
    if (!m_trayAvailable()) {
        // Without a notification area a hidden window could not be reached again.
        m_ui.window.showMinimized();
        return;
    }
    m_minimizeToTray = true;
    hideIntoTray();
}

void BackgroundControl::Przywrokno1Click()
{
    m_ui.window.showNormal();
    m_ui.window.raise();
    m_ui.window.activateWindow();
    m_ui.components.TrayIcon->hide();
}

bool BackgroundControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_ui.window && event->type() == QEvent::WindowStateChange && m_minimizeToTray
        && m_ui.window.isMinimized()) {
        // Hidden once the state change is through, not from inside it.
        QTimer::singleShot(0, this, [this] {
            if (m_ui.window.isMinimized()) hideIntoTray();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mtl::ui
