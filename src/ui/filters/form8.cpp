/*
 * Builds the object details dialog: a fixed-size, frameless, always-on-top window centred on the
 * primary screen, holding caption and value label rows, a frequency bar, a description panel, risk
 * and category pictures stacked in shared places, the report link, the name field with its button,
 * hidden holder fields and the bottom buttons. The constructor only lays the controls out and
 * hides the ones that depend on the looked-up data. showModally runs the onShow hook before either
 * the test's runModal or exec, so the fields are filled before anything is shown. closeDialog
 * counts every close but rejects only a visible dialog.
 */
#include "ui/filters/form8.h"

#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using mtl::ui::makeButton;
using mtl::ui::makeEdit;
using mtl::ui::makeLabel;

namespace {

// An edit field that keeps its text in lower case, whether typed or set from code.
void keepLowerCase(QLineEdit* edit)
{
    // setText below emits textChanged again; the equality test ends that second call. Typing "A"
    // into "ab" gives "abA", which is set to "aba", and the repeated call sees no change and
    // returns.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text) return;
        // setText moves the cursor to the end, so the position is saved and restored to keep
        // typing in the middle of the text where it was.
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

// With no frame there is no system title bar to move or close the window by.
TForm8::TForm8(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm8"));
    // The size is fixed before centring because rect().center() uses it: (233, 219) for 467 by
    // 440. Without a primary screen the dialog keeps its default position.
    setFixedSize(467, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The background covers the whole window.
    setAutoFillBackground(true);
    // The Window colour shows only because autoFillBackground was switched on just above.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(236, 240, 246));
    setPalette(background);

    // The file's own details, each beside its caption.
    struct Field {
        // A pointer to the member, so the loop can store each label it creates in its named field.
        QLabel** label;
        const char* name;
        const char* caption;
    };
    const Field fields[] = {
        {&Label9, "Label9", "Nazwa pliku:"},
        {&Label10, "Label10", "Typ pliku:"},
        {&Label11, "Label11", "Rozmiar:"},
        {&Label12, "Label12", "Lokalizacja:"},
        {&Label13, "Label13", "Komentarz:"},
        {&Label14, "Label14", "Poziom ryzyka:"},
        {&Label15, "Label15", "Data modyfikacji:"},
        {&Label16, "Label16", "Atrybuty:"},
        {&Label21, "Label21", "Sygnatura:"},
    };
    // The values start where the longest caption ends and stop short of the alert pictures.
    constexpr int captionWidth = 122;
    // 16 + 122 + 2 = 140, so each value is 406 - 140 = 266 wide and ends at x 406, just left of
    // the pictures at x 410.
    constexpr int valueLeft = 16 + captionWidth + 2;
    // Nine rows 18 apart starting at 48 leave y at 210 after the loop; everything below is placed
    // relative to that.
    int y = 48;
    for (const Field& field : fields) {
        // The caption labels get no object name and are not kept.
        makeLabel(this, nullptr, QString::fromUtf8(field.caption), {16, y, captionWidth, 16});
        *field.label = makeLabel(this, field.name, QStringLiteral("-"), {valueLeft, y, 406 - valueLeft, 16});
        y += 18;
    }
    // The comment value may be longer than one line.
    Label13->setWordWrap(true);
    // The hints of the path and the signature follow their texts as the mouse moves over them.
    Label12->setMouseTracking(true);
    Label21->setMouseTracking(true);

    // Two pixels lower than the 18-high bar beside it, so the 16-high caption sits near its
    // middle.
    makeLabel(this, nullptr, QStringLiteral("Spotykalność:"), {16, y + 2, captionWidth, 16});
    Spotykalnosc = mtl::ui::place(new QProgressBar(this), "Spotykalnosc", {valueLeft, y, 200, 18});
    Spotykalnosc->setRange(0, 100);
    Spotykalnosc->setValue(0);
    // With the range 0 to 100, a value of 40 shows as "40  %".
    Spotykalnosc->setFormat(QStringLiteral("%v  %"));
    Spotykalnosc->setTextVisible(true);

    // At y 236 with height 96, the description panel ends at 332, above the report link at 336.
    Label17 = makeLabel(this, "Label17", QStringLiteral("Nieznany plik !"), {16, y + 26, 316, 96});
    Label17->setWordWrap(true);
    Label17->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label17->setFrameShape(QFrame::StyledPanel);

    // All three risk pictures share one rectangle and start hidden; the caller shows one. The
    // unknown-file mark sits below them at y 88 and is not touched by hideAlerts.
    const QRect alertPlace(410, 44, 40, 40);
    Alert_Niski = makeLabel(this, "Alert_Niski", QString(), alertPlace);
    Alert_Niski->setPixmap(mtl::ui::pictures::alertLow(32));
    Alert_Sredni = makeLabel(this, "Alert_Sredni", QString(), alertPlace);
    Alert_Sredni->setPixmap(mtl::ui::pictures::alertMedium(32));
    Alert_Wysoki = makeLabel(this, "Alert_Wysoki", QString(), alertPlace);
    Alert_Wysoki->setPixmap(mtl::ui::pictures::alertHigh(32));
    hideAlerts();
    Alert_Nieznany = makeLabel(this, "Alert_Nieznany", QString(), {410, 88, 40, 40});
    Alert_Nieznany->setPixmap(mtl::ui::pictures::alertUnknown(32));
    Alert_Nieznany->hide();

    // The nine category pictures share one place; at most one is visible.
    struct Category {
        QLabel** picture;
        const char* name;
    };
    const Category categories[] = {
        {&Typ_Internet, "Typ_Internet"}, {&Typ_Temp, "Typ_Temp"},   {&Typ_Raport, "Typ_Raport"},
        {&Typ_Antywirus, "Typ_Antywirus"}, {&Typ_Rejestr, "Typ_Rejestr"}, {&Typ_Kopia, "Typ_Kopia"},
        {&Typ_Info, "Typ_Info"},         {&Typ_Recent, "Typ_Recent"}, {&Typ_Media, "Typ_Media"},
    };
    // Code runs from 1 to 9 so it indexes categories at code - 1 and asks for the matching
    // picture; the array order is the same as in categoryPictures.
    for (int code = 1; code <= 9; ++code) {
        const Category& category = categories[code - 1];
        QLabel* picture = makeLabel(this, category.name, QString(), {356, y + 36, 56, 56});
        picture->setPixmap(mtl::ui::pictures::detailsCategory(code, 48));
        picture->setAlignment(Qt::AlignCenter);
        picture->hide();
        *category.picture = picture;
    }

    // The report link starts hidden; at y 336 with height 34 it ends at 370, above the name field
    // at 374.
    LabelWyslijRaport = makeLabel(
        this, "LabelWyslijRaport",
        QStringLiteral("Kliknij tutaj, aby wysłać E-mail z raportem dotyczącym tego nowego pliku..."),
        {16, y + 126, 436, 34});
    // Two lines: at a desktop's usual size the offer is wider than the dialog.
    LabelWyslijRaport->setWordWrap(true);
    LabelWyslijRaport->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelWyslijRaport->setCursor(Qt::PointingHandCursor);
    mtl::ui::setBold(LabelWyslijRaport);
    mtl::ui::setTextColor(LabelWyslijRaport, Qt::red);
    LabelWyslijRaport->hide();

    Nazwa = makeEdit(this, "Nazwa", QString(), {16, y + 164, 264, 21});
    // Black base and white text mark the name field; the button beside it starts one pixel higher
    // and is 24 high against the field's 21.
    QPalette blackField = Nazwa->palette();
    blackField.setColor(QPalette::Base, Qt::black);
    blackField.setColor(QPalette::Text, Qt::white);
    Nazwa->setPalette(blackField);
    keepLowerCase(Nazwa);
    Button7 = makeButton(this, "Button7", QStringLiteral("Dodaj do filtra ignorow."), {286, y + 163, 166, 24});
    Button7->setToolTip(
        QStringLiteral("Dodaje ten typ pliku do listy ignorowanych plików (obsługuje znaki wieloznaczne: *, ?)"));

    // Hidden fields that hold the type and the looked-up values, and the report's text.
    Rozszerzenie = makeEdit(this, "Rozszerzenie", QString(), {0, 0, 10, 10});
    keepLowerCase(Rozszerzenie);
    Rozszerzenie->hide();
    Label_Pos = makeLabel(this, "Label_Pos", QString(), {0, 0, 10, 10});
    Label_Pos->hide();
    Label_Typ = makeLabel(this, "Label_Typ", QString(), {0, 0, 10, 10});
    Label_Typ->hide();
    MemoRaport = mtl::ui::place(new QPlainTextEdit(this), "MemoRaport", {0, 0, 10, 10});
    MemoRaport->hide();

    // 404 + 26 = 430, inside the dialog's 440 height.
    const int bottom = 404;
    Button6 = makeButton(this, "Button6", QStringLiteral("Otwórz plik"), {16, bottom, 100, 26});
    Button2 = makeButton(this, "Button2", QStringLiteral("Idź do lokalizacji"), {122, bottom, 120, 26});
    Button3 = makeButton(this, "Button3", QStringLiteral("Opisy filtrów"), {248, bottom, 100, 26});
    Button1 = makeButton(this, "Button1", QStringLiteral("Zamknij"), {354, bottom, 98, 26});

    Label18 = makeLabel(this, "Label18", QString(), {300, 8, 160, 16});
    Label18->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At x 440 and 22 wide the step buttons end at 462, within the 467 width.
    Button4 = makeButton(this, "Button4", QStringLiteral("/\\"), {440, 160, 22, 40});
    Button4->setToolTip(QStringLiteral("Poprzedni znaleziony plik"));
    Button5 = makeButton(this, "Button5", QStringLiteral("\\/"), {440, 204, 22, 40});
    Button5->setToolTip(QStringLiteral("Następny znaleziony plik."));
}

std::array<QLabel*, 9> TForm8::categoryPictures() const
{
    // Same order as the constructor's categories array, so category code 3 is index 2, Typ_Raport.
    return {Typ_Internet, Typ_Temp, Typ_Raport, Typ_Antywirus, Typ_Rejestr, Typ_Kopia, Typ_Info, Typ_Recent, Typ_Media};
}

void TForm8::hideAlerts()
{
    for (QLabel* alert : {Alert_Niski, Alert_Sredni, Alert_Wysoki}) alert->hide();
}

// onShow always runs first, also when a test's runModal stands in.
void TForm8::showModally()
{
    if (onShow) onShow();
    // runModal replaces exec entirely and the dialog itself is never shown.
    if (runModal) {
        runModal(*this);
        return;
    }
    exec();
}

void TForm8::closeDialog()
{
    // Counted even when the dialog is not visible, which is how a test's runModal sees that a
    // reaction closed it; reject only ends a real exec.
    ++m_closeCount;
    if (isVisible()) reject();
}
