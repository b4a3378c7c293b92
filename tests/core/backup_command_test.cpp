// What the backup and restore commands work out around the archive component: free archive
// names within one second, the countdown interval, and the restore dialog's information lines.
#include "core/backup/backupcommand.h"
#include "core/backup/archiveformat.h"
#include "core/backup/archivewalk.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace mtl::backup {
namespace {

namespace fs = std::filesystem;

TEST(ArchiveNameTest, FolderTextIsJoinedVerbatim)
{
    EXPECT_EQ(archivePath("/home/a/Kopie/", "2026-12-13 10-00-05"), "/home/a/Kopie/MtlBackup_2026-12-13 10-00-05.mtb");
    // Without the final separator the name runs into the folder's own name.
    EXPECT_EQ(archivePath("/home/a/Kopie", "2026-12-13 10-00-05"), "/home/a/KopieMtlBackup_2026-12-13 10-00-05.mtb");
    EXPECT_EQ(archiveFileName("/home/a/Kopie/MtlBackup_x.mtb"), "MtlBackup_x.mtb");
}

TEST(ArchiveNameTest, SecondArchiveWithinOneSecondGetsItsOwnName)
{
    test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::string stamp = "2026-12-13 10-00-05";
    EXPECT_EQ(freeArchivePath(folder, stamp), folder + "MtlBackup_2026-12-13 10-00-05.mtb");
    test::writeFile(folder + "MtlBackup_2026-12-13 10-00-05.mtb", "first");
    EXPECT_EQ(freeArchivePath(folder, stamp), folder + "MtlBackup_2026-12-13 10-00-05 (2).mtb");
    // A dangling link at the next name takes that name too: it is not written through.
    fs::create_symlink("/nonexistent/target", folder + "MtlBackup_2026-12-13 10-00-05 (2).mtb");
    EXPECT_EQ(freeArchivePath(folder, stamp), folder + "MtlBackup_2026-12-13 10-00-05 (3).mtb");
}

TEST(CountdownTest, IntervalByCountText)
{
    struct Case {
        const char* selected;
        long long listCount;
        std::optional<int> interval;
    };
    const Case cases[] = {
        {"1", 1, 10},      {"1", 500, 10},  // the single-file command counts quickly whatever the list
        {"2", 2, 40},      {"24", 24, 40},  {"25", 25, 70},   {"26", 26, 70},   {"49", 49, 70},
        {"50", 50, 150},   {"51", 51, 150}, {"149", 149, 150}, {"150", 150, 270}, {"151", 151, 270},
        {"100000", 100000, 270},
        {"0", 0, std::nullopt}, {"", 3, std::nullopt},  // no count: the dialog waits for "Anuluj"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdownInterval(c.selected, c.listCount), c.interval) << c.selected << " / " << c.listCount;
    }
}

TEST(ArchiveInfoTextTest, KilobytesRoundHalfToEven)
{
    EXPECT_EQ(archiveCountsLine(3, 1536), "3 plików, 2 KB wszystkiego");  // 1.5 -> 2
    EXPECT_EQ(archiveCountsLine(3, 2560), "3 plików, 2 KB wszystkiego");  // 2.5 -> 2
    EXPECT_EQ(archiveCountsLine(1, 3584), "1 plików, 4 KB wszystkiego");  // 3.5 -> 4
    EXPECT_EQ(archiveCountsLine(0, 0), "0 plików, 0 KB wszystkiego");
    EXPECT_EQ(archiveCountsLine(2, 1535), "2 plików, 1 KB wszystkiego");
}

TEST(ArchiveInfoTextTest, IdentityLines)
{
    // 2026-12-13 10:20:30 packed: date (46 << 9 | 12 << 5 | 13), time (10 << 11 | 20 << 5 | 15).
    const std::int32_t packed = ((46 << 9 | 12 << 5 | 13) << 16) | (10 << 11 | 20 << 5 | 15);
    const std::string date = std::to_string(packed);
    EXPECT_EQ(identityLineText("/home/a/x.tmp\t" + date + "=120"), "/home/a/x.tmp z 2026-12-13, 120 bajtów");
    // The date ends at the first "=" after the tab; one in the path stays in the name.
    EXPECT_EQ(identityLineText("/home/a=b/c=d.tmp\t" + date + "=7"), "/home/a=b/c=d.tmp z 2026-12-13, 7 bajtów");
    // A tab in the path stays in the name: the date follows the last tab, as the command line's
    // comparison of the list with the restored files reads it too.
    EXPECT_EQ(identityLineText("/home/a\tb.tmp\t" + date + "=3"), "/home/a\tb.tmp z 2026-12-13, 3 bajtów");
    EXPECT_EQ(identityListPath("/home/a\tb.tmp\t" + date + "=3"), "/home/a\tb.tmp");
    // A date the file system wrote through the component's own packing reads back the same.
    struct tm when {};
    when.tm_year = 2004 - 1900;
    when.tm_mon = 1;
    when.tm_mday = 29;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    EXPECT_EQ(identityLineText("f\t" + std::to_string(packDosDate(std::mktime(&when))) + "=1"),
              "f z 2004-02-29, 1 bajtów");
    // What cannot be a date is shown as it stands, never taken for another day.
    EXPECT_EQ(identityLineText("f\tabc=5"), "f z abc, 5 bajtów");
    EXPECT_EQ(identityLineText("f\t" + std::to_string((46 << 9 | 2 << 5 | 30) << 16) + "=5"),
              "f z " + std::to_string((46 << 9 | 2 << 5 | 30) << 16) + ", 5 bajtów");
    EXPECT_EQ(identityLineText("no tab here"), "no tab here");
}

TEST(ArchiveInfoTextTest, BlankText)
{
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("  \t "));
    EXPECT_FALSE(isBlank(" /tmp "));
}

} // namespace
} // namespace mtl::backup
