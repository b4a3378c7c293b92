// The UTF-8 sequence rule at its edges: the shortest and longest form of every length, the
// overlong forms, the surrogates, the values past U+10FFFF and cut-off sequences; and the
// masks of the engine and of the file specs, which must see the same characters in a name.
#include "core/backup/filespec.h"
#include "core/common/textcodec.h"
#include "core/common/utf8.h"
#include "core/common/wildcard.h"
#include "core/scan/masks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SequenceCase {
    const char* label;
    std::string bytes;
    std::size_t length;      // 0: no valid sequence starts at the first byte
    char32_t codePoint = 0;  // when valid
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.label; }

class Utf8Sequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequence, DecodesOnlyTheShortestFormOfAScalarValue)
{
    const SequenceCase& c = GetParam();
    char32_t codePoint = 0xFFFFFFFF;
    EXPECT_EQ(mtl::decodeUtf8(c.bytes, 0, codePoint), c.length);
    EXPECT_EQ(mtl::utf8SequenceLength(c.bytes, 0), c.length);
    EXPECT_EQ(mtl::isValidUtf8(c.bytes), c.length == c.bytes.size());
    if (c.length == 0) {
        EXPECT_EQ(codePoint, char32_t(0xFFFFFFFF)) << "nothing is set for an invalid sequence";
        return;
    }
    EXPECT_EQ(codePoint, c.codePoint);
    // Written back, it is the same bytes, and it still decodes behind other text.
    std::string written;
    mtl::appendUtf8(written, c.codePoint);
    EXPECT_EQ(written, c.bytes);
    EXPECT_EQ(mtl::utf8Length(c.codePoint), c.length);
    EXPECT_EQ(mtl::utf8SequenceLength("ab" + c.bytes, 2), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Utf8Sequence,
    testing::Values(
        // Valid boundaries of every length and around the surrogates.
        SequenceCase{"Nul", std::string(1, '\0'), 1, 0}, SequenceCase{"Ascii7F", "\x7F", 1, 0x7F},
        SequenceCase{"Two80", "\xC2\x80", 2, 0x80}, SequenceCase{"Two7FF", "\xDF\xBF", 2, 0x7FF},
        SequenceCase{"Three800", "\xE0\xA0\x80", 3, 0x800}, SequenceCase{"ThreeD7FF", "\xED\x9F\xBF", 3, 0xD7FF},
        SequenceCase{"ThreeE000", "\xEE\x80\x80", 3, 0xE000}, SequenceCase{"ThreeFFFF", "\xEF\xBF\xBF", 3, 0xFFFF},
        SequenceCase{"Four10000", "\xF0\x90\x80\x80", 4, 0x10000},
        SequenceCase{"Four10FFFF", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        SequenceCase{"PolishLetter", "\xC5\xBC", 2, U'ż'},
        // Overlong forms of every length.
        SequenceCase{"OverlongTwoNul", "\xC0\x80", 0}, SequenceCase{"OverlongTwo7F", "\xC1\xBF", 0},
        SequenceCase{"OverlongThreeNul", "\xE0\x80\x80", 0}, SequenceCase{"OverlongThree7FF", "\xE0\x9F\xBF", 0},
        SequenceCase{"OverlongFourNul", "\xF0\x80\x80\x80", 0},
        SequenceCase{"OverlongFourFFFF", "\xF0\x8F\xBF\xBF", 0},
        // Encoded surrogates.
        SequenceCase{"SurrogateD800", "\xED\xA0\x80", 0}, SequenceCase{"SurrogateDBFF", "\xED\xAF\xBF", 0},
        SequenceCase{"SurrogateDC00", "\xED\xB0\x80", 0}, SequenceCase{"SurrogateDFFF", "\xED\xBF\xBF", 0},
        // Past U+10FFFF.
        SequenceCase{"Above10FFFF", "\xF4\x90\x80\x80", 0}, SequenceCase{"LeadF5", "\xF5\x80\x80\x80", 0},
        SequenceCase{"LeadF7", "\xF7\xBF\xBF\xBF", 0}, SequenceCase{"LeadFF", "\xFF", 0},
        // Cut off by the end of the text, or by a byte that is no continuation.
        SequenceCase{"TruncatedTwo", "\xC3", 0}, SequenceCase{"TruncatedThree", "\xE2\x82", 0},
        SequenceCase{"TruncatedFour", "\xF0\x9F\x98", 0}, SequenceCase{"BrokenTwo", "\xC3\x28", 0},
        SequenceCase{"BrokenThree", "\xE2\x28\xA1", 0}, SequenceCase{"BrokenFourLast", "\xF0\x9F\x98\x28", 0},
        SequenceCase{"LoneContinuation", "\x80", 0}, SequenceCase{"LoneContinuationBF", "\xBF", 0}),
    [](const testing::TestParamInfo<SequenceCase>& c) { return std::string(c.param.label); });

TEST(Utf8Sequence, EndOfTheTextCutsASequenceThatStartsInside)
{
    // The valid four-byte form, seen through views that end one to three bytes early.
    const std::string_view full = "x\xF0\x9F\x98\x80";
    for (std::size_t cut = 1; cut <= 3; ++cut) EXPECT_EQ(mtl::utf8SequenceLength(full.substr(0, full.size() - cut), 1), 0u);
    EXPECT_EQ(mtl::utf8SequenceLength(full, 1), 4u);
}

// Names holding forms the rule refuses: each of their bytes is a character of its own, for
// the engine's masks and the file specs alike, so "?" never takes an overlong form, an
// encoded surrogate or a value past U+10FFFF as one character.
struct NameCase {
    const char* label;
    std::string name;
    std::size_t characters;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class InvalidFormsInNames : public testing::TestWithParam<NameCase> {};

TEST_P(InvalidFormsInNames, EveryByteIsOneCharacterForEveryMask)
{
    const NameCase& c = GetParam();
    char32_t decoded[16];
    ASSERT_EQ(mtl::decodeFolded(c.name, decoded), c.characters);
    const std::string exact(c.characters, '?');
    for (const std::string& mask : {exact, exact + "?", exact.substr(1)}) {
        const bool expected = mask.size() == c.characters;
        EXPECT_EQ(mtl::backup::maskMatches(mask, c.name), expected) << "file spec mask " << mask;
        EXPECT_EQ(mtl::Mask(mask).matches(c.name), expected) << "engine mask " << mask;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InvalidFormsInNames,
    testing::Values(NameCase{"OverlongSlash", "\xE0\x80\xAF", 3}, NameCase{"OverlongTwo", "\xC0\xAF", 2},
                    NameCase{"Surrogate", "\xED\xA0\x80", 3}, NameCase{"Above10FFFF", "\xF4\x90\x80\x80", 4},
                    NameCase{"TruncatedThenValid", "\xE2\x82\xC5\xBC", 3},  // two stray bytes, then ż
                    NameCase{"Valid", "\xF0\x9F\x98\x80\xC5\xBC", 2}),
    [](const testing::TestParamInfo<NameCase>& c) { return std::string(c.param.label); });

TEST(InvalidFormsInNames, FileSpecMatchesAStrayByteOnlyWithItself)
{
    // The overlong form of "/" between a and b is three stray bytes: one "?" is not enough,
    // and a stray byte of the mask matches the same byte of the name.
    EXPECT_FALSE(mtl::backup::maskMatches("a?b", "a\xE0\x80\xAF" "b"));
    EXPECT_TRUE(mtl::backup::maskMatches("a???b", "a\xE0\x80\xAF" "b"));
    EXPECT_TRUE(mtl::backup::maskMatches("a\xE0*b", "a\xE0\x80\xAF" "b"));
    EXPECT_FALSE(mtl::backup::maskMatches("a\xE0\x80*", "a\xE0\xAF"));
}

} // namespace
