// The intake's Qt-free helpers: number texts of the totals, the running total against the
// list it stands for, the kilobyte text, the entry lookup, clearing attributes, the clock.
#include "core/common/errors.h"
#include "core/scan/intake.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace mtl;
namespace fs = std::filesystem;

TEST(IntakeNumbers, NumberTextOfTotals)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {2560000, "2560000"},
        {-5, "-5"},
        {4294967296.0 * 3, "12884901888"},  // beyond 32 bits stays plain digits
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {0.5, "0.5"},
    };
    // The value is printed beside a failure so that a wrong case can be told from the others in
    // the table.
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(IntakeNumbers, ListTotalAndRunningTotalAgree)
{
    EXPECT_EQ(listTotalText({}), "0");
    const std::vector<std::string> sizes{"1000", "2000", "2147483647", "100000"};
    // The sum is 1000 + 2000 + 2147483647 + 100000 = 2147586647, past the 32-bit signed limit, so
    // the total must be kept in a wider type and not wrap.
    EXPECT_EQ(listTotalText(sizes), "2147586647");
    RunningTotal running;
    for (const char* size : {"1000", "2000", "2147483647", "100000"}) running.add(std::stoll(size));
    EXPECT_EQ(running.text(), listTotalText(sizes));
    EXPECT_EQ(running.count(), sizes.size());
    // reset drops what was added before and starts again from the given list, so both the sum and
    // the count become those of {"7"}.
    running.reset(std::vector<std::string>{"7"});
    EXPECT_EQ(running.text(), "7");
    EXPECT_EQ(running.count(), 1u);
    // A text that is not a number throws ConversionError instead of being skipped, so "12" alone
    // is never reported as the total.
    EXPECT_THROW(listTotalText(std::vector<std::string>{"12", "x"}), ConversionError);
}

TEST(IntakeNumbers, KilobyteTextTruncates)
{
    // Bytes are divided by 1024 and truncated: 2560000 / 1024 = 2500 exactly, while 1023 gives 0,
    // not 1.
    EXPECT_EQ(kbTextOfBytes("2560000"), "2500 KB");
    EXPECT_EQ(kbTextOfBytes("1023"), "0 KB");
    EXPECT_EQ(kbTextOfBytes("1024"), "1 KB");
    EXPECT_EQ(kbTextOfBytes("0"), "0 KB");
    // Totals beyond 2 GiB are read whole.
    EXPECT_EQ(kbTextOfBytes("5368709120"), "5242880 KB");
    // The exponent form that numberText gives for 1e15 is not read back as a byte count; it
    // throws.
    EXPECT_THROW(kbTextOfBytes("1E+15"), ConversionError);
}

TEST(IntakeIndex, ExactMatchAndRebuild)
{
    LineIndex index;
    index.rebuild(std::vector<std::string>{"/home/a/Plik.tmp", "/home/a/b.log"});
    EXPECT_TRUE(index.contains("/home/a/Plik.tmp"));
    // Paths that differ only in letter case are different files here.
    EXPECT_FALSE(index.contains("/home/a/plik.tmp"));
    index.add("/home/a/c.tmp");
    EXPECT_TRUE(index.contains("/home/a/c.tmp"));
    // rebuild replaces the whole index, so a path added with add before it is gone and size counts
    // only the new list.
    index.rebuild(std::vector<std::string>{"/x"});
    EXPECT_FALSE(index.contains("/home/a/c.tmp"));
    EXPECT_EQ(index.size(), 1u);
}

TEST(IntakeFiles, CurrentSizeOfEntryNotOfLinkTarget)
{
    test::TempDir dir;
    const fs::path file = dir.path() / "a.tmp";
    test::writeFile(file, std::string(3000, 'x'));
    EXPECT_EQ(currentSize(file), 3000);
    // A missing path gives an empty optional rather than throwing.
    EXPECT_EQ(currentSize(dir.path() / "nie-ma"), std::nullopt);
    fs::create_symlink(file, dir.path() / "link");
    // The size is that of the link's own entry, not the 3000 bytes of the file it points to.
    EXPECT_NE(currentSize(dir.path() / "link"), 3000);
}

TEST(IntakeFiles, ClearAllAttributesGivesWriteBackAndLeavesTheName)
{
    test::TempDir dir;
    const fs::path file = dir.path() / ".ukryty.tmp";
    test::writeFile(file, "x");
    // Both owner and group write are taken away, so the check after the call can tell which of the
    // two came back.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write, fs::perm_options::remove);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The identity passed in is the device and inode just read from the file itself.
    const FileIdentity seen{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
    clearAllAttributes(file, seen);
    // stat succeeding on the same path shows that the file, leading dot included, kept its name.
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IWUSR);
    EXPECT_FALSE(status.st_mode & S_IWGRP);  // only the owner's write permission comes back
    EXPECT_TRUE(status.st_mode & S_IRUSR);
    clearAllAttributes(dir.path() / "nie-ma", seen);  // nothing to do, nothing thrown
}

TEST(IntakeClock, CountsOnAndWrapsAfterADay)
{
    ScanClock clock;
    EXPECT_EQ(clock.text(), "00:00");
    for (int i = 0; i < 65; ++i) clock.tick();
    // text shows minutes and seconds within the hour: 65 ticks give "01:05".
    EXPECT_EQ(clock.text(), "01:05");
    for (int i = 65; i < 3600; ++i) clock.tick();
    // At 3600 ticks text wraps to "00:00" and the hour count goes up to 1.
    EXPECT_EQ(clock.text(), "00:00");
    EXPECT_EQ(clock.hours(), 1);
    for (int i = 3600; i < 24 * 3600; ++i) clock.tick();
    // After a full day of 86400 ticks the hour count is back at 0.
    EXPECT_EQ(clock.hours(), 0);
    EXPECT_EQ(clock.text(), "00:00");
}

TEST(IntakeClock, TrayHint)
{
    // The hint puts the percentage and the found-count text into one fixed frame.
    EXPECT_EQ(scanTrayHint(12, "37 plików"), "Miotlarz 9 - [Wykonano: 12%, Znaleziono: 37 plików]");
}
