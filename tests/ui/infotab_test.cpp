// The tab "Info i Pomoc" through the window: the fading description's five lines in turn,
// each held 10000 ms with a fade between them (the fade timer's steps driven here, never the
// clock), started by the mouse over the tab page or the logo and stopped by the quick delete;
// every link's target through the shell, with no word when the shell fails; the links'
// hover colours; the help page present and missing.
#include "formfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>

using namespace mtl;
using namespace mtl::test;

namespace {

const QStringList kLines = {
    QStringLiteral("Miotlarz rozpoznaje najróżniejesze typy plików tymczasowych pojawiających się po "
                   "zainstalowaniu, odinstalowaniu programów, przeglądaniu stron, codziennej pracy z systemem i "
                   "aplikacjami oraz potencjalnie niebezpiecznych skryptów i przemianowanych plików z wirusami."),
    QStringLiteral("Rozpoznaje także pliki (exe i dll) tworzone przez niektóre - trojany, dialery, programy "
                   "spyware i adware oraz pliki ze stron pornograficznych."),
    QStringLiteral("Dołożyłem wszelkich starań, aby żadne problemy ze strony systemu Windows lub aplikacji w Trybie "
                   "Bezpiecznym i Pośrednim po usunięciu plików NIE WYSTĄPIŁY."),
    QStringLiteral("Pamiętaj ! Jeśli nie jesteś doświadczonym użytkownikiem wybieraj zawsze Tryb Bezpieczny. "
                   "Zapewnia on 99% bezpieczeństwo stabilności systemu po usunięciu znalezionych plików."),
    QStringLiteral("Jeśli nie jesteś pewny usunięcia nieznanego pliku, zrób jego kopię bezpieczeństwa - możesz "
                   "wtedy odzyskać usunięte pliki do oryginalnej lub innej, własnej lokalizacji."),
};

const char* const kTabLinks[] = {"Label7", "Label17", "Label41", "Label60",
                                 "Label76", "Label80", "Label91", "Label92"};

// A move of the mouse with no button pressed, as the window system delivers it: widgets that
// do not track the mouse never see it.
void moveOver(QWidget* widget, QPoint at = {2, 2})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A point of the widget where none of its controls stands.
QPoint bareSpot(QWidget* widget)
{
    for (int y = widget->height() - 3; y > 0; y -= 3)
        for (int x = widget->width() - 3; x > 0; x -= 3)
            if (!widget->childAt(x, y)) return {x, y};
    return {-1, -1};
}

QColor colourOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

} // namespace

class InfoTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    QLabel* info() const { return f->get<QLabel>("Info"); }
    QLabel* label(const char* name) const { return f->get<QLabel>(name); }
    QTimer* fadeTimer() const { return f->form->findChild<QTimer*>(QStringLiteral("fadeTimer")); }
    int alpha() const { return colourOf(info()).alpha(); }
    // Steps of 10 ms each, as the fade timer brings them.
    void tick(int steps) const
    {
        for (int i = 0; i < steps; ++i) QMetaObject::invokeMethod(fadeTimer(), "timeout");
    }
    void showTab(QWidget* page) const { f->form->pages.PageControl1->setCurrentWidget(page); }
    void moveOverTabPage() const
    {
        QWidget* page = f->form->pages.TabSheet5;
        moveOver(page, bareSpot(page));
    }

