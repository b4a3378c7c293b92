// The main window's popup menus: the found list's, the two ignore lists' and the tray icon's.
// Each action carries its design name.
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace mtl::ui {

// Each menu pointer is followed by its actions, in the same order they appear in that menu. Every
// pointer is null until setupUi runs.
struct Menus {
    QMenu* PopupGlowny = nullptr;
    QAction* Szczegyobiektu1 = nullptr;
    QAction* Zaznaczwszystko1 = nullptr;
    QAction* Usuplik1 = nullptr;
    QAction* Usuwszystko1 = nullptr;
    QAction* Utwrzkopizapasowpliku1 = nullptr;
    QAction* Utwrzkopiwszystkichplikw1 = nullptr;
    QAction* Odzyskajplikizkopiizapas1 = nullptr;
    QAction* ylkowyrzuzlistynieusuwaj1 = nullptr;
    QAction* Usuignorowane1 = nullptr;
    QAction* ZaznaczIgnorujdlawszystkichplikw1 = nullptr;
    QAction* df1 = nullptr;
    QAction* Uruchomplik1 = nullptr;
    QAction* Zmie1 = nullptr;
    QAction* Iddolokalizacjipliku1 = nullptr;
    QAction* Sortujlist1 = nullptr;
    QAction* Sprawdantywirusem1 = nullptr;
    QAction* RaportHTML = nullptr;
    QAction* Zapiszlist1 = nullptr;
    QAction* Wczytajlist1 = nullptr;
    QAction* Naprawbdnewpisylisty1 = nullptr;
    QAction* Wyczylist1 = nullptr;

    QMenu* PopupIgnorujPliki = nullptr;
    QAction* Szczegyobiektu2 = nullptr;
    QAction* Usutenplikzdysku1 = nullptr;
    QAction* Usunieistnijcepliki1 = nullptr;
    QAction* Usuzlistyignorowania1 = nullptr;
    QAction* Posortujlist1 = nullptr;
    QAction* Czylist1 = nullptr;

    QMenu* PopupIgnorujTypy = nullptr;
    QAction* Usufiltrzlisty1 = nullptr;
    QAction* Posortujlist2 = nullptr;
    QAction* Czylist2 = nullptr;

    QMenu* PopupTray = nullptr;
    QAction* Przywrokno1 = nullptr;
    // Creates all four menus with window as their Qt parent and fills every action field, so the
    // objects belong to Qt's parent chain, not to this struct.
    void setupUi(QWidget* window);
};

} // namespace mtl::ui

