// A label that shows its lines one after another: each is held at full colour, fades out
// into the background and the next one fades in, round and round while the text is active.
// A timer takes one step every 10 ms; it is a child under its own name ("fadeTimer"), so
// tests drive its steps instead of waiting for the clock.
#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QLabel;

namespace mtl::ui {

class FadingText : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 10;
    static constexpr int kHoldMs = 10000;
    // The text's opacity moves one level a step: 255 steps out, 255 steps in.
    static constexpr int kLevels = 255;

    // Shows the first line on the label in the label's own text colour; inactive.
    FadingText(QLabel& label, QStringList lines, QObject* parent);

    // Goes on from the line it shows with a fresh hold; a running text is left undisturbed
    // (mouse moves start it many times a second).
    void start();
    // The line in hand stays, at full colour, so a text stopped half faded is not left faint.
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int currentLine() const { return m_line; }
    // The timer's step: one 10 ms tick of the hold or one level of the fade.
    void step();

private:
    enum class Phase { Hold, FadeOut, FadeIn };
    void showLevel();

    QLabel& m_label;
    QStringList m_lines;
    QColor m_colour;
    QTimer m_timer;
    Phase m_phase = Phase::Hold;
    int m_held = 0;  // steps spent holding the current line
    int m_level = kLevels;
    int m_line = 0;
};

} // namespace mtl::ui
