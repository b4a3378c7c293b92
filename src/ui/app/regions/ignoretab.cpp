/*
 * Builds the ignore tab at fixed pixel positions. At the top are a wrapped explanation and two
 * input rows: the path row has an add button and a load button, the type row only an add button.
 * Below them are the counters line and two CheckListBox lists side by side, the wide one for paths
 * and the narrow one for type filters. Both counters start at "0".
 */
#include "ui/app/regions/ignoretab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/checklistbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mtl::ui {

void IgnoreTab::setupUi(QWidget* page)
{
    // The text uses \r\n to force line breaks inside the wrapped label.
    makeWrappedLabel(
        page,
        QStringLiteral("Te dwie listy ignorują poszczególne typy plików przy wyszukiwaniu. "
                       "Umożliwia to większe bezpieczeństwo przy natrafieniu na plik o "
                       "podwyższonym ryzyku niestabilności systemu lub aplikacji.\r\nLista "
                       "pierwsza blokuje plik ze wskazanego folderu.\r\nDruga lista blokuje "
                       "każdy plik według zdefiniowanej nazwy lub/i rozszerzenia pliku."),
        {6, 4, 702, 72});

    Edit6 = makeEdit(page, "Edit6", QString(), {6, 80, 430, 21});
    Button5 = makeButton(page, "Button5", QStringLiteral("Dodaj ścieżkę"), {440, 79, 130, 23});
    Button31 = makeButton(page, "Button31", QStringLiteral("Wczytaj"), {574, 79, 134, 23});
    Edit7 = makeEdit(page, "Edit7", QString(), {6, 106, 430, 21});
    Button16 = makeButton(page, "Button16", QStringLiteral("Dodaj rozszerzenie"),
                          {440, 105, 130, 23});
    // Hints are set on the three buttons only, not on the edit fields.
    setHint(*Button5, QStringLiteral("Dodaj własny plik łącznie ze ścieżką, aby przy kolejnym "
                                     "skanowaniu był ignorowany"));
    setHint(*Button31, QStringLiteral("Wczytaj ścieżkę automatycznie, wybierając plik do "
                                      "ignorowania z dysku"));
    setHint(*Button16, QStringLiteral("Dodaj własny typ filtra do ignorowania składający się ze "
                                      "znaków wieloznacznych np: r?port.*"));

    // The counters line is built from five labels at fixed x positions: a caption, the path count,
    // a joining word, the type count and a closing caption.
    makeLabel(page, nullptr, QStringLiteral("Aktualnie ignorowanych na liście jest:"),
              {6, 134, 210, 16});
    Label_Ignorowan = makeLabel(page, "Label_Ignorowan", QStringLiteral("0"),
                                {218, 134, 50, 16});
    makeLabel(page, nullptr, QStringLiteral("plików +"), {270, 134, 50, 16});
    Label_IgnorowanTypy = makeLabel(page, "Label_IgnorowanTypy", QStringLiteral("0"),
                                    {322, 134, 50, 16});
    makeLabel(page, nullptr, QStringLiteral("typów filtrów"), {374, 134, 100, 16});
    // Both counters are right-aligned in their 50-pixel boxes and drawn in bold red.
    for (QLabel* counter : {Label_Ignorowan, Label_IgnorowanTypy}) {
        counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(counter, Qt::red);
        setBold(counter);
    }

    ListaIgnorowania = place(new CheckListBox(page), "ListaIgnorowania",
                             {6, 154, 516, 242});
    ListBoxIgnorujTypy = place(new CheckListBox(page), "ListBoxIgnorujTypy",
                               {526, 154, 182, 242});
    // With a custom context-menu policy, a right click emits customContextMenuRequested instead of
    // showing a default menu, so the menu comes from code connected to that signal.
    for (CheckListBox* list : {ListaIgnorowania, ListBoxIgnorujTypy})
        list->setContextMenuPolicy(Qt::CustomContextMenu);
}

} // namespace mtl::ui
