/*
 * Builds the info and help tab's widgets on the given page at fixed pixel positions and keeps
 * pointers to them in InfoTab's fields. setupUi lays out four areas: the logo and a wrapped
 * description across the top, a left column of bold captions with blue clickable links under them
 * plus the update controls, a group box with the database version on the right, and a centred note
 * at the bottom. The description starts with the first text infoLines returns. The links start
 * with empty text and the update widgets start hidden, so other code has to fill and show them
 * after setupUi.
 */
#include "ui/app/regions/infotab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/pictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace mtl::ui {

// Builds the five description paragraphs anew on each call; setupUi puts only the first of them
// into Info.
QStringList InfoTab::infoLines()
{
    return {
        QStringLiteral("Miotlarz rozpoznaje najróżniejesze typy plików tymczasowych pojawiających się "
                       "po zainstalowaniu, odinstalowaniu programów, przeglądaniu stron, codziennej "
                       "pracy z systemem i aplikacjami oraz potencjalnie niebezpiecznych skryptów i "
                       "przemianowanych plików z wirusami."),
        QStringLiteral("Rozpoznaje także pliki (exe i dll) tworzone przez niektóre - trojany, dialery, "
                       "programy spyware i adware oraz pliki ze stron pornograficznych."),
        QStringLiteral("Dołożyłem wszelkich starań, aby żadne problemy ze strony systemu Windows lub "
                       "aplikacji w Trybie Bezpiecznym i Pośrednim po usunięciu plików NIE WYSTĄPIŁY."),
        QStringLiteral("Pamiętaj ! Jeśli nie jesteś doświadczonym użytkownikiem wybieraj zawsze Tryb "
                       "Bezpieczny. Zapewnia on 99% bezpieczeństwo stabilności systemu po usunięciu "
                       "znalezionych plików."),
        QStringLiteral("Jeśli nie jesteś pewny usunięcia nieznanego pliku, zrób jego kopię "
                       "bezpieczeństwa - możesz wtedy odzyskać usunięte pliki do oryginalnej lub "
                       "innej, własnej lokalizacji."),
    };
}

