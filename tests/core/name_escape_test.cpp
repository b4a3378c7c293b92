// Names shown to people: what is escaped and what stays as it is; and the comparison of an
// archive's identity list with its records, which a listing reports when they differ.
#include "core/backup/archivewalk.h"
#include "core/common/nameescape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EscapeName, ControlsAndInvalidBytesAreEscapedTextStays)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain.txt", "plain.txt"},
        {"", ""},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"back\\slash", "back\\\\slash"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xc5\x81\xc3\xb3" "d\xc5\xba", "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xc5\x81\xc3\xb3" "d\xc5\xba"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},  // three and four bytes
        {"x\xff", "x\\xff"},
        {"cp1250 \xb3\xf3", "cp1250 \\xb3\\xf3"},
        {"cut \xc5", "cut \\xc5"},                  // a sequence cut off by the end
        {"cut \xe2\x82 z", "cut \\xe2\\x82 z"},     // and by the next character
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"c1 \xc2\x9b" "1m", "c1 \\xc2\\x9b1m"},  // a C1 control is valid UTF-8 yet escaped
        {"nbsp \xc2\xa0", "nbsp \xc2\xa0"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(mtl::escapeName(name), expected) << expected;
}

TEST(IdentityList, PathOfALineEndsAtItsLastTab)
{
    EXPECT_EQ(mtl::backup::identityListPath("/a/b.txt\t123=45"), "/a/b.txt");
    EXPECT_EQ(mtl::backup::identityListPath("/a/tab\there\t123=45"), "/a/tab\there");
    EXPECT_EQ(mtl::backup::identityListPath("/no/tab"), "/no/tab");
}

TEST(IdentityList, DifferenceCountsNamesAsMultisets)
{
    using mtl::backup::compareIdentityList;
    struct Case {
        const char* name;
        std::vector<std::string> lines, records, onlyInList, onlyInRecords;
        bool differ;
    };
    const std::vector<Case> cases{
        {"same, other order", {"/b\t1=1", "/a\t1=1"}, {"/a", "/b"}, {}, {}, false},
        {"empty", {}, {}, {}, {}, false},
        {"renamed", {"/a\t1=1", "/fake\t1=1"}, {"/a", "/real"}, {"/fake"}, {"/real"}, true},
        {"stored twice", {"/a\t1=1"}, {"/a", "/a"}, {}, {"/a"}, true},
        {"listed twice", {"/a\t1=1", "/a\t1=1"}, {"/a"}, {"/a"}, {}, true},
        {"date and size do not count", {"/a\t9=9"}, {"/a"}, {}, {}, false},
    };
    for (const Case& c : cases) {
        const auto difference = compareIdentityList(c.lines, c.records);
        EXPECT_EQ(difference.listCount, c.lines.size()) << c.name;
        EXPECT_EQ(difference.recordCount, c.records.size()) << c.name;
        EXPECT_EQ(difference.onlyInList, c.onlyInList) << c.name;
        EXPECT_EQ(difference.onlyInRecords, c.onlyInRecords) << c.name;
        EXPECT_EQ(difference.any(), c.differ) << c.name;
    }
}

} // namespace
