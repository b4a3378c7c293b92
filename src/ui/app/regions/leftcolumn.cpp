/*
 * Builds the main window's left column from top to bottom inside a 200 pixel wide strip starting
 * at x 6, places the close button at the top right, and keeps the pointers in LeftColumn's fields.
 * Widgets down to the status line use fixed y values. From Counters::kBottom on, a running y
 * places the alert row, the button row and the animation, so they follow whatever space the
 * counters take. The alert pictures and the scan clock start hidden and the pause button starts
 * disabled, and resetAlert returns the alert to its starting look.
 */
#include "ui/app/regions/leftcolumn.h"

#include "ui/app/hints.h"
#include "ui/app/regions/counters.h"
#include "ui/widgets/animation.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/foldertree.h"
#include "ui/widgets/pictures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace mtl::ui {

namespace {

constexpr int kLeft = 6;  // left edge of the left column
constexpr int kColumnWidth = 200;

// The alert value label and all three pictures share this hint, so it reads the same wherever the
// pointer rests.
const QString kAlertHint = QStringLiteral(
    "Pokazuje alert możliwej niestabilności po usunięciu pliku.\r\n"
    "Zielony - Niski, Żółty - Średni, Czerwony - Wysoki");

} // namespace

void LeftColumn::setupUi(QWidget* window)
{
    RozpocznijSkanowanie = makeButton(window, "RozpocznijSkanowanie",
                                      QStringLiteral(">> Rozpocznij skanowanie"),
                                      {kLeft, 6, 168, 26});
    setHint(*RozpocznijSkanowanie,
            QStringLiteral("Rozpocznij wyszukiwanie.\r\n\r\nUpewnij się, czy wybrałeś\r\n"
                           "odpowiedni tryb szukania.\r\n(domyślnie: \"bezpieczny\")."));

    // The quick-delete button closes the first row at 6 + 172 + 28 = 206, the column's right edge.
    // The start button is 168 wide, which leaves a 4 pixel gap.
    SpeedButton4 = makeButton(window, "SpeedButton4", QString(), {kLeft + 172, 6, 28, 26});
    SpeedButton4->setIcon(window->style()->standardIcon(QStyle::SP_TrashIcon));
    setHint(*SpeedButton4,
            QStringLiteral("Szybkie usunięcie plików.\r\nAutomatycznie zaznacza i\r\n"
                           "usuwa wszystkie pliki z listy.\r\n(Kopia tworzona domyślnie)"));

    // The tree fills y 36 to 172, and the status line starts 3 pixels below it.
    DhCheckFolder1 = place(new FolderTree(window), "DhCheckFolder1", {kLeft, 36, kColumnWidth, 136});
    // The tree starts at the user's home folder, the same folder the scan path shows.
    DhCheckFolder1->setSelectedPath(QDir::homePath());
    // The hint is registered with setHintOff rather than setHint; showFolderTreeHint is the call
    // that turns it on later.
    setHintOff(*DhCheckFolder1,
               QStringLiteral("Zaznacz folder lub dysk.\r\n\r\nObiekt musi być "
                              "podświetlony.\r\nMożesz wybrać dowolny\r\nfolder "
                              "podrzędny."));

    // Some messages are longer than the column is wide: the status line has room for two lines.
    Label12 = makeLabel(window, "Label12", QStringLiteral("Gotowy do skanowania...."),
                        {kLeft, 175, kColumnWidth, 30});
    Label12->setWordWrap(true);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBold(Label12);

    // The counters stand between the status line and the alert.
    int y = Counters::kBottom;
    makeLabel(window, nullptr, QStringLiteral("Alert o typie pliku:"), {kLeft, y + 8, 104, 14});
    LabelAlerty = makeLabel(window, "LabelAlerty", QStringLiteral("-"), {kLeft + 106, y + 8, 62, 14});
    setBold(LabelAlerty);
    setHint(*LabelAlerty, kAlertHint);
    // All three pictures share one 24 by 24 square at the column's right end (6 + 200 - 28 = 178,
    // ending at 202), so they overlap exactly and all start hidden.
    const QRect alertPlace(kLeft + kColumnWidth - 28, y + 3, 24, 24);
    Alert_Niski = makeLabel(window, "Alert_Niski", QString(), alertPlace);
    Alert_Niski->setPixmap(pictures::alertLow());
    Alert_Sredni = makeLabel(window, "Alert_Sredni", QString(), alertPlace);
    Alert_Sredni->setPixmap(pictures::alertMedium());
    Alert_Wysoki = makeLabel(window, "Alert_Wysoki", QString(), alertPlace);
    Alert_Wysoki->setPixmap(pictures::alertHigh());
    for (QLabel* alert : {Alert_Niski, Alert_Sredni, Alert_Wysoki}) {
        setHint(*alert, kAlertHint);
        alert->hide();
    }
    // The alert row takes 32 pixels. The three buttons below it fill the column width as 64 + 3 +
    // 68 + 3 + 62 = 200.
    y += 32;

    btnStop = makeButton(window, "btnStop", QStringLiteral("Pauza"), {kLeft, y, 64, 22});
    btnStop->setEnabled(false);
    setHint(*btnStop, QStringLiteral("Wstrzymuje skanowanie na żądanie użytkownika"));
    Button4 = makeButton(window, "Button4", QStringLiteral("Pełna lista"), {kLeft + 67, y, 68, 22});
    setHint(*Button4, QStringLiteral("Pokaż ścieżki do znalezionych plików na pełnym ekranie"));
    Praca_W_Tle = makeButton(window, "Praca_W_Tle", QStringLiteral("W tle"), {kLeft + 138, y, 62, 22});
    setHint(*Praca_W_Tle, QStringLiteral("Zminimalizuj do zasobnika jeśli chcesz pracować w tle..."));
    y += 28;

    // The animation is 38 wide. The clock starts at 6 + 46 = 52 and is lowered 8 pixels so it sits
    // level with the animation's middle.
    Animacja = place(new AnimationControl(window), "Animacja", {kLeft, y, 38, 33});
    Label27 = makeLabel(window, "Label27", QStringLiteral("00:00"), {kLeft + 46, y + 8, 60, 16});
    setBold(Label27);
    Label27->hide();  // shown from the first scan on

    // The close button uses window coordinates outside the column (x 813 to 933), which puts it at
    // the window's top right.
    Button1 = makeButton(window, "Button1", QStringLiteral("Zamknij program"), {813, 5, 120, 24});
    setHint(*Button1, QStringLiteral("Zamknij aplikację. \r\nJeśli jeszcze skanuje - powinieneś "
                                     "cierpliwie poczekać."));
}

void LeftColumn::resetAlert()
{
    // It hides all three pictures without checking which one was shown, so calling it twice does
    // no harm.
    for (QLabel* picture : {Alert_Niski, Alert_Sredni, Alert_Wysoki}) picture->hide();
    LabelAlerty->setText(QStringLiteral("-"));
}

void LeftColumn::showFolderTreeHint() { showHint(*DhCheckFolder1, true); }

} // namespace mtl::ui
