// The counters under the folder tree: each a caption and a value label, the value owned by
// its counter. The caption of the found count is itself a label the program rewrites
// ("Znalazłem:", "Zostało: ", "Wczytanych: ").
#pragma once

#include "ui/widgets/counterlabel.h"

class QLabel;
class QWidget;

namespace mtl::ui {

struct Counters {
    QLabel* Label11 = nullptr;
    CounterLabel Label50{CounterUnit::Files, "0 plików"};  // found
    CounterLabel Label57{CounterUnit::Kilobytes, "0 KB"};  // size of the found files
    CounterLabel Label48{CounterUnit::Files, "0 plików"};  // ignored
    CounterLabel Label53{CounterUnit::Files, "0 plików"};  // suspicious (moved aside)
    CounterLabel Label24{CounterUnit::Files, "0 plików"};  // deleted now
    CounterLabel Label18{CounterUnit::Kilobytes, "0 KB"};  // deleted now, size
    CounterLabel Label15{CounterUnit::Plain, "0"};  // deleted files, lifetime
    CounterLabel Label16{CounterUnit::Plain, "0"};  // scans, lifetime
    CounterLabel Label20{CounterUnit::Plain, "0"};  // deleted bytes, lifetime
    CounterLabel Label26{CounterUnit::Plain, "0"};  // "N KB,  M MB", lifetime
    CounterLabel Label22{CounterUnit::Plain, "0"};  // the last scan's date and time

    // Builds the captions and labels in the left column, under the status line.
    void setupUi(QWidget* window);
    static constexpr int kLeft = 6;
    static constexpr int kTop = 208;
    static constexpr int kWidth = 200;
    static constexpr int kValueLeft = 94;    // the values beside their captions
    static constexpr int kOwnRowIndent = 12;  // a value on the row under its caption
    static constexpr int kRows = 13;  // lines of the column, two values having one of their own
    static constexpr int kRowHeight = 14;
    static constexpr int kBottom = kTop + kRows * kRowHeight;
};

} // namespace mtl::ui
