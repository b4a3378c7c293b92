// The counters the user sees: a count followed by " plików", a size followed by " KB", or a
// plain decimal number. A counter owns its value and its text; a text that came from elsewhere
// (a statistic stored by an earlier run) is kept as it is and read back by the parse rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

std::string filesText(std::int64_t count);  // "12 plików"
std::string kbText(std::int64_t kilobytes);  // "12 KB"

// Reads the leading whole number of a counter text ("12 plików", "12 KB", "12").
// Throws ConversionError with the text when it holds no such number.
std::int64_t parseCounter(std::string_view text);
// A plain decimal whole number, blanks around it allowed; anything else throws
// ConversionError ("'abc' nie jest poprawną liczbą całkowitą").
std::int64_t parseInteger(std::string_view text);

enum class CounterUnit { Files, Kilobytes, Plain };

// The text of a counter whose work is switched off (monitoring off).
inline constexpr std::string_view kCounterOffText = "wyłączone !";

class Counter {
public:
    Counter(CounterUnit unit, std::int64_t value) : m_unit(unit), m_value(value) {}
    Counter(CounterUnit unit, std::string text) : m_unit(unit), m_text(std::move(text)) {}

    CounterUnit unit() const { return m_unit; }
    void set(std::int64_t value);
    void add(std::int64_t delta) { set(value() + delta); }
    // "wyłączone !": the counter's work is switched off; it has no value until set again.
    void setOff() { setText(std::string(kCounterOffText)); }
    // A text from elsewhere, shown exactly as given.
    void setText(std::string text);
    // The value: the number last set, or the leading whole number of a text given from
    // elsewhere. Throws ConversionError when the text holds no number ("wyłączone !").
    std::int64_t value() const;
    bool isOff() const { return !m_value && m_text == kCounterOffText; }
    // The shown text: "12 plików", "12 KB", "12", or the text given from elsewhere.
    const std::string& text() const;

private:
    CounterUnit m_unit;
    std::optional<std::int64_t> m_value;
    mutable std::string m_text;
    mutable bool m_textStale = false;
};

} // namespace mtl
