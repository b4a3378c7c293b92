/*
 * Steps the label's text colour through a cycle of hold, fade out, change line and fade in on a
 * timer. start(), stop() and step() share the phase, hold count, level and line index as their
 * state. The opacity is scaled from the colour the label had at construction, so repeated fades
 * never drift from it.
 */
#include "ui/widgets/fadingtext.h"

#include "ui/widgets/controlbuilder.h"

#include <QLabel>

#include <utility>

namespace mtl::ui {

FadingText::FadingText(QLabel& label, QStringList lines, QObject* parent)
    : QObject(parent), m_label(label), m_lines(std::move(lines)),
      m_colour(label.palette().color(QPalette::WindowText))
{
    m_timer.setParent(this);
    m_timer.setObjectName(QStringLiteral("fadeTimer"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &FadingText::step);
    if (!m_lines.isEmpty()) m_label.setText(m_lines.front());
}

void FadingText::start()
{
    if (m_timer.isActive() || m_lines.isEmpty()) return;
    m_phase = Phase::Hold;
    m_held = 0;
    m_level = kLevels;
    showLevel();
    m_timer.start();
}

void FadingText::stop()
{
    m_timer.stop();
    m_phase = Phase::Hold;
    m_held = 0;
    m_level = kLevels;
    showLevel();
}

void FadingText::step()
{
    if (m_lines.isEmpty()) return;
    switch (m_phase) {
    case Phase::Hold:
        // kHoldMs / kStepMs is 1000 steps, so each line holds for about ten seconds before it
        // fades.
        if (++m_held >= kHoldMs / kStepMs) m_phase = Phase::FadeOut;
        return;
    case Phase::FadeOut:
        --m_level;
        if (m_level == 0) {
            // Changed while it cannot be seen.
            m_line = (m_line + 1) % int(m_lines.size());
            m_label.setText(m_lines[m_line]);
            m_phase = Phase::FadeIn;
        }
        showLevel();
        return;
    case Phase::FadeIn:
        ++m_level;
        if (m_level == kLevels) {
            m_phase = Phase::Hold;
            m_held = 0;
        }
        showLevel();
        return;
    }
}

void FadingText::showLevel()
{
    QColor colour = m_colour;
    // Scales the original alpha rather than a fixed 255: for an opaque colour, level 128 gives
    // 255*128/255 = 128, and level 0 makes the text fully transparent.
    colour.setAlpha(m_colour.alpha() * m_level / kLevels);
    setTextColor(&m_label, colour);
}

} // namespace mtl::ui
