// The descriptions list view: filling it (both columns in file order, category icons,
// refilling), loading the file at start-up with and without sub-item images, the sort switch
// and the search, the last three through the main window's controls.
#include "formfixture.h"

#include "ui/filters/descriptionslist.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using mtl::DescriptionItem;
using mtl::DescriptionsList;

// Builds an item from its image index, caption and sub-item texts; subItemImages keeps its
// default. The strings are moved in, so callers pass temporaries.
static DescriptionItem makeItem(int image, std::string caption, std::vector<std::string> subs)
{
    DescriptionItem item;
    item.imageIndex = image;
    item.caption = std::move(caption);
    item.subItems = std::move(subs);
    return item;
}

// Drives fillDescriptionsList directly on a standalone QTreeWidget, without the main window or a
// descriptions file.
class DescriptionsListTest : public QObject {
    Q_OBJECT

private:
    // Eleven items: images 7 down to -1 (nine items, each with two sub-items), then image 8 with
    // one sub-item and image 2 with none. This covers indices inside 0..7, one below and one above
    // that range, and the empty sub-item case.
    static DescriptionsList everyCategory()
    {
        DescriptionsList list;
        // Deliberately not in alphabetical order: the rows must keep the file's order.
        for (int image = 7; image >= -1; --image) {
            // The first sub-item has non-ASCII letters, so the rows also check the conversion from
            // std::string through QString::fromStdString, which reads UTF-8.
            list.items.push_back(
                makeItem(image, "*.typ" + std::to_string(image), {"Opis ąę " + std::to_string(image), "drugi"}));
        }
        list.items.push_back(makeItem(8, "*.poza", {"poza listą ikon"}));
        list.items.push_back(makeItem(2, "*.bez", {}));
        return list;
    }

    // The view is parented to the caller's window, so it is deleted with that stack object when
    // the slot returns. It has two columns and headers like the form's view.
    static QTreeWidget* makeView(QWidget& parent)
    {
        auto* view = new QTreeWidget(&parent);
        view->setObjectName("ListView");
        view->setColumnCount(2);
        view->setHeaderLabels({"Typ pliku", "Opis rozszerzenia używanego przez aplikację"});
        return view;
    }

private slots:
    // Row n must show item n: column 0 holds the caption, and column 1 holds the first sub-item.
    // When there are no sub-items, as with "*.bez", column 1 is an empty string.
    void fillsBothColumnsInFileOrder()
    {
        QWidget window;
        QTreeWidget* view = makeView(window);
        const DescriptionsList list = everyCategory();
        mtl::ui::fillDescriptionsList(*view, list);

        QCOMPARE(view->topLevelItemCount(), int(list.items.size()));
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = view->topLevelItem(row);
            const DescriptionItem& entry = list.items[std::size_t(row)];
            QCOMPARE(item->text(0), QString::fromStdString(entry.caption));
            const QString description = entry.subItems.empty() ? QString() : QString::fromStdString(entry.subItems[0]);
            QCOMPARE(item->text(1), description);
        }
        // Row 0 is the first item pushed (image 7). It stays first, so fill does not sort, and its
        // Polish letters come through unchanged.
        QCOMPARE(view->topLevelItem(0)->text(1), QStringLiteral("Opis ąę 7"));
    }

    // Only image indices 0..7 get an icon, and only in column 0. The items with -1 and 8 have
    // none, and column 1 never has one.
    void iconsFollowTheImageIndex()
    {
        QWidget window;
        QTreeWidget* view = makeView(window);
        mtl::ui::fillDescriptionsList(*view, everyCategory());

        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = view->topLevelItem(row);
            // everyCategory() is rebuilt on each pass, but it is deterministic, so row n still
            // lines up with item n.
            const int image = everyCategory().items[std::size_t(row)].imageIndex;
            const bool expected = image >= 0 && image <= 7;
            // The check passes when an icon is present exactly when one is expected. The caption
            // serves as the failure message.
            QVERIFY2(item->icon(0).isNull() != expected, qPrintable(item->text(0)));
            QVERIFY(item->icon(1).isNull());
        }
        // Different categories show different pictures.
        const QImage first = view->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
        // Rows 0 and 1 carry images 7 and 6, so their 16x16 renders must differ.
        const QImage second = view->topLevelItem(1)->icon(0).pixmap(16, 16).toImage();
        QVERIFY(!first.isNull());
        QVERIFY(first != second);
    }

    // A second fill must clear the rows before adding: eleven rows become two, then an empty list
    // leaves zero.
    void secondFillReplacesTheFirst()
    {
        QWidget window;
        QTreeWidget* view = makeView(window);
        mtl::ui::fillDescriptionsList(*view, everyCategory());

        DescriptionsList second;
        second.items = {makeItem(-1, "*.nowy", {"nowy opis"}), makeItem(5, "*.log", {"raport"})};
        mtl::ui::fillDescriptionsList(*view, second);
        QCOMPARE(view->topLevelItemCount(), 2);
        QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("*.nowy"));
        // This row's image is -1, while the row at this place before the refill (image 7) had an
        // icon. A null icon here shows that icons are not carried over from earlier rows.
        QVERIFY(view->topLevelItem(0)->icon(0).isNull());
        QCOMPARE(view->topLevelItem(1)->text(1), QStringLiteral("raport"));
        QVERIFY(!view->topLevelItem(1)->icon(0).isNull());

        // The braces build a default DescriptionsList with no items.
        mtl::ui::fillDescriptionsList(*view, {});
        QCOMPARE(view->topLevelItemCount(), 0);
    }
};


