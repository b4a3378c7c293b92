// Found-list files: saving the found list to a ".mff" file, loading one back (also as the
// list the restore dialog's backup panel holds), and repairing a list by removing the entries
// whose files are gone. The crash recovery at start-up reads the autosave file of the same
// format.
#pragma once

#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

class BackupControl;
struct Components;
struct Counters;
struct LeftColumn;
struct Menus;
struct ScanTab;
struct SettingsTab;

class ListFilesControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;          // the status line and the alert
        Counters& counters;
        ScanTab& scanTab;          // the found list
        SettingsTab& settingsTab;  // the "Zapisz" and "Wczytaj" buttons
        Menus& menus;
        Components& components;    // the two file dialogs
    };
    // Wires its reactions to the regions' controls; `backup` receives a loaded list.
    ListFilesControl(const Services& services, Regions regions, BackupControl& backup, QObject* parent);

    void SpeedButton2Click();  // "Zapisz"
    void Zapiszlist1Click();
    void SpeedButton3Click();  // "Wczytaj"
    void Wczytajlist1Click();
    void Naprawbdnewpisylisty1Click();

private:
    const Services m_services;
    Regions m_ui;
    BackupControl& m_backup;
};

} // namespace mtl::ui
