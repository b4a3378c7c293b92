// The deletion against a hostile tree: links to a canary file and a canary folder where the
// scan finds them, a link that leads the walk toward the canary folder, a folder exchanged for
// a link to the canary folder between the scan and the deletion. Whatever the clean pass
// (with and without its backup) and the entry remover do, every canary byte, mode and link
// stays as it was. Also the pass's own promises: no deletion after a failed backup, nothing
// deleted that the archive does not hold, a refused entry reported and kept out of the log.
#include "core/backup/archivewalk.h"
#include "core/results/cleanrun.h"
#include "core/results/deletion.h"
#include "support/fakes.h"
#include "support/faultyfilesystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mtl {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Every entry below a folder as it stands, links not followed: content for a file, target
// for a link, and the mode bits of each (the folder itself included).
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    const auto describe = [](const fs::path& path) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) return std::string("gone");
        std::string text = "mode " + std::to_string(status.st_mode) + " uid " + std::to_string(status.st_uid);
        if (S_ISLNK(status.st_mode)) text += " -> " + fs::read_symlink(path).string();
        else if (S_ISREG(status.st_mode)) text += " bytes " + readFile(path);
        return text;
    };
    entries["."] = describe(folder);
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        entries[fs::relative(it->path(), folder).string()] = describe(it->path());
    return entries;
}

