#include "ui/filters/descriptionslist.h"

#include "ui/app/regions/descriptionstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/widgets/pictures.h"

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include <array>

namespace mtl::ui {

namespace {

constexpr int kCategoryCount = 8;  // the image list ImageFormaty

// Whether the view keeps its rows sorted; a property of the view, so a refill knows it too.
constexpr const char* kKeptSorted = "mtlKeptSorted";

// A row ordered by its type with the locale's comparison, letter case significant, whatever
// column the view last sorted by.
class DescriptionRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return QString::localeAwareCompare(text(0), other.text(0)) < 0;
    }
};

void sortRows(QTreeWidget& view)
{
    // The model's sort is stable: rows of equal type keep their order.
    view.sortItems(0, Qt::AscendingOrder);
}

} // namespace

void fillDescriptionsList(QTreeWidget& view, const DescriptionsList& list)
{
    // Every row of a category shows the same picture: draw each once and share it.
    std::array<QIcon, kCategoryCount> icons;
    for (int i = 0; i < kCategoryCount; ++i) icons[std::size_t(i)] = QIcon(pictures::categoryIcon(i));

    view.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(list.items.size()));
    for (const DescriptionItem& entry : list.items) {
        auto* row = new DescriptionRow();  // owned by the view once added
        row->setText(0, QString::fromStdString(entry.caption));
        if (!entry.subItems.empty()) row->setText(1, QString::fromStdString(entry.subItems.front()));
        if (entry.imageIndex >= 0 && entry.imageIndex < kCategoryCount) {
            row->setIcon(0, icons[std::size_t(entry.imageIndex)]);
        }
        rows.append(row);
    }
    view.addTopLevelItems(rows);
    if (view.property(kKeptSorted).toBool()) sortRows(view);
}

DescriptionsControl::DescriptionsControl(const Services& services, DescriptionsTab& tab, QObject* parent)
    : QObject(parent), m_tab(tab)
{
    Dialogs& dialogs = services.dialogs;
    // toggled: setting the state from code reacts exactly when the state changes.
    connectGuarded(m_tab.Sorted, &QCheckBox::toggled, this, dialogs, [this] { SortedClick(); });
    connectGuarded(m_tab.Button11, &QPushButton::clicked, this, dialogs, [this] { Button11Click(); });
    // The search scrolls by pixels, so a found row can stand a fixed distance below the top.
    m_tab.ListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void DescriptionsControl::SortedClick()
{
    QTreeWidget& view = *m_tab.ListView;
    const bool keep = m_tab.Sorted->isChecked();
    view.setProperty(kKeptSorted, keep);
    if (keep) sortRows(view);
}

void DescriptionsControl::Button11Click()
{
    QTreeWidget& view = *m_tab.ListView;
    view.clearSelection();
    const QString text = m_tab.EditWyszukaj->text();
    // An empty text is contained in no type.
    if (text.isEmpty()) return;
    for (int row = 0; row < view.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = view.topLevelItem(row);
        if (!item->text(0).contains(text, Qt::CaseSensitive)) continue;
        view.setFocus();
        view.setCurrentItem(item);
        item->setSelected(true);
        // The found row stands about 100 pixels below the top of the list's client area.
        QScrollBar* bar = view.verticalScrollBar();
        bar->setValue(bar->value() + view.visualItemRect(item).top() - 100);
    }
}

} // namespace mtl::ui
