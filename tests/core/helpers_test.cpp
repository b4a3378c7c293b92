// The shared helpers: time stamp and dates, counter texts, the text encodings, the mode
// catalogue's interval rule and the age line.
#include "core/common/countertext.h"
#include "core/common/errors.h"
#include "core/common/textcodec.h"
#include "core/common/timestamp.h"
#include "core/filters/scanmodes.h"
#include "core/filters/signature.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Milliseconds are dropped, not rounded, so 999 ms leaves the seconds at 05. Every field is
// zero-padded, so 9, 8 and 7 give 09:08:07.
TEST(TimeStamp, HasNoColonAndPadsEveryField)
{
    EXPECT_EQ(mtl::timeStamp({2005, 2, 11, 12, 0, 5, 999}), "2005-02-11 12-00-05");
    EXPECT_EQ(mtl::timeStamp({2026, 12, 1, 0, 0, 0, 0}), "2026-12-01 00-00-00");
    EXPECT_EQ(mtl::longTime({2026, 1, 1, 9, 8, 7, 0}), "09:08:07");
    EXPECT_EQ(mtl::shortDate({2026, 1, 2, 9, 8, 7, 0}), "2026-01-02");
}

// Surrounding spaces and unpadded month or day are accepted. Impossible dates such as 30 February,
// two-digit years, month 13, missing parts, other separators and trailing text all give nullopt
// rather than an exception.
TEST(ShortDate, AcceptsOnlyValidYearFirstDates)
{
    EXPECT_EQ(mtl::parseShortDate("2026-12-01"), (mtl::Date{2026, 12, 1}));
    EXPECT_EQ(mtl::parseShortDate(" 2026-2-3 "), (mtl::Date{2026, 2, 3}));
    for (const char* bad : {"( ! )", "", "2026-02-30", "26-12-01", "2026-13-01", "2026-12", "2026/12/01",
                            "2026-12-01x", "2026--12"}) {
        EXPECT_EQ(mtl::parseShortDate(bad), std::nullopt) << bad;
    }
}

