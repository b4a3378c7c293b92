// Fuzzing the counter text parser: texts stored by an earlier run come back through the
// registry and are read as numbers. Whatever the text, the parsers either give a number or
// refuse with ConversionError; a number they give must be written by the program's own
// counter texts in a form that reads back as the same number.
//
//   counter_text_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/countertext.h"
#include "core/common/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

template <typename Parse>
std::optional<std::int64_t> attempt(Parse parse, std::string_view text)
{
    try {
        return parse(text);
    } catch (const mtl::ConversionError&) {
        return std::nullopt;
    }
}

void checkWritten(std::int64_t value)
{
    using mtl::CounterUnit;
    for (CounterUnit unit : {CounterUnit::Files, CounterUnit::Kilobytes, CounterUnit::Plain}) {
        const mtl::Counter counter(unit, value);
        const std::string& shown = counter.text();
        const auto back = unit == CounterUnit::Plain ? attempt(mtl::parseInteger, shown) : attempt(mtl::parseCounter, shown);
        if (back != value) fail("a counter's own text reads back differently", shown);
    }
}

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    return {"12 plik\xC3\xB3w", "12 KB", "  -7 ", "+0", "9223372036854775807 KB", "-9223372036854775808",
            "9223372036854775808 plik\xC3\xB3w", "wy\xC5\x82\xC4\x85""czone !", " KB", "1 2", "\t\r\n5\v"};
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plain = attempt(mtl::parseInteger, text);
    const auto counter = attempt(mtl::parseCounter, text);
    // A plain number is a counter text too, with the same value.
    if (plain && counter != plain) fail("a plain number reads differently as a counter", text);
    if (plain) checkWritten(*plain);
    if (counter) checkWritten(*counter);

    for (mtl::CounterUnit unit : {mtl::CounterUnit::Files, mtl::CounterUnit::Kilobytes, mtl::CounterUnit::Plain}) {
        mtl::Counter stored(unit, std::string(text));
        if (stored.text() != text) fail("a stored text is not shown as it is", text);
        const auto value = attempt([&](std::string_view) { return stored.value(); }, text);
        if (value != (unit == mtl::CounterUnit::Plain ? plain : counter)) fail("a stored text's value differs", text);
    }
    return 0;
}
