// The descriptions list view (`ListView`, tab "Opisy filtrów"): filling it from the file's
// items with their category icons, and the tab's two reactions, the sort switch `Sorted` and
// the search `Button11`.
#pragma once

#include "core/filters/objectstream.h"
#include "core/platform/services.h"

#include <QObject>

class QTreeWidget;

namespace mtl::ui {

struct DescriptionsTab;

// Removes every item, then adds the file's items in file order with their category icons.
// When the view is being kept sorted, the new rows take their sorted places.
void fillDescriptionsList(QTreeWidget& view, const DescriptionsList& list);

class DescriptionsControl : public QObject {
    Q_OBJECT
public:
    // Wires its reactions to the tab's controls.
    DescriptionsControl(const Services& services, DescriptionsTab& tab, QObject* parent);

    // Checked: sorts the rows by type (locale-aware, letter case significant) and keeps them
    // so. Unchecked: stops keeping them sorted; the rows stay where they are.
    void SortedClick();
    // Selects every row whose type contains the search text (letter case significant) in
    // turn, so the last of them ends selected and scrolled into view.
    void Button11Click();

private:
    DescriptionsTab& m_tab;
};

} // namespace mtl::ui
