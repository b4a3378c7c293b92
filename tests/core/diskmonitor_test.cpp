// The disk monitor: its arguments, the fourth-start rule on the stored "Load", the count of
// what the safe scan finds in "Dysk" and "Temporary" (ignore lists and stored options
// respected, links not followed, nothing changed), the notification above the threshold and
// the program started by its actions, and the failures that end a start.
#include "core/app/settingslayout.h"
#include "core/integration/diskmonitor.h"
#include "core/platform/registry.h"
#include "core/results/ignorelist.h"
#include "support/fakenotifier.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using mtl::Hive;
using mtl::MonitorOptions;
using mtl::NotifyOutcome;
using mtl::test::FakeNotifier;
using mtl::test::FakeRegistry;
using mtl::test::writeFile;

namespace {

// The key that holds the monitor's values "Dysk", "Temporary" and "Load" in the current user's
// hive. Every test here reads and writes those values through it.
const std::string kMonitorKey = mtl::programKey(mtl::kKeyMonitor);

// --- Arguments -------------------------------------------------------------------------------

struct ArgumentsCase {
    const char* name;
    // The words after the program name, handed to parseMonitorArguments as they stand.
    std::vector<std::string_view> args;
    bool help = false;
    bool now = false;
    // This defaults to kMonitorThresholdBytes, so a case without --threshold expects the default
    // limit.
    std::int64_t threshold = mtl::kMonitorThresholdBytes;
    // When set, the case expects MonitorUsageError to be thrown, and help, now and threshold are
    // not compared.
    bool usageError = false;
};

class MonitorArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(MonitorArguments, AreReadOrRefused)
{
    const ArgumentsCase& c = GetParam();
    // For a refused case only the throw is checked. The parsed options are compared only for
    // arguments that are accepted.
    if (c.usageError) {
        EXPECT_THROW(mtl::parseMonitorArguments(c.args), mtl::MonitorUsageError);
        return;
    }
    const MonitorOptions options = mtl::parseMonitorArguments(c.args);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.now, c.now);
    EXPECT_EQ(options.thresholdBytes, c.threshold);
}

