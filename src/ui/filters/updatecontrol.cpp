/*
 * Links the tab "Info i Pomoc" to the core's update check. The constructor builds an
 * UpdateEnvironment from the services, the filters folder, a registry lookup of the server and the
 * wait, and hands UpdateCheck this object as its UpdateDisplay, whose private overrides write into
 * the tab's labels and progress bar. The link label is watched by an event filter and the two
 * buttons are connected with guards; all three call into m_check. checkDatabaseAge shows the age
 * line and, when the settings ask for it, switches to the tab, warns and runs the whole check.
 */
#include "ui/filters/updatecontrol.h"

#include "core/app/settingslayout.h"
#include "core/filters/databaseage.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/registry.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <thread>

namespace mtl::ui {

UpdateControl::UpdateControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions),
      m_wait([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
    UpdateEnvironment environment{m_services.http,
                                  m_services.dialogs,
                                  m_services.shell,
                                  m_services.pump,
                                  m_services.filtersFolder(),
                                  [this] { return storedServer(); },
                                  [this](int ms) { m_wait(ms); }};
    // The cast selects the private UpdateDisplay base; m_check is declared after m_wait, which its
    // callbacks use.
    m_check = std::make_unique<UpdateCheck>(std::move(environment), static_cast<UpdateDisplay&>(*this));

    // The link is a label: its click is a released left button over it.
    m_ui.infoTab.Label80->installEventFilter(this);
    connectGuarded(m_ui.infoTab.PobierzBaze, &QPushButton::clicked, this, m_services.dialogs,
                   &UpdateControl::PobierzBazeClick);
    connectGuarded(m_ui.infoTab.Instaluj, &QPushButton::clicked, this, m_services.dialogs,
                   &UpdateControl::InstalujClick);
}

UpdateControl::~UpdateControl() = default;

bool UpdateControl::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release over the link counts; the event is then consumed, and every other
    // event goes on to the default handling.
    if (watched == m_ui.infoTab.Label80 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The same guard the buttons get through connectGuarded, so an exception from the check is
        // handled the same way.
        runGuarded(m_services.dialogs, [this] { Label80Click(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void UpdateControl::setWait(std::function<void(int ms)> wait) { m_wait = std::move(wait); }

void UpdateControl::checkDatabaseAge()
{
    const auto age = databaseAge(toBytes(m_ui.infoTab.Sygnatura_Data->text()), m_services.clock.now());
    // With no age there is neither an age line nor a warning.
    if (!age) return;
    m_ui.infoTab.RoznicaDat->setText(qs(age->line));
    if (!ageCallsForUpdate(age->days, m_ui.settingsTab.CheckBoxUpdate->isChecked(),
                           toBytes(m_ui.settingsTab.EditWiekBazy->text())))
        return;
    // The tab is switched before the message, and pending events are processed after it so the tab
    // is drawn before the check runs.
    m_ui.pages.PageControl1->setCurrentWidget(m_ui.pages.TabSheet5);
    m_services.dialogs.message({ageMessage(age->days), kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
    m_services.pump.processPending();
    Label80Click();
}

void UpdateControl::Label80Click() { m_check->run(); }
void UpdateControl::PobierzBazeClick() { m_check->compareVersions(); }
void UpdateControl::InstalujClick() { m_check->install(); }

std::string UpdateControl::storedServer() const
{
    // The key is opened at each call, so a server changed meanwhile is picked up by the next
    // check.
    const auto settings =
        RegistryKey::open(m_services.registry, Hive::CurrentUser, programKey(kKeyUstawienia), false);
    return settings.readString(kUpdateServerValue);
}

void UpdateControl::setInfo(const std::string& text) { m_ui.infoTab.LabelAktualizacjaInfo->setText(qs(text)); }
void UpdateControl::setInfoVisible(bool visible) { m_ui.infoTab.LabelAktualizacjaInfo->setVisible(visible); }
void UpdateControl::setProgressLine(const std::string& text) { m_ui.infoTab.LabelPostep->setText(qs(text)); }
void UpdateControl::setProgressLineVisible(bool visible) { m_ui.infoTab.LabelPostep->setVisible(visible); }
void UpdateControl::setProgressMaximum(int kb) { m_ui.infoTab.ProgressBar->setMaximum(kb); }
void UpdateControl::setProgressPosition(int kb) { m_ui.infoTab.ProgressBar->setValue(kb); }
void UpdateControl::setProgressBarVisible(bool visible) { m_ui.infoTab.ProgressBar->setVisible(visible); }
void UpdateControl::setStatusText(const std::string& text) { m_ui.infoTab.Sygnatura_Status->setText(qs(text)); }

std::string UpdateControl::installedVersion() const
{
    return toBytes(m_ui.infoTab.Sygnatura_WersjaMODE->text());
}

} // namespace mtl::ui
