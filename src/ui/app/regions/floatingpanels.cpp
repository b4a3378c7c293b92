/*
 * Builds three raised panels as children of window, each placed over the page area and hidden at
 * creation. The panels are filled with labels, a field and buttons. The struct keeps the controls
 * the program reads or connects; decorative labels and pictures are owned by their panel and not
 * kept. All positions are fixed pixels relative to the panel.
 */
#include "ui/app/regions/floatingpanels.h"

#include "ui/widgets/controlbuilder.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace mtl::ui {

void FloatingPanels::setupUi(QWidget* window)
{
    auto makePanel = [window](const char* name, const QRect& geometry) {
        auto* panel = place(new QFrame(window), name, geometry);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        // With its background auto-filled, a shown panel paints over the widgets beneath it
        // instead of letting them show through.
        panel->setAutoFillBackground(true);
        // Each panel stays hidden until a command shows it.
        panel->hide();
        return panel;
    };
    PanelLokalizacja = makePanel("PanelLokalizacja", {330, 150, 480, 150});
    WskazTemporary = makePanel("WskazTemporary", {375, 170, 395, 147});
    PanelError = makePanel("PanelError", {300, 120, 540, 230});

    // The location panel: a picture, the caption, a folder picture, the field and its buttons.
    const auto picture = [this](QStyle::StandardPixmap which, const QRect& geometry) {
        QLabel* shown = place(new QLabel(PanelLokalizacja), nullptr, geometry);
        // The picture comes from the application style's standard icon, rendered at the label's
        // size of 32 by 32.
        shown->setPixmap(QApplication::style()->standardIcon(which).pixmap(geometry.size()));
    };
    picture(QStyle::SP_MessageBoxInformation, {12, 12, 32, 32});
    setBold(makeLabel(PanelLokalizacja, nullptr, QStringLiteral("Przejdź do tej lokalizacji lub wskaż inną..."),
                      {56, 20, 410, 18}));
    picture(QStyle::SP_DirIcon, {12, 62, 32, 32});
    EditLokalizacja = makeEdit(PanelLokalizacja, "EditLokalizacja", QString(), {56, 66, 410, 22});
    Button32 = makeButton(PanelLokalizacja, "Button32", QStringLiteral("Idź do lokalizacji pliku"), {56, 108, 200, 26});
    Button33 = makeButton(PanelLokalizacja, "Button33", QStringLiteral("Anuluj"), {366, 108, 100, 26});

    // The browser-cache panel: what to do, and the three ways out.
    Label87 = makeLabel(WskazTemporary, "Label87", QStringLiteral("Wskaż folder cache IE - Temporary Internet Files"),
                        {8, 8, 379, 18});
    // The heading is centred across the 379-pixel width.
    Label87->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setBold(Label87);
    Label88 = makeLabel(WskazTemporary, "Label88",
                        QStringLiteral("Kliknij \"Autoustawienie\", aby automatycznie ustawić ścieżkę do folderu "
                                       "Temporary Internet Files lub ręcznie ustaw lokalizację klikając \"Sam "
                                       "wskażę folder\"."),
                        {8, 30, 379, 48});
    // Word wrap lets the long hint break over several lines inside its 48-pixel height.
    Label88->setWordWrap(true);
    Label89 = makeLabel(WskazTemporary, "Label89", QStringLiteral("Pamiętaj, aby zastosować wprowadzone zmiany !"),
                        {8, 82, 379, 16});
    GetTemporary_Generuj = makeButton(WskazTemporary, "GetTemporary_Generuj", QStringLiteral("Autoustawienie"),
                                      {8, 110, 120, 26});
    GetTemporary_SamWskaz = makeButton(WskazTemporary, "GetTemporary_SamWskaz",
                                       QStringLiteral("Sam wskażę folder"), {136, 110, 140, 26});
    GetTemporary_Anuluj = makeButton(WskazTemporary, "GetTemporary_Anuluj", QStringLiteral("Anuluj"),
                                     {284, 110, 103, 26});

    // Every error-panel label wraps its text; bold is optional and used for the heading and the
    // path.
    auto label = [this](const char* name, const QString& text, const QRect& geometry, bool bold = false) {
        QLabel* control = makeLabel(PanelError, name, text, geometry);
        control->setWordWrap(true);
        if (bold) setBold(control);
        return control;
    };
    label(nullptr, QStringLiteral("Wystąpił błąd podczas skanowania folderu !!"), {12, 8, 516, 20}, true);
    label(nullptr,
          QStringLiteral("Ten błąd mógł wystapić ponieważ używasz systemu plików NTFS, który jest chroniony przez "
                         "system Windows"),
          {12, 32, 516, 34});
    label(nullptr, QStringLiteral("Zatrzymanie nastąpiło podczas skanowania folderu:"), {12, 70, 516, 18});
    // The path label starts empty; the program writes the folder where scanning stopped into it.
    LabelErrorPath = label("LabelErrorPath", QString(), {12, 90, 516, 34}, true);
    label(nullptr, QStringLiteral("Wejdź na stronę Microsoft, aby przeczytać jak rozwiązać ten problem:"),
          {12, 128, 516, 18});
    const QString link = QString::fromLatin1(kErrorLink);
    // Both %1 placeholders take the same value, so the link shows its own address as its text.
    Label93 = label("Label93", QStringLiteral("<a href=\"%1\">%1</a>").arg(link), {12, 150, 516, 18});
    Label93->setTextFormat(Qt::RichText);
    // With external links off, QLabel does not open the address itself; it emits linkActivated,
    // leaving the action to code connected to that signal.
    Label93->setOpenExternalLinks(false);
    // The close button is centred: 225 plus half of 90 is 270, half the panel's 540 width.
    ButtonError = makeButton(PanelError, "ButtonError", QStringLiteral("Zamknij"), {225, 190, 90, 25});
}

} // namespace mtl::ui