// Aggregate order is name, args, help, now, threshold, usageError. So {"--threshold", "1000",
// "--now"}, false, true, 1000 means help off, now on and a threshold of 1000. Refused cases write
// 0 only to reach the last field. The cases show the rules: an empty list is the login start, and
// zero is accepted. A missing, empty, negative or non-numeric value is refused, as are a repeated
// --threshold, an unknown option and a bare folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorArguments,
    testing::Values(ArgumentsCase{"NoneAtLogin", {}},
                    ArgumentsCase{"Now", {"--now"}, false, true},
                    ArgumentsCase{"Help", {"--help"}, true},
                    ArgumentsCase{"ShortHelp", {"-h"}, true},
                    ArgumentsCase{"Threshold", {"--threshold", "1000", "--now"}, false, true, 1000},
                    ArgumentsCase{"ThresholdZero", {"--threshold", "0"}, false, false, 0},
                    ArgumentsCase{"ThresholdMissing", {"--threshold"}, false, false, 0, true},
                    ArgumentsCase{"ThresholdNotANumber", {"--threshold", "5MB"}, false, false, 0, true},
                    ArgumentsCase{"ThresholdNegative", {"--threshold", "-1"}, false, false, 0, true},
                    ArgumentsCase{"ThresholdEmpty", {"--threshold", ""}, false, false, 0, true},
                    ArgumentsCase{"ThresholdTwice", {"--threshold", "1", "--threshold", "2"}, false, false, 0, true},
                    ArgumentsCase{"UnknownOption", {"--later"}, false, false, 0, true},
                    ArgumentsCase{"FolderArgument", {"/home/u/"}, false, false, 0, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// --- Fourth-start rule -----------------------------------------------------------------------

TEST(MonitorStartCount, ActsOnEveryFourthStartAndStoresTheCount)
{
    // Starting from a stored "0", each start without --now adds one to Load. The start that would
    // make 4 acts and stores "0" instead. The sequence is 1, 2, 3, then act and store 0, repeated,
    // so starts 4 and 8 act.
    FakeRegistry registry;
    registry.set(Hive::CurrentUser, kMonitorKey, "Load", "0");
    const std::vector<std::pair<bool, std::string>> expected = {
        {false, "1"}, {false, "2"}, {false, "3"}, {true, "0"}, {false, "1"}, {false, "2"}, {false, "3"}, {true, "0"},
    };
    // Each start checks both the returned StartCount and the value written back, so storedLoad
    // must always equal what the registry now holds.
    for (std::size_t start = 0; start < expected.size(); ++start) {
        const mtl::StartCount count = mtl::countMonitorStart(registry, false);
        EXPECT_EQ(count.act, expected[start].first) << "start " << start + 1;
        EXPECT_EQ(count.storedLoad, expected[start].second) << "start " << start + 1;
        EXPECT_EQ(registry.value(Hive::CurrentUser, kMonitorKey, "Load"), expected[start].second)
            << "start " << start + 1;
    }
}

struct LoadCase {
    const char* name;
    std::optional<std::string> stored;  // nothing: the value is absent
    // Whether this start is expected to act.
    bool act;
    // The Load text expected in the registry after the start.
    std::string next;
};

class StoredLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(StoredLoad, CountsFromWhatIsStored)
{
    const LoadCase& c = GetParam();
    FakeRegistry registry;
    // Dysk is set so the count runs with a folder present. Only Load differs between the cases.
    registry.set(Hive::CurrentUser, kMonitorKey, "Dysk", "/home/u/");
    // With no stored value, Load stays absent, and the Absent case expects that to count as zero.
    if (c.stored) registry.set(Hive::CurrentUser, kMonitorKey, "Load", *c.stored);
    const mtl::StartCount count = mtl::countMonitorStart(registry, false);
    EXPECT_EQ(count.act, c.act);
    EXPECT_EQ(registry.value(Hive::CurrentUser, kMonitorKey, "Load"), c.next);
}

// Unreadable values count as zero and store "1": empty, letters, negative, and too big for a
// number. Blanks around a number are allowed, so " 2 " becomes "3". A stored 3 acts and resets to
// "0", and so does any larger value: "17" acts instead of storing 18.
INSTANTIATE_TEST_SUITE_P(Cases, StoredLoad,
                         testing::Values(LoadCase{"Absent", std::nullopt, false, "1"},
                                         LoadCase{"Empty", "", false, "1"},
                                         LoadCase{"NotANumber", "abc", false, "1"},
                                         LoadCase{"Negative", "-2", false, "1"},
                                         LoadCase{"TooBigForANumber", "99999999999999999999999", false, "1"},
                                         LoadCase{"Blanks", " 2 ", false, "3"},
                                         LoadCase{"Three", "3", true, "0"},
                                         LoadCase{"PastFour", "17", true, "0"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MonitorStartCount, NowActsAtOnceAndStoresZero)
{
    // With now set, the start acts whatever Load held, even the unreadable "x". Load is reset to
    // "0", so the login count starts over.
    for (const char* stored : {"0", "2", "x"}) {
        FakeRegistry registry;
        registry.set(Hive::CurrentUser, kMonitorKey, "Load", stored);
        const mtl::StartCount count = mtl::countMonitorStart(registry, true);
        EXPECT_TRUE(count.act) << stored;
        EXPECT_EQ(registry.value(Hive::CurrentUser, kMonitorKey, "Load"), "0") << stored;
    }
}

// --- Texts -----------------------------------------------------------------------------------

TEST(MonitorTexts, FileCountsTakeThePolishPlural)
{
    // "plik" is used for exactly 1. "pliki" is used when the last digit is 2 to 4 and the last two
    // digits are not 12 to 14. Everything else takes "plików". So 22, 104 and 1002 take "pliki",
    // while 12, 14, 112, 11 and 21 take "plików".
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "0 plików"},   {1, "1 plik"},       {2, "2 pliki"},       {4, "4 pliki"},     {5, "5 plików"},
        {11, "11 plików"}, {12, "12 plików"},   {14, "14 plików"},    {21, "21 plików"},  {22, "22 pliki"},
        {104, "104 pliki"}, {112, "112 plików"}, {1001, "1001 plików"}, {1002, "1002 pliki"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(mtl::fileCountText(count), text) << count;
}

TEST(MonitorTexts, SizesAreMebibytesWithOneDecimal)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    // Bytes are divided by 1024*1024, written with one decimal and a decimal comma. MiB/20 sits at
    // 0.05 MiB, so one byte below gives "0,0" and one byte above gives "0,1". 1.25 MiB gives
    // "1,3", and one byte under 2 MiB gives "2,0". 2^62 bytes is 2^42 MiB, which prints as
    // 4398046511104.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0,0 MB"},           {MiB / 20 - 1, "0,0 MB"},  {MiB / 20 + 1, "0,1 MB"},
        {5 * MiB, "5,0 MB"},     {MiB + MiB / 4, "1,3 MB"}, {2 * MiB - 1, "2,0 MB"},
        {1234 * MiB, "1234,0 MB"}, {std::int64_t(1) << 62, "4398046511104,0 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(mtl::megabytesText(bytes), text) << bytes;
}

TEST(MonitorFolders, TemporaryOnlyWhenSetAndAnotherFolder)
{
    using Folders = std::vector<std::string>;
    // The lambda passes true followed by the two paths to monitorFolders. Only the paths vary in
    // these checks.
    const auto folders = [](std::string disk, std::string temporary) {
        return mtl::monitorFolders({true, std::move(disk), std::move(temporary)});
    };
    // Temporary is added only when it is set and names another folder. Trailing slashes do not
    // make another folder, so "/home/u" and "/home/u//" match "/home/u/". Dysk is kept as written.
    // An empty Dysk leaves only Temporary, and two empty values give no folder.
    EXPECT_EQ(folders("/home/u/", ""), Folders{"/home/u/"});
    EXPECT_EQ(folders("/home/u/", "/home/u/.cache/"), (Folders{"/home/u/", "/home/u/.cache/"}));
    EXPECT_EQ(folders("/home/u/", "/home/u"), Folders{"/home/u/"});
    EXPECT_EQ(folders("/home/u", "/home/u//"), Folders{"/home/u"});
    EXPECT_EQ(folders("", "/tmp/cache/"), Folders{"/tmp/cache/"});
    EXPECT_EQ(folders("", ""), Folders{});
    // Letter case makes another folder on Linux.
    EXPECT_EQ(folders("/home/u/", "/home/U/"), (Folders{"/home/u/", "/home/U/"}));
}

// --- A start of the monitor on a tree --------------------------------------------------------

// Every entry below a folder, links not followed: kind, permissions, size, modification time
// and content (or a link's target).
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    // lstat keeps links as links. Mode, size and nanosecond modification time are recorded, plus
    // the content or the link target. Any change of rights, content or times, and any added or
    // removed entry, makes two snapshots differ. The iterator is built without
    // follow_directory_symlink, so a linked folder appears only as its link.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        struct stat status {};
        EXPECT_EQ(::lstat(it->path().c_str(), &status), 0) << it->path();
        std::string text = std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
                           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
        if (S_ISLNK(status.st_mode)) text += " -> " + fs::read_symlink(it->path()).string();
        else if (S_ISREG(status.st_mode)) text += " " + mtl::test::readFile(it->path());
        // Keys are relative to the scanned folder, so two snapshots of the same tree compare entry
        // by entry.
        entries[fs::relative(it->path(), folder).string()] = text;
    }
    return entries;
}

class DiskMonitor : public testing::Test {
protected:
    void SetUp() override
    {
        // fs::canonical resolves links and dot parts. The strings from disk() and the other paths
        // built on base are then compared directly with the paths in the notification texts.
        base = fs::canonical(platform.scratch());
        root = base / "home";
        outside = base / "outside";
        // filtr_a1.dat holds the masks *.tmp and *.old with CRLF line ends. The path ignore list
        // names root/ignored.tmp and the mask ignore list holds skip*. So ignored.tmp and skip.tmp
        // are dropped, while keep.txt and d.log match no mask.
        platform.writeFilter("filtr_a1.dat", "*.tmp\r\n*.old\r\n");
        platform.writeFilter(mtl::kPathIgnoreListFile, (root / "ignored.tmp").string() + "\r\n");
        platform.writeFilter(mtl::kMaskIgnoreListFile, "skip*\r\n");

        fs::create_directories(root / "sub" / "deeper");
        fs::create_directories(outside);
        writeFile(root / "a.tmp", std::string(3000, 'a'));
        writeFile(root / "sub" / "b.old", std::string(70000, 'b'));
        writeFile(root / "sub" / "deeper" / "c.tmp", "");
        // Each of these files holds its own name as content. None of them is expected in any
        // count.
        for (const char* name : {"keep.txt", "ignored.tmp", "skip.tmp", "sub/d.log"}) writeFile(root / name, name);
        // Above the installed auto-ignore threshold (2570000 bytes): the program would not
        // list it, so it is not counted.
        writeFile(root / "big.tmp", std::string(2600000, 'g'));
        // a.tmp is made read-only and is still counted. NothingInTheTreesChanges checks that its
        // 0400 mode survives a run.
        fs::permissions(root / "a.tmp", fs::perms(0400));
        // What lies behind links must stay out of the count and untouched.
        writeFile(outside / "canary.tmp", std::string(9000, 'c'));
        // linked is a folder link to outside, and link.tmp is a file link to the canary. Only
        // link.tmp itself is counted.
        fs::create_directory_symlink(outside, root / "linked");
        fs::create_symlink(outside / "canary.tmp", root / "link.tmp");

        struct stat status {};
        ASSERT_EQ(::lstat((root / "link.tmp").c_str(), &status), 0);
        linkSize = status.st_size;  // a link is an entry of its own, counted with its own size
        // 3000 bytes for a.tmp, 70000 for b.old and 0 for c.tmp, plus the link's own lstat size,
        // which is the length of its target path. About 73 100 bytes is "0,1 MB".
        expectedBytes = 3000 + 70000 + 0 + linkSize;

        // Dysk is the home folder with a trailing slash, Temporary is empty so only one folder is
        // analysed, and the count starts at 0.
        store("Dysk", disk());
        store("Temporary", "");
        store("Load", "0");
    }

    void store(std::string_view name, std::string_view value)
    {
        platform.registry.set(Hive::CurrentUser, kMonitorKey, name, value);
    }
    std::string load() const { return platform.registry.value(Hive::CurrentUser, kMonitorKey, "Load"); }
    std::string disk() const { return root.string() + "/"; }
    // The executables stand apart from the data, as in an installed program.
    std::filesystem::path executables() const { return platform.scratch() / "bin"; }
    std::string program() const { return (executables() / "miotlarz").string(); }

    // By default a start is --now with a 1000-byte threshold, so it acts at once and notifies
    // above 1000 bytes. The services bundle the fake registry, notifier, shell, pump and clock,
    // the data folder, a separate executables folder, and a sink that appends each reported line
    // to notes.
    int run(bool now = true, std::int64_t threshold = 1000)
    {
        MonitorOptions options;
        options.now = now;
        options.thresholdBytes = threshold;
        const mtl::MonitorServices services{platform.registry, notifier,        platform.shell,
                                            platform.pump,     platform.clock,  platform.programFolder(),
                                            executables(),
                                            [this](const std::string& line) { notes.push_back(line); }};
        return mtl::runDiskMonitor(services, options);
    }

    mtl::test::TestPlatform platform;
    FakeNotifier notifier;
    // Every line the monitor reports through the sink, in order. Tests that expect a clean run
    // check that it stays empty.
    std::vector<std::string> notes;
    fs::path base, root, outside;
    std::int64_t linkSize = 0;
    std::int64_t expectedBytes = 0;
};

TEST_F(DiskMonitor, CountsTheSafeScansHitsAndTheirSizes)
{
    // The filters and the scan are called directly, without runDiskMonitor, so only the count is
    // checked here. No notification or Load is involved.
    const mtl::CleanFilters filters = mtl::monitorFilters(platform.registry, platform.programFolder());
    const std::vector<std::string> folders{disk()};
    const mtl::MonitorFindings findings = mtl::analyseFolders(folders, filters, platform.pump, platform.clock);
    // complete() holds when every folder could be listed.
    EXPECT_TRUE(findings.complete());
    EXPECT_EQ(findings.files, 4u) << "a.tmp, b.old, c.tmp and the link link.tmp";
    EXPECT_EQ(findings.bytes, expectedBytes);
    ASSERT_EQ(findings.folders.size(), 1u);
    EXPECT_EQ(findings.folders[0].folder, disk());
    EXPECT_EQ(findings.folders[0].files, 4u);
}

TEST_F(DiskMonitor, StoredOptionsDecideAsInTheProgram)
{
    // Auto-ignore off: the big file counts. Subfolders off: only the root's own files.
    platform.registry.set(Hive::CurrentUser, mtl::programKey(mtl::kKeyUstawienia), "Ignorowanie", "0");
    // Both options are stored as "0" under the settings key that monitorFilters reads. With them,
    // big.tmp at 2 600 000 bytes counts, and b.old and c.tmp in the subfolders drop out.
    platform.registry.set(Hive::CurrentUser, mtl::programKey(mtl::kKeyUstawienia), "Podfoldery", "0");
    const mtl::CleanFilters filters = mtl::monitorFilters(platform.registry, platform.programFolder());
    const std::vector<std::string> folders{disk()};
    const mtl::MonitorFindings findings = mtl::analyseFolders(folders, filters, platform.pump, platform.clock);
    EXPECT_EQ(findings.files, 3u) << "a.tmp, big.tmp and link.tmp";
    EXPECT_EQ(findings.bytes, 3000 + 2600000 + linkSize);
}

TEST_F(DiskMonitor, AboveTheThresholdNotifiesWithCountSizeAndFolder)
{
    // The threshold is one byte below the sum, so the start notifies. The 4 files give "4 pliki"
    // and the roughly 73 100 bytes give "0,1 MB". The notifier is given no pick, so the
    // notification closes without an action and nothing starts. Load stays "0" after the --now
    // start.
    EXPECT_EQ(run(true, expectedBytes - 1), mtl::kMonitorDone);
    ASSERT_EQ(notifier.shown.size(), 1u);
    const mtl::Notification& shown = notifier.shown[0];
    EXPECT_EQ(shown.summary, "Miotlarz - Monitor Czystości Dysku");
    EXPECT_EQ(shown.body, "Znaleziono 4 pliki do usunięcia (0,1 MB) w folderze " + disk());
    ASSERT_EQ(shown.actions.size(), 2u);
    EXPECT_EQ(shown.actions[0].key, "default");
    EXPECT_EQ(shown.actions[1].label, "Wyczyść");
    EXPECT_EQ(load(), "0");
    EXPECT_TRUE(platform.shell.started.empty()) << "closed without an action";
    EXPECT_TRUE(notes.empty());
}

TEST_F(DiskMonitor, AtOrBelowTheThresholdItEndsQuietly)
{
    // Only a sum strictly above the threshold notifies. A threshold equal to the sum, one byte
    // above it, or the default threshold stays quiet.
    for (const std::int64_t threshold : {expectedBytes, expectedBytes + 1, mtl::kMonitorThresholdBytes}) {
        EXPECT_EQ(run(true, threshold), mtl::kMonitorDone) << threshold;
        EXPECT_TRUE(notifier.shown.empty()) << threshold;
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(DiskMonitor, TheDefaultThresholdIsAFewMegabytes)
{
    // Three files of 2 000 000 bytes, each below the auto-ignore threshold: 5,7 MB together.
    for (const char* name : {"x1.tmp", "x2.tmp"}) writeFile(root / name, std::string(2000000, 'x'));
    // The two new files add 4 000 000 bytes to the fixture's hits, and that stays below the
    // default threshold.
    EXPECT_EQ(run(true, mtl::kMonitorThresholdBytes), mtl::kMonitorDone);
    EXPECT_TRUE(notifier.shown.empty()) << "4 MB";
    writeFile(root / "x3.tmp", std::string(2000000, 'x'));
    EXPECT_EQ(run(true, mtl::kMonitorThresholdBytes), mtl::kMonitorDone);
    ASSERT_EQ(notifier.shown.size(), 1u);
    // The 4 fixture hits plus x1 to x3 make 7 files, of 6 000 000 + 73 000 bytes plus the link,
    // about 5.79 MiB, written "5,8 MB". So the default threshold lies between roughly 4.07 and
    // 6.07 million bytes.
    EXPECT_NE(notifier.shown[0].body.find("7 plików do usunięcia (5,8 MB)"), std::string::npos)
        << notifier.shown[0].body;
}

TEST_F(DiskMonitor, AnActionStartsTheProgramOnTheFolder)
{
    struct Case {
        std::string key;
        bool starts;
    };
    // With one folder, "default" and "folder-0" start the program on it. "folder-1", the malformed
    // "folder-x" and an empty key start nothing. A start is the program path from the executables
    // folder paired with disk(), trailing slash included.
    for (const Case& c : {Case{"default", true}, Case{"folder-0", true}, Case{"folder-1", false},
                          Case{"folder-x", false}, Case{"", false}}) {
        // The same fixture and fake shell serve every round, so earlier starts are cleared before
        // each one.
        platform.shell.started.clear();
        notifier.pick(c.key);
        EXPECT_EQ(run(), mtl::kMonitorDone) << c.key;
        if (c.starts) {
            EXPECT_EQ(platform.shell.started, (std::vector<std::pair<std::string, std::string>>{{program(), disk()}}))
                << c.key;
        } else {
            EXPECT_TRUE(platform.shell.started.empty()) << c.key;
        }
    }
}

TEST_F(DiskMonitor, AProgramThatCannotStartIsReported)
{
    notifier.pick("default");
    // The fake shell reports that starting failed. The run then ends with kMonitorFailed and one
    // note naming the program path.
    platform.shell.result = false;
    EXPECT_EQ(run(), mtl::kMonitorFailed);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "cannot start " + program());
}

TEST_F(DiskMonitor, WithoutAnAnswerNothingStarts)
{
    for (const NotifyOutcome::End end : {NotifyOutcome::End::Closed, NotifyOutcome::End::TimedOut}) {
        notifier.answer = NotifyOutcome{end, "default", ""};  // a stray key changes nothing
        EXPECT_EQ(run(), mtl::kMonitorDone);
    }
    EXPECT_EQ(notifier.shown.size(), 2u);
    EXPECT_TRUE(platform.shell.started.empty());
    EXPECT_TRUE(notes.empty());
}

TEST_F(DiskMonitor, NoNotificationServiceEndsWithALineAndSuccess)
{
    // Without a notification service the start still counts as done. The note carries the reason
    // and the count and size that would have been shown.
    notifier.answer = NotifyOutcome{NotifyOutcome::End::Unavailable, "", "no session bus"};
    EXPECT_EQ(run(), mtl::kMonitorDone);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "no notification shown: no session bus (4 pliki, 0,1 MB to clean)");
    EXPECT_TRUE(platform.shell.started.empty());
}

TEST_F(DiskMonitor, TemporaryIsAnalysedTooAndHasItsOwnAction)
{
    // cache holds e.tmp in a subfolder and f.old, 5100 bytes in 2 hits, shown as "0,0 MB". With
    // the threshold equal to expectedBytes, Dysk alone does not exceed it and the sum does. The
    // body has one line per folder, joined by a newline. The third action, keyed "folder-1",
    // starts the program on cache.
    const fs::path cache = base / "cache";
    fs::create_directories(cache / "x");
    writeFile(cache / "x" / "e.tmp", std::string(5000, 'e'));
    writeFile(cache / "f.old", std::string(100, 'f'));
    store("Temporary", cache.string() + "/");
    notifier.pick("folder-1");

    EXPECT_EQ(run(true, expectedBytes), mtl::kMonitorDone) << "the sum exceeds the threshold, Dysk alone does not";
    ASSERT_EQ(notifier.shown.size(), 1u);
    const mtl::Notification& shown = notifier.shown[0];
    EXPECT_EQ(shown.body, "Znaleziono 4 pliki do usunięcia (0,1 MB) w folderze " + disk() +
                              "\nZnaleziono 2 pliki do usunięcia (0,0 MB) w folderze " + cache.string() + "/");
    ASSERT_EQ(shown.actions.size(), 3u);
    EXPECT_EQ(shown.actions[2].key, "folder-1");
    EXPECT_EQ(shown.actions[2].label, "Wyczyść Temporary");
    EXPECT_EQ(platform.shell.started,
              (std::vector<std::pair<std::string, std::string>>{{program(), cache.string() + "/"}}));
}

TEST_F(DiskMonitor, TemporaryInsideTheFolderCountsOnce)
{
    // Temporary is root/sub, inside Dysk. The body names only Dysk with its 4 files and has no
    // second line for sub, even though b.old and c.tmp lie in it.
    store("Temporary", (root / "sub").string());
    EXPECT_EQ(run(true, 0), mtl::kMonitorDone);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].body, "Znaleziono 4 pliki do usunięcia (0,1 MB) w folderze " + disk());
}

