/*
 * Lays out the counters column from a table of rows. Each row places an optional caption and a
 * value label, and the value label is handed to its CounterLabel. y advances kRowHeight for each
 * line used. The two ownRow rows use two lines each, so the 11 rows fill the 13 lines counted in
 * kRows.
 */
#include "ui/app/regions/counters.h"

#include "ui/widgets/controlbuilder.h"

#include <QLabel>

namespace mtl::ui {

void Counters::setupUi(QWidget* window)
{
    struct Row {
        const char* caption;  // none: the value continues the row above
        CounterLabel* counter;
        const char* name;
        // The date and the grand total are longer than the room beside a caption: they take
        // the row under it.
        bool ownRow = false;
    };
    // Label18 has no caption: its value takes a line of its own in the value column, under
    // Label24.
    const Row rows[] = {
        {"Znalazłem:", &Label50, "Label50"},       {"Rozmiar:", &Label57, "Label57"},
        {"Zignorowano:", &Label48, "Label48"},     {"Podejrzanych:", &Label53, "Label53"},
        {"Usunięto teraz:", &Label24, "Label24"},  {nullptr, &Label18, "Label18"},
        {"Usunięto plików:", &Label15, "Label15"}, {"Ilość skanowań:", &Label16, "Label16"},
        {"Usunięto bajtów:", &Label20, "Label20"}, {"Rozmiar całości:", &Label26, "Label26", true},
        {"Ostatnio skanow.:", &Label22, "Label22", true},
    };
    int y = kTop;
    for (const Row& row : rows) {
        if (row.caption) {
            // A normal caption is 92 pixels wide, ending 2 pixels before the value column at 94.
            // An ownRow caption spans the whole 200-pixel width.
            const int captionWidth = row.ownRow ? kWidth : kValueLeft - 2;
            QLabel* caption = makeLabel(window, nullptr, QString::fromUtf8(row.caption), {kLeft, y, captionWidth, kRowHeight});
            // Label11 becomes the first caption built, the found-count caption, because the first
            // row has a caption.
            if (!Label11) Label11 = caption;
            if (row.ownRow) y += kRowHeight;
        }
        // On the first row, at y=208, the value sits at x=100 with width 106. An ownRow value sits
        // one line below its caption, at x=18 with width 188.
        const QRect place = row.ownRow ? QRect(kLeft + kOwnRowIndent, y, kWidth - kOwnRowIndent, kRowHeight)
                                       : QRect(kLeft + kValueLeft, y, kWidth - kValueLeft, kRowHeight);
        row.counter->attach(makeLabel(window, row.name, QString(), place));
        y += kRowHeight;
    }
    // The name is set here because makeLabel received a null name for every caption.
    Label11->setObjectName(QStringLiteral("Label11"));
}

} // namespace mtl::ui
