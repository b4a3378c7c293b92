// The commands that hand a found file to the desktop, through the platform's test double:
// which path or folder is opened on which page, the location panel, the antivirus program
// with its one argument, the question before a program or script is opened, the blocking
// pauses, and the full-list window's own commands and sorted mode.
#include "backupwindow.h"

#include "ui/app/regions/floatingpanels.h"
#include "ui/results/deletioncontrol.h"
#include "ui/results/fileactionscontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace mtl;
using namespace mtl::test;

// Each test function gets a fresh window from init and loses it in cleanup, so the recorded shell
// calls, dialog texts and waits start empty in every test.
class FileActionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;
    // Lengths in milliseconds that the commands asked the blocking-wait hook for, in call order;
    // the tests compare against exact lists such as a single 2000 or a single 1000.
    std::vector<int> waits;
    // Paths returned by makeFiles in init: found holds two files of one folder and ignored one
    // file of another; found[1] is the line selected in the found list.
    std::vector<std::string> found, ignored;

    TSearchForm& form() const { return w->form(); }
    // The tests read its opened list (paths handed to the desktop) and its started list (program
    // and argument pairs).
    FakeShell& shell() const { return w->f.platform.shell; }
    FakeDialogs& dialogs() const { return w->f.platform.dialogs; }
    // Switching the page is how a test chooses which list a command reads; by the data rows, index
    // 0 is the found list page and 4 the ignore page.
    void page(int index) const { form().pages.PageControl1->setCurrentIndex(index); }
    // The commands leave their final text in this status label, so the tests read the result here.
    QString status() const { return form().left.Label12->text(); }

