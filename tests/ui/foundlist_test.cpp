// The found list and the risk alert, driven through the window's controls: the click's details
// in the status line, the alert indicator and the details dialog, the alert sound, opening the
// dialog, and the list's mark, throw-out, select, sort and clear commands.
#include "formfixture.h"

#include "ui/filters/form8.h"
#include "ui/results/foundlist.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QtTest>

#include <filesystem>
#include <sys/stat.h>

using namespace mtl;
using namespace mtl::test;
using mtl::ui::CheckListBox;

namespace {

// The colour of a label's window text is how the tests read the alert colours.
QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Builds a window with the usual stored settings and hands it this TForm8 as its only details
// dialog; the replaced runModal counts each showing and notes the file name the dialog shows at
// that moment.
struct FoundFixture : FormFixture {
    TForm8 dialog;
    int modalRuns = 0;
    QString nameWhenShown;

    FoundFixture()
    {
        storeUsualSettings();
        create();
        // Only the first of the four dialog slots is given; the rest are null.
        form->setDialogs(&dialog, nullptr, nullptr, nullptr);
        dialog.runModal = [this](TForm8& shown) {
            ++modalRuns;
            nameWhenShown = shown.Label9->text();
        };
        // The folder must exist before file() writes into it.
        std::filesystem::create_directories(folder());
        form->show();
        // Messages and sounds caused by creating and showing the window are dropped, so each test
        // sees only its own.
        platform.dialogs.messages.clear();
        platform.sounds.played.clear();
    }
    // Members of FoundFixture are destroyed before those of its base, so without this reset the
    // dialog would go before the window that holds a pointer to it.
    ~FoundFixture() { form.reset(); }

