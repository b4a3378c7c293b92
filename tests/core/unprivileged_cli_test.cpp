// miotlarz-cli as a user who may not read or write what it meets: run as nobody through
// setpriv when the suite runs as root (root reads and writes everything, so a fault seam
// would only stand in for it). A file that cannot be read does not stop a scan; it makes a
// backup fail, and then a clean pass deletes nothing; a restore into a folder that cannot be
// written writes nothing and says so.
#include "support/fakes.h"
#include "support/hostiletree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mtl::test;
using namespace std::chrono_literals;

namespace {

class Unprivileged : public testing::Test {
protected:
    void SetUp() override
    {
        base = fs::canonical(dir.path());
        tree = base / "tree";
        for (const char* folder : {"tree/sub", "bak", "log", "tmp", "home", "config", "program/Filtry", "restore", "out"})
            fs::create_directories(base / folder);
        writeFile(base / "program/Filtry/filtr_ignoralplik.dat", "");
        writeFile(base / "program/Filtry/filtr_ignoraltyp.dat", "");
        writeFile(base / "masks.dat", "*.tmp\r\n");
        writeFile(tree / "a.tmp", "alpha");
        writeFile(tree / "locked.tmp", "secret");
        writeFile(tree / "sub/z.tmp", "zulu");
        // Everything may be read and written by the other user, but for what each case takes away.
        for (const auto& entry : fs::recursive_directory_iterator(base))
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666));
        fs::permissions(base, fs::perms(0755));
        fs::permissions(tree / "locked.tmp", fs::perms::none);
        fs::permissions(out.path(), fs::perms(0777));
    }

    GuardedRun cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), MIOTLARZ_CLI);
        return runGuarded(args, out.path(), 120s,
                          {"MIOTLARZ_HOME=" + (base / "program").string(),
                           "XDG_CONFIG_HOME=" + (base / "config").string(), "TMPDIR=" + (base / "tmp").string(),
                           "HOME=" + (base / "home").string()},
                          true);
    }

    std::size_t entriesIn(const fs::path& folder) const
    {
        return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    TempDir dir, out;
    fs::path base, tree;
};

TEST_F(Unprivileged, AnUnreadableFileDoesNotStopTheScan)
{
    const GuardedRun run = cli({"scan", "--masks", (base / "masks.dat").string(), tree.string()});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : {"a.tmp", "locked.tmp", "sub/z.tmp"})
        EXPECT_NE(run.out.find((tree / name).string() + "\n"), std::string::npos) << name << "\n" << run.out;
}

TEST_F(Unprivileged, AnUnreadableFileFailsTheBackup)
{
    const std::string archive = (base / "bak" / "a.mtb").string();
    const GuardedRun run = cli({"archive", "create", archive, (tree / "*.tmp").string()});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("locked.tmp"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(tree / "a.tmp"), "alpha");
}

TEST_F(Unprivileged, AnUnreadableHitMakesTheCleanPassDeleteNothing)
{
    const GuardedRun run = cli({"clean", "--masks", (base / "masks.dat").string(), "--backup-dir",
                                (base / "bak").string(), "--log-dir", (base / "log").string(), tree.string()});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nothing was deleted"), std::string::npos) << run.err;
    for (const char* name : {"a.tmp", "sub/z.tmp"}) EXPECT_TRUE(fs::exists(tree / name)) << name;
    EXPECT_EQ(entriesIn(base / "log"), 0u);
    EXPECT_EQ(entriesIn(base / "bak"), 0u) << "no half-written archive is left";
}

TEST_F(Unprivileged, AFileThatCannotBeDeletedIsReportedAndTheRestGoes)
{
    fs::permissions(tree / "locked.tmp", fs::perms(0666));
    fs::permissions(tree / "sub", fs::perms(0555));
    const GuardedRun run = cli({"clean", "--masks", (base / "masks.dat").string(), "--backup-dir",
                                (base / "bak").string(), "--log-dir", (base / "log").string(), tree.string()});
    fs::permissions(tree / "sub", fs::perms(0777));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("not deleted: " + (tree / "sub/z.tmp").string()), std::string::npos) << run.err;
    EXPECT_EQ(readFile(tree / "sub/z.tmp"), "zulu");
    for (const char* name : {"a.tmp", "locked.tmp"}) EXPECT_FALSE(fs::exists(tree / name)) << name;
    EXPECT_EQ(entriesIn(base / "bak"), 1u);
}

TEST_F(Unprivileged, ARestoreIntoAFolderThatCannotBeWrittenWritesNothing)
{
    // The archive is made by root (or whoever runs the suite), readable by the other user.
    fs::permissions(tree / "locked.tmp", fs::perms(0644));
    const std::string archive = (base / "bak" / "a.mtb").string();
    const auto made = runGuarded({MIOTLARZ_CLI, "archive", "create", archive, (tree / "*.tmp").string()}, out.path(), 120s);
    ASSERT_EQ(made.status, 0) << made.err;
    fs::permissions(archive, fs::perms(0644));
    fs::permissions(base / "restore", fs::perms(0555));
    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "by stored paths" : "by names");
        std::vector<std::string> args{"archive", "restore", "--to", (base / "restore").string()};
        if (fullPath) args.push_back("--full-path");
        args.push_back(archive);
        const GuardedRun run = cli(args);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(entriesIn(base / "restore"), 0u);
    }
    // Nor to the stored paths, when the files' folder refuses writing.
    fs::remove(tree / "a.tmp");
    fs::permissions(tree, fs::perms(0555));
    const GuardedRun run = cli({"archive", "restore", archive});
    fs::permissions(tree, fs::perms(0777));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_FALSE(fs::exists(tree / "a.tmp"));
    EXPECT_EQ(readFile(tree / "sub/z.tmp"), "zulu");
}

} // namespace