private slots:
    void init()
    {
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        f->create();
        f->form->show();
        showTab(f->form->pages.TabSheet5);
        f->platform.dialogs.messages.clear();
    }
    void cleanup() { f.reset(); }

    void fadingTextShowsItsLinesInTurn()
    {
        QVERIFY(fadeTimer());
        // Inactive until the mouse comes: the first line stands in full black.
        QVERIFY(!fadeTimer()->isActive());
        QCOMPARE(info()->text(), kLines[0]);
        QCOMPARE(colourOf(info()), QColor(Qt::black));
        moveOverTabPage();
        QVERIFY(fadeTimer()->isActive());
        QCOMPARE(fadeTimer()->interval(), 10);

        // Five lines and round to the first again.
        for (int shown = 0; shown < 6; ++shown) {
            const QString& line = kLines[shown % 5];
            const QString& next = kLines[(shown + 1) % 5];
            QCOMPARE(info()->text(), line);
            // Held 10000 ms in full colour.
            tick(999);
            QCOMPARE(info()->text(), line);
            QCOMPARE(alpha(), 255);
            tick(1);
            QCOMPARE(alpha(), 255);
            // Faded out a level a step, the line unchanged while it can still be seen...
            for (int level = 254; level > 0; --level) {
                tick(1);
                QCOMPARE(alpha(), level);
                QCOMPARE(info()->text(), line);
            }
            // ...changed when it cannot, and the next one faded in.
            tick(1);
            QCOMPARE(alpha(), 0);
            QCOMPARE(info()->text(), next);
            for (int level = 1; level <= 255; ++level) {
                tick(1);
                QCOMPARE(alpha(), level);
            }
            QCOMPARE(colourOf(info()).rgb(), QColor(Qt::black).rgb());
        }
    }

    void mouseOverLogoOrPageStartsTheTextOnce()
    {
        // Moves over a link are the link's: they start nothing.
        moveOver(label("Label7"));
        QVERIFY(!fadeTimer()->isActive());

        moveOver(label("Logo"));
        QVERIFY(fadeTimer()->isActive());
        tick(1100);
        QCOMPARE(alpha(), 155);
        // The mouse keeps moving: the text goes on where it was rather than starting again.
        moveOver(label("Logo"));
        moveOverTabPage();
        tick(1);
        QCOMPARE(alpha(), 154);
    }

    void aScanStopsTheTextAsItStartsAndAgainAtItsEnd()
    {
        const auto root = f->platform.scratch() / "skan";
        std::filesystem::create_directories(root / "a");
        writeFile(root / "a" / "x.tmp", "x");
        f->form->settingsTab.SkanujDysk->setText(QString::fromStdString(root.string() + "/"));
        moveOverTabPage();
        QVERIFY(fadeTimer()->isActive());

        // The walk yields: the text was stopped by then, and is started once more meanwhile.
        bool stoppedAtStart = false;
        bool restarted = false;
        f->platform.pump.onPending = [&] {
            if (restarted) return;
            stoppedAtStart = !fadeTimer()->isActive();
            moveOverTabPage();
            restarted = fadeTimer()->isActive();
        };
        f->form->left.RozpocznijSkanowanie->click();
        QVERIFY(stoppedAtStart);
        QVERIFY(restarted);
        QVERIFY(!fadeTimer()->isActive());
    }

    void quickDeleteStopsTheText()
    {
        moveOverTabPage();
        tick(1000 + 255 + 255 + 1000 + 100);  // into the fade of the second line
        QCOMPARE(info()->text(), kLines[1]);
        QCOMPARE(alpha(), 155);

        // Stopped whatever the found list holds, before the quick delete looks at it.
        f->get<QPushButton>("SpeedButton4")->click();
        QVERIFY(!f->platform.dialogs.messages.empty());
        QVERIFY(!fadeTimer()->isActive());
        // Not left half faded: the line in hand stands in full colour.
        QCOMPARE(info()->text(), kLines[1]);
        QCOMPARE(alpha(), 255);

        // Started again, that line is held its full time before the fade.
        moveOverTabPage();
        QVERIFY(fadeTimer()->isActive());
        tick(1000);
        QCOMPARE(alpha(), 255);
        tick(1);
        QCOMPARE(alpha(), 254);
        QCOMPARE(info()->text(), kLines[1]);
    }

    void linksOpenTheirTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("target");
        const QString site = QStringLiteral("http://www.kestrava.pl/");
        QTest::newRow("Label7") << "Label7" << site << site;
        QTest::newRow("Label17") << "Label17" << "http://miotlarz.kestrava.pl/"
                                 << "http://miotlarz.kestrava.pl/";
        QTest::newRow("Label41") << "Label41" << "email: pomoc@kestrava.pl"
                                 << "mailto:pomoc@kestrava.pl?Subject=Pytanie_do_Miotlarza";
        QTest::newRow("Label60") << "Label60" << "http://www.kestrava.pl/faq.htm"
                                 << "http://www.kestrava.pl/faq.htm";
        QTest::newRow("Label76") << "Label76" << "Poczytaj plik pomocy" << "pomoc.htm";  // in the program folder
        QTest::newRow("Label91") << "Label91" << "Jan Kowalski"
                                 << "mailto:jan.kowalski@kestrava.pl?Subject=Question_(from_Miotlarz_program)";
        QTest::newRow("Label92") << "Label92" << QStringLiteral("Kestrava Grafika")
                                 << "http://grafika.kestrava.pl/";
        QTest::newRow("Label40") << "Label40" << QStringLiteral("Więcej skór...")
                                 << "http://www.kestrava.pl/skorki.htm";
    }
    void linksOpenTheirTargets()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, target);
        if (name == "Label76")
            target = QString::fromStdString((f->platform.programFolder() / target.toStdString()).string());
        QLabel* link = f->form->findChild<QLabel*>(name);
        QVERIFY(link);
        QCOMPARE(link->text(), shown);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        if (name == "Label40") showTab(f->form->pages.TabSheet2);

        // A right click is no click, nor a press let go away from the link.
        QTest::mouseClick(link, Qt::RightButton);
        QTest::mousePress(link, Qt::LeftButton);
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, link->height() / 2));
        QVERIFY(f->platform.shell.opened.empty());

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(f->platform.shell.opened, std::vector<std::string>{target.toStdString()});
        // A target the desktop cannot open is not reported.
        f->platform.shell.result = false;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(f->platform.shell.opened.size(), std::size_t(2));
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    void missingHelpPageIsReported()
    {
        std::filesystem::remove(f->platform.programFolder() / "pomoc.htm");
        QTest::mouseClick(label("Label76"), Qt::LeftButton);
        QVERIFY(f->platform.shell.opened.empty());
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& shown = f->platform.dialogs.messages.front();
        QCOMPARE(shown.text, std::string("Nie można otworzyć Pomocy, ponieważ brakuje pliku \"pomoc.htm\""));
        QCOMPARE(shown.title, std::string("Błąd      "));
        QCOMPARE(shown.icon, MessageIcon::Error);
        QCOMPARE(shown.buttons, MessageButtons::Ok);
    }

    void linksFlickerAndTheirGroundTurnsThemBlue()
    {
        // Each move over a link swaps blue and white.
        for (const char* name : kTabLinks) {
            QLabel* link = label(name);
            QCOMPARE(colourOf(link), QColor(Qt::blue));
            moveOver(link);
            QCOMPARE(colourOf(link), QColor(Qt::white));
            moveOver(link);
            QCOMPARE(colourOf(link), QColor(Qt::blue));
            moveOver(link);
            QCOMPARE(colourOf(link), QColor(Qt::white));
        }
        // The tab page turns its eight links blue; "Więcej skór..." on the settings tab is not
        // one of them.
        showTab(f->form->pages.TabSheet2);
        QLabel* skins = label("Label40");
        moveOver(skins);
        QCOMPARE(colourOf(skins), QColor(Qt::white));
        showTab(f->form->pages.TabSheet5);
        moveOverTabPage();
        for (const char* name : kTabLinks) QCOMPARE(colourOf(label(name)), QColor(Qt::blue));
        QCOMPARE(colourOf(skins), QColor(Qt::white));

        // Its own group turns it blue again; a move over a control of the group is that
        // control's, not the group's.
        showTab(f->form->pages.TabSheet2);
        QGroupBox* group = f->get<QGroupBox>("GroupBox5");
        QCheckBox* option = f->get<QCheckBox>("CheckBox99");
        option->setMouseTracking(true);
        moveOver(option);
        QCOMPARE(colourOf(skins), QColor(Qt::white));
        const QPoint bare = bareSpot(group);
        QVERIFY(bare.x() >= 0);
        moveOver(group, bare);
        QCOMPARE(colourOf(skins), QColor(Qt::blue));
    }
};

QTEST_MAIN(InfoTabTest)
#include "infotab_test.moc"
