/*
 * Builds the four popup menus from tables of items and stores each new QAction into its Menus
 * field through the pointer held in the table. makeMenu walks a table in order and adds a
 * separator for each row without an action slot, or otherwise an action with its caption and
 * object name, so table order is menu order. The action fields stay null until setupUi has built
 * their menu, which is why the tray action's icon is set only after its menu exists.
 */
#include "ui/app/regions/menus.h"

#include "ui/widgets/pictures.h"

#include <QAction>
#include <QMenu>

#include <initializer_list>

namespace mtl::ui {

namespace {

// One table row holds the address of the Menus field that receives the new action, the action's
// object name and its visible caption.
struct Item {
    QAction** action;  // nullptr: a separator
    const char* name;
    const char* caption;
};

// The menu gets owner as its Qt parent and is destroyed with it, so callers never delete it.
QMenu* makeMenu(QWidget* owner, const char* name, std::initializer_list<Item> items)
{
    auto* menu = new QMenu(owner);
    // Object names are ASCII and are read as Latin-1, while captions contain Polish letters and
    // must be read as UTF-8.
    menu->setObjectName(QString::fromLatin1(name));
    for (const Item& item : items) {
        // A row counts as a separator only when its action slot is null, and its name and caption
        // are then ignored.
        if (!item.action) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        *item.action = action;
    }
    return menu;
}

// Every field is null, so makeMenu turns this row into a separator.
constexpr Item kSeparator{nullptr, nullptr, nullptr};

} // namespace

void Menus::setupUi(QWidget* window)
{
    // The found list's menu has 21 actions in seven groups, split by six separators.
    PopupGlowny = makeMenu(window, "PopupGlowny", {
        {&Szczegyobiektu1, "Szczegyobiektu1", "Szczegóły obiektu"},
        kSeparator,
        {&Zaznaczwszystko1, "Zaznaczwszystko1", "Zaznacz wszystkie pliki"},
        {&Usuplik1, "Usuplik1", "Usuń tylko jeden zaznaczony plik"},
        {&Usuwszystko1, "Usuwszystko1", "Usuń wszystkie zaznaczone pliki"},
        kSeparator,
        {&Utwrzkopizapasowpliku1, "Utwrzkopizapasowpliku1", "Zrób kopię tylko wybranego pliku"},
        {&Utwrzkopiwszystkichplikw1, "Utwrzkopiwszystkichplikw1", "Utwórz kopię wszystkich plików"},
        kSeparator,
        {&Odzyskajplikizkopiizapas1, "Odzyskajplikizkopiizapas1", "Odzyskaj pliki z kopii zapasowej"},
        kSeparator,
        {&ylkowyrzuzlistynieusuwaj1, "ylkowyrzuzlistynieusuwaj1", "Wyrzuć pliki z listy (nie usuwaj)"},
        {&Usuignorowane1, "Usuignorowane1", "Dodaj pliki do listy Ignorowań"},
        {&ZaznaczIgnorujdlawszystkichplikw1, "ZaznaczIgnorujdlawszystkichplikw1",
         "Zaznacz pliki jako \"Ignorowane\""},
        {&df1, "df1", "Odznacz pliki jako \"Ignorowane\""},
        kSeparator,
        {&Uruchomplik1, "Uruchomplik1", "Uruchom zaznaczony plik"},
        {&Zmie1, "Zmie1", "Ustaw normalny atrybut"},
        {&Iddolokalizacjipliku1, "Iddolokalizacjipliku1", "Idź do lokalizacji pliku..."},
        {&Sortujlist1, "Sortujlist1", "Sortuj alfabetycznie listę "},
        {&Sprawdantywirusem1, "Sprawdantywirusem1", "Sprawdź antywirusem"},
        kSeparator,
        {&RaportHTML, "RaportHTML", "Exportuj raport do HTMa"},
        {&Zapiszlist1, "Zapiszlist1", "Zapisz listę plików"},
        {&Wczytajlist1, "Wczytajlist1", "Wczytaj listę plików"},
        {&Naprawbdnewpisylisty1, "Naprawbdnewpisylisty1", "Napraw błędne wpisy listy"},
        {&Wyczylist1, "Wyczylist1", "Czyść listę znalez. plików"},
    });

    PopupIgnorujPliki = makeMenu(window, "PopupIgnorujPliki", {
        {&Szczegyobiektu2, "Szczegyobiektu2", "Szczegóły obiektu"},
        kSeparator,
        {&Usutenplikzdysku1, "Usutenplikzdysku1", "Usuń zaznaczone pliki z dysku"},
        kSeparator,
        {&Usunieistnijcepliki1, "Usunieistnijcepliki1", "Napraw błędne wpisy ścieżek"},
        {&Usuzlistyignorowania1, "Usuzlistyignorowania1", "Usuń zazn. z listy ignorowania"},
        {&Posortujlist1, "Posortujlist1", "Posortuj listę"},
        {&Czylist1, "Czylist1", "Usuń listę"},
    });

    PopupIgnorujTypy = makeMenu(window, "PopupIgnorujTypy", {
        {&Usufiltrzlisty1, "Usufiltrzlisty1", "Usuń filtr z listy"},
        {&Posortujlist2, "Posortujlist2", "Posortuj listę"},
        {&Czylist2, "Czylist2", "Usuń listę"},
    });

    PopupTray = makeMenu(window, "PopupTray", {
        {&Przywrokno1, "Przywrokno1", "Przywróć menu \"Skanowanie...\""},
    });
    // Przywrokno1 is null until makeMenu has filled it, so its icon can be set only here, after
    // the tray menu is built.
    Przywrokno1->setIcon(pictures::applicationIcon());
}

} // namespace mtl::ui
