/*
 * Formats and parses the counters shown to the user. A Counter holds either a number, whose text
 * is built lazily by text(), or a text from elsewhere, whose number value() reads back by parsing.
 * set and setText switch between these two states, and m_textStale marks a cached text that no
 * longer matches the number.
 */
#include "core/common/countertext.h"

#include "core/common/asciitext.h"
#include "core/common/errors.h"

#include <charconv>

namespace mtl {
namespace {

[[noreturn]] void notANumber(std::string_view text)
{
    throw ConversionError("'" + std::string(text) + "' nie jest poprawną liczbą całkowitą");
}

} // namespace

std::string filesText(std::int64_t count) { return std::to_string(count) + " plików"; }
std::string kbText(std::int64_t kilobytes) { return std::to_string(kilobytes) + " KB"; }

// from_chars rejects a leading '+', so it is stripped first. Empty, out-of-range or trailing
// characters throw, quoting the untrimmed input. Example: " +12 " gives 12; "12x" throws.
std::int64_t parseInteger(std::string_view text)
{
    std::string_view digits = trimBlanks(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) notANumber(text);
    return value;
}

std::int64_t parseCounter(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    for (std::string_view suffix : {std::string_view(" plików"), std::string_view(" KB")}) {
        // Requiring more than the suffix sends a bare " KB" to the plain parse, which throws. A
        // failure is rethrown with the whole text: "abc KB" reports "abc KB", not "abc".
        if (trimmed.size() > suffix.size() && trimmed.ends_with(suffix)) {
            try {
                return parseInteger(trimmed.substr(0, trimmed.size() - suffix.size()));
            } catch (const ConversionError&) {
                notANumber(text);
            }
        }
    }
    try {
        return parseInteger(trimmed);
    } catch (const ConversionError&) {
        notANumber(text);
    }
}

void Counter::set(std::int64_t value)
{
    m_value = value;
    m_textStale = true;
}

void Counter::setText(std::string text)
{
    // Dropping the number makes value() parse this text from now on.
    m_value.reset();
    m_text = std::move(text);
    m_textStale = false;
}

std::int64_t Counter::value() const
{
    if (m_value) return *m_value;
    // A Plain counter accepts no suffix, so "12 KB" throws there.
    return m_unit == CounterUnit::Plain ? parseInteger(m_text) : parseCounter(m_text);
}

const std::string& Counter::text() const
{
    // An empty text also triggers a rebuild, because a counter constructed with a number starts
    // with m_textStale false.
    if (m_value && (m_textStale || m_text.empty())) {
        switch (m_unit) {
        case CounterUnit::Files: m_text = filesText(*m_value); break;
        case CounterUnit::Kilobytes: m_text = kbText(*m_value); break;
        case CounterUnit::Plain: m_text = std::to_string(*m_value); break;
        }
        m_textStale = false;
    }
    return m_text;
}

} // namespace mtl
