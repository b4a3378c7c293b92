// Deleting found files from the window: the pass over the selected entries ("Usuń wszystkie
// zaznaczone pliki"), the quick-delete button, the single-file command, the hidden buttons of
// the two single-entry deletions, and "Ustaw normalny atrybut". A pass writes the autosave
// list first and, with automatic backup on, deletes nothing unless the backup is complete,
// and then only the entries the archive holds.
// A full deletion records the file for the counters, the log and the report; a fast one
// (speed mode) only deletes. A file that cannot be deleted stays listed and is not counted.
#pragma once

#include "core/platform/services.h"
#include "core/results/deletionpass.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace mtl::ui {

class BackupControl;
class FileDetailsView;
class IgnoreListsControl;
struct Counters;
struct HiddenControls;
struct LeftColumn;
struct Menus;
struct ScanTab;
struct SettingsTab;
struct StatusBar;

class DeletionControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;          // the status line, the alert and the quick-delete button
        Counters& counters;
        StatusBar& status;
        ScanTab& scanTab;          // the found list
        SettingsTab& settingsTab;  // the log, report, backup and speed options
        Menus& menus;
        HiddenControls& hidden;    // the deletion records, Edit1..Edit3, the hidden buttons
    };
    struct Peers {
        FileDetailsView& details;        // a file's details as a click shows them
        IgnoreListsControl& ignoreLists; // moving marked entries aside, the compare step
        BackupControl& backup;           // the backup of every listed file
    };
    // Wires its reactions to the regions' controls.
    DeletionControl(const Services& services, Regions regions, Peers peers, QObject* parent);

    // What removes an entry from the disk (tests make it fail).
    void setRemover(EntryRemover& remover) { m_remover = &remover; }
    // How often a pass lets pending messages run and brings the list, the counters and the
    // details up to date (tests use 0: after every entry).
    void setRefreshInterval(qint64 milliseconds) { m_refreshMs = milliseconds; }
    // Stops the info tab's fading text; the quick delete runs it as it starts.
    void setInfoStop(std::function<void()> stop) { m_stopInfo = std::move(stop); }

    void Usuwszystko1Click();
    void SpeedButton4Click();
    void Usuplik1Click();
    void Zmie1Click();
    void UsunNormalnieClick();
    void UsunSzybkoClick();

private:
    enum class Pass { Full, Fast };

    void writeAutosave();
    // With automatic backup on: the backup of every listed file; false (after telling the
    // user) when it did not complete, and then nothing may be deleted.
    bool backUpFirst();
    PassOptions options(Pass pass) const;
    void runPass(Pass pass);
    // The full or fast deletion of the current entry alone.
    void deleteCurrent(Pass pass);
    // The counters after `removed` more full deletions.
    void countFullDeletions(int removed);
    // The counters after a full deletion, shown at the next pass of the event loop, and at once.
    void showCounters();
    void showCountersNow();
    void switchCountersOff();
    // "Nie usunięto plików: N" when the last command left files behind; true then.
    bool reportLeftBehind();

    const Services m_services;
    Regions m_ui;
    Peers m_peers;
    EntryRemover* m_remover;
    qint64 m_refreshMs = 100;  // a click waits no longer than this during a pass
    int m_leftBehind = 0;
    // The files the backup made for the coming pass holds; a pass after a backup deletes no
    // entry the archive could not give back (a FIFO, a link to a folder or to nothing).
    std::optional<std::unordered_set<std::string>> m_archived;
    bool m_passRunning = false;
    std::function<void()> m_stopInfo;
};

} // namespace mtl::ui
