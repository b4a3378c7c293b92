/*
 * Builds the check-box line list on QListWidget, keeping lines added by addLineSoon in m_waiting
 * until handOver inserts them as one row insertion. Every reader and every overridden view
 * accessor calls handOver first, so counts, items and model indexes always agree. Bulk changes
 * (setLines, setSorted, removeCheckedLines) clear the list and refill it in one pass; rebuild
 * restores check states and selection from the Entry snapshots that entries takes. Sorted mode
 * places each later line by binary search on listOrderKey. The queued hand-over and showing of the
 * last line are each guarded by a flag, so they run once per event-loop pass.
 */
#include "ui/widgets/checklistbox.h"

#include "ui/widgets/listorder.h"

#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>

#include <QItemSelection>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mtl::ui {


CheckListBox::CheckListBox(QWidget* parent, Boxes boxes) : QListWidget(parent), m_boxes(boxes)
{
    // Lists of found files run to tens of thousands of lines; uniform rows keep them fast.
    setUniformItemSizes(true);
    // A mouse click reaches lineClicked here; keyPressEvent emits the same signal when the
    // keyboard moves the current row.
    connect(this, &QListWidget::itemClicked, this, &CheckListBox::lineClicked);
}

CheckListBox::~CheckListBox()
{
    // The list's own model empties itself when it goes with the list, after this part of the
    // object is gone: those watching its changes must not hear that as a change of this list.
    model()->blockSignals(true);
}

void CheckListBox::keyPressEvent(QKeyEvent* event)
{
    // Waiting lines reach the view before the key is handled, so a move such as Down can land on
    // rows added by addLineSoon.
    handOver();
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Only a change of the current row counts as a click; a key that leaves the row in place emits
    // nothing.
    if (currentRow() != before) emit lineClicked();
}

void CheckListBox::handOver() const
{
    if (m_waiting.isEmpty()) return;
    // m_waiting is emptied before the rows go in, so a reader called from the model's signals
    // during the insertion finds nothing waiting and cannot hand the same lines over twice.
    const QStringList lines = std::exchange(m_waiting, {});
    m_handingOver = true;
    const_cast<CheckListBox*>(this)->appendRows(lines);
    m_handingOver = false;
}

void CheckListBox::appendRows(const QStringList& texts)
{
    // This is the view's own count; the waiting lines are not rows yet.
    const int first = QListWidget::count();
    insertItems(first, texts);
    // The view lays its rows out at the next paint and reads their flags then; telling it of
    // each new row's flags and check box once more would cost a signal per line.
    const QSignalBlocker quiet(QListWidget::model());
    // Rows from insertItems get default flags, so each new row is reshaped to this list's flags
    // and box.
    for (int row = first; row < first + int(texts.size()); ++row) shapeItem(QListWidget::item(row));
}

QListWidgetItem* CheckListBox::lineItem(int index) const
{
    // The range is checked against count(), which includes waiting lines; the hand-over below then
    // makes an item exist for any such index.
    if (index < 0 || index >= count())
        throw std::out_of_range("Indeks listy poza zakresem (" + std::to_string(index) + ").");
    handOver();
    return QListWidget::item(index);
}

void CheckListBox::shapeItem(QListWidgetItem* item) const
{
    if (m_boxes == Boxes::None) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return;
    }
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

QListWidgetItem* CheckListBox::makeItem(const QString& text) const
{
    auto* item = new QListWidgetItem(text);
    shapeItem(item);
    return item;
}

QAbstractItemModel* CheckListBox::model() const
{
    handOver();
    return QListWidget::model();
}

QItemSelectionModel* CheckListBox::selectionModel() const
{
    handOver();
    return QListWidget::selectionModel();
}

QListWidgetItem* CheckListBox::item(int row) const
{
    handOver();
    return QListWidget::item(row);
}

int CheckListBox::currentRow() const
{
    handOver();
    return QListWidget::currentRow();
}

void CheckListBox::setCurrentRow(int row)
{
    handOver();
    QListWidget::setCurrentRow(row);
}

void CheckListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    handOver();
    QListWidget::setCurrentRow(row, command);
}

void CheckListBox::selectAll()
{
    handOver();
    QListWidget::selectAll();
}

QString CheckListBox::line(int index) const { return lineItem(index)->text(); }

