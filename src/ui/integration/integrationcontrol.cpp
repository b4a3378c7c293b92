/*
 * Serves the integration buttons of the settings tab, the info tab and the cache-folder panel: the
 * disk monitor run, the choice of the browser cache folder, the antivirus program file and the two
 * companion programs. The constructor connects nine buttons from one table with guards and sets up
 * a single-shot timer. The cache folder's automatic setting is split in two: the click clears the
 * field and disables the panel, and the timer's finishAutoSet fills the field and hides the panel.
 */
#include "ui/integration/integrationcontrol.h"

#include "core/integration/shellintegration.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/programfolder.h"
#include "core/platform/shell.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/floatingpanels.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/folderpicker.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>

namespace mtl::ui {

IntegrationControl::IntegrationControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions), m_autoSet(new QTimer(this))
{
    // Single shot, so finishAutoSet runs once per start; tests shorten the one-second interval
    // through setAutoSetDelay.
    m_autoSet->setSingleShot(true);
    m_autoSet->setInterval(1000);
    connectGuarded(m_autoSet, &QTimer::timeout, this, m_services.dialogs, &IntegrationControl::finishAutoSet);

    SettingsTab& tab = m_ui.settingsTab;
    FloatingPanels& panels = m_ui.panels;
    // Each pair is a button and its member handler, all connected the same way.
    const std::pair<QPushButton*, void (IntegrationControl::*)()> buttons[] = {
        {tab.Button26, &IntegrationControl::Button26Click},
        {tab.Button28, &IntegrationControl::Button28Click},
        {panels.GetTemporary_Generuj, &IntegrationControl::GetTemporary_GenerujClick},
        {panels.GetTemporary_SamWskaz, &IntegrationControl::GetTemporary_SamWskazClick},
        {panels.GetTemporary_Anuluj, &IntegrationControl::GetTemporary_AnulujClick},
        {tab.Button8, &IntegrationControl::Button8Click},
        {tab.Button6, &IntegrationControl::Button6Click},
        {m_ui.infoTab.Button34, &IntegrationControl::Button34Click},
        {tab.Button35, &IntegrationControl::Button35Click},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, m_services.dialogs, handler);
}

void IntegrationControl::setAutoSetDelay(int milliseconds) { m_autoSet->setInterval(milliseconds); }

// ---- The disk monitor ---------------------------------------------------------------------------

void IntegrationControl::Button26Click()
{
    // The disk and cache values are written before the monitor starts, so it starts with the
    // current fields.
    writeMonitorValues(m_services.registry, toBytes(m_ui.settingsTab.EditDysk->text()),
                       toBytes(m_ui.settingsTab.EditTemporary->text()));
    // Started at login the monitor acts on every fourth start only; asked here, it acts now.
    // A missing monitor is not reported.
    (void)m_services.shell.startProgram(companionProgram(m_services.executableFolder, kMonitorProgram).string(),
                                        std::string(kMonitorNowOption));
}

// ---- The browser cache folder -------------------------------------------------------------------

void IntegrationControl::Button28Click()
{
    m_ui.panels.WskazTemporary->show();
    m_ui.panels.WskazTemporary->raise();
}

void IntegrationControl::GetTemporary_GenerujClick()
{
    // The field is seen empty for a moment, so the user notices it being filled in; the panel
    // takes no other click meanwhile.
    m_ui.settingsTab.EditTemporary->clear();
    m_ui.panels.WskazTemporary->setEnabled(false);
    m_services.pump.processPending();
    // The panel stays disabled until the timer ends, so the click cannot be repeated meanwhile.
    m_autoSet->start();
}

void IntegrationControl::finishAutoSet()
{
    // Re-enabled before hiding, so the panel works the next time it is shown.
    m_ui.panels.WskazTemporary->setEnabled(true);
    // The desktop's cache folder, not created when it does not exist yet.
    m_ui.settingsTab.EditTemporary->setText(qs(withTrailingSlash(cacheHome().string())));
    m_ui.panels.WskazTemporary->hide();
}

void IntegrationControl::GetTemporary_SamWskazClick()
{
    // The panel is hidden before the folder picker opens.
    m_ui.panels.WskazTemporary->hide();
    pickFolderInto(m_services.dialogs, "Wskaż folder Temporary Internet Files.", *m_ui.settingsTab.EditTemporary);
}

void IntegrationControl::GetTemporary_AnulujClick() { m_ui.panels.WskazTemporary->hide(); }

// ---- The antivirus program ----------------------------------------------------------------------

void IntegrationControl::Button8Click()
{
    // A copy of the stored request, so the changed start folder does not alter the component's own
    // request; a cancelled dialog leaves the field as it was.
    FileDialogRequest request = m_ui.components.WczytajAntywir;
    request.initialDir = withTrailingSlash(homeFolder().string());
    if (const auto chosen = m_services.dialogs.openFile(request)) m_ui.settingsTab.EditAntywirus->setText(qs(*chosen));
}

// ---- Companion programs -------------------------------------------------------------------------

void IntegrationControl::startCompanion(std::string_view name, const char* missingMessage)
{
    const std::string program = companionProgram(m_services.executableFolder, name).string();
    // The stat call only tests that the file exists; when it fails, an error message is shown,
    // nothing starts and the window stays as it is.
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0) {
        m_services.dialogs.message({missingMessage, "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
        return;
    }
    (void)m_services.shell.startProgram(program, std::string());
    m_ui.window.showMinimized();
}

void IntegrationControl::Button6Click()
{
    startCompanion("mtl_inst", "Nie można uruchomić Monitora Instalacji Oprogramowania, ponieważ brakuje pliku "
                               "\"mtl_inst\"");
}

void IntegrationControl::Button34Click()
{
    startCompanion("mtl_wiz", "Nie można uruchomić Kreatora Ustawień, ponieważ brakuje pliku \"mtl_wiz\"");
}

// Both buttons start the same companion program.
void IntegrationControl::Button35Click() { Button34Click(); }

} // namespace mtl::ui
