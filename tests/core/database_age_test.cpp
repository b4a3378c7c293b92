// The age of the database set at the first show: the age line for a publication date seen at
// a given moment, and when the age warning applies.
#include "core/filters/databaseage.h"

#include "core/common/errors.h"

#include <gtest/gtest.h>

namespace {

using mtl::DateTime;

// The cases pin the age table: 0 days reads "dzisiaj", 1 day "wczoraj", up to 30 days "Aktualna",
// and from 31 days on the line turns to "Nie aktualna !".
TEST(DatabaseAge, LineFollowsTheAgeTable)
{
    struct Case {
        const char* date;
        DateTime now;
        // Whole days by calendar date, not by hours elapsed: 2026-12-10 seen at 08:00 on the 11th
        // already counts as 1.
        long long days;
        const char* line;
    };
    const Case cases[] = {
        {"2026-12-11", {2026, 12, 11, 0, 0, 1, 0}, 0, ">> Aktualna:             opublikowana dzisiaj"},
        {"2026-12-11", {2026, 12, 11, 23, 59, 59, 0}, 0, ">> Aktualna:             opublikowana dzisiaj"},
        {"2026-12-10", {2026, 12, 11, 8, 0, 0, 0}, 1, ">> Aktualna:             opublikowana wczoraj"},
        {"2026-11-11", {2026, 12, 11, 12, 0, 0, 0}, 30, ">> Aktualna:             opublikowana 30 dni temu"},
        {"2026-11-10", {2026, 12, 11, 12, 0, 0, 0}, 31, ">> Nie aktualna !:      opublikowana 31 dni temu"},
        // One day ahead, seen in the evening and in the morning: never negative.
        {"2026-12-12", {2026, 12, 11, 20, 0, 0, 0}, 0, ">> Aktualna:             opublikowana dzisiaj"},
        {"2026-12-12", {2026, 12, 11, 0, 0, 0, 0}, 1, ">> Aktualna:             opublikowana wczoraj"},
        {" 2026-1-5 ", {2026, 1, 25, 12, 0, 0, 0}, 20, ">> Aktualna:             opublikowana 20 dni temu"},
    };
    for (const auto& c : cases) {
        const auto age = mtl::databaseAge(c.date, c.now);
        // Stops at the first date given no age, since the checks below dereference it.
        ASSERT_TRUE(age) << c.date;
        EXPECT_EQ(age->days, c.days) << c.date;
        EXPECT_EQ(age->line, c.line) << c.date;
    }
}

TEST(DatabaseAge, DateThatIsNoDateHasNoAge)
{
    // Each is rejected for a different reason: no digits, empty, a day the month lacks, another
    // date order, a two-digit year. Unpadded parts with surrounding spaces are accepted, as "
    // 2026-1-5 " above shows.
    for (const char* date : {"( ! )", "", "2026-02-30", "11.12.2026", "26-12-11"})
        EXPECT_FALSE(mtl::databaseAge(date, {2026, 12, 11, 12, 0, 0, 0})) << date;
}

TEST(DatabaseAge, WarningAppliesFromTheThresholdOn)
{
    struct Case {
        long long days;
        bool on;
        const char* threshold;
        bool warns;
    };
    // The warning starts at the threshold itself (21 of 21 warns). Spaces around the threshold are
    // accepted.
    const Case cases[] = {
        {20, true, "21", false}, {21, true, "21", true}, {400, true, "21", true},
        {0, true, "0", true},    {21, false, "21", false}, {999, false, "abc", false},  // off: never read
        {5, true, " 5 ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mtl::ageCallsForUpdate(c.days, c.on, c.threshold), c.warns) << c.days << " " << c.threshold;
}

TEST(DatabaseAge, ThresholdThatIsNoWholeNumberIsAConversionError)
{
    // Fractions, trailing words and empty text all throw.
    for (const char* threshold : {"abc", "", "2.5", "21 dni"})
        EXPECT_THROW(mtl::ageCallsForUpdate(30, true, threshold), mtl::ConversionError) << threshold;
}

TEST(DatabaseAge, MessageNamesTheAge)
{
    // The day count is inserted into the message exactly as passed.
    EXPECT_EQ(mtl::ageMessage(31), "Wykorzystywane sygnatury opublikowano 31 dni temu !\nZostanie teraz sprawdzone, "
                                   "czy jest nowsza baza, ponieważ wymaga ona aktualizacji.");
}

} // namespace
