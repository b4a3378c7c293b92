// The database's age and its update, on the tab "Info i Pomoc": the age line and warning at
// the first show, and the update check behind the link "Sprawdź, czy jest nowsza baza" with
// its two hidden steps (the version comparison and the installation). The check itself lives
// in the core (UpdateCheck); this unit gives it the tab's controls, the stored server address
// and the pause after the installer's start.
#pragma once

#include "core/filters/updatecheck.h"
#include "core/platform/services.h"

#include <QObject>

#include <functional>
#include <memory>

namespace mtl::ui {

struct InfoTab;
struct PageControl;
struct SettingsTab;

class UpdateControl : public QObject, private UpdateDisplay {
    Q_OBJECT
public:
    struct Regions {
        InfoTab& infoTab;          // the update controls and the database labels
        PageControl& pages;        // the switch to "Info i Pomoc"
        SettingsTab& settingsTab;  // the age warning and its threshold
    };
    UpdateControl(const Services& services, Regions regions, QObject* parent);
    ~UpdateControl() override;

    // The age line, and the warning with the update check when the set is old enough; part
    // of the first show. A threshold that is no whole number throws ConversionError.
    void checkDatabaseAge();

    void Label80Click();      // "Sprawdź, czy jest nowsza baza": the whole check
    void PobierzBazeClick();  // "Upd": the version comparison
    void InstalujClick();     // "Inst": the installation step

    // The pause after the installer's start, for tests that must not wait for it.
    void setWait(std::function<void(int ms)> wait);
    bool checkRunning() const { return m_check->running(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setInfo(const std::string& text) override;
    void setInfoVisible(bool visible) override;
    void setProgressLine(const std::string& text) override;
    void setProgressLineVisible(bool visible) override;
    void setProgressMaximum(int kb) override;
    void setProgressPosition(int kb) override;
    void setProgressBarVisible(bool visible) override;
    void setStatusText(const std::string& text) override;
    std::string installedVersion() const override;

    std::string storedServer() const;

    const Services m_services;
    Regions m_ui;
    std::function<void(int ms)> m_wait;
    std::unique_ptr<UpdateCheck> m_check;
};

} // namespace mtl::ui
