// A counter of the main window shown in its label: the counter owns the value and the text,
// and the label only shows them. Work that changes a counter many times a second (a scan's
// intake) asks for the label to follow at the next pass of the event loop, so the label is
// set at most once per pass however often the value changes in between.
#pragma once

#include "core/common/countertext.h"

#include <QString>

#include <cstdint>
#include <string>

class QLabel;

namespace mtl::ui {

class CounterLabel {
public:
    CounterLabel(CounterUnit unit, std::string initialText) : m_counter(unit, std::move(initialText)) {}
    CounterLabel(const CounterLabel&) = delete;
    CounterLabel& operator=(const CounterLabel&) = delete;

    // The label that shows the counter; it shows the current text at once.
    void attach(QLabel* label);
    QLabel* label() const { return m_label; }

    // Each of these shows the new text at once.
    void set(std::int64_t value);
    void setOff();
    void setText(const QString& text);
    // The new value, shown at the next pass of the event loop.
    void setSoon(std::int64_t value);
    // Shows a value set with setSoon now rather than at the next pass.
    void showNow();

    std::int64_t value() const { return m_counter.value(); }
    // The value, or 0 when the text holds no number (a stored value that is empty or damaged,
    // or "wyłączone !").
    std::int64_t valueOrZero() const;
    bool isOff() const { return m_counter.isOff(); }
    QString text() const;

private:
    void show();

    Counter m_counter;
    QLabel* m_label = nullptr;
    bool m_pending = false;
};

} // namespace mtl::ui