// Exercises the descriptions tab inside the full main window that FormFixture creates, through its
// own controls.
class DescriptionsTabTest : public QObject {
    Q_OBJECT

    // The main window started with `items` as its descriptions file.
    struct TabFixture : mtl::test::FormFixture {
        // The order matters: settings are stored and the file "filtr_opisy.dat" is written before
        // create(), so the window reads it at start-up. The window is then shown with TabSheet4
        // current, so the view has real geometry for the scrolling checks.
        explicit TabFixture(const std::vector<DescriptionItem>& items)
        {
            storeUsualSettings();
            DescriptionsList list{"TListView", "ListView", items};
            // writeDescriptionsStream serialises the list into the bytes the window reads back.
            platform.writeFilter("filtr_opisy.dat", mtl::writeDescriptionsStream(list));
            create();
            form->show();
            form->pages.PageControl1->setCurrentWidget(form->pages.TabSheet4);
        }
        // The window is released in the body, which runs before the base fixture's members such as
        // platform are destroyed.
        ~TabFixture() { form.reset(); }
        QTreeWidget* view() const { return form->descriptionsTab.ListView; }
        // Column 0 texts in the view's current row order, which reflects any sorting.
        QStringList captions() const
        {
            QStringList rows;
            for (int i = 0; i < view()->topLevelItemCount(); ++i) rows << view()->topLevelItem(i)->text(0);
            return rows;
        }
        QStringList selected() const
        {
            QStringList rows;
            for (const QTreeWidgetItem* item : view()->selectedItems()) rows << item->text(0);
            return rows;
        }
        // Sets the search text first, then clicks Button11.
        void search(const QString& text)
        {
            form->descriptionsTab.EditWyszukaj->setText(text);
            QTest::mouseClick(form->descriptionsTab.Button11, Qt::LeftButton);
        }
    };

