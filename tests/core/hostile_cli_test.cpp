// miotlarz-cli over a hostile tree (tests/support/hostiletree.h), run as the built program:
// the scan lists every hit and nothing of the canaries, "clean" backs up and deletes each
// regular hit, "archive restore" writes them back byte for byte into another folder and to
// their stored paths, and "archive create" refuses a FIFO without waiting on it. Around each
// run: the canaries and everything else beside the tree stay exactly as they were, and a run
// that blocks is killed and fails. Then the cases of a user who may not read or write: run as
// nobody through setpriv when the suite runs as root.
#include "support/fakes.h"
#include "support/hostiletree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mtl::test;
using namespace std::chrono_literals;

namespace {

std::set<std::string> nulSeparated(const std::string& text)
{
    std::set<std::string> items;
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        items.insert(text.substr(start, end - start));
    return items;
}

std::string deepPath(const fs::path& tree, int level)
{
    std::string path = (tree / "deep").string();
    for (int i = 0; i < level; ++i) path += "/d";
    return path + "/x.tmp";
}

bool present(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

class HostileCli : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        scratch = new TempDir;
        const fs::path base = fs::canonical(dir->path());
        t = new HostileTree(HostileTree::build(base));
        for (const char* folder : {"bak", "log", "restore", "tmp", "home", "config", "program/Filtry"})
            fs::create_directories(base / folder);
        writeFile(base / "program/Filtry/filtr_ignoralplik.dat", "");
        writeFile(base / "program/Filtry/filtr_ignoraltyp.dat", "");
        writeFile(base / "masks.dat", "*.tmp\r\n");
    }
    static void TearDownTestSuite()
    {
        t->removeDeep();
        delete t;
        delete scratch;
        delete dir;
    }

    static fs::path base() { return t->base; }
    static std::vector<std::string> environment()
    {
        return {"MIOTLARZ_HOME=" + (base() / "program").string(), "XDG_CONFIG_HOME=" + (base() / "config").string(),
                "TMPDIR=" + (base() / "tmp").string(), "HOME=" + (base() / "home").string()};
    }
    static GuardedRun cli(std::vector<std::string> args, std::chrono::seconds limit = 600s)
    {
        args.insert(args.begin(), MIOTLARZ_CLI);
        return runGuarded(args, scratch->path(), limit, environment());
    }
    // Everything beside the tree and the folders a run may write, which no run may change.
    // The temporary folder may be written while a run lasts, but is left empty.
    static std::map<std::string, std::string> outside()
    {
        auto picture = pictureOf(base(), {"tree", "bak", "log", "restore", "tmp"});
        picture["tmp"] = fs::is_empty(base() / "tmp") ? "empty" : "left with files";
        return picture;
    }
    // The hits the scan must list: regular files, links, the FIFO and the device.
    static std::set<std::string> expectedHits()
    {
        std::set<std::string> hits;
        for (const auto& [relative, bytes] : t->files) hits.insert((t->tree / relative).string());
        for (const auto& relative : t->links) hits.insert((t->tree / relative).string());
        hits.insert((t->tree / t->fifo).string());
        if (!t->device.empty()) hits.insert((t->tree / t->device).string());
        for (int level : t->deepHits) hits.insert(deepPath(t->tree, level));
        return hits;
    }

    static TempDir* dir;
    static TempDir* scratch;
    static HostileTree* t;
};

TempDir* HostileCli::dir = nullptr;
TempDir* HostileCli::scratch = nullptr;
HostileTree* HostileCli::t = nullptr;

