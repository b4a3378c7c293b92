// Scans run through the main window: the start button over a fixture tree, the intake's
// lists and counters, the end steps, pause, the error panel, the close button's question
// during a scan and the command-line scan of the first show.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "ui/app/background.h"
#include "ui/filters/form8.h"
#include "ui/results/form1.h"
#include "ui/scan/scancontrol.h"
#include "ui/widgets/animation.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/foldertree.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <map>

using namespace mtl;
using namespace mtl::test;
namespace fs = std::filesystem;

namespace {

struct ScanFixture : FormFixture {
    fs::path root;

    ScanFixture()
    {
        // Settings are stored before create() builds the window, and every later step reaches that
        // window through form.
        storeUsualSettings();
        create();
        // root is the folder every scan in these tests walks, an empty folder inside the
        // platform's scratch area until file() fills it.
        root = platform.scratch() / "drzewo";
        fs::create_directories(root);
        // Monitoring first: switching it off clears other options on its way.
        form->settingsTab.CheckBoxSpeed->setChecked(false);
        // The sound option is among those switched on here, so by default a scan plays its sounds
        // and the sound test has to switch it off again.
        for (QCheckBox* on : {form->settingsTab.cbRecursive, form->settingsTab.CheckBox144, form->settingsTab.CheckBox145, form->settingsTab.CheckBox149,
                              form->settingsTab.CheckBoxDzwieki})
            on->setChecked(true);
        // CheckBox141 off keeps the size threshold from moving big files unless a test switches it
        // on, and CheckBox103 off leaves file attributes untouched unless a test asks for it.
        for (QCheckBox* off : {form->settingsTab.CheckBox141, form->settingsTab.CheckBox103}) off->setChecked(false);
        // Threshold in bytes. In bigFileGoesToPathIgnoreListAndCountsAsSuspicious a file of
        // exactly 2570000 bytes stays in the found list, while one of 3000000 bytes is moved to
        // the ignore list.
        form->settingsTab.EditRozmiarIgnorowania->setText(QStringLiteral("2570000"));
        // Only these two masks match, so a .txt file in the tree is walked past and never listed.
        form->modeTab.ListBoxFiltry->setLines({QStringLiteral("*.tmp"), QStringLiteral("*.log")});
        // The scan path is given with a trailing slash, and found entries are the root's path
        // joined with the relative name.
        form->settingsTab.SkanujDysk->setText(QString::fromStdString(root.string() + "/"));
    }
    // Makes the parent folders, writes an empty file and resizes it, so its size is exact without
    // writing any content. The full path comes back as the string the found list shows, and size
    // defaults to 10 bytes.
    std::string file(const std::string& relative, std::uintmax_t size = 10)
    {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        writeFile(path, "");
        fs::resize_file(path, size);
        return path.string();
    }
    // The tests read results straight after the click, so the scan has ended by the time click()
    // returns. Checks during the walk run only from the pump's onPending hook.
    void scan() { form->left.RozpocznijSkanowanie->click(); }
    // Returns a sorted copy so that comparisons do not depend on the order in which the walk meets
    // the files.
    QStringList sortedFound() const
    {
        QStringList lines = form->scanTab.ListBox1->lines();
        lines.sort();
        return lines;
    }
    QString q(const std::string& text) const { return QString::fromStdString(text); }
};

} // namespace