void InfoTab::setupUi(QWidget* page)
{
    QWidget* tab = page;
    // The logo label is 715 by 60 and spans the top of the page, and the pixmap is requested at
    // the same size so it fills the label exactly.
    Logo = makeLabel(tab, "Logo", QString(), {0, 0, 715, 60});
    Logo->setPixmap(pictures::logo(715, 60));

    // The description sits just under the logo (60 + 4 = 64) and runs 699 wide from x 8, ending at
    // x 707.
    Info = makeWrappedLabel(tab, infoLines().front(), {8, 64, 699, 44});
    Info->setObjectName(QStringLiteral("Info"));
    setBold(Info);
    setTextColor(Info, Qt::black);

    // Each link is a plain label with a pointing-hand cursor and blue text, not a button; QLabel
    // has no click signal, so clicks must be handled by whoever owns the label.
    auto link = [this, tab](const char* name, const QString& text, const QRect& geometry) {
        QLabel* label = makeLabel(tab, name, text, geometry);
        label->setCursor(Qt::PointingHandCursor);
        setTextColor(label, Qt::blue);
        return label;
    };
    // The left column runs from x 8 and is 340 wide. Each link is indented 10 pixels and narrowed
    // by the same 10, so it still ends at x 348.
    constexpr int left = 8;
    constexpr int width = 340;
    // Each caption is followed by one or two 15 pixel link rows at +16 and +31. The next caption
    // starts about 20 pixels after the last link, for example 145 + 15 + 4 = 164.
    Label5 = makeLabel(tab, "Label5", QStringLiteral("Zapraszam na Oficjalną Stronę Programu:"),
                       {left, 114, width, 15});
    // The maker's addresses are filled in with the links' reactions.
    Label7 = link("Label7", QString(), {left + 10, 130, width - 10, 15});
    Label17 = link("Label17", QString(), {left + 10, 145, width - 10, 15});
    Label55 = makeLabel(tab, "Label55", QStringLiteral("Pytania do programu - Kontakt:"),
                        {left, 164, width, 15});
    Label41 = link("Label41", QString(), {left + 10, 180, width - 10, 15});
    Label60 = link("Label60", QString(), {left + 10, 195, width - 10, 15});
    Label75 = makeLabel(tab, "Label75", QStringLiteral("Pomoc w obsłudze Miotlarza:"),
                        {left, 214, width, 15});
    Label76 = link("Label76", QStringLiteral("Poczytaj plik pomocy"), {left + 10, 230, 200, 15});
    Label61 = makeLabel(tab, "Label61", QStringLiteral("Uaktualnienie bazy:"),
                        {left, 250, width, 15});
    Label80 = link("Label80", QStringLiteral("Sprawdź, czy jest nowsza baza"),
                   {left + 10, 266, 220, 15});
    // All four entries are QLabel pointers, so the braced list deduces as an initializer_list of
    // QLabel*.
    for (QLabel* caption : {Label5, Label55, Label75, Label61})
        setBold(caption);

    // The update's display and its two internal steps stay hidden until an update check.
    LabelAktualizacjaInfo = makeWrappedLabel(tab, QString(), {left, 284, width, 44});
    // makeWrappedLabel is given no name, so the object name is set afterwards; the same is done
    // for Info and Label37.
    LabelAktualizacjaInfo->setObjectName(QStringLiteral("LabelAktualizacjaInfo"));
    setBold(LabelAktualizacjaInfo);
    LabelPostep = makeLabel(tab, "LabelPostep", QString(), {left, 330, width, 15});
    ProgressBar = place(new QProgressBar(tab), "ProgressBar", {left, 347, width, 14});
    ProgressBar->setValue(0);
    // The two update buttons share the row of the last link (y 262 against 266). Label80 ends at x
    // 238, and the buttons take 250 to 294 and 298 to 342, inside the column's right edge of 348.
    PobierzBaze = makeButton(tab, "PobierzBaze", QStringLiteral("Upd"), {250, 262, 44, 22});
    Instaluj = makeButton(tab, "Instaluj", QStringLiteral("Inst"), {298, 262, 44, 22});
    // The element type is spelled out because the entries are QLabel, QProgressBar and QPushButton
    // pointers, and a plain braced list cannot deduce one type from them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LabelAktualizacjaInfo, LabelPostep,
                                                          ProgressBar, PobierzBaze, Instaluj})
        hidden->hide();

    // The version group stands right of the left column (348 + 8 = 356) and reaches x 708 and y
    // 310.
    GroupBox8 = place(new QGroupBox(QStringLiteral("Wersja bazy i modułów"), tab), "GroupBox8",
                      {356, 110, 352, 200});
    QGroupBox* version = GroupBox8;
    // Captions inside the group take x 8 to 122 (width 114), and values start at x 124.
    constexpr int valueX = 124;
    // The caption holds two 15 pixel lines in a 30 high label, which level with the value rows at
    // y 18 and 33 beside it.
    Label39 = makeLabel(version, "Label39", QStringLiteral("Wersja bazy:\r\nData używanej bazy:"),
                        {8, 18, 114, 30});
    Sygnatura_WersjaCODE = makeLabel(version, "Sygnatura_WersjaCODE", QStringLiteral("( ! )"),
                                     {valueX, 18, 64, 15});
    // The second version value starts where the first ends (124 + 64 = 188).
    Sygnatura_WersjaMODE = makeLabel(version, "Sygnatura_WersjaMODE", QStringLiteral("( ! )"),
                                     {valueX + 64, 18, 100, 15});
    Sygnatura_Data = makeLabel(version, "Sygnatura_Data", QStringLiteral("( ! )"),
                               {valueX, 33, 220, 15});
    RoznicaDat = makeLabel(version, "RoznicaDat",
                           QStringLiteral(">> Nie aktualna !:      opublikowana ? dni temu"),
                           {8, 50, 336, 15});
    Label38 = makeLabel(version, "Label38", QStringLiteral("Wersja:\r\nWersja kodowa:\r\nModuły:"),
                        {8, 70, 114, 45});
    Label51 = makeLabel(version, "Label51",
                        QStringLiteral("9.0 Pro\r\n9.0.03.05.361 build 21\r\n(mtl_mon 1.26), "
                                       "(mtl_inst 1.0)"),
                        {valueX, 70, 220, 45});
    // Multi-line labels are pinned to the top-left so each line stays level with its single-line
    // neighbour instead of being centred vertically.
    for (QLabel* block : {Label39, Label38, Label51})
        block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label52 = makeLabel(version, "Label52", QStringLiteral("Status bazy:"), {8, 120, 114, 15});
    Sygnatura_Status = makeLabel(version, "Sygnatura_Status",
                                 QStringLiteral("Bazy są uszkodzone !"), {valueX, 120, 220, 15});
    Label82 = makeLabel(version, "Label82", QStringLiteral("Używanych filtrów:"), {8, 138, 114, 15});
    Sygnatura_Uzywane = makeLabel(version, "Sygnatura_Uzywane", QStringLiteral("( ! )"),
                                  {valueX, 138, 220, 15});
    Label83 = makeLabel(version, "Label83", QStringLiteral("Wszystkich filtrów:"),
                        {8, 153, 114, 15});
    Sygnatura_Wszystkie = makeLabel(version, "Sygnatura_Wszystkie", QStringLiteral("( ! )"),
                                    {valueX, 153, 220, 15});
    Label84 = makeLabel(version, "Label84", QStringLiteral("Spyware i trojanów:"),
                        {8, 168, 114, 15});
    Sygnatura_Spyware = makeLabel(version, "Sygnatura_Spyware", QStringLiteral("( ! )"),
                                  {valueX, 168, 220, 15});
    Label85 = makeLabel(version, "Label85", QStringLiteral("Pornware:"), {8, 183, 114, 15});
    Sygnatura_Pornware = makeLabel(version, "Sygnatura_Pornware", QStringLiteral("( ! )"),
                                   {valueX, 183, 220, 15});
    // All nine value labels start in red with the texts given above until other code writes to
    // them.
    for (QLabel* value : {Sygnatura_WersjaCODE, Sygnatura_WersjaMODE, Sygnatura_Data, RoznicaDat,
                          Sygnatura_Status, Sygnatura_Uzywane, Sygnatura_Wszystkie,
                          Sygnatura_Spyware, Sygnatura_Pornware})
        setTextColor(value, Qt::red);

    // The wizard button sits 6 pixels below the version group (310 + 6 = 316) and ends at x 556.
    // The two empty links stack at y 316 and 332 to its right.
    Button34 = makeButton(tab, "Button34", QStringLiteral("Uruchom kreatora ustawień"),
                          {356, 316, 200, 24});
    Label91 = link("Label91", QString(), {560, 316, 148, 15});
    Label92 = link("Label92", QString(), {560, 332, 148, 15});

    // The closing note spans the page width from y 364 to 396 and is centred horizontally.
    Label37 = makeWrappedLabel(tab,
                               QStringLiteral("Jeśli chcesz, aby program Miotlarz był dalej "
                                              "rozwijany i unowocześniany, przyślij swoje "
                                              "sugestie i uwagi o programie pod adres podany "
                                              "powyżej. Dzięki temu usuwanie plików "
                                              "tymczasowych stanie się jeszcze doskonalsze..."),
                               {8, 364, 699, 32});
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace mtl::ui
