// The commands that hand one found file to the desktop: open it ("Uruchom zaznaczony plik"),
// go to its folder through the location panel, check it with the user's antivirus program,
// and show the full-list window. Which list a command takes its entry from depends on the
// page on show: the found list on the first page, the path ignore list on the ignore page.
#pragma once

#include "core/platform/services.h"

#include <QObject>

#include <functional>
#include <optional>

class TForm1;

namespace mtl::ui {

struct FloatingPanels;
struct IgnoreTab;
struct LeftColumn;
struct Menus;
struct PageControl;
struct ScanTab;
struct SettingsTab;

class FileActionsControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;          // the status line and "Pełna lista"
        PageControl& pages;        // which list the commands act on
        ScanTab& scanTab;          // the found list
        IgnoreTab& ignoreTab;      // the path ignore list
        SettingsTab& settingsTab;  // the antivirus program
        FloatingPanels& panels;    // the location panel
        Menus& menus;
    };
    // Wires its reactions to the regions' controls.
    FileActionsControl(const Services& services, Regions regions, QObject* parent);

    // The full-list window, created after the main window.
    void setFullList(TForm1* window);
    // The pauses after starting a program, during which the window does not react (tests
    // replace the real sleep).
    void setBlockingWait(std::function<void(int milliseconds)> wait) { m_wait = std::move(wait); }

    void Uruchomplik1Click();
    void Iddolokalizacjipliku1Click();
    void Button32Click();
    void Button33Click();
    void Sprawdantywirusem1Click();
    void Button4Click();

private:
    // The current entry of the list the page on show stands for; nothing on other pages or
    // when that list has no current entry.
    std::optional<QString> currentEntry() const;

    const Services m_services;
    Regions m_ui;
    TForm1* m_fullList = nullptr;
    std::function<void(int)> m_wait;
};

} // namespace mtl::ui