bool present(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> notDeletedPaths(const CleanOutcome& outcome)
{
    std::vector<std::string> paths;
    for (const auto& entry : outcome.notDeleted) paths.push_back(entry.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Passes each removal on to the system's remover; before the first one it runs `before`.
class RemoverWithHook final : public EntryRemover {
public:
    explicit RemoverWithHook(std::function<void()> before) : m_before(std::move(before)) {}
    RemoveResult remove(std::string_view path) override
    {
        if (m_before) std::exchange(m_before, nullptr)();
        return systemEntryRemover().remove(path);
    }

private:
    std::function<void()> m_before;
};

class HostileTree : public testing::Test {
protected:
    void SetUp() override { prepare(); }

    // A fresh tree and canary in a folder of their own.
    void prepare()
    {
        dir = std::make_unique<TempDir>();
        base = fs::canonical(dir->path());
        canary = base / "canary";
        fs::create_directories(canary / "folder" / "sub");
        writeFile(canary / "secret.tmp", "canary file bytes\n");
        ::chmod((canary / "secret.tmp").c_str(), 0640);
        writeFile(canary / "folder" / "inner.tmp", "canary folder bytes\n");
        writeFile(canary / "folder" / "sub" / "victim.tmp", "canary under the swapped name\n");
        ::chmod((canary / "folder").c_str(), 0750);

        tree = base / "tree";
        fs::create_directories(tree / "sub");
        writeFile(tree / "plain.tmp", "plain\n");
        writeFile(tree / "sub" / "victim.tmp", "the scan's victim\n");
        fs::create_symlink(canary / "secret.tmp", tree / "file-link.tmp");
        fs::create_symlink(canary / "folder", tree / "folder-link.tmp");
        // A link the walk could take into the canary folder, whose files match the masks.
        fs::create_symlink(canary / "folder", tree / "walk-into");
        fs::create_hard_link(canary / "secret.tmp", tree / "hard.tmp");
        before = snapshot(canary);
    }

    // tree/sub becomes a link to the canary folder, which holds a file of the same name.
    void swapSubForLink()
    {
        fs::rename(tree / "sub", base / "sub.moved");
        fs::create_symlink(canary / "folder" / "sub", tree / "sub");
    }

    CleanScan scan()
    {
        CleanFilters filters;
        filters.masks = {"*.tmp"};
        return scanForClean(tree.string(), filters, pump, clock);
    }

    CleanPassOptions options(bool backup)
    {
        fs::create_directories(base / "bak");
        fs::create_directories(base / "log");
        CleanPassOptions o;
        o.backup = backup;
        o.backupFolder = (base / "bak").string() + "/";
        o.logFolder = (base / "log").string() + "/";
        o.stamp = "2026-12-11 12-00-05";
        return o;
    }

    std::string in(const char* name) const { return (tree / name).string(); }

    std::unique_ptr<TempDir> dir;
    fs::path base, canary, tree;
    std::map<std::string, std::string> before;
    NoEventPump pump;
    test::FakeClock clock;
};

TEST_F(HostileTree, TheScanReportsLinksButNeverWalksThroughThem)
{
    const CleanScan found = scan();
    ASSERT_TRUE(found.complete);
    std::vector<std::string> paths;
    for (const auto& hit : found.hits) paths.push_back(hit.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{in("file-link.tmp"), in("folder-link.tmp"), in("hard.tmp"),
                                               in("plain.tmp"), in("sub/victim.tmp")}));
}

TEST_F(HostileTree, CleanPassLeavesEveryCanaryAsItWas)
{
    struct Case {
        const char* name;
        bool backup;
        bool swapBeforeBackup;  // otherwise between the backup and the first deletion
        std::vector<const char*> kept;  // hits that must stay, relative to the tree
    };
    const std::vector<Case> cases{
        // The archive stores what a link to a file leads to, so that link may go; a link to a
        // folder has nothing the archive could keep, so it stays.
        {"backup, swapped before it", true, true, {"folder-link.tmp", "sub/victim.tmp"}},
        {"backup, swapped after it", true, false, {"folder-link.tmp", "sub/victim.tmp"}},
        {"no backup", false, true, {"sub/victim.tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();

        const CleanScan found = scan();
        ASSERT_EQ(found.hits.size(), 5u);
        if (c.swapBeforeBackup) swapSubForLink();
        RemoverWithHook remover(c.swapBeforeBackup ? std::function<void()>() : [this] { swapSubForLink(); });
        const CleanOutcome outcome = runCleanPass(found, options(c.backup), remover, pump);

        EXPECT_EQ(snapshot(canary), before);
        EXPECT_FALSE(outcome.backupFailed) << outcome.backupError;
        std::vector<std::string> kept;
        for (const char* name : c.kept) kept.push_back(in(name));
        EXPECT_EQ(notDeletedPaths(outcome), kept);
        for (const char* name : {"plain.tmp", "file-link.tmp", "hard.tmp"}) EXPECT_FALSE(present(tree / name)) << name;
        // The scan's own file, moved aside with its folder, is untouched too.
        EXPECT_EQ(readFile(base / "sub.moved" / "victim.tmp"), "the scan's victim\n");
        EXPECT_TRUE(present(tree / "walk-into"));
        EXPECT_EQ(present(tree / "folder-link.tmp"), c.backup);
        EXPECT_EQ(outcome.removed, 5 - std::int64_t(c.kept.size()));
        EXPECT_TRUE(outcome.logWritten.has_value()) << outcome.logError;
    }
}

TEST_F(HostileTree, EntryRemoverTakesOnlyTheEntryItself)
{
    swapSubForLink();
    struct Case {
        std::string path;
        RemoveOutcome outcome;
        int error;  // -1: any refusal
    };
    const std::vector<Case> cases{
        {in("file-link.tmp"), RemoveOutcome::Removed, 0},
        {in("folder-link.tmp"), RemoveOutcome::Removed, 0},
        {in("hard.tmp"), RemoveOutcome::Removed, 0},
        // Through a link on the way: the folder is not entered.
        {in("sub/victim.tmp"), RemoveOutcome::Refused, -1},
        {in("walk-into/inner.tmp"), RemoveOutcome::Refused, -1},
        {in("walk-into/"), RemoveOutcome::Refused, EINVAL},
        {in("walk-into/."), RemoveOutcome::Refused, EINVAL},
        {in("walk-into/sub/.."), RemoveOutcome::Refused, EINVAL},
        // A folder is never removed, the canary's own included.
        {(canary / "folder" / "sub").string(), RemoveOutcome::Refused, EISDIR},
        {in("gone.tmp"), RemoveOutcome::Missing, 0},
    };
    for (const Case& c : cases) {
        const RemoveResult result = systemEntryRemover().remove(c.path);
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        if (c.error == -1) EXPECT_NE(result.error, 0) << c.path;
        else EXPECT_EQ(result.error, c.error) << c.path;
    }
    EXPECT_EQ(snapshot(canary), before);
    EXPECT_TRUE(present(tree / "walk-into"));
}

TEST_F(HostileTree, FailedBackupDeletesNothing)
{
    const auto treeBefore = snapshot(tree);
    const CleanScan found = scan();
    struct Case {
        const char* name;
        test::backup::Op op;
        std::string pathPart;
        std::uint64_t afterBytes = 0;
    };
    const std::vector<Case> cases{
        {"archive not created", test::backup::Op::CreateArchive, "MtlBackup_"},
        {"write fails midway", test::backup::Op::WriteArchive, "MtlBackup_", 100},
        {"archive not flushed", test::backup::Op::SyncArchive, "MtlBackup_"},
        {"a file cannot be read", test::backup::Op::ReadSource, "plain.tmp"},
        {"a file cannot be opened", test::backup::Op::OpenSource, "plain.tmp"},
    };
    for (const Case& c : cases) {
        test::backup::FaultyFileSystem files;
        files.failOn({c.op, c.pathPart, 1, c.afterBytes});
        RemoverWithHook remover({});
        const CleanOutcome outcome = runCleanPass(found, options(true), remover, pump, {}, &files);
        EXPECT_TRUE(outcome.backupFailed) << c.name;
        EXPECT_FALSE(outcome.backupError.empty()) << c.name;
        EXPECT_EQ(outcome.removed, 0) << c.name;
        EXPECT_FALSE(outcome.logWritten.has_value()) << c.name;
        EXPECT_EQ(snapshot(tree), treeBefore) << c.name;
    }
    EXPECT_EQ(snapshot(canary), before);
}

TEST_F(HostileTree, AFileTheArchiveDoesNotHoldStays)
{
    const CleanScan found = scan();
    // plain.tmp vanishes while the archive is written, and is back before the deletion.
    test::backup::FaultyFileSystem files;
    files.failOn({test::backup::Op::SourceMissing, "plain.tmp"});
    RemoverWithHook remover({});
    const CleanOutcome outcome = runCleanPass(found, options(true), remover, pump, {}, &files);
    ASSERT_FALSE(outcome.backupFailed) << outcome.backupError;
    EXPECT_EQ(notDeletedPaths(outcome), (std::vector<std::string>{in("folder-link.tmp"), in("plain.tmp")}));
    EXPECT_TRUE(present(tree / "plain.tmp"));
    EXPECT_FALSE(present(tree / "hard.tmp"));
}

// A remover that refuses chosen paths: the failure seam of the pass (tests run as root).
class RefusingRemover final : public EntryRemover {
public:
    std::vector<std::string> refused;
    RemoveResult remove(std::string_view path) override
    {
        if (std::find(refused.begin(), refused.end(), path) != refused.end()) return {RemoveOutcome::Refused, EACCES};
        return systemEntryRemover().remove(path);
    }
};

TEST_F(HostileTree, RefusedEntriesAreReportedAndKeptOutOfTheLog)
{
    const CleanScan found = scan();
    RefusingRemover remover;
    remover.refused = {in("plain.tmp")};
    fs::remove(tree / "hard.tmp");  // gone before its turn: not an error
    const CleanOutcome outcome = runCleanPass(found, options(false), remover, pump);
    ASSERT_EQ(outcome.notDeleted.size(), 1u);
    EXPECT_EQ(outcome.notDeleted[0].path, in("plain.tmp"));
    EXPECT_EQ(outcome.notDeleted[0].reason, std::strerror(EACCES));
    EXPECT_EQ(outcome.removed, 3);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_FALSE(outcome.succeeded());
    ASSERT_TRUE(outcome.logWritten.has_value()) << outcome.logError;
    const std::string log = readFile(outcome.logFile);
    EXPECT_EQ(log.find("Lokalizacja: " + in("plain.tmp")), std::string::npos);
    EXPECT_NE(log.find("Lokalizacja: " + in("file-link.tmp") + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("Lokalizacja: " + in("hard.tmp") + "\r\n"), std::string::npos) << "already gone";
    EXPECT_NE(log.find("Skasowano teraz:     4 plików"), std::string::npos) << log;
    EXPECT_EQ(snapshot(canary), before);
}

TEST_F(HostileTree, APassWithinTheSameSecondReplacesNoArchiveAndNoLog)
{
    const CleanPassOptions o = options(true);
    RemoverWithHook remover({});
    const CleanOutcome first = runCleanPass(scan(), o, remover, pump);
    writeFile(tree / "plain.tmp", "second\n");
    const CleanOutcome second = runCleanPass(scan(), o, remover, pump);
    const std::string folder = base.string();
    EXPECT_EQ(first.archive, folder + "/bak/MtlBackup_2026-12-11 12-00-05.mtb");
    EXPECT_EQ(second.archive, folder + "/bak/MtlBackup_2026-12-11 12-00-05 (2).mtb");
    EXPECT_EQ(first.logFile, folder + "/log/Miotlarz-log 2026-12-11 12-00-05.mtl");
    EXPECT_EQ(second.logFile, folder + "/log/Miotlarz-log 2026-12-11 12-00-05 (2).mtl");
    EXPECT_NE(readFile(first.logFile).find("Lokalizacja: " + in("hard.tmp")), std::string::npos);
    EXPECT_EQ(readFile(second.logFile).find("Lokalizacja: " + in("hard.tmp")), std::string::npos);
    EXPECT_EQ(second.removed, 1);
    EXPECT_EQ(second.archivedFiles, 1);
}

} // namespace
} // namespace mtl