    std::filesystem::path folder() const { return platform.scratch() / "found"; }
    // A file of the given size; large ones are sparse, so they cost no disk.
    QString file(const std::string& name, std::uintmax_t size)
    {
        const auto path = folder() / name;
        writeFile(path, "");
        std::filesystem::resize_file(path, size);
        return QString::fromStdString(path.string());
    }
    void clickLine(int row)
    {
        CheckListBox* list = form->scanTab.ListBox1;
        // The click lands on the centre of the row's rectangle in the viewport, so it goes through
        // the list's real mouse handling rather than just setting the current row.
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    // Names of the visible alert pictures in a fixed order: low, medium, high; a correct state
    // shows exactly one.
    QStringList visiblePictures(QLabel* low, QLabel* medium, QLabel* high) const
    {
        QStringList shown;
        if (!low->isHidden()) shown << QStringLiteral("Niski");
        if (!medium->isHidden()) shown << QStringLiteral("Sredni");
        if (!high->isHidden()) shown << QStringLiteral("Wysoki");
        return shown;
    }
    // One check state per row, in row order.
    QList<bool> checks() const
    {
        QList<bool> states;
        for (int i = 0; i < form->scanTab.ListBox1->count(); ++i) states << form->scanTab.ListBox1->isChecked(i);
        return states;
    }
};

const QString kSound = QStringLiteral("alert.wav");

} // namespace

class FoundListTest : public QObject {
    Q_OBJECT
private slots:
    void clickShowsBandEverywhere_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QColor>("commentColour");
        QTest::addColumn<bool>("sound");
        // Green, yellow and red are the level colours for low, medium and high.
        const QColor green(0x16, 0x87, 0x3E), yellow(0x8F, 0x69, 0x18), red(255, 0, 0);
        const QString medium = QStringLiteral("Plik jest z przedziału 650KB - 4,5MB i klasyfikuje się do "
                                              "zwrócenia uwagi ze względu na swój rozmiar");
        const QString high = QStringLiteral("Plik jest z przedziału 4,5 MB - 10 MB i jest podejrzanie duży. "
                                            "Przeczytaj dostępny opis.");
        // An empty file has its own comment; other low files show only a dash.
        QTest::newRow("empty") << qint64(0) << "Niski" << "Niski" << "Niski" << green
                               << QStringLiteral("Plik jest pusty (0 bajtów). Utworzony po zamknięciu programu "
                                                 "i nie został skasowany.")
                               << QColor(Qt::black) << false;
        QTest::newRow("1 byte") << qint64(1) << "Niski" << "Niski" << "Niski" << green << "-" << QColor(Qt::black)
                                << false;
        // The rows come in pairs just inside and just past each band edge (669 999 and 670 000, 4
        // 749 999 and 4 750 002, 10 199 999 and 10 200 002); values between a pair are left
        // untested.
        QTest::newRow("669 999") << qint64(669'999) << "Niski" << "Niski" << "Niski" << green << "-"
                                 << QColor(Qt::black) << false;
        QTest::newRow("670 000") << qint64(670'000) << "Średni" << "Średni" << "Sredni" << yellow << medium
                                 << QColor(Qt::black) << true;
        QTest::newRow("4 749 999") << qint64(4'749'999) << "Średni" << "Średni" << "Sredni" << yellow << medium
                                   << QColor(Qt::black) << true;
        QTest::newRow("4 750 002") << qint64(4'750'002) << "Wysoki" << "Wysoki" << "Wysoki" << red << high
                                   << QColor(Qt::black) << true;
        QTest::newRow("10 199 999") << qint64(10'199'999) << "Wysoki" << "Wysoki" << "Wysoki" << red << high
                                    << QColor(Qt::black) << true;
        // Only past the top edge does the indicator gain " !" while the dialog level stays plain,
        // and the comment turns blue.
        QTest::newRow("10 200 002") << qint64(10'200'002) << "Wysoki" << "Wysoki !" << "Wysoki" << red
                                    << QStringLiteral("Podejrzany, duży rozmiar pliku - ponad 10 MB. Zaleca się "
                                                      "utworzenie kopii zapasowej tego pliku.")
                                    << QColor(0, 0, 255) << true;
    }
    void clickShowsBandEverywhere()
    {
        QFETCH(qint64, size);
        QFETCH(QString, level);
        QFETCH(QString, indicator);
        QFETCH(QString, picture);
        QFETCH(QColor, colour);
        QFETCH(QString, comment);
        QFETCH(QColor, commentColour);
        QFETCH(bool, sound);

        FoundFixture f;
        TSearchForm& form = *f.form;
        // Sounds are switched on, so the sound column decides whether the second click plays one.
        form.settingsTab.CheckBoxDzwieki->setChecked(true);
        // A very large file first, so that a blue comment would have to be undone.
        form.scanTab.ListBox1->addLine(f.file("ogromny.bin", 20'000'000));
        const QString path = f.file("plik.tmp", std::uintmax_t(size));
        form.scanTab.ListBox1->addLine(path);
        // The first click leaves a high state with a blue comment behind it.
        f.clickLine(0);
        // Only the second click's sound is counted.
        f.platform.sounds.played.clear();
        f.clickLine(1);

        // Edit3 holds the path of the line last clicked.
        QCOMPARE(form.hidden.Edit3, path);
        QCOMPARE(form.left.LabelAlerty->text(), indicator);
        QCOMPARE(textColour(form.left.LabelAlerty), colour);
        QCOMPARE(f.visiblePictures(form.left.Alert_Niski, form.left.Alert_Sredni, form.left.Alert_Wysoki), QStringList{picture});
        // The main window and the dialog show the same one picture.
        QCOMPARE(f.visiblePictures(f.dialog.Alert_Niski, f.dialog.Alert_Sredni, f.dialog.Alert_Wysoki),
                 QStringList{picture});
        QCOMPARE(f.dialog.Label9->text(), QStringLiteral("plik.tmp"));
        QCOMPARE(f.dialog.Label10->text(), QStringLiteral(".tmp"));
        QCOMPARE(f.dialog.Label11->text(),
                 QStringLiteral("%1 bajtów, %2 KB").arg(size).arg(size / 1024));
        QCOMPARE(f.dialog.Label12->text(), path);
        QCOMPARE(f.dialog.Label13->text(), comment);
        QCOMPARE(textColour(f.dialog.Label13), commentColour);
        QCOMPARE(f.dialog.Label14->text(), level);
        QCOMPARE(textColour(f.dialog.Label14), colour);
        // A plain writable file reads as normal, with a note that this was set automatically.
        QCOMPARE(f.dialog.Label16->text(), QStringLiteral("Normalny (ustawiony automatycznie)"));
        QVERIFY(f.dialog.Label15->text().contains(QStringLiteral(",  ")));

        // The status line carries the name, the size in KB and in bytes, the modification details
        // (the same text as Label15) and the level.
        const QString status = form.status.StatusGotowe->text();
        QVERIFY2(status.startsWith(QStringLiteral("Plik: plik.tmp    Rozmiar: %1 KB (%2 b)    Dane modyfikacji: ")
                                       .arg(size / 1024)
                                       .arg(size)),
                 qPrintable(status));
        // The status line ends with this file's own level, not the previous file's.
        QVERIFY2(status.endsWith(QStringLiteral(",  Alert: ") + level), qPrintable(status));
        QVERIFY(status.contains(f.dialog.Label15->text()));

        // A medium or high click plays alert.wav from the program folder once; a low one plays
        // nothing.
        const std::vector<std::string> expected =
            sound ? std::vector<std::string>{(f.platform.programFolder() / "alert.wav").string()}
                  : std::vector<std::string>{};
        QCOMPARE(f.platform.sounds.played, expected);
    }

    void soundsOffPlayNothingInAnyBand()
    {
        FoundFixture f;
        f.form->settingsTab.CheckBoxDzwieki->setChecked(false);
        // Three files, one in each band from medium up; the last, 11 000 000 bytes, is past the
        // top edge, hence "Wysoki !" below.
        f.form->scanTab.ListBox1->setLines({f.file("a", 700'000), f.file("b", 5'000'000), f.file("c", 11'000'000)});
        for (int row = 0; row < 3; ++row) f.clickLine(row);
        QCOMPARE(f.form->left.LabelAlerty->text(), QStringLiteral("Wysoki !"));
        QVERIFY(f.platform.sounds.played.empty());
    }

    void hiddenReadOnlyFileShowsItsAttributes()
    {
        FoundFixture f;
        const QString path = f.file(".ukryty.log", 10);
        // Removing the owner's write permission makes the file read only; the leading dot makes it
        // hidden.
        std::filesystem::permissions(path.toStdString(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        f.form->scanTab.ListBox1->addLine(path);
        f.clickLine(0);
        QCOMPARE(f.dialog.Label16->text(), QStringLiteral("Tylko do odczytu, Ukryty"));
        // The extension is what follows the last dot, even in a name that starts with a dot.
        QCOMPARE(f.dialog.Label10->text(), QStringLiteral(".log"));
    }

    void missingFileOrEmptyListChangesNothing()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        const QString big = f.file("duzy.iso", 6'000'000);
        // The second path is never created, so clicking it finds no file.
        form.scanTab.ListBox1->setLines({big, QString::fromStdString((f.folder() / "zniknal.tmp").string())});
        f.clickLine(0);
        const QString status = form.status.StatusGotowe->text();
        f.clickLine(1);
        QCOMPARE(form.hidden.Edit3, big);
        // The missing file's click leaves path, status, indicator, dialog and picture exactly as
        // the first click set them.
        QCOMPARE(form.status.StatusGotowe->text(), status);
        QCOMPARE(form.left.LabelAlerty->text(), QStringLiteral("Wysoki"));
        QCOMPARE(f.dialog.Label9->text(), QStringLiteral("duzy.iso"));
        QVERIFY(!form.left.Alert_Wysoki->isHidden());

        // A click reaction with no entries at all.
        form.scanTab.ListBox1->clearLines();
        // With no line left to click, the click handler is called directly; it neither changes
        // Edit3 nor shows a message.
        form.foundList->ListBox1Click();
        QCOMPARE(form.hidden.Edit3, big);
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    void doubleClickAndMenuOpenTheDialogFilledByTheClick()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        form.scanTab.ListBox1->setLines({f.file("pierwszy.tmp", 5), f.file("drugi.tmp", 6)});
        // As the path ignore list leaves it.
        f.dialog.Label18->hide();
        f.dialog.Button4->setEnabled(false);
        f.dialog.Button5->setEnabled(false);

        CheckListBox* list = form.scanTab.ListBox1;
        // A double click: the first press and release click the line, the second press doubles.
        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        // One showing with drugi.tmp already in the dialog shows that the click filled the dialog
        // before the double click opened it.
        QCOMPARE(f.modalRuns, 1);
        QCOMPARE(f.nameWhenShown, QStringLiteral("drugi.tmp"));
        QVERIFY(!f.dialog.Label18->isHidden());
        QVERIFY(f.dialog.Button4->isEnabled());
        QVERIFY(f.dialog.Button5->isEnabled());

        // Hidden again so that the menu's opening has to show it once more.
        f.dialog.Label18->hide();
        f.clickLine(0);
        // Szczegyobiektu1 opens the dialog for the line the click at row 0 made current.
        form.menus.Szczegyobiektu1->trigger();
        QCOMPARE(f.modalRuns, 2);
        QCOMPARE(f.nameWhenShown, QStringLiteral("pierwszy.tmp"));
        QVERIFY(!f.dialog.Label18->isHidden());
    }

    void pathIgnoreListShowsDetailsAndOpensTheDialogWithoutStepping()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        // TabSheet7 is the page holding the path ignore list.
        form.pages.PageControl1->setCurrentWidget(form.pages.TabSheet7);
        const QString hidden = f.file(".ukryty.log", 5'000'000);
        std::filesystem::permissions(hidden.toStdString(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        form.ignoreTab.ListaIgnorowania->setLines({f.file("maly.tmp", 3), hidden});

        CheckListBox* list = form.ignoreTab.ListaIgnorowania;
        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        // The details of the found list's click, but the attributes always read as normal.
        QCOMPARE(form.hidden.Edit3, hidden);
        QCOMPARE(f.dialog.Label9->text(), QStringLiteral(".ukryty.log"));
        QCOMPARE(f.dialog.Label16->text(), QStringLiteral("Normalny (ustawiony automatycznie)"));
        QCOMPARE(form.left.LabelAlerty->text(), QStringLiteral("Wysoki"));
        QCOMPARE(f.visiblePictures(form.left.Alert_Niski, form.left.Alert_Sredni, form.left.Alert_Wysoki),
                 QStringList{QStringLiteral("Wysoki")});
        QVERIFY(form.status.StatusGotowe->text().contains(QStringLiteral(".ukryty.log")));
        // One sound for this high-band click, as on the found list.
        QCOMPARE(f.platform.sounds.played.size(), std::size_t(1));

        // The double click opens the dialog without the found list's position and stepping.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(f.modalRuns, 1);
        QCOMPARE(f.nameWhenShown, QStringLiteral(".ukryty.log"));
        // Here the dialog is left with the position label hidden and both stepping buttons
        // disabled.
        QVERIFY(f.dialog.Label18->isHidden());
        QVERIFY(!f.dialog.Button4->isEnabled());
        QVERIFY(!f.dialog.Button5->isEnabled());

        // Shown by hand so that the ignore list's menu action, found by its object name, must hide
        // it again.
        f.dialog.Label18->show();
        form.findChild<QAction*>(QStringLiteral("Szczegyobiektu2"))->trigger();
        QCOMPARE(f.modalRuns, 2);
        QVERIFY(f.dialog.Label18->isHidden());
    }

    void markUnmarkAndThrowOutActOnSelectedAndCheckedEntries()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        CheckListBox* list = form.scanTab.ListBox1;
        QStringList paths;
        for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp", "e.tmp"}) paths << f.file(name, 1);
        list->setLines(paths);

        // Rows 1, 2 and 4 selected; the mark command checks exactly those.
        for (int row : {1, 2, 4}) list->item(row)->setSelected(true);
        form.menus.ZaznaczIgnorujdlawszystkichplikw1->trigger();
        QCOMPARE(f.checks(), (QList<bool>{false, true, true, false, true}));

        list->clearSelection();
        list->item(2)->setSelected(true);
        list->item(3)->setSelected(true);
        // df1 unchecks the selected rows only: row 2 loses its check and row 3, never checked,
        // stays unchecked.
        form.menus.df1->trigger();
        QCOMPARE(f.checks(), (QList<bool>{false, true, false, false, true}));
        // The selection is left as it was.
        QVERIFY(list->isSelected(2) && list->isSelected(3) && !list->isSelected(1));

        // The throw-out removes the checked rows 1 and 4, leaving rows 0, 2 and 3; the selected
        // rows 2 and 3 stay selected at their new indices 1 and 2.
        form.menus.ylkowyrzuzlistynieusuwaj1->trigger();
        QCOMPARE(list->lines(), (QStringList{paths[0], paths[2], paths[3]}));
        QCOMPARE(f.checks(), (QList<bool>{false, false, false}));
        QVERIFY(list->isSelected(1) && list->isSelected(2) && !list->isSelected(0));
        // Throwing out only removes lines; every file is still on disk.
        for (const QString& path : paths) QVERIFY(std::filesystem::exists(path.toStdString()));
        QCOMPARE(f.text("Label11"), QStringLiteral("Zostało: "));
        QCOMPARE(f.text("Label50"), QStringLiteral("3 plików"));
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyrzucono pliki z listy"));
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    void commandsNeedingEntriesRefuseAnEmptyList_data()
    {
        // Each command is named by its action's object name and looked up with findChild.
        QTest::addColumn<QString>("action");
        QTest::newRow("mark") << "ZaznaczIgnorujdlawszystkichplikw1";
        QTest::newRow("unmark") << "df1";
        QTest::newRow("throw out") << "ylkowyrzuzlistynieusuwaj1";
    }
    void commandsNeedingEntriesRefuseAnEmptyList()
    {
        QFETCH(QString, action);
        FoundFixture f;
        const QString counter = f.text("Label50");
        const QString status = f.text("Label12");
        f.form->findChild<QAction*>(action)->trigger();
        // The command shows exactly one error box and leaves the counter and status labels as they
        // were.
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& box = f.platform.dialogs.messages.front();
        QCOMPARE(QString::fromStdString(box.text), QStringLiteral("Brak plików na liście !"));
        QVERIFY(QString::fromStdString(box.title).startsWith(QStringLiteral("Błąd ")));
        // The title is padded with trailing blanks, so it is checked by prefix and by its trimmed
        // text.
        QCOMPARE(QString::fromStdString(box.title).trimmed(), QStringLiteral("Błąd"));
        QVERIFY(box.icon == MessageIcon::Error);
        QVERIFY(box.buttons == MessageButtons::Ok);
        QCOMPARE(f.text("Label50"), counter);
        QCOMPARE(f.text("Label12"), status);
    }

    void selectAllSelectsEveryEntryAndResetsTheAlert()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        // 800 000 bytes is in the medium band, so the click shows the medium pictures in both
        // windows.
        form.scanTab.ListBox1->setLines({f.file("x.bak", 800'000), f.file("y.bak", 2)});
        f.clickLine(0);
        QString statusWhilePumping;
        // The callback runs when the window pumps pending events and captures the status at that
        // moment, so it shows the text set while the selection is made.
        f.platform.pump.onPending = [&] { statusWhilePumping = form.left.Label12->text(); };
        const int pumped = f.platform.pump.pendingCalls;
        form.menus.Zaznaczwszystko1->trigger();
        QCOMPARE(statusWhilePumping, QStringLiteral("Zaznaczanie plików"));
        // Selecting everything pumps events exactly once.
        QCOMPARE(f.platform.pump.pendingCalls, pumped + 1);
        QVERIFY(form.scanTab.ListBox1->isSelected(0) && form.scanTab.ListBox1->isSelected(1));
        QCOMPARE(f.text("Label12"), QStringLiteral("Zaznaczono wszystkie pliki"));
        // Selecting all resets the main window's indicator to a dash and hides its three pictures.
        QCOMPARE(form.left.LabelAlerty->text(), QStringLiteral("-"));
        QVERIFY(form.left.Alert_Niski->isHidden() && form.left.Alert_Sredni->isHidden() && form.left.Alert_Wysoki->isHidden());
        // The dialog's pictures are not the reset's business.
        QVERIFY(!f.dialog.Alert_Sredni->isHidden());
    }

    void sortedModeKeepsChecksAndPlacesLaterEntries()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        CheckListBox* list = form.scanTab.ListBox1;
        list->setLines({"/d/Beta", "/d/alfa", "/d/GAMMA", "/d/Alfa2", "/d/delta"});
        list->setChecked(0, true);  // Beta
        list->setChecked(2, true);  // GAMMA
        form.left.Alert_Sredni->show();
        form.left.LabelAlerty->setText(QStringLiteral("Średni"));

        // Sortujlist1 orders lines without regard to case, and checks travel with their lines:
        // Beta moves to row 2 and GAMMA to row 4; the alert is reset as well.
        form.menus.Sortujlist1->trigger();
        QCOMPARE(list->lines(), (QStringList{"/d/alfa", "/d/Alfa2", "/d/Beta", "/d/delta", "/d/GAMMA"}));
        QCOMPARE(f.checks(), (QList<bool>{false, false, true, false, true}));
        QCOMPARE(form.left.LabelAlerty->text(), QStringLiteral("-"));
        QVERIFY(form.left.Alert_Sredni->isHidden());

        // Later entries, as a scan adds them, go to their places; the checks stay put.
        list->addLine("/d/CHARLIE");
        list->addLine("/d/aaa");
        list->addLine("/d/zeta");
        QCOMPARE(list->lines(), (QStringList{"/d/aaa", "/d/alfa", "/d/Alfa2", "/d/Beta", "/d/CHARLIE", "/d/delta",
                                             "/d/GAMMA", "/d/zeta"}));
        QCOMPARE(f.checks(), (QList<bool>{false, false, false, true, false, false, true, false}));
        // A loaded list is put in order as well.
        list->setLines({"/b", "/A", "/c"});
        QCOMPARE(list->lines(), (QStringList{"/A", "/b", "/c"}));

        // Letters beyond ASCII fold too; lines equal but for case keep the order they came in,
        // and later lines find their place among them by the same order.
        list->setLines({QStringLiteral("/ŁĄKA"), QStringLiteral("/łódź"), QStringLiteral("/las"),
                        QStringLiteral("/łąka"), QStringLiteral("/b")});
        list->addLine(QStringLiteral("/Łąka2"));
        list->addLine(QStringLiteral("/Ł"));
        list->addLine(QStringLiteral("/ŁąKa"));
        // The folded letters compare by code point, not by Polish alphabet order: l comes before
        // ł, so /las precedes /Ł, and ó comes before ą, so /łódź precedes /ŁĄKA; /ŁąKa, added
        // later, goes after the two equal lines already there.
        QCOMPARE(list->lines(), (QStringList{QStringLiteral("/b"), QStringLiteral("/las"), QStringLiteral("/Ł"),
                                             QStringLiteral("/łódź"), QStringLiteral("/ŁĄKA"), QStringLiteral("/łąka"),
                                             QStringLiteral("/ŁąKa"), QStringLiteral("/Łąka2")}));
    }

    void showLastLineComesOncePerEventLoopPass()
    {
        FoundFixture f;
        CheckListBox* list = f.form->scanTab.ListBox1;
        list->setLines({"/a", "/b"});
        list->item(0)->setSelected(true);
        // Two requests before the event loop runs lead to one move to the last line.
        list->showLastLine();
        list->addLine("/c");
        list->showLastLine();
        QCOMPARE(list->currentRow(), -1);  // nothing yet: it waits for the event loop
        QCoreApplication::processEvents();
        QCOMPARE(list->currentRow(), 2);
        // The current row moves to the last line, while row 0 stays selected and the new line is
        // not selected.
        QVERIFY(list->isSelected(0) && !list->isSelected(2));
        list->clearLines();
        // On an empty list the deferred request does nothing.
        list->showLastLine();
        QCoreApplication::processEvents();
        QCOMPARE(list->count(), 0);
    }

    void clearEmptiesListAndShownCountersOnly()
    {
        FoundFixture f;
        TSearchForm& form = *f.form;
        form.scanTab.ListBox1->setLines({f.file("p.tmp", 700'000), "/x/q.tmp"});
        f.clickLine(0);
        // The hidden lists and the counters are set by hand, so that clearing can be seen to reset
        // them or leave them.
        form.hidden.ListBoxDodajPodejrzane = QStringList{"1", "1"};
        form.hidden.ListBoxRozmiar = QStringList{"700000", "12"};
        for (auto* counter : {&form.counters.Label48, &form.counters.Label50, &form.counters.Label53}) counter->set(2);
        form.counters.Label57.setText(QStringLiteral("683 KB"));

        // Wyczylist1 empties the list and ListBoxDodajPodejrzane but keeps ListBoxRozmiar; it sets
        // the counters to zero, resets the alert and deletes no file.
        form.menus.Wyczylist1->trigger();
        QCOMPARE(form.scanTab.ListBox1->count(), 0);
        QVERIFY(form.hidden.ListBoxDodajPodejrzane.isEmpty());
        QCOMPARE(form.hidden.ListBoxRozmiar, (QStringList{"700000", "12"}));
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyczyszczono listę"));
        for (const char* counter : {"Label48", "Label50", "Label53"}) QCOMPARE(f.text(counter), QStringLiteral("0 plików"));
        QCOMPARE(f.text("Label57"), QStringLiteral("0 KB"));
        QCOMPARE(form.left.LabelAlerty->text(), QStringLiteral("-"));
        QVERIFY(form.left.Alert_Sredni->isHidden());
        QVERIFY(std::filesystem::exists(f.folder() / "p.tmp"));
    }
};

QTEST_MAIN(FoundListTest)
#include "foundlist_test.moc"
