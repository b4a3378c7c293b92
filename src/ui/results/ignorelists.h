// The two ignore lists of the tab "Ignorowania": their commands and popup menus, the found
// list's "Dodaj pliki do listy Ignorowań", and the compare step `Button15Click` that applies the
// path ignore list to the found list. Every command that may change a list writes that list's
// file afterwards, so the files always hold what the window shows.
#pragma once

#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

class CheckListBox;
class FileDetailsView;
struct Components;
struct Counters;
struct HiddenControls;
struct IgnoreTab;
struct LeftColumn;
struct Menus;
struct ScanTab;

// What a scan needs of the ignore lists: the path list written to its file.
class PathListFile {
public:
    // Writes the path ignore list to its file (a FileError when it cannot be written).
    virtual void savePathList() = 0;

protected:
    ~PathListFile() = default;
};

class IgnoreListsControl : public QObject, public PathListFile {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;
        Counters& counters;
        ScanTab& scanTab;
        IgnoreTab& ignoreTab;
        Menus& menus;
        Components& components;  // the open dialog's description
        HiddenControls& hidden;
    };
    // Wires its reactions to the regions' controls. `details` shows a path's details and the
    // details dialog for the path list.
    IgnoreListsControl(const Services& services, Regions regions, FileDetailsView& details, QObject* parent);

    // Tab "Ignorowania".
    void Button31Click();  // "Wczytaj"
    void Button5Click();   // "Dodaj ścieżkę"
    void Button16Click();  // "Dodaj rozszerzenie"

    // The path list's click (details of the current entry, attributes always shown as
    // normal), double click and "Szczegóły obiektu" (the details dialog without stepping).
    void ListaIgnorowaniaClick();
    void ListaIgnorowaniaDblClick();
    void Szczegyobiektu2Click();

    // Popup menu of the path list.
    void Usutenplikzdysku1Click();      // "Usuń zaznaczone pliki z dysku"
    void Usunieistnijcepliki1Click();   // "Napraw błędne wpisy ścieżek"
    void Usuzlistyignorowania1Click();  // "Usuń zazn. z listy ignorowania"
    void Posortujlist1Click();          // "Posortuj listę"
    void Czylist1Click();               // "Usuń listę"

    // Popup menu of the mask list.
    void Usufiltrzlisty1Click();  // "Usuń filtr z listy"
    void Posortujlist2Click();    // "Posortuj listę"
    void Czylist2Click();         // "Usuń listę"

    // Found list: "Dodaj pliki do listy Ignorowań".
    void Usuignorowane1Click();
    // The compare step, run by a click on the hidden button `Button15`.
    void Button15Click();

    // Write a list to its file (a FileError when it cannot be written) and show its length
    // in its counter.
    void savePathList() override;
    void saveMaskList();
    // Appends a mask unless the list already holds it (letter case ignored) and shows the
    // list's length; the caller writes the file.
    void addMask(const QString& mask);
    void setPathCounter();
    void setMaskCounter();

private:
    // "Usuń listę" of either list: asks, empties on Yes; the caller sets counter and saves.
    void askAndClear(CheckListBox* list, const char* question, const char* title);

    const Services m_services;
    Regions m_ui;
    FileDetailsView& m_details;
};

} // namespace mtl::ui
