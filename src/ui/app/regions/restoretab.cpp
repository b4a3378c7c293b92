/*
 * Lays out the restore tab by absolute geometry as two columns side by side. Backup archives are
 * on the left and log files on the right. Each column has a bold caption, a red bold counter, a
 * file list filtered by a file mask, and its command buttons below the list. Hints explain how to
 * select several entries and delete them. A progress bar spans the full width under both columns
 * and starts at zero.
 */
#include "ui/app/regions/restoretab.h"

#include "ui/app/hints.h"
#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/filelistbox.h"

#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

namespace mtl::ui {

void RestoreTab::setupUi(QWidget* page)
{
    Label43 = makeLabel(page, "Label43",
                        QStringLiteral("Dostępne pliki kopii zapasowych. Liczba kopii:"),
                        {6, 6, 306, 16});
    setBold(Label43);
    // Both counters start with a question mark as their text. They sit right after their captions:
    // Label43 ends at 312, Label62 starts at 314.
    Label62 = makeLabel(page, "Label62", QStringLiteral("?"), {314, 6, 40, 16});
    Label3 = makeLabel(page, "Label3", QStringLiteral("Utworzone pliki LOG. Liczba logów:"),
                       {362, 6, 230, 16});
    setBold(Label3);
    Label63 = makeLabel(page, "Label63", QStringLiteral("?"), {596, 6, 60, 16});
    // One loop styles both counters, so they keep the same red bold look.
    for (QLabel* counter : {Label62, Label63}) {
        setTextColor(counter, Qt::red);
        setBold(counter);
    }

    FileListBox1 = place(new FileListBox(page), "FileListBox1", {6, 26, 346, 282});
    // The archive list takes a mask with two patterns in one string, the log list a single
    // pattern.
    FileListBox1->setMask(QStringLiteral("*.mtb;*.backup"));
    FileListBox2 = place(new FileListBox(page), "FileListBox2", {362, 26, 346, 282});
    FileListBox2->setMask(QStringLiteral("*.mtl"));
    // Archives in bold light green on black, logs in bold white on black.
    const std::pair<FileListBox*, QColor> looks[] = {
        {FileListBox1, QColor(198, 254, 67)},
        {FileListBox2, QColor(Qt::white)},
    };
    for (const auto& [list, colour] : looks) {
        // The palette is copied, changed only in Base (background) and Text, and set back. Every
        // other role of the list's palette keeps its value.
        QPalette colours = list->palette();
        colours.setColor(QPalette::Base, Qt::black);
        colours.setColor(QPalette::Text, colour);
        list->setPalette(colours);
        // Bold is applied after the palette, together with the colours from the table above.
        setBold(list);
    }
    setHint(*FileListBox1,
            QStringLiteral("Porada: Jeśli chcesz  usunąć wszystkie kopie zaznacz je najeżdżając "
                           "myszką na pierwszą pozycję i przeciągając kursorem na ostatnią. "
                           "Teraz naciśnij \"Usuń wybrane kopie\"."));
    setHint(*FileListBox2,
            QStringLiteral("Porada: Jeśli chcesz  usunąć wszystkie raporty zaznacz je "
                           "najeżdżając myszką na pierwszą pozycję i przeciągając kursorem na "
                           "ostatnią. Teraz naciśnij \"Usuń wybrane raporty\"."));

    Button23 = makeButton(page, "Button23", QStringLiteral("Usuń wybrane kopie"),
                          {6, 314, 150, 24});
    // Button3 and Button2 share the column at x 160, 192 wide, stacked 28 px apart (314 and 342),
    // both under the archive list.
    Button3 = makeButton(page, "Button3", QStringLiteral("Odzyskaj pliki z wybranej kopii"),
                         {160, 314, 192, 24});
    Button2 = makeButton(page, "Button2", QStringLiteral("Zaawansowane odzyskiwanie"),
                         {160, 342, 192, 24});
    // The log buttons start at 362, the log list's left edge. Button17 ends at 526 + 182 = 708,
    // the list's right edge.
    Button24 = makeButton(page, "Button24", QStringLiteral("Usuń wybrane raporty"),
                          {362, 314, 160, 24});
    Button17 = makeButton(page, "Button17", QStringLiteral("Przeglądaj wybrany raport"),
                          {526, 314, 182, 24});
    setHint(*Button23, QStringLiteral("Zaznacz jedną lub kilka\r\nkopii i usuń - jeśli nie\r\n"
                                      "wystąpiły problemy z\r\naplikacjami lub nie\r\n"
                                      "potrzebujesz trzymać\r\nich na dysku"));
    setHint(*Button3, QStringLiteral("Wybierz kopię zapasową i naciśnij, aby odzyskać wszystkie "
                                     "pliki z tej kopii do pierwotnej lokalizacji"));
    setHint(*Button2,
            QStringLiteral("Wybierz zaawansowane odzyskiwanie plików z wybranej kopii"));
    setHint(*Button24, QStringLiteral("Zaznacz jeden lub kilka\r\nraportów i usuń - jeśli\r\n"
                                      "nie potrzebujesz\r\ntrzymać ich na dysku"));
    setHint(*Button17, QStringLiteral("Wybierz plik raportu i naciśnij w celu przejrzenia jego "
                                      "zawartości"));

    // The bar runs from 6 to 708, the same outer edges as the two lists: the right list ends at
    // 362 + 346 = 708.
    ProgressBar2 = place(new QProgressBar(page), "ProgressBar2", {6, 376, 702, 16});
    ProgressBar2->setValue(0);
}

} // namespace mtl::ui
