/*
 * Builds the scan-mode tab inside one outer group box: a filter count and checklist on the left,
 * an exclusive group of nine mode radio buttons with their descriptions on the right, and two
 * buttons below. A hidden filter editor panel gets the mode group's exact rectangle and is raised
 * above it, so showing the panel covers the mode choices without moving anything. modeButton finds
 * the radio button for a ScanMode by comparing each button's object name with the mode's
 * radioButton name. The names given here must therefore match that catalogue.
 */
#include "ui/app/regions/modetab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "core/filters/scanmodes.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/pictures.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace mtl::ui {

void ModeTab::setupUi(QWidget* page)
{
    // The outer group covers x 4 to 711 and y 2 to 400, and every other widget in the tab is a
    // child of it or of the mode group inside it.
    auto* typesGroup = place(
        new QGroupBox(QStringLiteral("Typy plików rozpoznawane przez program  (więcej informacji "
                                     "o formacie pliku w: \"Opisy formatów\")"),
                      page),
        "typesGroupBox", {4, 2, 707, 398});

    makeLabel(typesGroup, nullptr, QStringLiteral("Ten tryb udostępnia:"), {8, 18, 114, 14});
    Label_LiczbaFiltrow = makeLabel(typesGroup, "Label_LiczbaFiltrow", QStringLiteral("-"),
                                    {124, 18, 34, 14});
    setTextColor(Label_LiczbaFiltrow, Qt::red);
    setBold(Label_LiczbaFiltrow);
    makeLabel(typesGroup, nullptr, QStringLiteral("typów filtrów"), {8, 32, 150, 14});

    // The filter list spans y 48 to 358, which ends just above the button row at 366.
    ListBoxFiltry = place(new CheckListBox(typesGroup), "ListBoxFiltry",
                          {8, 48, 150, 310});
    ListBoxFiltry->useDarkLook();

    // The nine modes in one exclusive group: checking any one unchecks the other eight.
    modeGroupBox = place(new QGroupBox(QStringLiteral("Wybór trybu skanowania dysku"), typesGroup),
                         "modeGroupBox", {164, 14, 537, 346});
    // The button group is parented to the mode group, so it is destroyed together with the buttons
    // it manages.
    modeButtons = new QButtonGroup(modeGroupBox);
    modeButtons->setExclusive(true);
    // makeMode reads modeGroupBox and modeButtons through this, so both must exist before its
    // first call.
    auto makeMode = [this](const char* name, const QString& caption, const QRect& geometry) {
        auto* button = place(new QRadioButton(caption, modeGroupBox), name, geometry);
        modeButtons->addButton(button);
        return button;
    };
    const QColor grey(128, 128, 128);
    // Descriptions start at x 128, 4 pixels right of where every mode button ends (8 + 116 = 124
    // and 24 + 100 = 124). They run 401 wide to x 529 inside the 537 wide group.
    constexpr int descLeft = 128;
    constexpr int descWidth = 401;

    // A normal mode, its Express variant indented under it, and their shared description.
    RadioButton4 = makeMode("RadioButton4", QStringLiteral("Bezpieczny"), {8, 18, 116, 17});
    RadioButton7 = makeMode("RadioButton7", QStringLiteral("Express"), {24, 36, 100, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("Domyślny wybór filtra dla początkujących użytkowników. "
                                    "Zapewnia 99% bezpieczeństwa stabilności po usunięciu.\r\n"
                                    "Tryb Expres znajdzie tylko pliki \"powracające\" i często "
                                    "występ."),
                     {descLeft, 18, descWidth, 44});
    RadioButton1 = makeMode("RadioButton1", QStringLiteral("Pośredni"), {8, 64, 116, 17});
    RadioButton8 = makeMode("RadioButton8", QStringLiteral("Express"), {24, 82, 100, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("Wyszukanie bezpiecznych typów dla większości użytkowników "
                                    "z podejrzeniem 2% plików o niewielkim zagrożeniu.\r\n"
                                    "Tryb Expres znajdzie tylko pliki \"powracające\" i często "
                                    "wystep."),
                     {descLeft, 64, descWidth, 44});
    // This description is 58 high, so the next mode starts at 110 + 58 + 4 = 172 instead of
    // following the 46 pixel step.
    RadioButton3 = makeMode("RadioButton3", QStringLiteral("Zaawansowany"), {8, 110, 116, 17});
    RadioButton9 = makeMode("RadioButton9", QStringLiteral("Express"), {24, 128, 100, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("Wszystkie typy z bazy będą wyszukane. Dla doświadczonych "
                                    "użytkowników, ze szczególnym zwróceniem uwagi na wynik "
                                    "skanowania (około 5% podejrzeń).\r\nTryb Expres znajdzie "
                                    "tylko pliki \"powracające\" i czesto występ."),
                     {descLeft, 110, descWidth, 58});
    for (QRadioButton* express : {RadioButton7, RadioButton8, RadioButton9})
        setTextColor(express, grey);

    // The last three modes have no Express variant, and each description sits on its own lines at
    // x 24 under its button instead of beside it.
    RadioButton2 = makeMode("RadioButton2", QStringLiteral("Ustawienia użytkownika"),
                            {8, 172, 300, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("Użytkownik sam decyduje jakie typy plików chce wyszukać."),
                     {24, 189, 505, 16});
    RadioButton5 = makeMode("RadioButton5", QStringLiteral("Tryb wyszukiwania szpiegów i trojanów"),
                            {8, 208, 300, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("W tym trybie wyszukane będą pliki, które są programami "
                                    "szpiegującymi i trojanami. Znalezionych plików nie należy "
                                    "usuwać bezmyślnie, lecz sprawdzić programem antyspyware i "
                                    "antywirusowym. Pliki znalezione w tym trybie są "
                                    "charakterystyczne dla najczęściej występujących aplikacji "
                                    "spyware, adware i trojanów. "),
                     {24, 225, 505, 58});
    RadioButton6 = makeMode("RadioButton6",
                            QStringLiteral("Tryb wyszukiwania plików o treści porno"),
                            {8, 286, 300, 17});
    makeWrappedLabel(modeGroupBox,
                     QStringLiteral("Tryb ten wyszuka pliki, które pojawiły się po przeglądaniu "
                                    "stron porno.\r\nPliki znalezione w tym trybie są "
                                    "charakterystyczne dla nazw zdjęć z tych stron."),
                     {24, 303, 505, 40});
    for (QRadioButton* special : {RadioButton5, RadioButton6})
        setTextColor(special, Qt::red);
    // The default is checked only after all nine buttons are in the exclusive group, so exactly
    // one mode is checked when the tab first shows.
    RadioButton4->setChecked(true);

    // Each duration hint joins its number of minutes to this shared tail; for example, the safe
    // mode reads "Skanowanie potrwa około 2" followed by the tail. The three Express buttons get
    // no hint.
    const QString durationTail = QStringLiteral(" minut (w zależności od ilości plików na dysku)");
    setHint(*RadioButton4, QStringLiteral("Skanowanie potrwa około 2") + durationTail);
    setHint(*RadioButton1, QStringLiteral("Skanowanie potrwa około 5") + durationTail);
    setHint(*RadioButton3, QStringLiteral("Skanowanie potrwa około 8") + durationTail);
    setHint(*RadioButton2, QStringLiteral("W tym trybie możesz sam zadecydować jakie typy plików "
                                          "mają być usuwane"));
    setHint(*RadioButton5, QStringLiteral("Skanowanie potrwa około 16") + durationTail);
    setHint(*RadioButton6, QStringLiteral("Skanowanie potrwa około 4") + durationTail);

    // Both buttons sit 6 pixels below the mode group (360 + 6 = 366). The apply button ends at 501
    // + 200 = 701, the mode group's right edge.
    Button25 = makeButton(typesGroup, "Button25", QStringLiteral("Edytor baz filtrów"),
                          {8, 366, 150, 24});
    ZapiszWyborTrybu = makeButton(typesGroup, "ZapiszWyborTrybu",
                                  QStringLiteral("Zastosuj wprowadzone zmiany"),
                                  {501, 366, 200, 24});
    ZapiszWyborTrybu->setDefault(true);
    setHint(*ZapiszWyborTrybu, QStringLiteral("Zapisz ustawienia programu. Będą one zawsze "
                                              "automatycznie ustawiane po uruchomieniu "
                                              "programu"));

    // The mask editor covers the mode group while it is open, so the mode cannot change
    // under it; the mask list and the two buttons stay usable beside and below it.
    PanelEdytorFiltrow = place(new QFrame(typesGroup), "PanelEdytorFiltrow", modeGroupBox->geometry());
    // Copying the mode group's geometry covers it exactly because both widgets are children of
    // typesGroup and share its coordinates.
    PanelEdytorFiltrow->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // An auto-filled background makes the panel opaque, so the mode buttons under it do not show
    // through.
    PanelEdytorFiltrow->setAutoFillBackground(true);
    QFrame* editor = PanelEdytorFiltrow;
    ImageDodajFiltr = makeLabel(editor, "ImageDodajFiltr", QString(), {8, 8, 32, 32});
    ImageDodajFiltr->setPixmap(pictures::categoryIcon(5, 32));
    QLabel* intro = makeWrappedLabel(
        editor,
        QStringLiteral("Możesz dodać nowy typ filtra do wybranego trybu, jak również usunąć i "
                       "edytować istniejące. Możesz wprowadzać filtry ze znaków wieloznacznych "
                       "np: miot??rz*.jp?\r\n(? - zastępuje jednen dowolny znak, * - wiele "
                       "dowolnych znaków)"),
        {46, 6, 483, 60});
    QLabel* autosave = makeWrappedLabel(
        editor,
        QStringLiteral("Nie musisz zastosowywać wprowadzonych zmian. Edytor zapisuje je "
                       "automatycznie. Aby wyjść z edytora, naciśnij ponownie \"Edytuj filtry\""),
        {8, 70, 521, 30});
    setBold(intro);
    setBold(autosave);
    makeLabel(editor, nullptr, QStringLiteral("Edytujesz tryb:"), {8, 108, 90, 16});
    Label_EdytowanyTryb = makeLabel(editor, "Label_EdytowanyTryb", QStringLiteral("?"),
                                    {100, 108, 429, 16});
    setTextColor(Label_EdytowanyTryb, Qt::red);
    setBold(Label_EdytowanyTryb);
    makeLabel(editor, nullptr, QStringLiteral("Szukaj filtra"), {8, 134, 90, 16});
    EditSzukajFiltra = makeEdit(editor, "EditSzukajFiltra", QString(), {100, 131, 220, 21});
    makeLabel(editor, nullptr, QStringLiteral("Zaznacz filtr z listy, aby zmienić sygnaturę lub "
                                              "usunąć"),
              {8, 160, 521, 16});
    // The edit fields end at x 320. The first button row holds three 168 wide buttons with 6 pixel
    // gaps at x 8, 182 and 356, ending at 524.
    EditDodajFiltr = makeEdit(editor, "EditDodajFiltr", QString(), {8, 178, 312, 21});
    Button10 = makeButton(editor, "Button10", QStringLiteral("Dodaj filtr"), {8, 208, 168, 24});
    Button27 = makeButton(editor, "Button27", QStringLiteral("Zamień nazwę filtra"),
                          {182, 208, 168, 24});
    Button14 = makeButton(editor, "Button14", QStringLiteral("Usuń filtr"), {356, 208, 168, 24});
    Button20 = makeButton(editor, "Button20", QStringLiteral("Sortuj listę filtrów"),
                          {8, 238, 168, 24});
    Button29 = makeButton(editor, "Button29", QStringLiteral("Edytuj plik bazy"),
                          {182, 238, 168, 24});
    setHint(*Button10, QStringLiteral("Dodaj własny typ filtra do wyszukiwania"));
    setHint(*Button27, QStringLiteral("Zmień nazwę (sygnaturę) edytowanego filtra"));
    setHint(*Button14, QStringLiteral("Zaznacz wybrany filtr i usuń"));
    setHint(*Button20, QStringLiteral("Posortuj listę filtrów według kolejności alfabetycznej"));
    setHint(*Button29, QStringLiteral("Edytuj plik ręcznie za pomocą notatnika systemowego"));
    makeLabel(editor, nullptr, QStringLiteral("Komunikaty:"), {8, 276, 70, 16});
    // The message area runs from x 80 to 529 and down to y 336, leaving 10 pixels above the bottom
    // of the 346 high panel.
    LabelKomunikat = makeWrappedLabel(editor, QStringLiteral("-"), {80, 276, 449, 60});
    LabelKomunikat->setObjectName(QStringLiteral("LabelKomunikat"));
    setTextColor(LabelKomunikat, Qt::red);
    setBold(LabelKomunikat);
    // raise places the panel above the mode group in the stacking order, and the panel then starts
    // hidden until the editor is opened.
    PanelEdytorFiltrow->raise();
    PanelEdytorFiltrow->hide();
}

// Walks all nine buttons and returns the first whose object name equals mode.radioButton, so each
// name in the catalogue must match a name given in setupUi. setupUi must have run first, because
// every button pointer is dereferenced.
QRadioButton* ModeTab::modeButton(const ScanMode& mode) const
{
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                                 RadioButton6, RadioButton7, RadioButton8, RadioButton9}) {
        // The comparison is between std::string values, so the match is exact and case-sensitive.
        if (button->objectName().toStdString() == mode.radioButton) return button;
    }
    // The catalogue of modes and this tab are built together; a mode without its button is a defect.
    throw std::logic_error("no radio button " + std::string(mode.radioButton));
}

} // namespace mtl::ui