    // Seven items, all with image 3. Each description is "opis " plus its caption, so "opis"
    // occurs in every description but in no caption.
    static std::vector<DescriptionItem> unsortedItems()
    {
        // Deliberately out of order, with types that differ only in letter case.
        std::vector<DescriptionItem> items;
        for (const char* caption : {"b.tmp", "A.TMP", "a.tmp", "*.log", "B.tmp", "index.dat", "a.tmp.bak"})
            items.push_back(makeItem(3, caption, {std::string("opis ") + caption}));
        return items;
    }

private slots:
    void loadsTheFileWithItsIcons_data()
    {
        QTest::addColumn<bool>("subItemImages");
        QTest::newRow("without sub-item images") << false;
        QTest::newRow("with sub-item images") << true;
    }
    // Whether or not items carry subItemImages, loading must show the same texts and the category
    // icon of imageIndex. Icons are compared pixel by pixel with pictures::categoryIcon, and a
    // null expected image means the row has no icon.
    void loadsTheFileWithItsIcons()
    {
        QFETCH(bool, subItemImages);
        std::vector<DescriptionItem> items;
        for (int image = 7; image >= -1; --image) {
            DescriptionItem item = makeItem(image, "*.t" + std::to_string(image), {"Opis źdźbła " + std::to_string(image), "x"});
            // The second sub-item image is always 0; column 0 is still expected to follow
            // imageIndex.
            if (subItemImages) item.subItemImages = {image, 0};
            items.push_back(item);
        }
        TabFixture f(items);

        QCOMPARE(f.view()->topLevelItemCount(), int(items.size()));
        for (int row = 0; row < int(items.size()); ++row) {
            const QTreeWidgetItem* shown = f.view()->topLevelItem(row);
            const DescriptionItem& entry = items[std::size_t(row)];
            QCOMPARE(shown->text(0), QString::fromStdString(entry.caption));
            QCOMPARE(shown->text(1), QString::fromStdString(entry.subItems[0]));
            const QImage expected = mtl::ui::pictures::categoryIcon(entry.imageIndex).toImage();
            if (expected.isNull()) {
                QVERIFY(shown->icon(0).isNull());
            } else {
                // The rendered pixmap is converted to the expected image's format, so the
                // comparison is between pixels and not between storage formats.
                const QImage icon = shown->icon(0).pixmap(16, 16).toImage().convertToFormat(expected.format());
                QCOMPARE(icon, expected);
            }
        }
        // Loading raised no message box in either variant.
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(0));
    }

    // Checking Sorted reorders rows by locale-aware comparison of captions. Unchecking it leaves
    // them sorted and does not restore the file order.
    void sortsAndKeepsTheRowsWhenUnchecked()
    {
        TabFixture f(unsortedItems());
        const QStringList fileOrder = f.captions();
        // The rows start in file order, with "b.tmp" first, so the sort has something to change.
        QCOMPARE(fileOrder.first(), QStringLiteral("b.tmp"));

        QStringList expected = fileOrder;
        // stable_sort keeps any captions that compare equal in file order, so the expected list is
        // deterministic.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        QCheckBox* sorted = f.form->descriptionsTab.Sorted;
        sorted->setChecked(true);
        QCOMPARE(f.captions(), expected);
        // Letter case is significant: types differing only in case are distinct rows, each once.
        QCOMPARE(f.captions().count(QStringLiteral("a.tmp")), 1);
        QCOMPARE(f.captions().count(QStringLiteral("A.TMP")), 1);
        // The description moved with its type.
        const int row = int(f.captions().indexOf(QStringLiteral("index.dat")));
        QCOMPARE(f.view()->topLevelItem(row)->text(1), QStringLiteral("opis index.dat"));

        sorted->setChecked(false);
        QCOMPARE(f.captions(), expected);
        QVERIFY(f.captions() != fileOrder);
    }

    // Worked cases: "tmp" occurs, case-sensitively, in b.tmp, a.tmp, B.tmp and a.tmp.bak but not
    // in A.TMP. Of these, a.tmp.bak is last (row 6) and is the only one selected. "TMP" occurs
    // only in A.TMP. "opis" occurs only in descriptions, and the empty text selects nothing.
    void searchSelectsTheLastMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("several matches") << "tmp" << QStringList{"a.tmp.bak"};
        QTest::newRow("capitals only") << "TMP" << QStringList{"A.TMP"};
        QTest::newRow("description not searched") << "opis" << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{};
        QTest::newRow("empty text matches nothing") << "" << QStringList{};
    }
    void searchSelectsTheLastMatch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, selected);
        TabFixture f(unsortedItems());
        // A selection from before is cleared whatever the outcome.
        f.view()->setCurrentItem(f.view()->topLevelItem(4));
        QCOMPARE(f.selected(), QStringList{"B.tmp"});

        f.search(text);
        QCOMPARE(f.selected(), selected);
        // A search that finds nothing still raises no message box.
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(0));
    }

    // Matching is a case-sensitive substring test on the caption: "tmp" misses "*.TMP", and
    // "*.log" contains neither.
    void searchFindsCapitalsOnlyWithCapitals()
    {
        TabFixture f({makeItem(1, "*.TMP", {"duże"}), makeItem(1, "*.log", {"małe"})});
        f.search(QStringLiteral("tmp"));
        QVERIFY(f.selected().isEmpty());
        f.search(QStringLiteral("TMP"));
        QCOMPARE(f.selected(), QStringList{"*.TMP"});
    }

    // There are 200 rows, "*.r1000" to "*.r1199", and "r1150" occurs only in row 150. After the
    // search the view has scrolled, and that row's top sits 100 pixels into the viewport instead
    // of at its top edge.
    void searchScrollsTheMatchBelowTheTop()
    {
        std::vector<DescriptionItem> items;
        for (int i = 0; i < 200; ++i) items.push_back(makeItem(1, "*.r" + std::to_string(1000 + i), {"opis"}));
        TabFixture f(items);
        f.search(QStringLiteral("r1150"));
        QCOMPARE(f.selected(), QStringList{"*.r1150"});
        QTreeWidgetItem* found = f.view()->topLevelItem(150);
        QVERIFY(f.view()->verticalScrollBar()->value() > 0);
        QCOMPARE(f.view()->visualItemRect(found).top(), 100);
    }
};

// One QApplication serves both test objects. Each qExec returns its count of failures, and OR-ing
// them makes the exit code nonzero if either object fails.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DescriptionsListTest fill;
    DescriptionsTabTest tab;
    return QTest::qExec(&fill, argc, argv) | QTest::qExec(&tab, argc, argv);
}
#include "descriptionslist_test.moc"