class ScanTest : public QObject {
    Q_OBJECT
private slots:
    // Runs the whole scan once with monitoring and once without it.
    void scanOfTreeListsMatchesAndEndsIdle_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::newRow("monitoring on") << true;
        QTest::newRow("monitoring off") << false;
    }
    void scanOfTreeListsMatchesAndEndsIdle()
    {
        QFETCH(bool, monitoring);
        ScanFixture f;
        // A checked CheckBoxSpeed means monitoring off; the fixture leaves it unchecked, so the
        // default is monitoring on.
        if (!monitoring) f.form->settingsTab.CheckBoxSpeed->setChecked(true);
        const std::string a = f.file("a.tmp", 1000);
        const std::string b = f.file("sub/b.tmp", 2000);
        const std::string d = f.file("sub/deeper/d.log", 100000);
        // c.txt matches neither mask, so three files are found, of 1000, 2000 and 100000 bytes.
        f.file("c.txt", 5000);
        // The old text lets the test tell whether the counter's label was written during the walk
        // or only at its end.
        f.form->counters.Label50.setText(QStringLiteral("stare"));

        QStringList label50DuringWalk;
        bool sawScanningState = false;
        bool countersKeptUp = true;
        // onPending runs at each yield the scan makes to the event loop, so these checks look at
        // the window in the middle of the walk.
        f.platform.pump.onPending = [&] {
            // Before the pass: the found counter's value (not yet its label) and the found
            // list's readers already count every line the intake has added.
            const int listed = f.form->scanTab.ListBox1->count();
            if (monitoring && listed > 0 && f.form->counters.Label50.value() != listed) countersKeptUp = false;
            if (f.form->scanTab.ListBox1->lines().size() != listed) countersKeptUp = false;
            // A yield is a pass of the event loop, at which the counters show their values.
            QCoreApplication::processEvents();
            label50DuringWalk << f.text("Label50");
            // Set if any single yield saw Stop enabled, Start disabled and the status line
            // carrying the search prefix.
            sawScanningState = sawScanningState
                               || (f.form->left.btnStop->isEnabled() && !f.form->left.RozpocznijSkanowanie->isEnabled()
                                   && f.text("StatusSkanowania").startsWith(QStringLiteral("Szukam w:  ")));
        };
        f.scan();

        QVERIFY(sawScanningState);
        QVERIFY(countersKeptUp);
        QCOMPARE(f.sortedFound(), (QStringList{f.q(a), f.q(b), f.q(d)}));
        // One size line per found entry, each the size of the line at the same place.
        const QStringList found = f.form->scanTab.ListBox1->lines();
        const std::map<QString, QString> sizeOf{{f.q(a), "1000"}, {f.q(b), "2000"}, {f.q(d), "100000"}};
        QStringList expectedSizes;
        // Sizes follow the unsorted order of the found list, entry by entry. at() throws if a
        // found line is not one of the three expected paths.
        for (const QString& line : found) expectedSizes << sizeOf.at(line);
        QCOMPARE(f.form->hidden.ListBoxRozmiar, expectedSizes);
        // Entries the scan adds come in unchecked.
        for (int i = 0; i < 3; ++i) QVERIFY(!f.form->scanTab.ListBox1->isChecked(i));
        QCOMPARE(f.text("Label50"), QStringLiteral("3 plików"));
        // 1000 + 2000 + 100000 = 103000 bytes.
        QCOMPARE(f.form->hidden.EditKBznalezion, QStringLiteral("103000"));
        // 103000 / 1024 is about 100.6 and shows as 100 KB, so the kilobyte figure is rounded
        // down.
        QCOMPARE(f.text("Label57"), QStringLiteral("100 KB"));
        // One line per scan, holding that scan's found count.
        QCOMPARE(f.form->hidden.ListBoxLiczbaZnalez, QStringList{QStringLiteral("3")});
        QCOMPARE(f.get<QProgressBar>("EncartaGauge")->value(), 100);
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyszukiwanie gotowe !"));
        QCOMPARE(f.text("Label11"), QStringLiteral("Znalazłem:"));
        QVERIFY(f.form->status.StatusSkanowania->isHidden());
        QVERIFY(!f.form->status.StatusGotowe->isHidden());
        QVERIFY(f.form->left.RozpocznijSkanowanie->isEnabled());
        QVERIFY(f.form->hidden.UsunNormalnie->isEnabled());
        QVERIFY(!f.form->left.btnStop->isEnabled());
        // Both the gauge timer and the clock timer are stopped at the end.
        QVERIFY(!f.form->components.Timer1->isActive());
        QVERIFY(!f.form->components.Timer2->isActive());
        QVERIFY(!f.form->left.Animacja->isActive());
        QCOMPARE(f.text("LabelAlerty"), QStringLiteral("-"));
        // At the end the tooltip is back to the bare title, without the progress part that
        // Timer2Timer builds during a scan.
        QCOMPARE(f.form->components.TrayIcon->toolTip(), QStringLiteral("Miotlarz 9"));
        QVERIFY(f.form->panels.PanelError->isHidden());
        const std::string program = f.platform.programFolder().string();
        // The start sound and then the end sound, both taken from the program folder and played in
        // that order.
        QCOMPARE(f.platform.sounds.played,
                 (std::vector<std::string>{program + "/start.wav", program + "/gotowe.wav"}));
        // The scan is counted: the stored count plus one, and the date of the start.
        QCOMPARE(f.text("Label16"), QStringLiteral("8"));
        QCOMPARE(f.text("Label22"), QStringLiteral("2026-12-11, 12:00:05"));
        // Nothing the intake left for the next pass changes what the end steps showed.
        f.platform.pump.onPending = nullptr;
        QCoreApplication::processEvents();
        QCOMPARE(f.text("Label50"), QStringLiteral("3 plików"));
        QCOMPARE(f.text("Label57"), QStringLiteral("100 KB"));
        QCOMPARE(f.form->hidden.EditKBznalezion, QStringLiteral("103000"));
        QCOMPARE(f.form->scanTab.ListBox1->lines(), found);
        // The registry keeps the same start moment as Label22, written without the comma.
        QCOMPARE(f.platform.registry.value(Hive::CurrentUser, kStatsKey, "Data"), std::string("2026-12-11 12:00:05"));
        // With monitoring off the found counter keeps its old text until the walk has ended.
        QVERIFY(!label50DuringWalk.isEmpty());
        // With monitoring the label goes through the intermediate count while the walk is still
        // running.
        if (monitoring)
            QVERIFY(label50DuringWalk.contains(QStringLiteral("2 plików")));
        else
            QVERIFY(std::all_of(label50DuringWalk.begin(), label50DuringWalk.end(), [](const QString& t) {
                return t == QStringLiteral("stare") || t == QStringLiteral("3 plików");
            }));
    }

    // The tray stub reports a tray, so Praca_W_Tle hides the window; the end of the scan shows it
    // again, hides the tray icon and resets its tooltip.
    void scanEndingInBackgroundBringsTheWindowBack()
    {
        ScanFixture f;
        f.form->show();
        f.form->background->setTrayAvailable([] { return true; });
        f.form->left.Praca_W_Tle->click();
        QVERIFY(!f.form->isVisible());
        f.file("a.tmp");
        f.scan();
        QCOMPARE(f.form->scanTab.ListBox1->count(), 1);
        QVERIFY(f.form->isVisible());
        QVERIFY(!f.form->components.TrayIcon->isVisible());
        QCOMPARE(f.form->components.TrayIcon->toolTip(), QStringLiteral("Miotlarz 9"));
    }

    // Unchecking CheckBoxDzwieki leaves the sound list empty, with neither the start sound nor the
    // end sound played.
    void withoutSoundsNothingIsPlayed()
    {
        ScanFixture f;
        f.form->settingsTab.CheckBoxDzwieki->setChecked(false);
        f.file("a.tmp");
        f.scan();
        QCOMPARE(f.form->scanTab.ListBox1->count(), 1);
        QVERIFY(f.platform.sounds.played.empty());
    }

    void bigFileGoesToPathIgnoreListAndCountsAsSuspicious()
    {
        ScanFixture f;
        // The threshold only acts while CheckBox141 is on.
        f.form->settingsTab.CheckBox141->setChecked(true);
        const std::string big = f.file("big.tmp", 3000000);
        const std::string exact = f.file("exact.tmp", 2570000);
        const int ignoredBefore = f.form->ignoreTab.ListaIgnorowania->count();
        f.scan();

        QCOMPARE(f.form->scanTab.ListBox1->lines(), QStringList{f.q(exact)});
        // Exactly one line is added to the ignore list: the big file. The file at exactly the
        // threshold stays in the found list.
        QCOMPARE(f.form->ignoreTab.ListaIgnorowania->count(), ignoredBefore + 1);
        QVERIFY(f.form->ignoreTab.ListaIgnorowania->lines().contains(f.q(big)));
        // Label53 counts the files moved to the ignore list in this scan.
        QCOMPARE(f.text("Label53"), QStringLiteral("1 plików"));
        // Its size still counts in the intake's total.
        QCOMPARE(f.text("Label57"), QStringLiteral("5439 KB"));
        // The end of the scan keeps the moved file in the stored ignore list.
        const auto stored = readLineList(f.platform.filtersFolder() / "filtr_ignoralplik.dat", LineText::Bytes);
        QVERIFY(std::find(stored.begin(), stored.end(), big) != stored.end());

        // Found again: already ignored, so nothing is moved and the per-scan marker stays at 0.
        f.scan();
        QCOMPARE(f.form->ignoreTab.ListaIgnorowania->count(), ignoredBefore + 1);
        QCOMPARE(f.text("Label53"), QStringLiteral("0 plików"));
        QCOMPARE(f.form->scanTab.ListBox1->lines(), QStringList{f.q(exact)});
    }

    void thresholdThatIsNotANumberEndsTheScanWithTheErrorReport()
    {
        ScanFixture f;
        f.form->settingsTab.CheckBox141->setChecked(true);
        // A threshold that does not parse ends the scan with an error message that quotes the
        // text, and the window returns to idle.
        f.form->settingsTab.EditRozmiarIgnorowania->setText(QStringLiteral("dużo"));
        f.file("a.tmp");
        f.scan();
        QCOMPARE(f.platform.dialogs.messages.back().icon, MessageIcon::Error);
        QVERIFY(QString::fromStdString(f.platform.dialogs.messages.back().text).contains(QStringLiteral("dużo")));
        QVERIFY(f.form->left.RozpocznijSkanowanie->isEnabled());
        QVERIFY(!f.form->left.btnStop->isEnabled());
    }

    // Checks that a second scan keeps the earlier entries and adds only the paths not yet listed.
    void secondScanAddsOnlyNewPaths()
    {
        ScanFixture f;
        const std::string a = f.file("a.tmp", 100);
        const std::string b = f.file("b.tmp", 200);
        f.scan();
        QCOMPARE(f.form->scanTab.ListBox1->count(), 2);
        const QString firstLine = f.form->scanTab.ListBox1->line(0);

        // Lines changed between the scans by other commands: one path loaded from outside
        // (found again below, so it must not come twice) and one removed (found again, so
        // it comes back).
        const std::string c = f.file("c.tmp", 300);
        // c is added as if loaded by another command, then made a real file so the second scan
        // finds it too.
        f.form->scanTab.ListBox1->addLine(f.q(c));
        const int removed = 1;
        const QString removedLine = f.form->scanTab.ListBox1->line(removed);
        f.form->scanTab.ListBox1->removeLine(removed);
        const std::string d = f.file("d.log", 400);
        f.scan();

        QCOMPARE(f.sortedFound(), (QStringList{f.q(a), f.q(b), f.q(c), f.q(d)}));
        // Earlier entries keep their places; new finds come behind them.
        QCOMPARE(f.form->scanTab.ListBox1->line(0), firstLine);
        // The removed path is listed again, and only once.
        QCOMPARE(f.form->scanTab.ListBox1->lines().count(removedLine), 1);
        // Every entry reported counts its size again; the per-scan lists start empty.
        QCOMPARE(f.form->hidden.ListBoxRozmiar.size(), 4);
        QCOMPARE(f.form->hidden.EditKBznalezion, QStringLiteral("1000"));
        QCOMPARE(f.form->hidden.ListBoxLiczbaZnalez, QStringList{QStringLiteral("4")});
        // After two scans Label16 still reads 8, the same as after the single scan in the first
        // test.
        QCOMPARE(f.text("Label16"), QStringLiteral("8"));
    }

    // Checks how a scan keeps the copy of the found list in the full-list window up to date.
    void fullListWindowCopiesTheFoundList_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<bool>("sortedFoundList");
        QTest::newRow("monitoring on") << true << false;
        QTest::newRow("monitoring off") << false << false;
        // New lines go into the middle of a sorted found list, and the copy must follow.
        QTest::newRow("sorted found list") << true << true;
    }
    void fullListWindowCopiesTheFoundList()
    {
        QFETCH(bool, monitoring);
        QFETCH(bool, sortedFoundList);
        ScanFixture f;
        // Standalone windows handed to setDialogs, details first and full second, with the other
        // two slots null.
        TForm1 full;
        TForm8 details;
        f.form->setDialogs(&details, &full, nullptr, nullptr);
        f.form->settingsTab.CheckBoxSpeed->setChecked(!monitoring);
        if (sortedFoundList) {
            // One earlier line, then the found list is sorted, so the new finds are placed by sort
            // order around it instead of being added at the end.
            f.form->scanTab.ListBox1->setLines({QStringLiteral("/zzz/z wcześniejszej listy.tmp")});
            f.form->menus.Sortujlist1->trigger();
        }
        const int earlier = f.form->scanTab.ListBox1->count();
        for (int i = 0; i < 4; ++i) f.file("d" + std::to_string(i) + "/m" + std::to_string(i) + ".tmp");
        // The copy is filled beforehand, so the test can see whether and when the scan overwrites
        // it.
        full.ListBox2->setLines({QStringLiteral("z poprzedniego skanowania")});
        const QStringList before = full.ListBox2->lines();
        // Shown beforehand so the test can see that the scan hides it.
        details.Alert_Wysoki->show();

        // With monitoring the copy keeps up with the found list from the first intake on, at
        // every yield; without it the copy is left alone until the end.
        int yields = 0;
        bool kept = true;
        f.platform.pump.onPending = [&] {
            ++yields;
            // The copy has to match the found list once, with monitoring, the intake has added
            // something beyond the earlier lines. Until then it must still hold its old contents.
            const bool copied = monitoring && f.form->scanTab.ListBox1->count() > earlier;
            const QStringList expected = copied ? f.form->scanTab.ListBox1->lines() : before;
            if (full.ListBox2->lines() != expected) kept = false;
        };
        f.scan();
        f.platform.pump.onPending = nullptr;
        QVERIFY(yields > 0);
        QVERIFY(kept);
        QCOMPARE(f.form->scanTab.ListBox1->count(), earlier + 4);
        // By the end the copy matches the found list in every row.
        QCOMPARE(full.ListBox2->lines(), f.form->scanTab.ListBox1->lines());
        QVERIFY(details.Alert_Wysoki->isHidden());

        // Taking entries out of the found list leaves the copy as the scan left it.
        f.form->scanTab.ListBox1->removeLine(0);
        QCOMPARE(full.ListBox2->count(), earlier + 4);

        // The next scan's copy is taken after its compare step, so an ignored path is in
        // neither list; a sorted copy holds the found list's lines in sorted order.
        const std::string ignored = f.file("a.tmp");
        f.form->ignoreTab.ListaIgnorowania->addLine(f.q(ignored));
        // Lets the test check that a sorted copy gets the found lines in its own order rather than
        // the found list's order.
        full.ListBox2->setSorted(true);
        f.scan();
        QCOMPARE(f.form->scanTab.ListBox1->count(), earlier + 4);
        QVERIFY(!f.form->scanTab.ListBox1->lines().contains(f.q(ignored)));
        QStringList sorted = f.form->scanTab.ListBox1->lines();
        // The expected order ignores case, like the sorted copy.
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(full.ListBox2->lines(), sorted);
    }

    void missingFolderEndsInTheErrorPanel()
    {
        ScanFixture f;
        // A folder under root that does not exist, given with a trailing slash like a real scan
        // path.
        const std::string missing = (f.root / "nie-ma").string() + "/";
        f.form->settingsTab.SkanujDysk->setText(f.q(missing));
        f.scan();

        QVERIFY(!f.form->panels.PanelError->isHidden());
        // The panel shows the same search prefix as the status line, followed by the path that
        // failed.
        QCOMPARE(f.form->panels.LabelErrorPath->text(), QStringLiteral("Szukam w:  ") + f.q(missing));
        QCOMPARE(f.text("Label12"), QStringLiteral("Wystąpiły błędy !"));
        QCOMPARE(f.form->scanTab.ListBox1->count(), 0);
        QVERIFY(f.form->left.RozpocznijSkanowanie->isEnabled());
        // The gauge is filled even when the scan ends in the error panel.
        QCOMPARE(f.get<QProgressBar>("EncartaGauge")->value(), 100);

        // The link opens the article; "Zamknij" hides the panel.
        emit f.get<QLabel>("Label93")->linkActivated(QString());
        QCOMPARE(f.platform.shell.opened, std::vector<std::string>{"http://support.microsoft.com/kb/309531/PL/"});
        f.get<QPushButton>("ButtonError")->click();
        QVERIFY(f.form->panels.PanelError->isHidden());
    }

    void malformedMaskReportsAndReturnsToIdle()
    {
        ScanFixture f;
        f.file("a.tmp");
        // The bracket in the mask is never closed; the scan reports an error and returns to idle
        // with the clock stopped and the gauge full.
        f.form->modeTab.ListBoxFiltry->setLines({QStringLiteral("[a-")});
        f.scan();
        QVERIFY(!f.platform.dialogs.messages.empty());
        QCOMPARE(f.platform.dialogs.messages.back().icon, MessageIcon::Error);
        QVERIFY(f.form->left.RozpocznijSkanowanie->isEnabled());
        QVERIFY(!f.form->left.btnStop->isEnabled());
        QVERIFY(!f.form->components.Timer2->isActive());
        QCOMPARE(f.get<QProgressBar>("EncartaGauge")->value(), 100);
    }

    void pauseHoldsTheWalkUntilTheMessageIsClosed()
    {
        ScanFixture f;
        // A step of 5000 makes the gauge timer run during the scan, so the test can see the pause
        // stop it.
        f.form->hidden.LabelProgres = QStringLiteral("5000");
        for (int i = 0; i < 5; ++i) f.file("p" + std::to_string(i) + ".tmp");
        bool paused = false;
        int listedWhilePaused = -1;
        f.platform.pump.onPending = [&] {
            // Clicking Stop while a scan runs pauses it. The hook clicks it only once, as soon as
            // the first entry is listed.
            if (!paused && f.form->scanTab.ListBox1->count() == 1) {
                paused = true;
                f.form->left.btnStop->click();
            }
        };
        // Runs while the pause message is open: one entry is listed, the gauge timer and the
        // animation are stopped, and the clock goes on.
        f.platform.dialogs.onMessage = [&](const MessageRequest&) {
            listedWhilePaused = f.form->scanTab.ListBox1->count();
            QCOMPARE(f.text("Label12"), QStringLiteral("Pauza skanowania"));
            QVERIFY(!f.form->components.Timer1->isActive());
            QVERIFY(f.form->components.Timer2->isActive());
            QVERIFY(!f.form->left.Animacja->isActive());
        };
        f.scan();

        QCOMPARE(listedWhilePaused, 1);
        // Closing the message lets the walk go on to all five files, with no further message
        // shown.
        QCOMPARE(f.form->scanTab.ListBox1->count(), 5);
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& pause = f.platform.dialogs.messages.front();
        QCOMPARE(QString::fromStdString(pause.text), QStringLiteral("Naciśnij \"OK\", aby kontynuować skanowanie."));
        QVERIFY(QString::fromStdString(pause.title).startsWith(QStringLiteral("Pauza skanowania ")));
        QVERIFY(pause.icon == MessageIcon::Information);
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyszukiwanie gotowe !"));
    }

    void gaugeAndClockTimers()
    {
        ScanFixture f;
        // A step of 0 (no mode reaction yet) leaves the gauge timer off.
        f.form->hidden.LabelProgres = QStringLiteral("0");
        bool gaugeTimerRan = true;
        f.file("a.tmp");
        // The flag starts true and stays true only while the timer is active at every yield. Its
        // ending up false means that at least one yield saw the gauge timer off.
        f.platform.pump.onPending = [&] { gaugeTimerRan = gaugeTimerRan && f.form->components.Timer1->isActive(); };
        f.scan();
        QVERIFY(!gaugeTimerRan);

        // The step becomes Timer1's interval, 40000.
        f.form->hidden.LabelProgres = QStringLiteral("40000");
        f.platform.pump.onPending = [&] {
            QCOMPARE(f.form->components.Timer1->interval(), 40000);
            // Only the last yield's reading is kept.
            gaugeTimerRan = f.form->components.Timer1->isActive();
        };
        f.scan();
        QVERIFY(gaugeTimerRan);
        f.platform.pump.onPending = nullptr;

        auto* gauge = f.get<QProgressBar>("EncartaGauge");
        // From 99, two ticks end at 100: the gauge stops at 100 instead of going past it.
        gauge->setValue(99);
        f.form->scan->Timer1Timer();
        f.form->scan->Timer1Timer();
        QCOMPARE(gauge->value(), 100);

        gauge->setValue(12);
        f.form->counters.Label50.setText(QStringLiteral("37 plików"));
        // 65 ticks show as 01:05, one second per tick written as minutes:seconds. The same ticks
        // build the tooltip from the gauge percent and Label50's text.
        for (int i = 0; i < 65; ++i) f.form->scan->Timer2Timer();
        QCOMPARE(f.text("Label27"), QStringLiteral("01:05"));
        QCOMPARE(f.form->components.TrayIcon->toolTip(), QStringLiteral("Miotlarz 9 - [Wykonano: 12%, Znaleziono: 37 plików]"));
    }

    void clearsAttributesOnlyWithMonitoring_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<bool>("writable");
        QTest::newRow("monitoring on") << true << true;
        QTest::newRow("monitoring off") << false << false;
    }
    // Checks that clearing attributes with CheckBox103 happens only with monitoring on.
    void clearsAttributesOnlyWithMonitoring()
    {
        QFETCH(bool, monitoring);
        QFETCH(bool, writable);
        ScanFixture f;
        f.form->settingsTab.CheckBox103->setChecked(true);
        if (!monitoring) {
            // The options exclude each other through their reactions; both stay on here to
            // show that monitoring alone decides.
            const QSignalBlocker quiet(f.form->settingsTab.CheckBoxSpeed);
            f.form->settingsTab.CheckBoxSpeed->setChecked(true);
        }
        // A name starting with a dot is still found and listed.
        const std::string hidden = f.file(".ukryty.tmp");
        fs::permissions(hidden, fs::perms::owner_write, fs::perm_options::remove);
        f.scan();
        QCOMPARE(f.form->scanTab.ListBox1->lines(), QStringList{f.q(hidden)});
        struct stat status {};
        QCOMPARE(::stat(hidden.c_str(), &status), 0);
        // The owner's write bit comes back only in the monitoring row.
        QCOMPARE(bool(status.st_mode & S_IWUSR), writable);
    }

    void attributesAreClearedBelowARootChosenThroughALink()
    {
        ScanFixture f;
        f.form->settingsTab.CheckBox103->setChecked(true);
        const std::string locked = f.file("zablokowany.tmp");
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
        // The scan reaches the tree through a link to its folder (a linked home folder): the
        // file found below that root is the one whose attributes are cleared.
        const fs::path link = f.platform.scratch() / "skrot";
        // The scan path is a link to root, not root itself.
        fs::create_directory_symlink(f.root, link);
        f.form->settingsTab.SkanujDysk->setText(QString::fromStdString(link.string() + "/"));
        f.scan();
        // The listed path keeps the link's path instead of the resolved one.
        QCOMPARE(f.form->scanTab.ListBox1->lines(), QStringList{QString::fromStdString((link / "zablokowany.tmp").string())});
        struct stat status {};
        QCOMPARE(::stat(locked.c_str(), &status), 0);
        // The clearing reaches the file behind the link, and the link itself stays a link.
        QVERIFY(status.st_mode & S_IWUSR);
        QVERIFY(fs::is_symlink(link));
    }

    void closeButtonQuestionWhileScanning_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes ends the program") << true;
        QTest::newRow("No goes on scanning") << false;
    }
    void closeButtonQuestionWhileScanning()
    {
        QFETCH(bool, yes);
        ScanFixture f;
        // A step of 1000 keeps the gauge timer running, so the test can see how the answer leaves
        // it.
        f.form->hidden.LabelProgres = QStringLiteral("1000");
        for (int i = 0; i < 6; ++i) f.file("dir" + std::to_string(i) + "/x.tmp");
        QSignalSpy ended(f.form.get(), &TSearchForm::endRequested);
        // The scripted answer the dialog stub gives to the close question.
        f.platform.dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        bool asked = false;
        bool gaugeTimerAfter = false;
        f.platform.pump.onPending = [&] {
            if (!asked && f.form->scanTab.ListBox1->count() == 1) {
                asked = true;
                // During a scan closeWhileScanning returns true after asking. The hook records
                // whether the gauge timer runs again once the question is answered.
                QVERIFY(f.form->scan->closeWhileScanning());
                gaugeTimerAfter = f.form->components.Timer1->isActive();
            }
        };
        // The question is shown with the gauge timer stopped.
        f.platform.dialogs.onMessage = [&](const MessageRequest&) { QVERIFY(!f.form->components.Timer1->isActive()); };
        f.scan();

        QVERIFY(asked);
        const MessageRequest& question = f.platform.dialogs.messages.front();
        QCOMPARE(QString::fromStdString(question.title), QStringLiteral("Ostrzeżenie o niestabilności"));
        QVERIFY(question.buttons == MessageButtons::YesNo);
        QVERIFY(question.icon == MessageIcon::Error);
        QVERIFY(QString::fromStdString(question.text).startsWith(QStringLiteral("Trwa skanowanie dysku !\n")));
        QCOMPARE(ended.count(), yes ? 1 : 0);
        // No starts the gauge timer again; Yes leaves it off.
        QCOMPARE(gaugeTimerAfter, !yes);
        if (yes) {
            QCOMPARE(f.form->scanTab.ListBox1->count(), 1);  // the walk stopped at once
            QVERIFY(!f.form->components.Timer2->isActive());
        } else {
            QCOMPARE(f.form->scanTab.ListBox1->count(), 6);
            QCOMPARE(f.text("Label12"), QStringLiteral("Wyszukiwanie gotowe !"));
        }
        // Outside a scan the close button goes on with its own steps, without asking.
        const std::size_t asked_ = f.platform.dialogs.messages.size();
        // Outside a scan it returns false and shows nothing.
        QVERIFY(!f.form->scan->closeWhileScanning());
        QCOMPARE(f.platform.dialogs.messages.size(), asked_);
    }

    void commandLineScanOfTheFirstShow()
    {
        FormFixture f;
        f.storeUsualSettings();
        const fs::path root = f.platform.scratch() / "z-linii";
        fs::create_directories(root);
        writeFile(root / "x.tmp", "abc");
        // The first argument is the folder to scan; the second is passed along but nothing below
        // checks it.
        f.create({root.string() + "/", "drugi-argument"});
        f.form->modeTab.ListBoxFiltry->setLines({QStringLiteral("*.tmp")});
        f.form->settingsTab.CheckBox149->setChecked(true);
        QSignalSpy ended(f.form.get(), &TSearchForm::endRequested);
        // Scans the first argument's folder, puts that path into SkanujDysk and hides Praca_W_Tle.
        f.form->scan->commandLineScan();

        QCOMPARE(f.form->settingsTab.SkanujDysk->text(), QString::fromStdString(root.string() + "/"));
        QVERIFY(f.form->left.Praca_W_Tle->isHidden());
        QCOMPARE(f.form->scanTab.ListBox1->lines(), QStringList{QString::fromStdString((root / "x.tmp").string())});
        QCOMPARE(f.text("Label12"), QStringLiteral("Wyszukiwanie gotowe !"));
        // A command-line scan that succeeds does not ask the program to end.
        QCOMPARE(ended.count(), 0);
    }

    void commandLineScanInTheFailureStateEndsTheProgram()
    {
        FormFixture f;
        f.storeUsualSettings();
        // Without this file the window reaches Label12's "Nie można skanować !" state. The
        // command-line scan then asks the program to end, without walking or playing a sound.
        fs::remove(f.platform.filtersFolder() / "sygn.dll");
        f.create({f.platform.scratch().string()});
        QSignalSpy ended(f.form.get(), &TSearchForm::endRequested);
        f.form->scan->commandLineScan();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(f.form->scanTab.ListBox1->count(), 0);
        QVERIFY(f.platform.sounds.played.empty());
        QCOMPARE(f.text("Label12"), QStringLiteral("Nie można skanować !"));
    }

    // The fixture builds the window without arguments, so commandLineScan neither scans nor asks
    // the program to end.
    void noArgumentNoScan()
    {
        ScanFixture f;
        f.file("a.tmp");
        QSignalSpy ended(f.form.get(), &TSearchForm::endRequested);
        f.form->scan->commandLineScan();
        QCOMPARE(ended.count(), 0);
        QCOMPARE(f.form->scanTab.ListBox1->count(), 0);
    }

    void folderChoiceSetsTheScanPath()
    {
        ScanFixture f;
        // The status widgets are put in the opposite state first, with some text, so that each
        // change made by the folder choice shows.
        f.form->status.StatusSkanowania->hide();
        f.form->status.StatusGotowe->show();
        f.form->status.StatusGotowe->setText(QStringLiteral("x"));
        // Choosing a folder in the tree writes it into the scan path, shows StatusSkanowania
        // again, hides StatusGotowe and clears its text.
        emit f.form->left.DhCheckFolder1->folderChanged(QStringLiteral("/tmp/wybrany"));
        QCOMPARE(f.form->settingsTab.SkanujDysk->text(), QStringLiteral("/tmp/wybrany"));
        QVERIFY(!f.form->status.StatusSkanowania->isHidden());
        QVERIFY(f.form->status.StatusGotowe->isHidden());
        QCOMPARE(f.form->status.StatusGotowe->text(), QString());
    }
};

QTEST_MAIN(ScanTest)
#include "scan_test.moc"