// The age is the time elapsed from midnight of the publication day, truncated to whole days and
// taken as an absolute value. 31 December 08:00 is 30 days 8 hours later, so 30. 30 November 20:00
// is only 4 hours before, so 0. 29 November 20:00 is 28 hours before, so 1.
TEST(AgeInDays, CountsWholeDaysFromMidnightAsAnAbsoluteValue)
{
    const mtl::Date published{2026, 12, 1};
    struct Case { mtl::DateTime now; long long days; };
    const Case cases[] = {
        {{2026, 12, 1, 0, 0, 0, 0}, 0},
        {{2026, 12, 1, 23, 59, 59, 999}, 0},
        {{2026, 12, 2, 0, 0, 0, 0}, 1},
        {{2026, 12, 31, 8, 0, 0, 0}, 30},
        {{2027, 1, 1, 8, 0, 0, 0}, 31},
        {{2026, 11, 30, 20, 0, 0, 0}, 0},  // one day in the future, seen in the evening
        {{2026, 11, 29, 20, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(mtl::ageInDays(published, c.now), c.days) << c.now.day;
}

// Days 0 and 1 have their own wording, and from 2 on the count is printed. The status flips
// between 30 and 31 days, so the 1 January case of the age test is the first stale one.
TEST(AgeLine, FollowsTheAgeTable)
{
    EXPECT_EQ(mtl::ageLineText(0), ">> Aktualna:             opublikowana dzisiaj");
    EXPECT_EQ(mtl::ageLineText(1), ">> Aktualna:             opublikowana wczoraj");
    EXPECT_EQ(mtl::ageLineText(2), ">> Aktualna:             opublikowana 2 dni temu");
    EXPECT_EQ(mtl::ageLineText(30), ">> Aktualna:             opublikowana 30 dni temu");
    EXPECT_EQ(mtl::ageLineText(31), ">> Nie aktualna !:      opublikowana 31 dni temu");
}

// A counter text is a bare integer, negatives included, or a number with the files or KB suffix
// after one space. Values beyond 32 bits such as 5000000000 must survive. Other units, stray
// characters, inner spaces or a suffix alone throw ConversionError.
TEST(CounterText, FormatsAndParsesBack)
{
    EXPECT_EQ(mtl::filesText(0), "0 plików");
    EXPECT_EQ(mtl::kbText(1234), "1234 KB");
    EXPECT_EQ(mtl::parseCounter("12 plików"), 12);
    EXPECT_EQ(mtl::parseCounter("5000000000 KB"), 5000000000LL);
    EXPECT_EQ(mtl::parseCounter("42"), 42);
    EXPECT_EQ(mtl::parseCounter("-3"), -3);
    for (const char* bad : {"", "plików", "abc", "12abc", "1 2", " KB", "12 MB"}) {
        EXPECT_THROW(mtl::parseCounter(bad), mtl::ConversionError) << bad;
    }
    try {
        mtl::parseInteger("abc");
    } catch (const mtl::ConversionError& e) {
        // The message quotes the rejected input between apostrophes.
        EXPECT_STREQ(e.what(), "'abc' nie jest poprawną liczbą całkowitą");
    }
}

TEST(Counter, OwnsItsValueAndText)
{
    struct Case {
        mtl::CounterUnit unit;
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {mtl::CounterUnit::Files, 12, "12 plików"},
        {mtl::CounterUnit::Kilobytes, 5000000000LL, "5000000000 KB"},
        {mtl::CounterUnit::Plain, 0, "0"},
        {mtl::CounterUnit::Plain, -3, "-3"},
    };
    for (const Case& c : cases) {
        // The initial text "?" never survives, because set rewrites the text from the value.
        mtl::Counter counter(c.unit, std::string("?"));
        counter.set(c.value);
        EXPECT_EQ(counter.text(), c.text);
        EXPECT_EQ(counter.value(), c.value);
        counter.add(1);
        EXPECT_EQ(counter.value(), c.value + 1);
        // The text follows every change of the value, not only the first.
        EXPECT_NE(counter.text(), c.text);
    }
}

// setText keeps the given text verbatim, and value() parses it on demand by the counter rule. So "
// 7 " reads as 7, while a time stamp throws.
TEST(Counter, KeepsATextFromElsewhereAndReadsItByTheParseRule)
{
    mtl::Counter stored(mtl::CounterUnit::Plain, std::string("0"));
    stored.setText(" 7 ");
    EXPECT_EQ(stored.text(), " 7 ");  // shown and stored back exactly as it came
    EXPECT_EQ(stored.value(), 7);
    stored.setText("2026-12-01 10:00:00");
    EXPECT_THROW(stored.value(), mtl::ConversionError);

    mtl::Counter found(mtl::CounterUnit::Files, std::string("3 plików"));
    EXPECT_EQ(found.value(), 3);
    // setOff replaces the text with a fixed marker, after which value() throws. The next set
    // clears the off state and restores a formatted text.
    found.setOff();
    EXPECT_TRUE(found.isOff());
    EXPECT_EQ(found.text(), "wyłączone !");
    EXPECT_THROW(found.value(), mtl::ConversionError);
    found.set(0);
    EXPECT_FALSE(found.isOff());
    EXPECT_EQ(found.text(), "0 plików");
}

TEST(TextCodec, DecodesWindows1250AndEncodesBackWithReferences)
{
    // All Polish letters in Windows-1250, upper and lower case.
    const std::string cp = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";
    EXPECT_EQ(mtl::cp1250ToUtf8(cp), "ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    EXPECT_EQ(mtl::utf8ToCp1250Html("ĄĆĘŁŃÓŚŹŻąćęłńóśźż"), cp);
    // Characters outside Windows-1250 become decimal numeric references; U+65E5 is 26085.
    EXPECT_EQ(mtl::utf8ToCp1250Html("€ and ć and 日"), "\x80 and \xE6 and &#26085;");
    // Every byte converts to something that converts back to the same byte.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string one(1, char(b));
        const std::string utf8 = mtl::cp1250ToUtf8(one);
        EXPECT_TRUE(mtl::isValidUtf8(utf8));
        // The five skipped bytes are unassigned in Windows-1250. They still decode to valid UTF-8
        // but do not encode back to themselves.
        if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98) {
            EXPECT_EQ(mtl::utf8ToCp1250Html(utf8), one) << b;
        }
    }
}

// missing starts at 1 to prove it is reset to 0 on success. It holds the first unencodable code
// point on refusal, and stays 0 when the input is malformed UTF-8. This separates broken input
// from an unrepresentable character.
TEST(TextCodec, ExactEncodingRefusesWhatItCannotKeep)
{
    char32_t missing = 1;
    EXPECT_EQ(mtl::utf8ToCp1250Exact("Zażółć €", missing), std::optional<std::string>("Za\xBF\xF3\xB3\xE6 \x80"));
    EXPECT_EQ(missing, 0U);
    EXPECT_EQ(mtl::utf8ToCp1250Exact("a日b", missing), std::nullopt);
    EXPECT_EQ(missing, U'日');
    EXPECT_EQ(mtl::utf8ToCp1250Exact("a\xC3(", missing), std::nullopt);
    EXPECT_EQ(missing, 0U);
}

TEST(TextCodec, Utf8Validation)
{
    EXPECT_TRUE(mtl::isValidUtf8("zażółć gęślą jaźń"));
    // The cases are, in order: truncated sequences, a bad continuation byte, an overlong encoding,
    // a UTF-16 surrogate, a code point above U+10FFFF and a byte never used in UTF-8.
    for (const char* bad : {"\xC3", "\xC3\x28", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFF"}) {
        EXPECT_FALSE(mtl::isValidUtf8(bad)) << bad;
    }
    EXPECT_EQ(mtl::decodeText("ok"), "ok");
    // Input that is not valid UTF-8 is read as Windows-1250.
    EXPECT_EQ(mtl::decodeText("\xB3\xF3\xBF\x6B\x6F"), "łóżko");
}

// Values below 100 get three zeros appended and values from 100 on get two. So 99 gives 99000
// while 100 gives only 10000, and 0 gives 0000.
TEST(ScanModes, IntervalRuleAtTheBoundary)
{
    EXPECT_EQ(mtl::progressIntervalText(0), "0000");
    EXPECT_EQ(mtl::progressIntervalText(99), "99000");
    EXPECT_EQ(mtl::progressIntervalText(100), "10000");
    EXPECT_EQ(mtl::progressIntervalText(250), "25000");
}

// The catalogue has nine modes, each with a distinct key, radio button and file. Unknown keys
// return nullptr rather than throwing.
TEST(ScanModes, CatalogueIsCompleteAndUnique)
{
    std::set<std::string_view> keys, radios, files;
    for (const auto& mode : mtl::scanModes()) {
        keys.insert(mode.key);
        radios.insert(mode.radioButton);
        files.insert(mode.file);
    }
    EXPECT_EQ(keys.size(), 9u);
    EXPECT_EQ(radios.size(), 9u);
    EXPECT_EQ(files.size(), 9u);
    EXPECT_EQ(mtl::findScanMode("Zaawansowany")->warning, mtl::ModeWarning::W1);
    EXPECT_EQ(mtl::findScanMode("Zaawansowany_Expres")->warning, mtl::ModeWarning::W2);
    EXPECT_EQ(mtl::findScanModeByRadio("RadioButton7")->editorText, "Bezpieczny (Expresowy)");
    EXPECT_EQ(mtl::findScanMode("nope"), nullptr);
    EXPECT_EQ(mtl::warningText(mtl::ModeWarning::W1).title, "Uwaga !! ");
}

} // namespace
