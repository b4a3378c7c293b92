// The walk against hostile trees: folders exchanged for links to an outside folder while it
// runs (at a chosen moment through the lister seam, and for real from a second thread), a
// tree deeper than PATH_MAX, folders that can be read but not searched; the opening of paths
// below a folder that all of it rests on; and attribute clearing that must meet only the file
// the walk saw.
#include "core/common/beneath.h"
#include "core/scan/easyfilesearch.h"
#include "core/scan/intake.h"
#include "support/fakes.h"
#include "support/scriptedlister.h"
#include "support/walkrun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mtl;
using mtl::test::ScriptedLister;
using mtl::test::TempDir;
using mtl::test::WalkRun;
using mtl::test::execute;
using mtl::test::writeFile;

namespace {

bool anyReportHolds(const WalkRun& run, std::string_view text)
{
    for (const auto& report : run.reports)
        if (report.find(text) != std::string::npos) return true;
    return false;
}

// ---- opening below a folder ----

struct BeneathCase {
    const char* name;
    std::string relative;
    int error;  // 0: opened
};

class OpenBeneath : public testing::TestWithParam<BeneathCase> {};

TEST_P(OpenBeneath, RefusesLinksAndWaysOutWithAndWithoutOpenat2)
{
    const BeneathCase& c = GetParam();
    TempDir dir;
    fs::create_directories(dir.path() / "root/a/b");
    fs::create_directories(dir.path() / "outside");
    fs::create_symlink(dir.path() / "outside", dir.path() / "root/out");
    fs::create_symlink("../..", dir.path() / "root/a/up");
    fs::create_symlink("b", dir.path() / "root/a/same");
    writeFile(dir.path() / "root/file", "");
    const UniqueFd root(::open((dir.path() / "root").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(root);
    for (const bool byComponents : {false, true}) {
        SCOPED_TRACE(byComponents ? "one name at a time" : "openat2");
        int error = -1;
        const UniqueFd fd = byComponents ? openComponentsBeneath(root.get(), c.relative, O_RDONLY | O_DIRECTORY, error)
                                         : openBeneath(root.get(), c.relative, O_RDONLY | O_DIRECTORY, error);
        EXPECT_EQ(fd.valid(), c.error == 0);
        EXPECT_EQ(error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenBeneath,
    testing::Values(BeneathCase{"Folder", "a/b", 0}, BeneathCase{"Itself", "", 0},
                    BeneathCase{"LinkLast", "out", ELOOP}, BeneathCase{"LinkOnTheWay", "out/x", ELOOP},
                    BeneathCase{"LinkInside", "a/same", ELOOP}, BeneathCase{"LinkUpAndOut", "a/up/outside", ELOOP},
                    BeneathCase{"DotDotOut", "../outside", EXDEV}, BeneathCase{"NotAFolder", "file", ENOTDIR},
                    BeneathCase{"Missing", "a/nothing", ENOENT}),
    [](const testing::TestParamInfo<BeneathCase>& p) { return std::string(p.param.name); });

// ---- a folder exchanged for a link at the moment it is opened ----

struct SwapCase {
    const char* name;
    std::string swapped;  // the folder exchanged for a link to the outside folder
    std::string opened;   // the folder whose opening it precedes, where the walk must stop
};

class WalkSwap : public testing::TestWithParam<SwapCase> {};

TEST_P(WalkSwap, StopsAtTheFolderAndListsNothingOutside)
{
    const SwapCase& c = GetParam();
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "listing ahead" : "listing on the walking thread");
        TempDir dir;
        const std::string root = (dir.path() / "root").string();
        for (const char* file : {"root/a.tmp", "root/victim/b.tmp", "root/victim/inner/c.tmp",
                                 "outside/secret.tmp", "outside/inner/secret2.tmp"}) {
            fs::create_directories((dir.path() / file).parent_path());
            writeFile(dir.path() / file, "");
        }
        ScriptedLister lister;
        lister.beforeOpen = [&](const std::string& path) {
            if (path != root + "/" + c.opened + "/") return;
            fs::rename(root + "/" + c.swapped, dir.path() / "moved-away");
            fs::create_symlink(dir.path() / "outside", root + "/" + c.swapped);
        };
        NoEventPump pump;
        TEasyFileSearch search(pump, lister);
        search.RootPath = root;
        search.ListAhead = ahead;
        search.setFileNames({"*.tmp"});
        const WalkRun run = execute(search);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(search.ListingError(), ELOOP);
        ASSERT_FALSE(run.folders.empty());
        EXPECT_EQ(run.folders.back(), root + "/" + c.opened);
        EXPECT_FALSE(anyReportHolds(run, "secret")) << testing::PrintToString(run.reports);
        for (const auto& [path, entries] : lister.listed)
            for (const auto& name : entries) EXPECT_EQ(name.find("secret"), std::string::npos) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkSwap,
                         testing::Values(SwapCase{"TheFolderItself", "victim", "victim"},
                                         SwapCase{"ItsParent", "victim", "victim/inner"}),
                         [](const testing::TestParamInfo<SwapCase>& p) { return std::string(p.param.name); });

// The same race for real: a second thread keeps exchanging a folder of the tree with a link to
// an outside folder while the tree is scanned again and again. No scan may report anything of
// the outside folder; each either lists the tree or stops at the exchanged folder.
TEST(WalkRace, ExchangingAFolderAndALinkNeverLeadsOutside)
{
    TempDir dir;
    const std::string root = (dir.path() / "root").string();
    for (const char* file : {"root/a.tmp", "root/swap/inside.tmp", "root/swap/sub/deeper.tmp", "outside/escape.tmp",
                             "outside/sub/escape2.tmp"}) {
        fs::create_directories((dir.path() / file).parent_path());
        writeFile(dir.path() / file, "");
    }
    // More folders around the exchanged one, so that the listing and the opening are apart.
    for (int i = 0; i < 20; ++i) writeFile(dir.path() / ("root/swap/f" + std::to_string(i) + ".tmp"), "");
    fs::create_symlink(dir.path() / "outside", root + "/link");

    std::atomic<bool> stop{false};
    std::atomic<long> exchanges{0};
    std::thread exchanger([&] {
        const std::string a = root + "/swap", b = root + "/link";
        while (!stop.load()) {
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++exchanges;
        }
    });
    int escapes = 0, stopped = 0, scans = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (; scans < 200 && std::chrono::steady_clock::now() < until; ++scans) {
        NoEventPump pump;
        TEasyFileSearch search(pump);
        search.RootPath = root;
        search.setFileNames({"*.tmp"});
        const WalkRun run = execute(search);
        if (anyReportHolds(run, "escape")) ++escapes;
        if (!run.result) ++stopped;
    }
    stop = true;
    exchanger.join();
    EXPECT_EQ(escapes, 0) << "of " << scans << " scans";
    EXPECT_GT(exchanges.load(), 0);
    RecordProperty("scans", scans);
    RecordProperty("stopped", stopped);
}

// ---- deeper than PATH_MAX ----

TEST(WalkDepth, TreeDeeperThanPathMaxIsScannedWhole)
{
    TempDir dir;
    const UniqueFd top(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(top);
    ASSERT_EQ(::mkdirat(top.get(), "tree", 0755), 0);
    constexpr int depth = 1400;  // "dd/" each: 4 200 bytes below the root
    {
        UniqueFd folder(::openat(top.get(), "tree", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder);
        for (int level = 0; level < depth; ++level) {
            if (level % 100 == 0) UniqueFd(::openat(folder.get(), "x.tmp", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            ASSERT_EQ(::mkdirat(folder.get(), "dd", 0755), 0);
            folder = UniqueFd(::openat(folder.get(), "dd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ASSERT_TRUE(folder);
        }
        UniqueFd(::openat(folder.get(), "last.tmp", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    NoEventPump pump;
    TEasyFileSearch search(pump);
    search.RootPath = (dir.path() / "tree").string();
    search.setFileNames({"*.tmp"});
    const WalkRun run = execute(search);
    test::removeTreeAt(top.get(), "tree");
    EXPECT_TRUE(run.result) << "stopped with errno " << search.ListingError() << " at " << run.folders.back().size();
    EXPECT_EQ(search.ListingError(), 0);
    EXPECT_EQ(run.folders.size(), std::size_t(depth + 1));
    ASSERT_EQ(run.reports.size(), std::size_t(depth / 100 + 1));
    EXPECT_TRUE(run.reports.back().ends_with("/dd/last.tmp"));
    EXPECT_GT(run.reports.back().size(), std::size_t(PATH_MAX));
    EXPECT_FALSE(fs::exists(dir.path() / "tree"));
}

// ---- read without search permission ----

struct UnsearchableCase {
    const char* name;
    bool withholdTypes;  // then the look-up happens while the folder is listed
};

class WalkUnsearchable : public testing::TestWithParam<UnsearchableCase> {};

TEST_P(WalkUnsearchable, FolderWhoseEntriesCannotBeLookedUpStopsTheWalk)
{
    TempDir dir;
    const std::string root = dir.path().string();
    for (const char* file : {"a.tmp", "locked/b.tmp", "locked/c.tmp"}) {
        fs::create_directories((dir.path() / file).parent_path());
        writeFile(dir.path() / file, "");
    }
    ScriptedLister lister;
    lister.withholdTypes = GetParam().withholdTypes;
    lister.failLookUp[root + "/locked/"] = EACCES;
    NoEventPump pump;
    TEasyFileSearch search(pump, lister);
    search.RootPath = root;
    search.setFileNames({"*.tmp"});
    const WalkRun run = execute(search);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(search.ListingError(), EACCES);
    EXPECT_EQ(run.folders.back(), root + "/locked");
    EXPECT_EQ(run.reports, std::vector<std::string>{root + "/a.tmp"});
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkUnsearchable,
                         testing::Values(UnsearchableCase{"TypesListed", false}, UnsearchableCase{"TypesLookedUp", true}),
                         [](const testing::TestParamInfo<UnsearchableCase>& p) { return std::string(p.param.name); });

struct Finished {
    int status = -1;
    std::string out, err;
};

// Runs a program with its arguments (no shell), as the unprivileged user "nobody" (65534)
// through setpriv when this is root, and gives its exit status and output.
Finished runUnprivileged(std::vector<std::string> command, const fs::path& scratch)
{
    if (::geteuid() == 0)
        command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    const fs::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    Finished finished;
    const pid_t child = ::fork();
    if (child < 0) return finished;
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        std::vector<char*> argv;
        for (auto& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.out = test::readFile(outFile);
    finished.err = test::readFile(errFile);
    return finished;
}

// A real folder with read but without search permission, for a user who is not root.
TEST(WalkUnsearchable, ReadableButNotSearchableFolderForAnUnprivilegedUser)
{
    TempDir dir;
    TempDir scratch;
    const std::string root = (dir.path() / "tree").string();
    for (const char* file : {"tree/a.tmp", "tree/ro/b.tmp", "masks.dat"}) {
        fs::create_directories((dir.path() / file).parent_path());
        writeFile(dir.path() / file, "");
    }
    writeFile(dir.path() / "masks.dat", "*.tmp\r\n");
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(scratch.path(), fs::perms(0777));
    fs::permissions(root + "/ro", fs::perms(0444));

    const Finished result = runUnprivileged(
        {MIOTLARZ_CLI, "scan", "--masks", (dir.path() / "masks.dat").string(), root}, scratch.path());
    fs::permissions(root + "/ro", fs::perms(0755));

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("'" + root + "/ro'"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(root + "/a.tmp"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("b.tmp"), std::string::npos) << result.out;
}

// ---- attribute clearing ----

FileIdentity identityOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return FileIdentity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

struct ModeCase {
    const char* name;
    mode_t before;
    mode_t after;
};

class ClearAttributes : public testing::TestWithParam<ModeCase> {};

// Set-id and sticky bits are never granted nor kept; only the owner's write bit is added.
TEST_P(ClearAttributes, GivesOwnerWriteAndNoSpecialBits)
{
    const ModeCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "f.tmp";
    writeFile(file, "x");
    ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
    ASSERT_EQ(modeOf(file), c.before);  // the set-id bits really are there to begin with
    clearAllAttributes(file, identityOf(file));
    EXPECT_EQ(modeOf(file), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearAttributes,
                         testing::Values(ModeCase{"Plain", 0444, 0644}, ModeCase{"SetUid", 04555, 0755},
                                         ModeCase{"SetGid", 02444, 0644}, ModeCase{"BothSetIds", 06400, 0600},
                                         ModeCase{"Sticky", 01444, 0644}, ModeCase{"NoPermissionAtAll", 0, 0200}),
                         [](const testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

// The name is given to something else after the walk saw the file: a link to an outside file,
// or another file. Nothing is changed then, neither the link nor what it points to. The very
// file the walk saw, reached through a linked folder (a root chosen through a link), is
// cleared: the change lands on that file and nothing else.
TEST(ClearAttributes, OnlyTheFileTheWalkSaw)
{
    enum Swap { ToLink, ToOtherFile, BehindLinkedFolder };
    for (const Swap swap : {ToLink, ToOtherFile, BehindLinkedFolder}) {
        SCOPED_TRACE(swap);
        TempDir dir;
        fs::create_directories(dir.path() / "tree/sub");
        const fs::path file = dir.path() / "tree/sub/f.tmp", outside = dir.path() / "outside.txt";
        writeFile(file, "x");
        writeFile(outside, "y");
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(outside.c_str(), 0444), 0);
        const FileIdentity seen = identityOf(file);
        fs::path target = file;
        switch (swap) {
        case ToLink:
            fs::rename(file, dir.path() / "moved.tmp");
            fs::create_symlink(outside, file);
            break;
        case ToOtherFile:
            fs::rename(file, dir.path() / "moved.tmp");
            fs::copy_file(outside, file);
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
            break;
        case BehindLinkedFolder:
            // The very file, reached through a link to its folder.
            fs::create_directory_symlink(dir.path() / "tree/sub", dir.path() / "tree/linked");
            target = dir.path() / "tree/linked/f.tmp";
            break;
        }
        clearAllAttributes(target, seen);
        EXPECT_EQ(modeOf(outside), 0444u);
        // The file the walk saw, under whatever name it has now, and what took its name.
        if (swap == BehindLinkedFolder) {
            EXPECT_EQ(modeOf(file), 0644u);
            EXPECT_TRUE(fs::is_symlink(dir.path() / "tree/linked"));
        } else {
            EXPECT_EQ(modeOf(swap == ToLink ? dir.path() / "moved.tmp" : file), 0444u);
        }
    }
}

// Through the walk: the file is exchanged for a link between the walk's look-up and the
// clearing, which is what the window does with every found read-only file.
TEST(ClearAttributes, FileSwappedForALinkAfterTheWalkSawIt)
{
    TempDir dir;
    fs::create_directories(dir.path() / "tree");
    const fs::path outside = dir.path() / "outside.tmp";
    writeFile(outside, "y");
    for (const char* name : {"kept.tmp", "swapped.tmp"}) writeFile(dir.path() / "tree" / name, "x");
    for (const fs::path& path : {outside, dir.path() / "tree/kept.tmp", dir.path() / "tree/swapped.tmp"})
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    NoEventPump pump;
    TEasyFileSearch search(pump);
    search.RootPath = (dir.path() / "tree").string();
    search.setFileNames({"*.tmp"});
    int cleared = 0;
    search.OnFileFound = [&](const TFileInformations& file) {
        const fs::path path = file.Path + file.Name;
        if (file.Name == "swapped.tmp") {
            fs::remove(path);
            fs::create_symlink(outside, path);
        }
        clearAllAttributes(path, FileIdentity{file.Device, file.Inode});
        ++cleared;
    };
    ASSERT_TRUE(search.Execute());
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(modeOf(outside), 0444u);
    EXPECT_EQ(modeOf(dir.path() / "tree/kept.tmp"), 0644u);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "tree/swapped.tmp"));
}

} // namespace
