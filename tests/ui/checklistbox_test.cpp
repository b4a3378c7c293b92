// The check list's lines added for the view's next pass (addLineSoon): every reader sees
// them at once, the view gets them in one row insertion, and the list's other commands
// keep their order.
#include "ui/widgets/checklistbox.h"

#include <QSignalSpy>
#include <QtTest>

using mtl::ui::CheckListBox;

class CheckListBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Two addLineSoon calls and then, with no event loop pass, a reading through every path the
    // box offers: its own count, line, lines and check and selection queries, model(), and item().
    // Each must already count the waiting lines. The second half sets the current row, checks a
    // row and selects all, each right after a new line is queued, so every command must reach the
    // newest row.
    void linesAddedSoonAreSeenByEveryReaderAtOnce()
    {
        CheckListBox list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);  // as the found list
        list.setLines({QStringLiteral("/a"), QStringLiteral("/b")});
        // addLineSoon returns the row the line will take: with "/a" and "/b" set, "/c" gets row 2
        // and "/d" row 3.
        QCOMPARE(list.addLineSoon(QStringLiteral("/c")), 2);
        QCOMPARE(list.addLineSoon(QStringLiteral("/d")), 3);

        // No pass of the event loop in between: each reader must see both lines.
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.line(3), QStringLiteral("/d"));
        QCOMPARE(list.lines(), (QStringList{"/a", "/b", "/c", "/d"}));
        QVERIFY(!list.isChecked(2));
        QVERIFY(!list.isSelected(3));
        QCOMPARE(list.model()->rowCount(), 4);
        QCOMPARE(list.model()->index(3, 0).data().toString(), QStringLiteral("/d"));
        QCOMPARE(list.item(2)->text(), QStringLiteral("/c"));
        // Lines handed over keep the list's look: a check box, unchecked, no dragging.
        QCOMPARE(list.item(2)->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        QCOMPARE(list.item(2)->data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // "/e" is queued as row 4, and setCurrentRow(4) then has to find it before any pass.
        list.addLineSoon(QStringLiteral("/e"));
        list.setCurrentRow(4, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(list.currentRow(), 4);
        QVERIFY(list.isSelected(4));
        list.addLineSoon(QStringLiteral("/f"));
        list.setChecked(5, true);
        QVERIFY(list.isChecked(5));
        list.addLineSoon(QStringLiteral("/g"));
        list.selectAll();
        QVERIFY(list.isSelected(6));
        list.addLineSoon(QStringLiteral("/h"));
        // The selection model must see all eight rows, "/a" to "/h", so its model is the one that
        // holds the waiting lines.
        QCOMPARE(list.selectionModel()->model()->rowCount(), 8);
    }

    // The spy watches QListWidget::model() and the check reads QListWidget::count(), not the box's
    // own model() and count(), so it sees only what the view itself has been given.
    void aBatchReachesTheViewInOneRowInsertion()
    {
        CheckListBox list;
        list.addLine(QStringLiteral("/przed"));
        QSignalSpy inserted(list.QListWidget::model(), &QAbstractItemModel::rowsInserted);
        // A hundred lines are queued with no pass in between: no insertion has been signalled yet
        // and the view still holds only "/przed".
        for (int i = 0; i < 100; ++i) list.addLineSoon(QStringLiteral("/p%1").arg(i));
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(list.QListWidget::count(), 1);
        QCoreApplication::processEvents();
        // The arguments of rowsInserted are parent, first and last: one signal covers rows 1 to
        // 100, right after the one line already there, so the view gets 101 rows in all.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.front().at(1).toInt(), 1);
        QCOMPARE(inserted.front().at(2).toInt(), 100);
        QCOMPARE(list.QListWidget::count(), 101);
        // Nothing is left for a later pass.
        QCoreApplication::processEvents();
        QCOMPARE(inserted.count(), 1);
    }

    void commandsKeepTheOrderOfLinesAddedSoon()
    {
        // name labels a failing case in QVERIFY2; command runs while "/s1" and "/s2" are still
        // waiting for the view.
        struct Case {
            const char* name;
            std::function<void(CheckListBox&)> command;
            QStringList expected;
        };
        const QList<Case> cases{
            {"addLine comes behind", [](CheckListBox& l) { l.addLine(QStringLiteral("/x")); },
             {"/a", "/s1", "/s2", "/x"}},
            {"insertLine finds the row", [](CheckListBox& l) { l.insertLine(3, QStringLiteral("/x")); },
             {"/a", "/s1", "/s2", "/x"}},
            {"removeLine of a waiting line", [](CheckListBox& l) { l.removeLine(1); }, {"/a", "/s2"}},
            {"setLine of a waiting line", [](CheckListBox& l) { l.setLine(2, QStringLiteral("/x")); },
             {"/a", "/s1", "/x"}},
            {"setLines replaces them", [](CheckListBox& l) { l.setLines({QStringLiteral("/n")}); }, {"/n"}},
            {"clearLines drops them", [](CheckListBox& l) { l.clearLines(); }, {}},
            {"removeCheckedLines",
             [](CheckListBox& l) {
                 // Row 2 is "/s2", still waiting, so the check state must reach a line the view
                 // does not have yet.
                 l.setChecked(2, true);
                 l.removeCheckedLines();
             },
             {"/a", "/s1"}},
            {"sorted mode sorts them", [](CheckListBox& l) { l.setSorted(true); }, {"/a", "/s1", "/s2"}},
        };
        // Each case starts from "/a" added at once and "/s1", "/s2" waiting as rows 1 and 2. For
        // example, insertLine(3) lands after both waiting lines only because they already count as
        // rows 1 and 2, and removeLine(1) drops "/s1".
        for (const Case& c : cases) {
            CheckListBox list;
            list.addLine(QStringLiteral("/a"));
            list.addLineSoon(QStringLiteral("/s1"));
            list.addLineSoon(QStringLiteral("/s2"));
            c.command(list);
            QCOMPARE(list.lines(), c.expected);
            // The pass that follows adds nothing more.
            QCoreApplication::processEvents();
            // After the pass, both the lines and the view's own count must equal the expected
            // list. A command that replaced, cleared or removed lines must therefore have dropped
            // the waiting copies too, not left them to be inserted later.
            QVERIFY2(list.lines() == c.expected, c.name);
            QVERIFY2(list.QListWidget::count() == int(c.expected.size()), c.name);
        }
    }

    void sortedListPutsALineAddedSoonInItsPlace()
    {
        CheckListBox list;
        list.setSorted(true);
        list.setLines({QStringLiteral("/a"), QStringLiteral("/c")});
        // In sorted mode the waiting line goes to its sorted row at once. "/B" lands at row 1,
        // between "/a" and "/c", so this order does not put capitals first as a plain byte order
        // would ('B' is 0x42, 'a' is 0x61).
        QCOMPARE(list.addLineSoon(QStringLiteral("/B")), 1);
        QCOMPARE(list.lines(), (QStringList{"/a", "/B", "/c"}));
    }

    void aPlainListGetsNoCheckBoxes()
    {
        // Boxes::None: a line added soon gets neither the user-checkable flag nor any check state,
        // unlike the default box checked by the first test.
        CheckListBox list(nullptr, CheckListBox::Boxes::None);
        list.addLineSoon(QStringLiteral("/a"));
        QCoreApplication::processEvents();
        QVERIFY(!(list.item(0)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!list.item(0)->data(Qt::CheckStateRole).isValid());
    }
};

QTEST_MAIN(CheckListBoxTest)
#include "checklistbox_test.moc"