bool CheckListBox::isChecked(int index) const
{
    return lineItem(index)->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked)
{
    QListWidgetItem* entry = lineItem(index);
    // lineItem runs first, so a bad index throws even in a list without boxes; there the call
    // otherwise changes nothing.
    if (m_boxes == Boxes::None) return;
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::setLine(int index, const QString& text) { lineItem(index)->setText(text); }

void CheckListBox::removeLine(int index) { delete takeItem(row(lineItem(index))); }

void CheckListBox::removeLines(int first, int count)
{
    if (count <= 0) return;
    lineItem(first);
    lineItem(first + count - 1);  // both ends in range, and the waiting lines handed over
    // The model moves the rows after a removed one once per removed row, so a long run goes
    // in bounded pieces from its end.
    constexpr int kPiece = 256;
    // Removing from the end keeps earlier row numbers valid. For first 10 and count 600 the pieces
    // are rows 354 to 609, then 98 to 353, then 10 to 97.
    for (int end = first + count; end > first;) {
        const int start = std::max(first, end - kPiece);
        QListWidget::model()->removeRows(start, end - start);
        end = start;
    }
}

QStringList CheckListBox::lines() const
{
    handOver();
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.append(QListWidget::item(i)->text());
    return result;
}

void CheckListBox::setLines(const QStringList& newLines)
{
    // Waiting lines are dropped, since the new lines replace them anyway.
    m_waiting.clear();
    // Updates stay off so the clearing and the refill are painted once.
    setUpdatesEnabled(false);
    clear();
    // One row insertion for the whole list: a signal per line would cost more than the lines.
    if (m_sorted) {
        std::vector<QString> ordered(newLines.begin(), newLines.end());
        sortInListOrder<QString>(ordered, [](const QString& text) -> const QString& { return text; });
        appendRows(QStringList(std::make_move_iterator(ordered.begin()), std::make_move_iterator(ordered.end())));
    } else {
        appendRows(newLines);
    }
    setUpdatesEnabled(true);
}

int CheckListBox::addLineSoon(const QString& text)
{
    // A sorted line needs its row found now, so it goes straight in through addLine.
    if (m_sorted) return addLine(text);
    m_waiting.append(text);
    if (!m_handOverPosted) {
        m_handOverPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_handOverPosted = false;
                handOver();
            },
            Qt::QueuedConnection);
    }
    // count() already includes the line just queued, and every insertion hands the waiting lines
    // over first, so count() - 1 is the row it will take.
    return count() - 1;
}

int CheckListBox::addLine(const QString& text)
{
    handOver();
    const int row = m_sorted ? sortedRow(text) : count();
    insertItem(row, makeItem(text));
    return row;
}

void CheckListBox::insertLine(int index, const QString& text)
{
    if (index < 0 || index > count())
        throw std::out_of_range("Indeks listy poza zakresem (" + std::to_string(index) + ").");
    handOver();
    // In sorted mode the given index is range-checked but the line goes to its sorted row.
    insertItem(m_sorted ? sortedRow(text) : index, makeItem(text));
}

bool CheckListBox::isSelected(int index) const { return lineItem(index)->isSelected(); }

int CheckListBox::sortedRow(const QString& text) const
{
    const QString key = listOrderKey(text);
    int low = 0;
    int high = count();
    while (low < high) {
        // An upper-bound search: with keys a, b, b, c and a new b, low ends at 3, after both
        // existing b's, so equal lines keep their arrival order.
        const int middle = low + (high - low) / 2;
        if (key < listOrderKey(item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void CheckListBox::setSorted(bool sorted)
{
    handOver();
    m_sorted = sorted;
    // Turning sorted mode off leaves the lines as they are; fewer than two lines are already in
    // order.
    if (!sorted || count() < 2) return;
    std::vector<Entry> all = entries();
    sortInListOrder<Entry>(all, [](const Entry& entry) -> const QString& { return entry.text; });
    rebuild(all);
}

int CheckListBox::removeCheckedLines()
{
    handOver();
    std::vector<Entry> kept = entries();
    std::erase_if(kept, [](const Entry& entry) { return entry.checked; });
    const int removed = count() - int(kept.size());
    if (removed > 0) rebuild(kept);
    return removed;
}

std::vector<CheckListBox::Entry> CheckListBox::entries() const
{
    handOver();
    std::vector<Entry> result;
    result.reserve(std::size_t(count()));
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem* entry = QListWidget::item(i);
        result.push_back({entry->text(), entry->checkState() == Qt::Checked, entry->isSelected()});
    }
    return result;
}

void CheckListBox::rebuild(const std::vector<Entry>& newEntries)
{
    m_waiting.clear();
    setUpdatesEnabled(false);
    clear();
    QItemSelection selection;
    // -1 means no run of selected rows is open.
    int runStart = -1;
    for (int row = 0; row < int(newEntries.size()); ++row) {
        const Entry& entry = newEntries[std::size_t(row)];
        QListWidgetItem* created = makeItem(entry.text);
        if (entry.checked) created->setCheckState(Qt::Checked);
        addItem(created);
        // Selected lines are gathered in runs, so the selection is set once at the end.
        if (entry.selected && runStart < 0) runStart = row;
        if (!entry.selected && runStart >= 0) {
            // For selected rows 2, 3, 4 and 7, the run 2 to 4 closes when row 5 comes; row 7's run
            // is closed after the loop.
            selection.select(model()->index(runStart, 0), model()->index(row - 1, 0));
            runStart = -1;
        }
    }
    if (runStart >= 0)
        selection.select(model()->index(runStart, 0), model()->index(int(newEntries.size()) - 1, 0));
    if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::Select);
    setUpdatesEnabled(true);
}

void CheckListBox::showLastLine()
{
    // The flag keeps a single queued call, however many requests come before it runs.
    if (m_showLastPending) return;
    m_showLastPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_showLastPending = false;
            // Lines may still be waiting when this runs, so they are handed over before the last
            // row is looked up.
            handOver();
            if (count() == 0) return;
            const QModelIndex last = model()->index(count() - 1, 0);
            // NoUpdate moves the current index without changing the selection.
            selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
            scrollTo(last);
        },
        Qt::QueuedConnection);
}

void CheckListBox::clearLines()
{
    // The waiting lines go too, or the next hand-over would bring them back.
    m_waiting.clear();
    clear();
}

void CheckListBox::useDarkLook()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

} // namespace mtl::ui
