// The reactions of the object details dialog TForm8: the descriptions database lookup each
// time it is shown, stepping to the previous or next found file (closing the dialog and
// reopening it through the main window's Timer4), the buttons that run the main window's
// commands, adding the name to the mask ignore list, the path and signature hints, and the
// e-mail report about an unlisted file.
#pragma once

#include "core/platform/services.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TForm8;

namespace mtl::ui {

class FoundListControl;
class IgnoreListsControl;
struct Components;
struct InfoTab;
struct Menus;
struct PageControl;
struct ScanTab;

class DetailsDialogControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        ScanTab& scanTab;        // the found list
        Menus& menus;            // "Uruchom zaznaczony plik", "Idź do lokalizacji pliku..."
        PageControl& pages;      // the switch to "Opisy filtrów"
        InfoTab& infoTab;        // the installed database's version and date
        Components& components;  // Timer4
    };
    struct Peers {
        FoundListControl& foundList;      // the found list's click
        IgnoreListsControl& ignoreLists;  // the mask ignore list
    };
    DetailsDialogControl(const Services& services, TForm8& dialog, Regions regions, Peers peers, QObject* parent);
    ~DetailsDialogControl() override;

    // The pause after handing the report to the mail program; tests replace the real sleep.
    void setBlockingWait(std::function<void(int milliseconds)> wait) { m_wait = std::move(wait); }

    // The lookup each time the dialog is shown. A "pos" that is no whole number throws
    // ConversionError, before the category pictures change.
    void FormShow();
    void Button1Click();  // "Zamknij"
    void Button2Click();  // "Idź do lokalizacji"
    void Button3Click();  // "Opisy filtrów"
    void Button4Click();  // previous found file
    void Button5Click();  // next found file
    void Button6Click();  // "Otwórz plik"
    void Button7Click();  // "Dodaj do filtra ignorow."
    void LabelWyslijRaportClick();
    void Label12MouseMove();
    void Label21MouseMove();
    // Timer4: shows the dialog again after a step.
    void Timer4Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the dialog and has Timer4 show it again with the found list's new current file.
    void reopenLater();

    const Services m_services;
    QPointer<TForm8> m_dialog;
    Regions m_ui;
    Peers m_peers;
    std::function<void(int)> m_wait;
};

} // namespace mtl::ui
