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
    };
    const Row rows[kRows] = {
        {"Znalazłem:", &Label50, "Label50"},       {"Rozmiar:", &Label57, "Label57"},
        {"Zignorowano:", &Label48, "Label48"},     {"Podejrzanych:", &Label53, "Label53"},
        {"Usunięto teraz:", &Label24, "Label24"},  {nullptr, &Label18, "Label18"},
        {"Usunięto plików:", &Label15, "Label15"}, {"Ilość skanowań:", &Label16, "Label16"},
        {"Usunięto bajtów:", &Label20, "Label20"}, {"Rozmiar całości:", &Label26, "Label26"},
        {"Ostatnio skanow.:", &Label22, "Label22"},
    };
    int y = kTop;
    for (const Row& row : rows) {
        if (row.caption) {
            QLabel* caption = makeLabel(window, nullptr, QString::fromUtf8(row.caption), {kLeft, y, 92, kRowHeight});
            if (!Label11) Label11 = caption;
        }
        row.counter->attach(makeLabel(window, row.name, QString(), {kLeft + 94, y, kWidth - 94, kRowHeight}));
        y += kRowHeight;
    }
    Label11->setObjectName(QStringLiteral("Label11"));
}

} // namespace mtl::ui
