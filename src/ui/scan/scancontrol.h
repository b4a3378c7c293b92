// A scan from the start button to the idle window again: the engine `Skaner` configured from
// the window, its events, the gauge and clock timers, pause, the error panel, the end steps and
// the intake of every found entry. Also the places outside a scan that start or stop one: the
// command-line scan of the first show, the close button's question and the close box.
#pragma once

#include "core/platform/services.h"
#include "core/scan/easyfilesearch.h"
#include "core/scan/intake.h"

#include <QObject>

#include <functional>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;
class TForm1;
class TForm8;

namespace mtl::ui {

class CheckListBox;
class PathListFile;
struct Components;
struct Counters;
struct FloatingPanels;
struct HiddenControls;
struct IgnoreTab;
struct LeftColumn;
struct Menus;
struct ModeTab;
struct ScanTab;
struct SettingsTab;
struct StatusBar;

class ScanControl : public QObject {
    Q_OBJECT
public:
    // Everything of the window that a scan reads or changes.
    struct Regions {
        QWidget& window;
        LeftColumn& left;
        Counters& counters;
        StatusBar& status;
        FloatingPanels& panels;
        ScanTab& scanTab;
        ModeTab& modeTab;
        IgnoreTab& ignoreTab;
        SettingsTab& settingsTab;
        Menus& menus;
        Components& components;
        HiddenControls& hidden;
    };
    // Wires its reactions to the regions' controls. `pathList` writes the path ignore list
    // to its file at the end of a scan.
    ScanControl(const Services& services, const std::vector<std::string>& arguments, Regions regions,
                PathListFile& pathList, QObject* parent);

    // The details dialog (its alert pictures are hidden at the end) and the full-list window
    // (which gets a copy of the found list); created after the main window.
    void setDialogs(TForm8* details, TForm1* fullList);
    // Stops the info tab's fading text; a scan stops it as it starts and again at its end.
    void setInfoStop(std::function<void()> stop) { m_stopInfo = std::move(stop); }

    // The window's search engine.
    TEasyFileSearch Skaner;

    // Handlers.
    void RozpocznijSkanowanieClick();
    void SkanerChangeFolder(const std::string& folder);
    void SkanerFileFound(const TFileInformations& file);
    void SkanerStatistics(const TStatistics& statistics);
    void Timer1Timer();
    void Timer2Timer();
    void btnStopClick();
    void DhCheckFolder1ChangeFolder(const QString& path);
    void ButtonErrorClick();
    void Label93Click();

    // The first show's scan of the folder given on the command line (nothing without an
    // argument). In the database failure state it ends the program instead.
    void commandLineScan();
    // The close button's first step. While a scan runs it asks whether to cancel it: Yes stops
    // the walk and ends the program, No goes on scanning. Returns true when the close button
    // has nothing more to do (a scan ran), false when no scan was running.
    bool closeWhileScanning();
    // Ends a running walk at its next event (the window is closing); nothing otherwise.
    void cancel();

    bool isScanning() const { return m_scanning; }

signals:
    // The program is to end (a cancelled scan, or a command-line start that cannot scan).
    void endRequested();

private:
    // Thrown from the engine's events to end a walk the user has cancelled.
    struct Cancelled {};

    void watchList(CheckListBox* list, bool& dirty);
    void startGaugeTimer();
    void failureStep();
    void endSteps(bool failed);
    // A line the intake has just put into the found list, and the row it went to.
    struct NewLine {
        const QString& text;
        int row;
    };
    // Brings the full-list window's list up to the found list, given the one line added to it
    // since the last copy, if any.
    void mirrorFoundList(const std::optional<NewLine>& added);
    void playSound(const char* file);
    bool alreadyIn(CheckListBox* list, LineIndex& index, bool& dirty, const std::string& line);
    // Whether a line the intake adds reaches the list's view at once or with the others of
    // the event loop's pass.
    enum class Batch { Alone, WithThePass };
    // Adds a line to a watched list and its index; returns the row it went to.
    int append(CheckListBox* list, LineIndex& index, bool dirty, const QString& line,
               const std::string& key, Batch batch);
    // The auto-ignore threshold of the settings; throws ConversionError for a field that is no
    // whole number.
    std::int64_t ignoreThreshold();
    // Brings the status line's folder and the hidden size field up to the walk at the next
    // pass of the event loop.
    void refreshSoon();
    // Shows the folder the walk entered last in the status line, if it is not shown yet.
    void showFolder();
    const RunningTotal& sizeTotal();

    const Services m_services;
    const std::vector<std::string> m_arguments;
    Regions m_ui;
    PathListFile& m_pathList;
    TForm8* m_details = nullptr;
    TForm1* m_fullList = nullptr;

    ScanClock m_clock;
    bool m_scanning = false;
    // Indexes of the found list and the path ignore list; a change that does not come from
    // the intake marks them stale, and the next lookup rebuilds them once.
    LineIndex m_listed;
    LineIndex m_ignored;
    bool m_listedStale = true;
    bool m_ignoredStale = true;
    // The full-list window's copy of the found list no longer matches it (or the window is
    // not the one copied to), so the next copy is taken whole.
    bool m_mirrorStale = true;
    const TForm1* m_mirrored = nullptr;
    // Set while the intake itself changes a watched list.
    bool m_ownChange = false;
    RunningTotal m_sizes;
    bool m_refreshPosted = false;
    std::string m_folder;  // the folder the walk entered last
    bool m_folderShown = true;
    bool m_sizeFieldStale = false;
    std::optional<std::int64_t> m_threshold;
    QString m_thresholdText;
    bool m_cancelRequested = false;
    std::function<void()> m_stopInfo;
};

} // namespace mtl::ui
