/*
 * Builds the settings tab as a fixed 692×600 page inside a borderless scroll area that scrolls
 * only vertically. Controls are placed by absolute geometry inside stacked group boxes. The main
 * options use 18-pixel rows in a left column at x 8 and a right column at x 346. Below them come
 * the disk-monitor group, the compression choice beside the found-list load/save buttons, the
 * backup and log folder fields, and a last row with the read-only scan path and the apply button.
 * Each check box gets its starting state here.
 */
#include "ui/app/regions/settingstab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "core/platform/programfolder.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mtl::ui {

namespace {

// Used by both the analysed-disk field and the scan-path field. It converts the home folder to a
// string with a trailing slash, then to a QString from std::string.
QString homeRoot() { return QString::fromStdString(withTrailingSlash(homeFolder().string())); }

} // namespace

void SettingsTab::setupUi(QWidget* tab)
{
    // More options than the page has room for at a readable size: they scroll.
    auto* scroller = new QScrollArea(tab);
    scroller->setFrameShape(QFrame::NoFrame);
    // Horizontal scrolling is switched off, so the page can only scroll up and down.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A zero-margin layout makes the scroll area fill the whole tab.
    auto* fill = new QVBoxLayout(tab);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroller);
    // The page is created without a parent. setWidget reparents it into the scroll area, which
    // then owns it. Its fixed size is what makes the area scroll.
    auto* page = new QWidget;
    page->setFixedSize(692, 600);
    scroller->setWidget(page);

    GroupBox5 = place(new QGroupBox(QStringLiteral("Ustawienia główne"), page), "GroupBox5",
                      {4, 4, 684, 300});
    // A short alias for the main group, used as the parent of every control down to Label40.
    QGroupBox* main = GroupBox5;
    constexpr int row = 18;
    // Gives the top of a row in the main group: row 0 is at 18 and each next row is 18 lower. For
    // example rowY(5) = 18 + 5·18 = 108, and rowY(10) = 198.
    auto rowY = [](int index) { return 18 + index * row; };
    // Left-column controls in rows 5–10 are at most 8 + 330 = 338 wide, which keeps them left of
    // this column.
    constexpr int right = 346;  // the right column of the two-column rows

    CheckBox141 = makeCheckBox(main, "CheckBox141",
                               QStringLiteral("Automatycznie dodawaj pliki o podwyższonym ryzyku "
                                              "do listy Ignorowań większe od:"),
                               true, {8, rowY(0), 494, row});
    // The check box ends at 8 + 494 = 502 and the field starts at 504. The field is 20 tall from
    // rowY(0) - 1, so it spans 17 to 37.
    EditRozmiarIgnorowania = makeEdit(main, "EditRozmiarIgnorowania", QStringLiteral("2570000"),
                                      {504, rowY(0) - 1, 80, 20});
    // With a null name the label gets no object name and is kept in no member; it only shows the
    // fixed unit text.
    makeLabel(main, nullptr, QStringLiteral("bajtów"), {588, rowY(0), 60, row});
    setHint(*EditRozmiarIgnorowania, QStringLiteral("Liczba musi być podana w bajtach (domyślnie "
                                                    "około 2570000 bajtów ~ 2,5 MB)"));
    // The fields of the first and the age row reach a pixel into the rows beside them: the
    // check boxes there end before the fields begin.
    CheckBox122 = makeCheckBox(main, "CheckBox122",
                               QStringLiteral("Automatycznie twórz kopię bezpieczeństwa usuwanych "
                                              "plików (zalecane)"),
                               true, {8, rowY(1), 494, row});
    // Rows 2 to 4 use 660-pixel boxes across both columns, since the right column only starts at
    // row 5.
    CheckBoxSpeed = makeCheckBox(main, "CheckBoxSpeed",
                                 QStringLiteral("Przyśpiesz szukanie i usuwanie plików - wyłącz "
                                                "monitorowanie pracy (nie zalecane)"),
                                 false, {8, rowY(2), 660, row});
    setHint(*CheckBoxSpeed, QStringLiteral("Włączenie tej opcji spowoduje wyłączenie wszystkich "
                                           "statystyk, tworzenia logów i raportów, rozmiarów "
                                           "plików i kasowania atrybutów ! (nie zalecane)"));
    CheckBox1 = makeCheckBox(main, "CheckBox1",
                             QStringLiteral("Integruj skanowanie folderów poprzez wybór z menu "
                                            "systemowego Windows"),
                             true, {8, rowY(3), 660, row});
    CheckBoxDzwieki = makeCheckBox(main, "CheckBoxDzwieki",
                                   QStringLiteral("Odtwarzaj dźwięki dla alertów, skanowania i "
                                                  "tworzenia kopii (zalecane)"),
                                   true, {8, rowY(4), 660, row});

    // Rows 5 to 7 are 330 wide, ending at 338, left of the right column's cbRecursive and
    // attribute boxes on the same rows.
    CheckBox100 = makeCheckBox(main, "CheckBox100",
                               QStringLiteral("Zapisuj logi ze skanowania systemu"), true,
                               {8, rowY(5), 330, row});
    CheckBox102 = makeCheckBox(main, "CheckBox102",
                               QStringLiteral("Włącz możliwość tworzenia raportów HTML"), false,
                               {8, rowY(6), 330, row});
    CheckBox103 = makeCheckBox(main, "CheckBox103",
                               QStringLiteral("Automatycznie kasuj atrybuty pliku"), true,
                               {8, rowY(7), 330, row});
    // Rows 8 to 10 are only 214 wide, ending at 222. This leaves room for the day field at 224 on
    // row 9.
    CheckBox99 = makeCheckBox(main, "CheckBox99",
                              QStringLiteral("Pokaż podpowiedzi do przycisków"), true,
                              {8, rowY(8), 214, row});
    CheckBoxUpdate = makeCheckBox(main, "CheckBoxUpdate",
                                  QStringLiteral("Poinformuj jeśli bazy mają ponad"), true,
                                  {8, rowY(9), 214, row});
    // Starts at "21", placed in row 9 with the same one-pixel raise as the size field. It ends at
    // 264 and the "dni" label starts at 268.
    EditWiekBazy = makeEdit(main, "EditWiekBazy", QStringLiteral("21"),
                            {224, rowY(9) - 1, 40, 20});
    makeLabel(main, nullptr, QStringLiteral("dni"), {268, rowY(9), 40, row});
    // Searching for folder names is not offered; the option stays off and out of sight.
    CheckBox147 = makeCheckBox(main, "CheckBox147", QStringLiteral("Szukaj jako nazw folderów"),
                               false, {8, rowY(10), 214, row});
    CheckBox147->hide();

    // Opens the right column on row 5, beside the log option.
    cbRecursive = makeCheckBox(main, "cbRecursive", QStringLiteral("Przeszukuj podfoldery dysku"),
                               true, {right, rowY(5), 330, row});
    // Each entry holds the address of the member pointer to fill, so the loop can store each new
    // box in its own field.
    struct Attribute {
        QCheckBox** box;
        const char* name;
        const char* caption;
    };
    const Attribute attributes[] = {
        {&CheckBox144, "CheckBox144", "Szukaj w plikach z atrybutem tylko do odczytu"},
        {&CheckBox145, "CheckBox145", "Szukaj w plikach z atrybutem ukryty"},
        {&CheckBox146, "CheckBox146", "Szukaj w plikach z atrybutem systemowy"},
        {&CheckBox148, "CheckBox148", "Szukaj w plikach z atrybutem archiwalny"},
        {&CheckBox149, "CheckBox149", "Szukaj w plikach bez atrybutów"},
    };
    // The bound 5 matches the five entries of the table; a new entry also needs this bound raised.
    // Entry i goes to row 6 + i, e.g. CheckBox149 (i = 4) to rowY(10) = 198, the last row of the
    // right column.
    for (int i = 0; i < 5; ++i)
        *attributes[i].box = makeCheckBox(main, attributes[i].name,
                                          QString::fromUtf8(attributes[i].caption), true,
                                          {right, rowY(6 + i), 330, row});

    // The text-field rows use fixed pixels, not rowY. The label at 222 starts just below row 10,
    // which ends at 198 + 18 = 216.
    Label81 = makeLabel(main, "Label81",
                        QStringLiteral("Plik modułu skanowania od programu antywirusowego"),
                        {8, 222, 330, 15});
    EditAntywirus = makeEdit(main, "EditAntywirus", QString(), {8, 238, 212, 21});
    Button8 = makeButton(main, "Button8", QStringLiteral("Zmień antywirusa"), {224, 237, 114, 23});
    // The label starts 4 px left of the right column at 342 and is 340 wide.
    Label74 = makeLabel(main, "Label74",
                        QStringLiteral("Zmień wygląd wybraną skórką. Puste pole - skórka "
                                       "domyślna."),
                        {right - 4, 222, 340, 15});
    EditSkin = makeEdit(main, "EditSkin", QString(), {right, 238, 222, 21});
    // The edit spans 346 to 568, so the button starts 4 px after it at 572 and ends at 676, inside
    // the group's 684 width.
    Button30 = makeButton(main, "Button30", QStringLiteral("Zmień skórkę"),
                          {right + 226, 237, 104, 23});

    SpeedButton1 = makeButton(main, "SpeedButton1",
                              QStringLiteral("      Odśwież statystyki       "),
                              {8, 268, 184, 24});
    setHint(*SpeedButton1, QStringLiteral("Usuwanie wszystkich statystyk ze skanowania"));
    Button6 = makeButton(main, "Button6", QStringLiteral("Monitor Instalacji Programów"),
                         {196, 268, 190, 24});
    setHint(*Button6, QStringLiteral("Monitor instalacji oprogramowania pozwoli dokładnie usunąć "
                                     "pozostałości po odinstalowanym programie..."));
    Button35 = makeButton(main, "Button35", QStringLiteral("Kreator ustawień"),
                          {390, 268, 130, 24});
    setHint(*Button35, QStringLiteral("Kreator ustawień pomoże Ci w zarządzaniu opcjami "
                                      "Miotlarza i jego modułami."));
    // Placed under Button30 with the same x 572 and width 104. The blue text and the hand cursor
    // make it look like a link.
    Label40 = makeLabel(main, "Label40", QStringLiteral("Więcej skór..."),
                        {right + 226, 272, 104, 16});
    Label40->setCursor(Qt::PointingHandCursor);
    setTextColor(Label40, Qt::blue);

    // The sections are stacked top to bottom: the main group 4–304, this group 310–400, the
    // compression and list groups 406–468, the folder group 474–542, and the scan-path row
    // 548–588. All of them lie within the page's 600 height.
    GroupBox6 = place(new QGroupBox(QStringLiteral("Ustawienia - Monitor Czystości Dysku"), page),
                      "GroupBox6", {4, 310, 684, 90});
    CheckBox2 = makeCheckBox(GroupBox6, "CheckBox2",
                             QStringLiteral("Uruchamiaj monitor co 4 start systemu, a po "
                                            "przeanalizowaniu wyłącz monitor"),
                             true, {8, 20, 470, row});
    Button26 = makeButton(GroupBox6, "Button26", QStringLiteral("Przeprowadź teraz analizę dysku"),
                          {480, 17, 196, 24});
    Label66 = makeLabel(GroupBox6, "Label66", QStringLiteral("Analizowany dysk"),
                        {8, 44, 200, 16});
    // Starts at the home folder, the same value the scan path below shows.
    EditDysk = makeEdit(GroupBox6, "EditDysk", homeRoot(), {8, 60, 200, 21});
    Label67 = makeLabel(GroupBox6, "Label67",
                        QStringLiteral("Analizowany folder Temporary Internet Files"),
                        {214, 44, 300, 16});
    EditTemporary = makeEdit(GroupBox6, "EditTemporary", QString(), {214, 60, 360, 21});
    Button28 = makeButton(GroupBox6, "Button28", QStringLiteral("Zmień katalog"),
                          {580, 59, 96, 23});

    // Four compression options with 2 passed to RadioGroup. The group sits at x 4, left of the
    // found-list group at 350; both span 406 to 468.
    rgCompressionLevel = place(
        new RadioGroup(QStringLiteral("Ustawienia metody kompresji dla kopii zapasowej"),
                                {QStringLiteral("Szybka"), QStringLiteral("Normalna"),
                                 QStringLiteral("Najlepsza"), QStringLiteral("Bez kompresji")},
                                2, page),
        "rgCompressionLevel", {4, 406, 340, 62});
    // Index 0, the first caption, is the option selected at start.
    rgCompressionLevel->setItemIndex(0);

    // The list group is kept in no member and gets no object name. It is placed with setGeometry
    // instead of place.
    auto* listGroup = new QGroupBox(QStringLiteral("Lista znalezionych plików"), page);
    listGroup->setGeometry(350, 406, 338, 62);
    SpeedButton3 = makeButton(listGroup, "SpeedButton3", QStringLiteral("Wczytaj"),
                              {8, 24, 156, 26});
    SpeedButton2 = makeButton(listGroup, "SpeedButton2", QStringLiteral("Zapisz"),
                              {172, 24, 156, 26});

    GroupBox4 = place(new QGroupBox(QStringLiteral("Ustawienie ścieżek dla kopii zapasowej "
                                                   "(BACKUP) i plików raportu (MTL)"),
                                    page),
                      "GroupBox4", {4, 474, 684, 68});
    Label44 = makeLabel(GroupBox4, "Label44",
                        QStringLiteral("Aktualna ścieżka do plików kopii zapasowej"),
                        {8, 18, 330, 16});
    // The folder fields start empty here, unlike the two fields that start at the home folder.
    Edit4 = makeEdit(GroupBox4, "Edit4", QString(), {8, 36, 236, 21});
    Button18 = makeButton(GroupBox4, "Button18", QStringLiteral("Zmień katalog"),
                          {248, 35, 90, 23});
    // The log path uses the right column at 346, the same split as the main group. Its button at
    // right + 240 = 586 ends at 676.
    Label42 = makeLabel(GroupBox4, "Label42", QStringLiteral("Aktualna ścieżka do pliku LOG"),
                        {right, 18, 330, 16});
    Edit5 = makeEdit(GroupBox4, "Edit5", QString(), {right, 36, 236, 21});
    Button19 = makeButton(GroupBox4, "Button19", QStringLiteral("Zmień katalog"),
                          {right + 240, 35, 90, 23});

    makeLabel(page, nullptr, QStringLiteral("Wybrany dysk/folder do skanowania"),
              {8, 548, 330, 16});
    // Starts at the home folder and is read-only, so the user cannot type into it.
    SkanujDysk = makeEdit(page, "SkanujDysk", homeRoot(), {8, 566, 440, 21});
    SkanujDysk->setReadOnly(true);
    setHint(*SkanujDysk, QStringLiteral("Ta opcja nie podlega modyfikacjom przez użytkownika. "
                                        "Pokazuje tylko ścieżkę przeznaczoną do skanowania."));
    ZapiszUstawienia = makeButton(page, "ZapiszUstawienia",
                                  QStringLiteral("Zastosuj wprowadzone zmiany"),
                                  {488, 562, 200, 26});
    // Marks this as the default push button of the page.
    ZapiszUstawienia->setDefault(true);
    setHint(*ZapiszUstawienia, QStringLiteral("Zapisz ustawienia programu. Będą one zawsze "
                                              "automatycznie ustawiane po uruchomieniu "
                                              "programu"));
}

} // namespace mtl::ui
