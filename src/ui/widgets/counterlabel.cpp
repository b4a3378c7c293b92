/*
 * Keeps a Counter's value and text and copies the text onto an attached QLabel. The immediate
 * setters call show() at once. setSoon() posts a single queued showNow() and uses m_pending to
 * merge the calls that come before it runs.
 */
#include "ui/widgets/counterlabel.h"

#include "core/common/errors.h"

#include "ui/platform/pathtext.h"

#include <QLabel>
#include <QMetaObject>

namespace mtl::ui {

void CounterLabel::attach(QLabel* label)
{
    m_label = label;
    show();
}

void CounterLabel::set(std::int64_t value)
{
    m_counter.set(value);
    show();
}

void CounterLabel::setOff()
{
    m_counter.setOff();
    show();
}

void CounterLabel::setText(const QString& text)
{
    m_counter.setText(toBytes(text));
    show();
}

void CounterLabel::setSoon(std::int64_t value)
{
    m_counter.set(value);
    // Without a label there is nowhere to post the call; the value is kept and appears when a
    // label is attached.
    if (m_pending || !m_label) return;
    m_pending = true;
    // The label is the call's context: a window torn down first drops the call with it.
    QMetaObject::invokeMethod(m_label, [this] { showNow(); }, Qt::QueuedConnection);
}

void CounterLabel::showNow()
{
    // A direct show() in the meantime has already cleared the flag, so a late queued call does
    // nothing.
    if (!m_pending) return;
    show();
}

QString CounterLabel::text() const { return qs(m_counter.text()); }

void CounterLabel::show()
{
    m_pending = false;
    if (m_label) m_label->setText(text());
}

std::int64_t CounterLabel::valueOrZero() const
{
    try {
        return m_counter.value();
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace mtl::ui
