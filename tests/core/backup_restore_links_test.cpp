// Restore against a tree that changes under it: a folder the restore made, swapped for a link
// to an outside folder at each step between its creation and the file's (through the file
// system seam, and for real by a second thread exchanging the two), and the links a restore to
// the stored paths may pass through (the restoring user's and root's, never another user's).
// Nothing may ever land outside the destination, and every file not written back is named.
#include "backup_fixture.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using namespace mtl::test::backup;

using Fixture = RestoreFixture;
constexpr std::uint32_t kNobody = 65534;

// Entries below `root`: "nothing landed there" counts empty files and folders too.
std::uintmax_t entriesBelow(const fs::path& root)
{
    std::uintmax_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        (void)entry;
        ++count;
    }
    return count;
}

class BackupRestoreLinks : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Threads, BackupRestoreLinks, testing::Values(0, 1));

TEST_P(BackupRestoreLinks, FolderSwappedForALinkBeforeItIsOpenedRefusesItsFiles)
{
    Fixture f(GetParam());
    const auto dest = f.path("dest"), outside = f.path("outside");
    fs::create_directories(outside);
    f.files.afterMakeFolder = [&](const fs::path& made) {
        if (made.filename() != "sub") return;
        fs::rename(made, dest / "moved");
        fs::create_symlink(outside, made);
    };
    const auto archive = f.archive(header(0, 3) + record("/sub/one.txt", kStored, rawBlock("one"))
                                   + record("/sub/two.txt", kStored, rawBlock("two"))
                                   + record("/top.txt", kStored, rawBlock("top")) + kEnd);
    f.component.RestoreFullPath = true;
    EXPECT_FALSE(f.component.Restore(archive, dest.string()));
    EXPECT_EQ(entriesBelow(outside), 0u);
    EXPECT_EQ(f.component.refusedFiles(),
              (std::vector<std::string>{(dest / "sub/one.txt").string(), (dest / "sub/two.txt").string()}));
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{1}) << "reported once, at the end";
    EXPECT_EQ(mtl::test::readFile(dest / "top.txt"), "top");
    EXPECT_EQ(f.component.FilesDone(), 1);
}

TEST_P(BackupRestoreLinks, FolderSwappedAfterItIsOpenedKeepsItsFiles)
{
    // The folder is held open from the moment it was made: its files go where it went,
    // never where the link at its old name points.
    Fixture f(GetParam());
    const auto dest = f.path("dest"), outside = f.path("outside");
    fs::create_directories(outside);
    bool swapped = false;
    f.files.beforeCreateRestored = [&](const std::string& target) {
        if (swapped || target.find("/sub/") == std::string::npos) return;
        swapped = true;
        fs::rename(dest / "sub", dest / "moved");
        fs::create_symlink(outside, dest / "sub");
    };
    const auto archive = f.archive(header(0, 2) + record("/sub/one.txt", kStored, rawBlock("one"))
                                   + record("/sub/two.txt", kStored, rawBlock("two")) + kEnd);
    f.component.RestoreFullPath = true;
    EXPECT_TRUE(f.component.Restore(archive, dest.string()));
    EXPECT_TRUE(swapped);
    EXPECT_EQ(entriesBelow(outside), 0u);
    EXPECT_EQ(mtl::test::readFile(dest / "moved/one.txt"), "one");
    EXPECT_EQ(mtl::test::readFile(dest / "moved/two.txt"), "two");
}

TEST_P(BackupRestoreLinks, StoredPathsPassOnlyTheRestoringUsersAndRootsLinks)
{
    // "via" is a link on the way to the stored file; it may lead through "hop", a second link.
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        bool twoLinks;
        std::optional<std::uint32_t> viaOwner, hopOwner;  // reported through the seam
        bool realOwner;  // as root: the link really belongs to that user (lchown)
        bool followed;
    } cases[] = {
        {"own link", false, std::nullopt, std::nullopt, false, true},
        {"root's link", false, 0u, std::nullopt, false, true},
        {"own link to own link", true, std::nullopt, std::nullopt, false, true},
        {"another user's link", false, kNobody, std::nullopt, false, false},
        {"another user's link, really his", false, kNobody, std::nullopt, true, false},
        {"own link to another user's link", true, std::nullopt, kNobody, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(GetParam());
        const auto real = f.path("real");
        fs::create_directories(real);
        const auto via = f.path("via"), hop = f.path("hop");
        if (c.twoLinks) {
            fs::create_symlink("real", hop);
            fs::create_symlink("hop", via);
        } else {
            fs::create_symlink(real, via);
        }
        const auto owned = [&](const fs::path& link, std::optional<std::uint32_t> owner) {
            if (!owner) return;
            if (c.realOwner && root) {
                ASSERT_EQ(::lchown(link.c_str(), *owner, *owner), 0);
            } else {
                f.files.linkOwners[link.string()] = *owner;
            }
        };
        owned(via, c.viaOwner);
        owned(hop, c.hopOwner);
        const std::string stored = (via / "file.txt").string();
        const auto archive = f.archive(header(0, 1) + record(stored, kStored, rawBlock("data")) + kEnd);
        EXPECT_EQ(f.component.Restore(archive, ""), c.followed);
        if (c.followed) {
            EXPECT_EQ(mtl::test::readFile(real / "file.txt"), "data");
            EXPECT_TRUE(f.component.refusedFiles().empty());
        } else {
            EXPECT_TRUE(fs::is_empty(real));
            EXPECT_EQ(f.component.refusedFiles(), std::vector<std::string>{stored});
            EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{1});
        }
    }
}

TEST(BackupRestoreLinksRace, ExchangingAFolderWithALinkNeverSendsBytesOutside)
{
    // A second thread keeps exchanging a folder the restore made with a link to an outside
    // folder while many small files are restored into it, for a bounded number of rounds.
    constexpr int kFiles = 300, kRounds = 8;
    constexpr auto kTimeLimit = std::chrono::seconds(10);
    Fixture f;
    const auto src = f.path("src/deep");
    fs::create_directories(src);
    for (int i = 0; i < kFiles; ++i) mtl::test::writeFile(src / ("f" + std::to_string(i)), std::string(100 + i, 'x'));
    const std::string archive = f.backup({f.path("src/deep/*")});
    const auto outside = f.path("outside");
    fs::create_directories(outside);

    // The first folder the restore makes below the destination.
    const fs::path relative = f.path("src").relative_path();
    const std::string first = relative.begin()->string();
    const auto begun = std::chrono::steady_clock::now();
    int exchanges = 0;
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() - begun < kTimeLimit; ++round) {
        SCOPED_TRACE(round);
        const auto dest = f.path("dest" + std::to_string(round));
        fs::create_directories(dest);
        fs::create_symlink(outside, dest / "link");
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            const std::string a = (dest / first).string(), b = (dest / "link").string();
            while (!done.load()) {
                if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++exchanges;
            }
        });
        f.component.RestoreFullPath = true;
        f.component.Restore(archive, dest.string());
        done = true;
        swapper.join();
        ASSERT_EQ(entriesBelow(outside), 0u) << "written outside the destination";
        // Whatever was not written back is named; nothing else was left out.
        EXPECT_EQ(f.component.FilesDone() + int(f.component.refusedFiles().size()), kFiles);
    }
    EXPECT_GT(exchanges, 0) << "the folders were never exchanged";
}

} // namespace