TEST_F(DiskMonitor, OnlyTemporaryWithHitsGetsTheFirstAction)
{
    const fs::path cache = base / "cache";
    fs::create_directories(cache);
    writeFile(cache / "e.tmp", std::string(5000, 'e'));
    // Dysk is an empty folder, so only cache has hits. The body holds just cache's line and two
    // actions, and "default" starts the program on cache, not on Dysk.
    store("Dysk", (base / "outside-empty").string());
    fs::create_directories(base / "outside-empty");
    store("Temporary", cache.string());
    notifier.pick("default");
    EXPECT_EQ(run(true, 0), mtl::kMonitorDone);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].body, "Znaleziono 1 plik do usunięcia (0,0 MB) w folderze " + cache.string());
    ASSERT_EQ(notifier.shown[0].actions.size(), 2u);
    EXPECT_EQ(notifier.shown[0].actions[1].label, "Wyczyść");
    EXPECT_EQ(platform.shell.started, (std::vector<std::pair<std::string, std::string>>{{program(), cache.string()}}));
}

TEST_F(DiskMonitor, AtLoginItAnalysesAtEveryFourthStart)
{
    // Each run(false, 0) counts a start. Starts 4 and 8 act, and with a threshold of 0 every
    // acting start notifies. The shown count after each start is therefore 0, 0, 0, 1, 1, 1, 1, 2.
    std::vector<std::size_t> shownAfter;
    for (int start = 1; start <= 8; ++start) {
        EXPECT_EQ(run(false, 0), mtl::kMonitorDone);
        shownAfter.push_back(notifier.shown.size());
    }
    EXPECT_EQ(shownAfter, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1, 1, 2}));
    EXPECT_EQ(load(), "0");
}