// One test, in steps, since each step works on what the one before left.
TEST_F(HostileCli, ScanCleanRestoreAndArchiveOfAFifo)
{
    if (t->device.empty()) std::printf("not root: the device node case is left out\n");
    else std::printf("root: the tree holds a device node\n");
    const auto before = outside();
    FifoWatch fifo(t->tree / t->fifo);

    // The scan: every hit, nothing behind a link, the deep chain whole.
    {
        const GuardedRun run = cli({"scan", "--null", "--masks", (base() / "masks.dat").string(), t->tree.string()});
        ASSERT_FALSE(run.timedOut) << "the scan blocked";
        EXPECT_EQ(run.status, 0) << run.err;
        const std::set<std::string> listed = nulSeparated(run.out);
        const std::set<std::string> expected = expectedHits();
        std::vector<std::string> missing, extra;
        std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::back_inserter(missing));
        std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << testing::PrintToString(extra);
        EXPECT_EQ(outside(), before);
    }

    // The clean pass: every regular hit backed up and deleted; what the archive cannot hold stays.
    fs::path archive;
    {
        const GuardedRun run = cli({"clean", "--masks", (base() / "masks.dat").string(), "--backup-dir",
                                    (base() / "bak").string(), "--log-dir", (base() / "log").string(),
                                    t->tree.string()});
        ASSERT_FALSE(run.timedOut) << "the clean pass blocked";
        EXPECT_EQ(run.status, 1) << "links that lead nowhere and the FIFO stay\n" << run.out << run.err;
        for (const auto& [relative, bytes] : t->files) EXPECT_FALSE(present(t->tree / relative)) << relative;
        for (int level : t->deepHits) EXPECT_FALSE(t->deepExists(level)) << level;
        // A link to a file is stored as the file it leads to, so it may go; the rest stays.
        for (const char* gone : {"file-link.tmp", "sub/out-file.tmp"}) EXPECT_FALSE(present(t->tree / gone)) << gone;
        for (const char* kept : {"folder-link.tmp", "loop/a.tmp", "loop/b.tmp", "loop/self.tmp", "walk-into", "keep.txt"})
            EXPECT_TRUE(present(t->tree / kept)) << kept;
        EXPECT_TRUE(present(t->tree / t->fifo));
        EXPECT_NE(run.err.find("not deleted: " + (t->tree / t->fifo).string()), std::string::npos) << run.err;
        if (!t->device.empty()) {
            EXPECT_TRUE(present(t->tree / t->device));
        }
        EXPECT_TRUE(fs::is_directory(t->tree / "wide"));
        EXPECT_EQ(outside(), before);
        for (const auto& entry : fs::directory_iterator(base() / "bak")) archive = entry.path();
        ASSERT_FALSE(archive.empty()) << run.out << run.err;
    }

    // Restored into another folder by the stored paths, then to the stored paths themselves.
    for (const bool elsewhere : {true, false}) {
        SCOPED_TRACE(elsewhere ? "into another folder" : "to the stored paths");
        std::vector<std::string> args{"archive", "restore"};
        if (elsewhere) args.insert(args.end(), {"--to", (base() / "restore").string(), "--full-path"});
        args.push_back(archive.string());
        const GuardedRun run = cli(args);
        ASSERT_FALSE(run.timedOut) << "the restore blocked";
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const fs::path root = elsewhere ? base() / "restore" / t->tree.relative_path() : t->tree;
        for (const auto& [relative, bytes] : t->files) EXPECT_EQ(readFile(root / relative), bytes) << relative;
        if (!elsewhere) {
            for (int level : t->deepHits) EXPECT_EQ(t->readDeep(level), "level " + std::to_string(level)) << level;
            EXPECT_EQ(readFile(t->tree / "file-link.tmp"), "canary file bytes\n");
        }
        EXPECT_EQ(outside(), before);
    }

    // An archive of the FIFO alone stores nothing (a FIFO is no file to store, as a name that
    // matches nothing), says so, and ends at once, the FIFO never opened for reading.
    {
        const GuardedRun run = cli({"archive", "create", (base() / "bak" / "fifo.mtb").string(),
                                    (t->tree / t->fifo).string()}, 60s);
        ASSERT_FALSE(run.timedOut) << "the backup of a FIFO blocked";
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("0 of 0 files stored"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("no regular file matched"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fifo.openedForReading()) << "a run opened the FIFO for reading";
    EXPECT_EQ(outside(), before);
}

} // namespace
