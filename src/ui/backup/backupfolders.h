// The archive and log lists of the tab "Odzyskiwanie" and the backup and log folder pickers
// of the settings tab: listing and counting both folders whenever the tab is shown, deleting
// the selected archives (after a warning) or logs, opening a log in the text editor, and
// choosing the folders that the settings save stores. The lists stay on the folders of the
// start of the run; a newly chosen folder is listed from the next start on.
#pragma once

#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

class FileListBox;
struct PageControl;
struct RestoreTab;
struct SettingsTab;

class BackupFoldersControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        RestoreTab& restoreTab;
        SettingsTab& settingsTab;  // the folder texts and their pickers
        PageControl& pages;        // the tab's showing
    };
    // Wires its reactions to the regions' controls.
    BackupFoldersControl(const Services& services, Regions regions, QObject* parent);

    // Runs each time the tab "Odzyskiwanie" becomes the current page.
    void TabSheet6Show();
    void Button23Click();  // "Usuń wybrane kopie"
    void Button24Click();  // "Usuń wybrane raporty"
    void Button17Click();  // "Przeglądaj wybrany raport"
    void FileListBox2DblClick();
    void Button18Click();  // "Zmień katalog" of the backup folder
    void Button19Click();  // "Zmień katalog" of the log folder

private:
    // Deletes the files of the selected lines, last to first, letting pending messages run
    // after each, then reads the folder again.
    void deleteSelected(FileListBox& list);
    void setCounters();

    const Services m_services;
    Regions m_ui;
};

} // namespace mtl::ui
