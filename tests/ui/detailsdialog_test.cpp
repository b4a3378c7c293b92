// The object details dialog driven from the found list: the database lookup by name, by type
// and for an unlisted file, the frequency bar and category pictures, stepping to the previous
// and next file through Timer4, the buttons, adding the name to the mask ignore list, the hints
// and the e-mail report's mailto address.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "ui/app/regions/components.h"
#include "ui/filters/detailsdialog.h"
#include "ui/filters/form8.h"
#include "ui/results/fileactionscontrol.h"
#include "ui/widgets/checklistbox.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <filesystem>

using namespace mtl;
using namespace mtl::test;
using mtl::ui::CheckListBox;

namespace {

// Sections use CRLF lines. In each section, the key named like the section holds the description;
// sygnatura is the signature label, pos becomes the frequency bar and typ chooses the category
// pictures. ".big" has pos 150 and no signature, ".bad" has a pos that is not a number, and "Brak
// danych" is the entry shown for names found neither by name nor by type.
const char* const kDatabase =
    "[index.dat]\r\n"
    "index.dat=Indeks pamięci podręcznej przeglądarki\r\n"
    "sygnatura=Przeglądarka WWW\r\n"
    "pos=80\r\n"
    "typ=1\r\n"
    "[.dat]\r\n"
    ".dat=Plik danych różnych programów\r\n"
    "sygnatura=Różne\r\n"
    "pos=20\r\n"
    "typ=6\r\n"
    "[.tmp]\r\n"
    ".tmp=Plik tymczasowy\r\n"
    "sygnatura=System\r\n"
    "pos=95\r\n"
    "typ=2\r\n"
    "[.big]\r\n"
    ".big=Poza skalą\r\n"
    "pos=150\r\n"
    "typ=9\r\n"
    "[.bad]\r\n"
    ".bad=Zepsuty wpis\r\n"
    "pos=abc\r\n"
    "typ=5\r\n"
    "[Brak danych]\r\n"
    "Brak danych=Tego pliku nie ma w bazie.\r\n"
    "sygnatura=Nieznana\r\n"
    "pos=0\r\n"
    "typ=3\r\n";

// The main window with kDatabase written as "filtr_descript.dat", plus its own TForm8 whose modal
// run is replaced by a recording callback, so each opening returns at once.
struct DetailsFixture : FormFixture {
    TForm8 dialog;
    // Counts openings of the dialog; namesShown keeps Label9's text at each opening.
    int modalRuns = 0;
    QStringList namesShown;
    std::function<void(TForm8&)> duringShow;  // what the "user" does while the dialog is open
    // Durations passed to the blocking wait, recorded in place of sleeping.
    std::vector<int> waits;

    DetailsFixture()
    {
        storeUsualSettings();
        platform.writeFilter("filtr_descript.dat", kDatabase);
        create();
        form->setDialogs(&dialog, nullptr, nullptr, nullptr);
        // The report step's wait only records its milliseconds, so tests do not sleep; the report
        // test expects a single 200.
        form->detailsDialog->setBlockingWait([this](int ms) { waits.push_back(ms); });
        dialog.runModal = [this](TForm8& shown) {
            ++modalRuns;
            namesShown << shown.Label9->text();
            // std::exchange clears duringShow before the action runs, so each action runs once. An
            // action that assigns duringShow again installs the step for the next opening.
            if (auto act = std::exchange(duringShow, nullptr)) act(shown);
        };
        std::filesystem::create_directories(folder());
        form->show();
        // Messages raised while creating and showing the window are dropped, so each test sees
        // only those raised by its own steps.
        platform.dialogs.messages.clear();
    }
    // The window, which was given a pointer to dialog, is released in the body, before the dialog
    // member is destroyed.
    ~DetailsFixture() { form.reset(); }

