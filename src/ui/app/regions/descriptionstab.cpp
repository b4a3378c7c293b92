/*
 * Builds the descriptions tab at fixed pixel positions. The tab holds a two-column report-style
 * QTreeWidget, a legend group with eight icon and caption pairs, the sort check box, and the
 * search field with its button. The struct's fields keep the controls that other code fills or
 * reacts to. The legend's caption labels are owned by the group and are not kept.
 */
#include "ui/app/regions/descriptionstab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/pictures.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

namespace mtl::ui {

void DescriptionsTab::setupUi(QWidget* page)
{
    ListView = place(new QTreeWidget(page), "ListView", {4, 4, 707, 250});
    ListView->setColumnCount(2);
    ListView->setHeaderLabels({QStringLiteral("Typ pliku"),
                               QStringLiteral("Opis rozszerzenia używanego przez aplikację")});
    ListView->setColumnWidth(0, 150);
    ListView->setColumnWidth(1, 565);
    // Without root decoration the rows show no expand indicators, so the list reads as a flat
    // report.
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setIconSize({16, 16});
    ListView->setAllColumnsShowFocus(true);
    // Users can reorder the two columns by dragging their headers.
    ListView->header()->setSectionsMovable(true);
    ListView->header()->setStretchLastSection(false);
    // Grid lines between the cells, as in a report view.
    ListView->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid #d4d0c8; border-bottom: 1px solid #d4d0c8; }"));
    // The selection stays visible while the list does not have the focus.
    QPalette colours = ListView->palette();
    // The active highlight colours are copied into the inactive group; without this the selection
    // would fade when focus leaves the list.
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    ListView->setPalette(colours);

    auto* legend = new QGroupBox(
        QStringLiteral("Opisy ikonek, sortowanie listy i wyszukiwanie rozszerzenia"), page);
    legend->setGeometry(4, 258, 707, 140);

    // The legend in two columns: the icon of each category of the image list and its name.
    struct Entry {
        QLabel** picture;
        const char* name;
        int index;
        const char* caption;
    };
    // The entries are in display order, while index picks the icon from pictures::categoryIcon.
    // For example, the fifth entry, Image_blank, shows icon 0 at the top of the right column.
    const Entry entries[] = {
        {&Image_tmp, "Image_tmp", 1, "Pliki tymczasowe"},
        {&Image_ie, "Image_ie", 2, "Pliki internetowe"},
        {&Image_txt, "Image_txt", 6, "Pliki informacyjne"},
        {&Image_reg, "Image_reg", 7, "Kopie zapasowe zmian w rejestrze"},
        {&Image_blank, "Image_blank", 0, "Pliki tymczasowe nieznanych aplikacji"},
        {&Image_log, "Image_log", 5, "Pliki LOG i raportów"},
        {&Image_blokow, "Image_blokow", 4, "Pliki o niebezpieczeństwie przy usuwaniu"},
        {&Image_bak, "Image_bak", 3, "Kopie zapasowe programów"},
    };
    for (int i = 0; i < 8; ++i) {
        // The first four entries go in the left column (x=10), the rest in the right (x=226), 20
        // pixels apart from y=20. So i=5 lands at (226, 40).
        const int x = i < 4 ? 10 : 226;
        const int y = 20 + (i % 4) * 20;
        QLabel* picture = makeLabel(legend, entries[i].name, QString(), {x, y, 16, 16});
        picture->setPixmap(pictures::categoryIcon(entries[i].index));
        *entries[i].picture = picture;
        // Each caption starts 22 pixels right of its icon; right-column captions get 238 pixels,
        // left-column ones 190.
        makeLabel(legend, nullptr, QString::fromUtf8(entries[i].caption),
                  {x + 22, y, i < 4 ? 190 : 238, 16});
    }

    // The check box starts unchecked and sits under the fourth legend row.
    Sorted = makeCheckBox(legend, "Sorted",
                          QStringLiteral("Sortuj listę opisów plików tymczasowych według "
                                         "kolejności alfabetycznej"),
                          false, {10, 104, 450, 20});
    makeLabel(legend, nullptr, QStringLiteral("Wpisz rozszerzenie lub nazwę"),
              {494, 20, 203, 16});
    EditWyszukaj = makeEdit(legend, "EditWyszukaj", QString(), {494, 38, 203, 21});
    Button11 = makeButton(legend, "Button11", QStringLiteral("Szukaj pliku"), {494, 66, 203, 24});
}

} // namespace mtl::ui
