/*
 * Creates the three hidden buttons that other code clicks to run internal steps. clearLists
 * empties the run's hidden lists and resets the deletion records to a fresh value.
 */
#include "ui/app/regions/hiddencontrols.h"

#include "ui/widgets/controlbuilder.h"

#include <QPushButton>

namespace mtl::ui {

void HiddenControls::setupUi(QWidget* window)
{
    // Internal steps that other commands run by clicking them from code; never shown.
    UsunNormalnie = makeButton(window, "UsunNormalnie", QStringLiteral("usun norm"), {0, 0, 75, 25});
    UsunSzybko = makeButton(window, "UsunSzybko", QStringLiteral("usun speed"), {0, 0, 75, 25});
    Button15 = makeButton(window, "Button15", QStringLiteral("porownaj"), {0, 0, 75, 25});
    // Hidden buttons are never seen, but clicking them from code still emits clicked, so their
    // connected steps still run.
    for (QPushButton* hidden : {UsunNormalnie, UsunSzybko, Button15}) hidden->hide();
}

void HiddenControls::clearLists()
{
    for (QStringList* list : {&ListBoxRozmiar, &ListBoxLiczbaZnalez, &ListBoxDodajPodejrzane, &ListaPorownana,
                              &ListBoxKodHTML}) {
        list->clear();
    }
    // Assigning a default-constructed value drops every total, log block and report table kept in
    // the deletion records.
    deletions = DeletionRecords();
}

} // namespace mtl::ui