    // The folder name contains a blank, so every found path does too.
    std::filesystem::path folder() const { return platform.scratch() / "znalezione pliki"; }
    // Writes a small file under folder() and returns its full path, as the found list shows it.
    QString file(const std::string& name)
    {
        const auto path = folder() / name;
        writeFile(path, "zawartość");
        return QString::fromStdString(path.string());
    }
    CheckListBox* list() const { return form->scanTab.ListBox1; }
    // The found list's click on a line, then its double click: the dialog opens on that file.
    void open(int row)
    {
        // The clicks go to the row's centre in viewport coordinates, so the row must be visible in
        // the list.
        const QRect place = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, place.center());
    }
    QStringList visibleCategories() const
    {
        // Object names of the category pictures that are not hidden, in the order
        // categoryPictures() returns them.
        QStringList shown;
        for (QLabel* picture : dialog.categoryPictures())
            if (!picture->isHidden()) shown << picture->objectName();
        return shown;
    }
};

} // namespace

class DetailsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void looksUpByNameThenTypeThenUnlisted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<bool>("unlisted");
        // The name's section wins over the type's; capitals find a section in lower case.
        QTest::newRow("known by name") << "INDEX.DAT" << "Indeks pamięci podręcznej przeglądarki"
                                       << "Przeglądarka WWW" << 80 << QStringList{"Typ_Internet"} << false;
        QTest::newRow("known by type") << "inny.dat" << "Plik danych różnych programów" << "Różne" << 20
                                       << QStringList{"Typ_Kopia"} << false;
        QTest::newRow("unknown") << "nowy.qqq" << "Tego pliku nie ma w bazie." << "Nieznana" << 0 << QStringList{}
                                 << true;
        QTest::newRow("no extension") << "README" << "Tego pliku nie ma w bazie." << "Nieznana" << 0
                                      << QStringList{} << true;
    }
    void looksUpByNameThenTypeThenUnlisted()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, signature);
        QFETCH(int, bar);
        QFETCH(QStringList, categories);
        QFETCH(bool, unlisted);
        DetailsFixture f;
        // A file with a category first, so that "none" has pictures to hide.
        f.list()->setLines({f.file("a.tmp"), f.file(name.toStdString())});
        f.open(0);
        QCOMPARE(f.visibleCategories(), QStringList{"Typ_Temp"});
        f.open(1);

        QCOMPARE(f.modalRuns, 2);
        // Nazwa shows the name in lower case, for example "INDEX.DAT" becomes "index.dat".
        QCOMPARE(f.dialog.Nazwa->text(), name.toLower());
        QCOMPARE(f.dialog.Label17->text(), description);
        QCOMPARE(f.dialog.Label21->text(), signature);
        QCOMPARE(f.dialog.Spotykalnosc->value(), bar);
        // The bar's text is the number followed by two blanks and a percent sign.
        QCOMPARE(f.dialog.Spotykalnosc->text(), QString::number(bar) + "  %");
        QCOMPARE(f.visibleCategories(), categories);
        QCOMPARE(!f.dialog.Alert_Nieznany->isHidden(), unlisted);
        QCOMPARE(!f.dialog.LabelWyslijRaport->isHidden(), unlisted);
        // Label18 shows the opened line's 1-based position and the count of lines.
        QCOMPARE(f.dialog.Label18->text(), QStringLiteral("Plik 2  /  2"));
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    // pos=150 leaves the bar at the 95 set by a.tmp instead of changing it. The description and
    // pictures still follow the new file.
    void frequencyOutOfRangeKeepsTheBar()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("a.tmp"), f.file("duzy.big")});
        f.open(0);
        QCOMPARE(f.dialog.Spotykalnosc->value(), 95);
        f.open(1);
        QCOMPARE(f.dialog.Label17->text(), QStringLiteral("Poza skalą"));
        QCOMPARE(f.dialog.Spotykalnosc->value(), 95);
        // Only the bar stays: the category of the new file is shown.
        QCOMPARE(f.visibleCategories(), QStringList{"Typ_Media"});
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    // "abc" as pos raises one error box with the application title and error icon. The description
    // was already set, but the bar and pictures keep the values from index.dat.
    void frequencyNotANumberIsTheGeneralError()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("index.dat"), f.file("zly.bad")});
        f.open(0);
        f.open(1);
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        const MessageRequest& error = f.platform.dialogs.messages[0];
        QCOMPARE(error.text, std::string("'abc' nie jest poprawną liczbą całkowitą"));
        QCOMPARE(error.title, std::string(kApplicationTitle));
        QVERIFY(error.icon == MessageIcon::Error);
        // The lookup stopped before the pictures: those of the file before stay.
        QCOMPARE(f.dialog.Label17->text(), QStringLiteral("Zepsuty wpis"));
        QCOMPARE(f.visibleCategories(), QStringList{"Typ_Internet"});
        QCOMPARE(f.dialog.Spotykalnosc->value(), 80);
        // The dialog still shows what the click filled in.
        QCOMPARE(f.modalRuns, 2);
    }

    // Button4 on the first line only disables itself: the dialog stays open, Timer4 does not start
    // and row 0 stays current.
    void previousOnTheFirstLineOnlyDisablesTheButton()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("a.tmp"), f.file("b.tmp")});
        f.duringShow = [](TForm8& shown) { QTest::mouseClick(shown.Button4, Qt::LeftButton); };
        f.open(0);
        QVERIFY(!f.dialog.Button4->isEnabled());
        QCOMPARE(f.dialog.closeCount(), 0);
        QVERIFY(!f.form->components.Timer4->isActive());
        QCOMPARE(f.list()->currentRow(), 0);
        QCOMPARE(f.modalRuns, 1);
    }

    // The dialog opens on b.tmp, and Button5 closes it and starts Timer4, which reopens it on
    // c.tmp. There Button4 goes back to b.tmp. That makes three openings and two closes, and
    // QTRY_COMPARE waits for the reopenings the timer drives.
    void previousAndNextReopenWithTheNeighbour()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("a.tmp"), f.file("b.tmp"), f.file("c.tmp")});
        f.duringShow = [&f](TForm8& shown) {
            QTest::mouseClick(shown.Button5, Qt::LeftButton);
            f.duringShow = [](TForm8& again) { QTest::mouseClick(again.Button4, Qt::LeftButton); };
        };
        f.open(1);
        QTRY_COMPARE(f.modalRuns, 3);
        QCOMPARE(f.namesShown, (QStringList{"b.tmp", "c.tmp", "b.tmp"}));
        QCOMPARE(f.dialog.closeCount(), 2);
        QCOMPARE(f.list()->currentRow(), 1);
        QCOMPARE(f.dialog.Label18->text(), QStringLiteral("Plik 2  /  3"));
        QVERIFY(!f.form->components.Timer4->isActive());
        QVERIFY(f.dialog.Button4->isEnabled());
    }

    // On the last line Button5 still closes the dialog and starts Timer4, which reopens it on the
    // same file.
    void nextOnTheLastLineReopensWithTheSameFile()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("a.tmp"), f.file("b.tmp")});
        f.duringShow = [](TForm8& shown) { QTest::mouseClick(shown.Button5, Qt::LeftButton); };
        f.open(1);
        QCOMPARE(f.dialog.closeCount(), 1);
        QVERIFY(f.form->components.Timer4->isActive());
        QTRY_COMPARE(f.modalRuns, 2);
        QCOMPARE(f.namesShown, (QStringList{"b.tmp", "b.tmp"}));
        QCOMPARE(f.dialog.Label18->text(), QStringLiteral("Plik 2  /  2"));
    }

    // Button6, Button2, Button3 and Button1 each close the dialog once after their action. File
    // actions get a no-op wait, and TabSheet1 is made current first so that Button3's switch to
    // TabSheet4 can be seen.
    void buttonsCloseAfterTheirCommand()
    {
        DetailsFixture f;
        f.form->fileActions->setBlockingWait([](int) {});
        const QString path = f.file("a.tmp");
        f.list()->setLines({path});
        f.form->pages.PageControl1->setCurrentWidget(f.form->pages.TabSheet1);
        f.open(0);

        QTest::mouseClick(f.dialog.Button6, Qt::LeftButton);  // "Uruchom zaznaczony plik"
        QCOMPARE(f.platform.shell.opened, std::vector<std::string>{path.toStdString()});
        QCOMPARE(f.dialog.closeCount(), 1);
        QTest::mouseClick(f.dialog.Button2, Qt::LeftButton);  // "Idź do lokalizacji pliku..."
        QVERIFY(!f.form->panels.PanelLokalizacja->isHidden());
        // The location panel opens with a path inside the found files' folder.
        QVERIFY(f.form->panels.EditLokalizacja->text().startsWith(QString::fromStdString(f.folder().string())));
        QCOMPARE(f.dialog.closeCount(), 2);
        QTest::mouseClick(f.dialog.Button3, Qt::LeftButton);  // the descriptions tab
        QCOMPARE(f.form->pages.PageControl1->currentWidget(), f.form->pages.TabSheet4);
        QCOMPARE(f.dialog.closeCount(), 3);
        // Button1 only closes the dialog.
        QTest::mouseClick(f.dialog.Button1, Qt::LeftButton);
        QCOMPARE(f.dialog.closeCount(), 4);
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    // Nazwa lower-cases what is set into it, so "*.TMP" becomes "*.tmp". A second Button7 click
    // adds no duplicate entry and keeps the dialog open.
    void addsTheNameToTheMaskIgnoreListOnce()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("Plik.TMP")});
        f.open(0);
        const auto maskFile = f.platform.filtersFolder() / "filtr_ignoraltyp.dat";
        const int before = f.form->ignoreTab.ListBoxIgnorujTypy->count();

        f.dialog.Nazwa->setText(QStringLiteral("*.TMP"));
        QCOMPARE(f.dialog.Nazwa->text(), QStringLiteral("*.tmp"));
        QTest::mouseClick(f.dialog.Button7, Qt::LeftButton);
        // The mask file is removed between the clicks, so its presence afterwards proves the
        // second click rewrites it even when nothing is added: the list lines joined by CRLF, plus
        // a trailing CRLF.
        std::filesystem::remove(maskFile);
        QTest::mouseClick(f.dialog.Button7, Qt::LeftButton);

        const QStringList lines = f.form->ignoreTab.ListBoxIgnorujTypy->lines();
        QCOMPARE(lines.count(QStringLiteral("*.tmp")), 1);
        QCOMPARE(lines.size(), before + 1);
        QCOMPARE(f.form->ignoreTab.Label_IgnorowanTypy->text(), QString::number(before + 1));
        // Written the second time too, with the list as it is.
        QCOMPARE(readFile(maskFile), lines.join("\r\n").toStdString() + "\r\n");
        QCOMPARE(f.dialog.closeCount(), 0);
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    // An empty name and "-" are both refused with an icon-less box under the application title.
    // The list is unchanged, but the mask file, removed beforehand, is written anyway.
    void addingNoNameIsRefusedButTheFileIsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dash") << QStringLiteral("-");
    }
    void addingNoNameIsRefusedButTheFileIsWritten()
    {
        QFETCH(QString, name);
        DetailsFixture f;
        const QStringList before = f.form->ignoreTab.ListBoxIgnorujTypy->lines();
        const auto maskFile = f.platform.filtersFolder() / "filtr_ignoraltyp.dat";
        std::filesystem::remove(maskFile);
        f.dialog.Nazwa->setText(name);
        QTest::mouseClick(f.dialog.Button7, Qt::LeftButton);
        QCOMPARE(f.platform.dialogs.texts(), std::vector<std::string>{"Nie podano żadnego typu filtra !"});
        QCOMPARE(f.platform.dialogs.messages[0].title, std::string(kApplicationTitle));
        QVERIFY(f.platform.dialogs.messages[0].icon == MessageIcon::None);
        QCOMPARE(f.form->ignoreTab.ListBoxIgnorujTypy->lines(), before);
        QVERIFY(std::filesystem::exists(maskFile));
    }

    void hintsFollowTheirTexts()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("index.dat")});
        f.open(0);
        for (QLabel* label : {f.dialog.Label12, f.dialog.Label21}) {
            QVERIFY(label->toolTip() != label->text());
            // The event goes straight to the label through sendEvent, at local (2, 2) and its
            // global point. After it, the tooltip must equal the label's text.
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &move);
            QCOMPARE(label->toolTip(), label->text());
        }
    }

    // Clicking the report link must open exactly one address that strict parsing accepts as
    // mailto. It carries two query items, Subject and Body, and has no raw line break, blank or
    // '#'.
    void reportAddressCarriesTheBodyWhole()
    {
        DetailsFixture f;
        // Blanks, "&", "?", "#", "%" and a line break in the path and the name.
        const QString odd = f.file("nowy plik&x?y#z%41\nb.qqq");
        const QString other = f.file("a.tmp");
        f.list()->setLines({other, odd});
        f.open(1);
        QVERIFY(!f.dialog.LabelWyslijRaport->isHidden());
        // These two info-tab labels supply the BazWER and BazaDAT fields of the body.
        f.form->infoTab.Sygnatura_WersjaMODE->setText(QStringLiteral("9.1 beta"));
        f.form->infoTab.Sygnatura_Data->setText(QStringLiteral("2026-12-01"));

        // The dialog is shown only so that the mouse click reaches the link label.
        f.dialog.show();
        QTest::mouseClick(f.dialog.LabelWyslijRaport, Qt::LeftButton);
        f.dialog.hide();

        QCOMPARE(f.platform.shell.opened.size(), std::size_t(1));
        const QString address = QString::fromStdString(f.platform.shell.opened[0]);
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("pomoc@kestrava.pl"));
        QVERIFY(!address.contains('\n') && !address.contains(' ') && !address.contains('#'));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("Subject", QUrl::FullyDecoded), QStringLiteral("Nowy_typ_pliku"));

        // Body layout: each field is in angle brackets joined by "_", then "#LISTA#" and every
        // found-list line followed by CRLF.
        QString expected = "Plik=<" + f.dialog.Label9->text() + ">_Rozm=<" + f.dialog.Label11->text() + ">_Path=<" +
                           odd + ">_Sygn=<Nieznana>_BazWER=<9.1 beta>_BazaDAT=<2026-12-01>#LISTA#" + other + "\r\n" +
                           odd + "\r\n";
        // Every blank in the body becomes '*'. After full decoding, "&", "?", "#", "%41" and the
        // line break come back literally, so they were escaped and not read as separators.
        expected.replace(' ', '*');
        QVERIFY(expected.contains("nowy*plik&x?y#z%41\nb.qqq"));
        QCOMPARE(query.queryItemValue("Body", QUrl::FullyDecoded), expected);
        QCOMPARE(f.dialog.MemoRaport->toPlainText().contains("#LISTA#"), true);

        // One 200 ms wait is made while the report is prepared, and the link then shows its
        // finished text.
        QCOMPARE(f.waits, std::vector<int>{200});
        QCOMPARE(f.dialog.LabelWyslijRaport->text(), QStringLiteral("Gotowe... wyślij klientem poczty ten raport."));
        QVERIFY(f.platform.dialogs.messages.empty());
    }

    void reportLinkSaysToWaitWhileTheReportIsMade()
    {
        DetailsFixture f;
        f.list()->setLines({f.file("x.qqq")});
        f.open(0);
        QString duringPump;
        // onPending runs while the window pumps events, so this captures the link's text in the
        // middle of preparing the report.
        f.platform.pump.onPending = [&] { duringPump = f.dialog.LabelWyslijRaport->text(); };
        f.form->detailsDialog->LabelWyslijRaportClick();
        QCOMPARE(duringPump, QStringLiteral("Czekaj... trwa przygotowanie raportu"));
        // The mail program that does not start is not reported.
        f.platform.shell.result = false;
        f.form->detailsDialog->LabelWyslijRaportClick();
        QVERIFY(f.platform.dialogs.messages.empty());
        QCOMPARE(f.dialog.LabelWyslijRaport->text(), QStringLiteral("Gotowe... wyślij klientem poczty ten raport."));
    }
};

QTEST_MAIN(DetailsDialogTest)
#include "detailsdialog_test.moc"