private slots:
    void init()
    {
        w = std::make_unique<BackupWindow>();
        // The hook replaces a real pause, so no test sleeps; each requested length is only
        // recorded.
        form().fileActions->setBlockingWait([this](int milliseconds) { waits.push_back(milliseconds); });
        // Both found files sit in a folder whose name has a blank, which the antivirus test needs
        // for its one-argument check.
        found = w->makeFiles({{"z dysku/a.tmp", "a"}, {"z dysku/b.tmp", "b"}});
        ignored = w->makeFiles({{"ignorowane/c.log", "c"}});
        w->listFound(found);
        // With row 1 current, a found-list command acts on found[1], not found[0].
        form().scanTab.ListBox1->setCurrentRow(1);
        // The ignore list gets its one file and row 0 is made current, so commands on page 4 have
        // ignored[0] to act on.
        form().ignoreTab.ListaIgnorowania->setLines(ui::toQStringList(ignored));
        form().ignoreTab.ListaIgnorowania->setCurrentRow(0);
    }
    void cleanup()
    {
        w.reset();
        // waits belongs to the test object, not the window, so destroying the window does not
        // empty it; it is cleared here by hand.
        waits.clear();
    }

    // An empty opened value means nothing should be handed to the desktop, as on the settings
    // page.
    void openByPage_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("opened");
        QTest::newRow("found list page") << 0 << QStringLiteral("found");
        QTest::newRow("ignore page") << 4 << QStringLiteral("ignored");
        QTest::newRow("settings page") << 1 << QString();
    }
    void openByPage()
    {
        QFETCH(int, pageIndex);
        QFETCH(QString, opened);
        page(pageIndex);
        form().menus.Uruchomplik1->trigger();
        std::vector<std::string> expected;
        if (opened == QLatin1String("found")) expected = {found[1]};
        if (opened == QLatin1String("ignored")) expected = {ignored[0]};
        // On the settings page expected stays empty, yet the next two checks still expect the 2000
        // ms pause and the ready text, so the pause and status come even when nothing is opened.
        QCOMPARE(shell().opened, expected);
        QCOMPARE(waits, std::vector<int>{2000});
        QCOMPARE(status(), QStringLiteral("Gotowe..."));
    }

    // Three ways a file is taken for a program or script: the executable mode bits, a script
    // header in a file without the bit, and a desktop entry name.
    void programsAndScriptsAreAskedAbout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("mode");
        QTest::newRow("executable bit") << QStringLiteral("prog") << QStringLiteral("\x7f" "ELF") << 0755;
        QTest::newRow("script without the bit") << QStringLiteral("skrypt.tmp") << QStringLiteral("#!/bin/sh\n") << 0644;
        QTest::newRow("desktop entry") << QStringLiteral("start.desktop") << QStringLiteral("[Desktop Entry]\n") << 0644;
    }
    void programsAndScriptsAreAskedAbout()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(int, mode);
        const auto path = w->makeFiles({{name.toStdString(), content.toStdString()}});
        ::chmod(path[0].c_str(), mode_t(mode));
        w->listFound(path);
        form().scanTab.ListBox1->setCurrentRow(0);
        page(0);
        // The answers are used in order: No for the first trigger and Yes for the second.
        dialogs().answers = {MessageAnswer::No, MessageAnswer::Yes};
        form().menus.Uruchomplik1->trigger();
        QVERIFY(shell().opened.empty());
        // The question and its title, icon and buttons are checked after the first trigger, when
        // only one message has been shown.
        QCOMPARE(dialogs().texts(), std::vector<std::string>{"Ten plik jest programem lub skryptem.\nCzy na pewno chcesz go uruchomić ?"});
        QCOMPARE(dialogs().messages[0].title, std::string("Uwaga      "));
        QCOMPARE(dialogs().messages[0].icon, MessageIcon::Warning);
        QCOMPARE(dialogs().messages[0].buttons, MessageButtons::YesNo);
        // The question is asked again and this time gets Yes, so the file is opened and opened
        // equals the one-path vector.
        form().menus.Uruchomplik1->trigger();
        QCOMPARE(shell().opened, path);
    }

    // The line selected in init is a plain file with text content, so opening it brings no message
    // box.
    void plainFileIsOpenedWithoutAQuestion()
    {
        page(0);
        form().menus.Uruchomplik1->trigger();
        QVERIFY(dialogs().messages.empty());
    }

    // Each of the two commands reports the empty list once and does nothing more: nothing opened,
    // nothing started and no pause requested.
    void emptyFoundList()
    {
        form().scanTab.ListBox1->clearLines();
        form().menus.Uruchomplik1->trigger();
        form().menus.Sprawdantywirusem1->trigger();
        QCOMPARE(dialogs().texts(), (std::vector<std::string>{"Brak plików na liście !", "Brak plików na liście !"}));
        QVERIFY(shell().opened.empty() && shell().started.empty() && waits.empty());
    }

    void locationPanel()
    {
        ui::FloatingPanels& panels = form().panels;
        page(0);
        form().menus.Iddolokalizacjipliku1->trigger();
        QCOMPARE(status(), QStringLiteral("Przejście do lokalizacji"));
        QVERIFY(!panels.PanelLokalizacja->isHidden());
        // The field is filled with the folder of the selected found file, ending in a slash.
        QCOMPARE(panels.EditLokalizacja->text(), ui::qs((w->data() / "z dysku").string() + "/"));
        // Another folder typed in is the one opened.
        panels.EditLokalizacja->setText(QStringLiteral("/srv/inny folder/"));
        // Confirming with Button32 opens the field's text as it stands, not the folder it was
        // filled with, and then hides the panel.
        panels.Button32->click();
        QCOMPARE(shell().opened, std::vector<std::string>{"/srv/inny folder/"});
        QVERIFY(panels.PanelLokalizacja->isHidden());

        // On the ignore page the field is filled from the selected ignore-list entry instead.
        page(4);
        form().menus.Iddolokalizacjipliku1->trigger();
        QCOMPARE(panels.EditLokalizacja->text(), ui::qs((w->data() / "ignorowane").string() + "/"));
        // On another page the field keeps its text; the panel shows all the same.
        panels.Button33->click();
        page(2);
        form().menus.Iddolokalizacjipliku1->trigger();
        QCOMPARE(panels.EditLokalizacja->text(), ui::qs((w->data() / "ignorowane").string() + "/"));

        // With an empty field, confirming gives a warning and still hides the panel; opened keeps
        // only the first path.
        panels.EditLokalizacja->clear();
        panels.Button32->click();
        QCOMPARE(dialogs().texts(), std::vector<std::string>{"Nie podano żadnej lokalizacji !"});
        QCOMPARE(dialogs().messages[0].icon, MessageIcon::Warning);
        QVERIFY(panels.PanelLokalizacja->isHidden());
        QCOMPARE(shell().opened.size(), std::size_t(1));
    }

    void antivirus()
    {
        // With no program set, the command stops at the error and starts nothing.
        form().settingsTab.EditAntywirus->clear();
        form().menus.Sprawdantywirusem1->trigger();
        QCOMPARE(dialogs().texts(),
                 std::vector<std::string>{"Nie ustawiono, który program antywirusowy ma przeskanować ten plik !"});
        QVERIFY(shell().started.empty());

        // The path, blanks and all, as the program's one argument; the found list whatever the page.
        form().settingsTab.EditAntywirus->setText(QStringLiteral("/opt/skaner/bin/skanuj"));
        page(4);
        form().menus.Sprawdantywirusem1->trigger();
        // started records the program and the selected path as one pair, so the path is passed as
        // a single argument.
        QCOMPARE(shell().started, (std::vector<std::pair<std::string, std::string>>{{"/opt/skaner/bin/skanuj", found[1]}}));
        QVERIFY(found[1].find(' ') != std::string::npos);
        // The antivirus command requests a 1000 ms pause, unlike the 2000 ms of opening a file.
        QCOMPARE(waits, std::vector<int>{1000});
        QCOMPARE(status(), QStringLiteral("Gotowe..."));
    }

    void fullListWindow()
    {
        // A scan copies the found list; here the copy is given directly.
        TForm1& full = *w->form1;
        // The copy is given in reverse order, so row 1 of the full list is found[0].
        full.ListBox2->setLines(ui::toQStringList({found[1], found[0]}));
        int shown = 0;
        // runModal is replaced so that showing the window only counts and does not block.
        full.runModal = [&](TForm1&) { ++shown; };
        form().left.Button4->click();
        QCOMPARE(shown, 1);
        QCOMPARE(full.windowTitle(), QStringLiteral("Wszystkie znalezione pliki     "));
        // The window's menu holds four actions, with a separator at index 2.
        QCOMPARE(full.PelnaLista->actions().size(), 4);
        QVERIFY(full.PelnaLista->actions()[2]->isSeparator());

        // Nothing selected: the commands do nothing.
        full.Otwrzplik1->trigger();
        QVERIFY(shell().opened.empty());
        full.ListBox2->setCurrentRow(1);
        full.Otwrzplik1->trigger();
        full.Iddolokalizacjipliku1->trigger();
        // The location command of this window opens the folder directly, with a trailing slash,
        // without the panel the main window uses.
        QCOMPARE(shell().opened, (std::vector<std::string>{found[0], (w->data() / "z dysku").string() + "/"}));

        // Its sorted mode is its own.
        full.Sortujalfabetycznielist1->trigger();
        // Sorting orders ListBox2 only; the found list, loaded in reverse right after, keeps
        // found[1] first.
        QCOMPARE(full.ListBox2->lines(), ui::toQStringList({found[0], found[1]}));
        form().scanTab.ListBox1->setLines(ui::toQStringList({found[1], found[0]}));
        QCOMPARE(form().scanTab.ListBox1->line(0), ui::qs(found[1]));

        // Deleting from the found list leaves the copy as the scan made it.
        form().settingsTab.CheckBox122->setChecked(false);
        form().scanTab.ListBox1->selectAll();
        // With every line selected, Usuwszystko1 empties the found list while ListBox2 keeps its
        // sorted copy.
        form().menus.Usuwszystko1->trigger();
        QCOMPARE(form().scanTab.ListBox1->count(), 0);
        QCOMPARE(full.ListBox2->lines(), ui::toQStringList({found[0], found[1]}));
    }
};

QTEST_MAIN(FileActionsTest)
#include "fileactions_test.moc"
