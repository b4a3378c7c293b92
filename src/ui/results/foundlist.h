// The found list `ListBox1` and the risk alert: the click that computes a file's details and
// its alert band, the status bar line, the double click and the found list's menu commands.
#pragma once

#include "core/platform/services.h"
#include "core/results/filedetails.h"

#include <QObject>
#include <QString>

#include <optional>

class QAction;
class TForm8;

namespace mtl::ui {

struct Counters;
struct HiddenControls;
struct LeftColumn;
struct Menus;
struct ScanTab;
struct SettingsTab;
struct StatusBar;

// What the path ignore list borrows from the found list: the details of one path and the
// details dialog.
class FileDetailsView {
public:
    // Fills `Edit3`, the details dialog's fields, the alert indicator and the status line,
    // and asks for the alert sound when the band has one. When the file is not there it
    // changes nothing and returns nothing.
    virtual std::optional<FileDetails> showDetails(const QString& path, AttributeSource source) = 0;
    // Shows details already read (of `path`), as showDetails does once it has read them.
    virtual void displayDetails(const QString& path, const FileDetails& details) = 0;
    // Opens the details dialog modally with what the last click filled in. From the found list
    // it shows the position label and the previous / next buttons; from the path ignore list,
    // which has no such stepping, it hides the label and disables the buttons.
    virtual void openDetailsDialog(bool withStepping) = 0;

protected:
    ~FileDetailsView() = default;
};

class CheckListBox;

// The error box of the commands that need entries in the found list ("Brak plików na liście !");
// true when the list is empty and the command must stop.
bool refuseEmptyFoundList(Dialogs& dialogs, const CheckListBox& list);

class FoundListControl : public QObject, public FileDetailsView {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;
        Counters& counters;
        StatusBar& status;
        ScanTab& scanTab;
        SettingsTab& settingsTab;  // the sounds switch
        Menus& menus;
        HiddenControls& hidden;
    };
    // Wires its reactions to the regions' controls.
    FoundListControl(const Services& services, Regions regions, QObject* parent);

    // The details dialog, created after the main window.
    void setDetailsDialog(TForm8* dialog) { m_details = dialog; }

    // Handlers.
    void ListBox1Click();
    void ListBox1DblClick();
    void Szczegyobiektu1Click();
    void Zaznaczwszystko1Click();
    void ZaznaczIgnorujdlawszystkichplikw1Click();
    void df1Click();
    void ylkowyrzuzlistynieusuwaj1Click();
    void Sortujlist1Click();
    void Wyczylist1Click();

    std::optional<FileDetails> showDetails(const QString& path, AttributeSource source) override;
    void displayDetails(const QString& path, const FileDetails& details) override;
    void openDetailsDialog(bool withStepping) override;

private:
    void applyBand(const RiskBandLook& look);
    // Marks (checked) or unmarks every selected entry as "Ignorowane".
    void markSelected(bool checked);

    const Services m_services;
    Regions m_ui;
    TForm8* m_details = nullptr;
};

} // namespace mtl::ui