TEST_F(DiskMonitor, NothingInTheTreesChanges)
{
    // Temporary is the outside folder the links point into. The snapshot of base covers both
    // trees, and it must match after a notified run whose action starts the fake program.
    store("Temporary", outside.string());
    const auto before = snapshot(base);
    notifier.pick("default");
    EXPECT_EQ(run(true, 0), mtl::kMonitorDone);
    EXPECT_EQ(snapshot(base), before);
    ASSERT_EQ(notifier.shown.size(), 1u);
    // The canary is counted once, for the Temporary folder that holds it, never through the
    // link to its folder.
    EXPECT_NE(notifier.shown[0].body.find("Znaleziono 1 plik do usunięcia (0,0 MB) w folderze " + outside.string()),
              std::string::npos)
        << notifier.shown[0].body;
}

TEST_F(DiskMonitor, WithoutStoredSettingsNothingIsCountedOrCreated)
{
    // Deleting the key removes Dysk, Temporary and Load. Clearing writes lets the check below see
    // only what the two runs wrote. Neither the login start nor --now writes or recreates
    // anything, and each run reports one line.
    platform.registry.deleteKey(Hive::CurrentUser, kMonitorKey);
    platform.registry.writes.clear();
    EXPECT_EQ(run(false, 0), mtl::kMonitorDone);
    EXPECT_EQ(run(true, 0), mtl::kMonitorDone);
    EXPECT_FALSE(platform.registry.keyExists(Hive::CurrentUser, kMonitorKey));
    EXPECT_TRUE(platform.registry.writes.empty());
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(DiskMonitor, ACountThatCannotBeStoredEndsTheStart)
{
    // Every change under the key fails, so even a --now start cannot store Load. The start ends
    // failed before anything is analysed or shown.
    platform.registry.failChangesUnder(Hive::CurrentUser, kMonitorKey);
    EXPECT_EQ(run(true, 0), mtl::kMonitorFailed);
    EXPECT_TRUE(notifier.shown.empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("cannot store the count of starts: ")) << notes[0];
}

TEST_F(DiskMonitor, NoFolderSetEndsQuietly)
{
    // Dysk is now empty, and Temporary is still empty from SetUp, so there is no folder. The run
    // succeeds with a single note.
    store("Dysk", "");
    EXPECT_EQ(run(true, 0), mtl::kMonitorDone);
    EXPECT_EQ(notes, std::vector<std::string>{"no folder to analyse is set"});
    EXPECT_TRUE(notifier.shown.empty());
}

TEST_F(DiskMonitor, AMissingListEndsTheStartAfterTheCount)
{
    // Each round removes one list file in a fresh platform and stores Load "3", so the start acts.
    // The start must fail with a note that names the file. Load is already "0" by then, so the
    // count is stored before the lists are read.
    for (const std::string name : {"filtr_a1.dat", mtl::kMaskIgnoreListFile, mtl::kPathIgnoreListFile}) {
        mtl::test::TestPlatform fresh;
        // Copying the registry carries Dysk and the fixture's other values into the fresh
        // platform.
        fresh.registry = platform.registry;
        fs::remove(fresh.filtersFolder() / name);
        fresh.registry.set(Hive::CurrentUser, kMonitorKey, "Load", "3");
        notes.clear();
        const mtl::MonitorServices services{fresh.registry, notifier,     fresh.shell,
                                            fresh.pump,     fresh.clock,  fresh.programFolder(),
                                            fresh.programFolder(),
                                            [this](const std::string& line) { notes.push_back(line); }};
        MonitorOptions options;
        options.thresholdBytes = 0;
        EXPECT_EQ(mtl::runDiskMonitor(services, options), mtl::kMonitorFailed) << name;
        ASSERT_EQ(notes.size(), 1u) << name;
        EXPECT_TRUE(notes[0].starts_with("cannot analyse: ")) << notes[0];
        EXPECT_NE(notes[0].find(name), std::string::npos) << notes[0];
        EXPECT_EQ(fresh.registry.value(Hive::CurrentUser, kMonitorKey, "Load"), "0") << name;
    }
    EXPECT_TRUE(notifier.shown.empty());
}

TEST_F(DiskMonitor, AFolderThatCannotBeListedIsSaidAndTheRestCounts)
{
    const fs::path cache = base / "cache";
    fs::create_directories(cache);
    writeFile(cache / "e.tmp", std::string(5000, 'e'));
    // Dysk names a folder that was never made. The run ends kMonitorFailed with one note for it,
    // yet cache is still analysed and its hit is shown.
    store("Dysk", (base / "gone").string() + "/");
    store("Temporary", cache.string());
    EXPECT_EQ(run(true, 0), mtl::kMonitorFailed);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("cannot list folder '" + (base / "gone").string())) << notes[0];
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].body, "Znaleziono 1 plik do usunięcia (0,0 MB) w folderze " + cache.string());
}

} // namespace
