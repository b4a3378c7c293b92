// The settings tab's ties to the rest of the desktop: running the disk monitor at once with
// the values it reads, choosing the browser cache folder it also watches (the panel
// "WskazTemporary"), choosing the antivirus program, and starting the installation monitor
// and the settings wizard, two companion programs of the program folder.
#pragma once

#include "core/platform/services.h"

#include <QObject>

#include <string_view>

class QTimer;
class QWidget;

namespace mtl::ui {

struct Components;
struct FloatingPanels;
struct InfoTab;
struct SettingsTab;

class IntegrationControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        QWidget& window;             // minimized while a companion program runs
        SettingsTab& settingsTab;    // the monitor's fields, the antivirus field, the buttons
        InfoTab& infoTab;            // the wizard's second button
        FloatingPanels& panels;      // the browser cache panel
        Components& components;      // the antivirus file dialog
    };
    // Wires its reactions to the buttons.
    IntegrationControl(const Services& services, Regions regions, QObject* parent);

    // The pause of "Autoustawienie" before the cache folder is put in (tests shorten it).
    void setAutoSetDelay(int milliseconds);

    void Button26Click();  // "Przeprowadź teraz analizę dysku"
    void Button28Click();  // "Zmień katalog"
    void GetTemporary_GenerujClick();
    void GetTemporary_SamWskazClick();
    void GetTemporary_AnulujClick();
    void Button8Click();   // "Zmień antywirusa"
    void Button6Click();   // the installation monitor
    void Button34Click();  // the settings wizard, from the info tab
    void Button35Click();  // the same, from the settings tab

private:
    // Starts a companion program of the program folder and minimizes the window, or tells
    // the user the file is missing.
    void startCompanion(std::string_view name, const char* missingMessage);
    void finishAutoSet();

    const Services m_services;
    Regions m_ui;
    QTimer* m_autoSet = nullptr;
};

} // namespace mtl::ui
