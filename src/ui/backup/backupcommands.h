// The main window's backup and restore commands: backing up the found list's current file or
// every listed file into a new time-stamped archive in the backup folder, the quick restore of
// the archive selected on the tab "Odzyskiwanie", and opening the advanced restore dialog.
// The work itself is the dialog's: it owns the archive component and the backup step.
#pragma once

#include "core/platform/services.h"
#include "ui/backup/form9.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>
#include <unordered_set>

class TForm7;

namespace mtl::ui {

struct HiddenControls;
struct LeftColumn;
struct Menus;
struct RestoreTab;
struct ScanTab;
struct SettingsTab;

class BackupControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;          // the status line
        ScanTab& scanTab;          // the found list
        SettingsTab& settingsTab;  // the sounds switch and the compression choice
        RestoreTab& restoreTab;    // the archive list, the restore buttons and their bar
        Menus& menus;
        HiddenControls& hidden;    // the backup folder, time stamp, archive path, file count
    };
    // Wires its reactions to the regions' controls.
    BackupControl(const Services& services, Regions regions, QObject* parent);

    // The restore dialog and the countdown, created after the main window.
    void setDialogs(TForm9* restoreDialog, TForm7* countdown);

    // Both return Ready only when the archive holds every file handed to it and is on the
    // disk for good; a deletion that asked for the backup deletes nothing otherwise. A failure
    // the archive component passes up ends the command with an exception.
    BackupOutcome Utwrzkopizapasowpliku1Click();
    BackupOutcome Utwrzkopiwszystkichplikw1Click();
    // The files the archive made last holds (by their absolute, lexically normal paths), read
    // back from the disk: a listed entry it does not hold (a FIFO, a link to a folder, a file
    // that went away) is no file it can give back. Nothing when it cannot be read back.
    std::optional<std::unordered_set<std::string>> filesInLastArchive() const;
    void Button3Click();  // quick restore
    void Button2Click();  // "Zaawansowane odzyskiwanie"
    void Odzyskajplikizkopiizapas1Click();
    // A found list loaded from a file is also the list the restore dialog's panel backs up.
    void takeLoadedList(const QStringList& lines);

private:
    BackupOutcome backUp(const QStringList& fileSpecs, const QString& count);
    void openRestoreDialog();
    bool componentBusy() const;

    const Services m_services;
    Regions m_ui;
    TForm9* m_form9 = nullptr;
};

} // namespace mtl::ui
