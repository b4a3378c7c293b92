/*
 * Fills the scan tab with the found list: a check list with extended multi-selection and a dark
 * look. A layout with a 2-pixel margin makes it cover the whole page.
 */
#include "ui/app/regions/scantab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/checklistbox.h"

#include <QVBoxLayout>

namespace mtl::ui {

void ScanTab::setupUi(QWidget* page)
{    // The found list fills its tab.
    ListBox1 = new CheckListBox(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->useDarkLook();
    // With a custom menu policy the list emits customContextMenuRequested instead of showing a
    // default menu.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(ListBox1);
}

} // namespace mtl::ui
