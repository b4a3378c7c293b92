// A list of text lines, each with a check box in front of it: the found list, the mode's
// mask list and the two ignore lists. The program treats it as an ordered list of strings
// with a check state per line, so the API speaks in lines and indices rather than items.
// The full-list window shows the same kind of list without the check boxes.
//
// A scan adds tens of thousands of lines a second; addLineSoon lets every reader see such a
// line at once while the view learns of them once per pass of the event loop, in one row
// insertion. Every member that reads or changes the list, and the view's members the window
// uses directly (model, selection, current row, items), first hands the waiting lines over,
// so no caller ever sees the model and the list disagree.
#pragma once

#include <QItemSelectionModel>
#include <QListWidget>
#include <QStringList>

#include <vector>

namespace mtl::ui {

class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Boxes { Shown, None };
    explicit CheckListBox(QWidget* parent = nullptr, Boxes boxes = Boxes::Shown);
    ~CheckListBox() override;

    // Counts the lines still waiting for the view too.
    int count() const { return QListWidget::count() + int(m_waiting.size()); }
    // Each of these throws std::out_of_range for an index outside the list, which a
    // handler's guard turns into the general error report.
    QString line(int index) const;
    // A list without check boxes has no line checked.
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setLine(int index, const QString& text);
    void removeLine(int index);
    // Removes `count` lines from `first` on with as few row removals as the model allows.
    void removeLines(int first, int count);

    QStringList lines() const;
    // Replaces every line; the new lines start unchecked.
    void setLines(const QStringList& lines);
    // Adds a line at the end, or in sorted mode at its place; returns the row it went to.
    int addLine(const QString& text);
    // The same for work that adds many lines in a row (a scan's intake): readers see the line
    // at once, the view gets it with the others added so at the next pass of the event loop.
    // In sorted mode the line goes to its place at once.
    int addLineSoon(const QString& text);
    // True while the lines added with addLineSoon are handed to the view: the rows the model
    // then announces were the list's lines for every reader already.
    bool isHandingOver() const { return m_handingOver; }
    void insertLine(int index, const QString& text);
    void clearLines();

    // White bold text on black, the look of the found list and the mask list.
    void useDarkLook();

    bool isSelected(int index) const;
    // Removes every checked line in one pass; the other lines keep their order, check
    // states and selection. Returns how many went. (One by one, a list of a hundred
    // thousand lines would shift its tail once per removed line.)
    int removeCheckedLines();

    // Sorted mode: the lines are put in alphabetical order without regard to letter case,
    // each keeping its check state, and every line added or inserted later goes to its
    // place. Equal lines keep the order in which they came.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }

    // Makes the last line the current one (the selection stays as it is) and brings it into
    // view, once at the next pass of the event loop however often it is asked for before.
    // Qt lays out the whole list again after every insertion, and setting the current line
    // or scrolling needs that layout, so doing it per added line costs the whole list each
    // time; a scan that calls this per hit pays one layout per yield instead.
    void showLastLine();

    // The view's members the window and its tests use, each after the waiting lines are
    // handed over, so a model index or an item always exists for every line counted.
    QAbstractItemModel* model() const;
    QItemSelectionModel* selectionModel() const;
    QListWidgetItem* item(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
    void selectAll() override;

signals:
    // A click on a line, or the keyboard moving the current line: the list's click
    // reaction. Setting the current line from code does not emit it.
    void lineClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Gives the view the lines added with addLineSoon, in one row insertion.
    void handOver() const;
    // Adds lines at the end in one row insertion, each with this list's flags and check box.
    void appendRows(const QStringList& texts);
    QListWidgetItem* lineItem(int index) const;
    QListWidgetItem* makeItem(const QString& text) const;
    // Gives an item this list's flags and check box.
    void shapeItem(QListWidgetItem* item) const;
    // The row where a line goes in sorted mode: after every line not greater than it.
    int sortedRow(const QString& text) const;
    struct Entry {
        QString text;
        bool checked = false;
        bool selected = false;
    };
    std::vector<Entry> entries() const;
    // Replaces every line at once, restoring check states and the selection.
    void rebuild(const std::vector<Entry>& entries);

    Boxes m_boxes;
    bool m_sorted = false;
    bool m_showLastPending = false;
    // Readers are const and hand the waiting lines over, which changes only the view's side.
    mutable QStringList m_waiting;  // added with addLineSoon, not yet handed to the view
    bool m_handOverPosted = false;
    mutable bool m_handingOver = false;
};

} // namespace mtl::ui
