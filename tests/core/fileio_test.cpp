// Atomic replacement of files and its pieces: the permissions of a new and of a replaced file,
// a link at the target, writes that fail on the way (nothing but the old file may be left),
// the temporary names, and the descriptor owner.
#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/uniquefd.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using mtl::test::readFile;
using mtl::test::TempDir;
using mtl::test::writeFile;

// Every name directly in the folder, used to check that nothing but the target is left beside it.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// lstat reports a link's own mode rather than its target's. The mask 07777 keeps the permission
// and set-id bits and drops the file type.
mode_t modeOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// Sets the creation mask for one test and puts the old one back.
class UmaskScope {
public:
    // umask returns the previous mask, which is kept and put back by the destructor when the
    // test's scope ends.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(WriteFileAtomic, NewFileTakesTheCreationMask)
{
    // A new file gets 0666 minus the mask: 022 gives 0644, and 0277 gives 0666 & ~0277 = 0400.
    const struct {
        mode_t umask, mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0277, 0400}};
    for (const auto& c : cases) {
        TempDir dir;
        const UmaskScope scope(c.umask);
        const auto file = dir.path() / "nowy.dat";
        mtl::writeFileAtomic(file, "treść");
        EXPECT_EQ(modeOf(file), c.mode) << "umask " << std::oct << c.umask;
        EXPECT_EQ(readFile(file), "treść");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"nowy.dat"});
    }
}

TEST(WriteFileAtomic, ReplacedFileKeepsItsPermissionsButNoSetIdBits)
{
    const UmaskScope scope(022);
    const struct {
        mode_t before, after;
    } cases[] = {{0640, 0640}, {0600, 0600}, {0400, 0400}, {0777, 0777},
                 {04755, 0755}, {02750, 0750}, {06711, 0711}, {01666, 0666}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "lista.dat";
        writeFile(file, "stara treść, dłuższa od nowej");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        struct stat old {};
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        mtl::writeFileAtomic(file, "nowa");
        EXPECT_EQ(modeOf(file), c.after) << "was " << std::oct << c.before;
        EXPECT_EQ(readFile(file), "nowa");
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        // A changed inode shows the content arrived by renaming a new file over the old one, not
        // by rewriting it in place.
        EXPECT_NE(now.st_ino, old.st_ino) << "a new file takes the old one's place";
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"lista.dat"});
    }
}

TEST(WriteFileAtomic, LinkAtTheTargetIsReplacedNotFollowed)
{
    const UmaskScope scope(022);
    TempDir dir;
    const auto elsewhere = dir.path() / "elsewhere.txt";
    writeFile(elsewhere, "not ours");
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
    const auto file = dir.path() / "ustawienia.reg";
    fs::create_symlink(elsewhere, file);

    // The link itself is replaced by a regular file made under umask 022. The file it pointed to
    // keeps its content and its 0600 mode.
    mtl::writeFileAtomic(file, "ours");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(readFile(file), "ours");
    EXPECT_EQ(modeOf(file), 0644u) << "a new file, not the link target's rights";
    EXPECT_EQ(readFile(elsewhere), "not ours");
    EXPECT_EQ(modeOf(elsewhere), 0600u);
}

// The write itself fails part way: the file size limit stops it with EFBIG (for root too).
TEST(WriteFileAtomic, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const auto file = dir.path() / "rejestr.reg";
    writeFile(file, "old");

    // The file size limit is cut to 4096 bytes, so the 65536-byte write fails. SIGXFSZ is ignored
    // so that the write returns an error instead of ending the process. Both are restored before
    // the expectations run.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    std::string text;
    try {
        mtl::writeFileAtomic(file, std::string(65536, 'x'));
    } catch (const mtl::FileError& error) {
        threw = true;
        text = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    // The error text must contain the target path.
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"rejestr.reg"});
}

// The rename fails: a folder stands at the target.
TEST(WriteFileAtomic, FailedRenameLeavesNoTemporaryFile)
{
    TempDir dir;
    const auto target = dir.path() / "zajete";
    fs::create_directories(target / "inside");
    // A non-empty folder at the target makes the final rename fail. The folder and its contents
    // survive, and no temporary file remains.
    EXPECT_THROW(mtl::writeFileAtomic(target, "x"), mtl::FileError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"zajete"});
    // A missing folder fails before anything is made.
    EXPECT_THROW(mtl::writeFileAtomic(dir.path() / "brak" / "x.dat", "x"), mtl::FileError);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"zajete"});
}

// The names TempFile takes, so that a test can occupy the next ones.
std::string tempName(const std::string& prefix, unsigned serial)
{
    // The form is prefix, process id, "-", serial, for example ".t-4321-7". The occupied names
    // must follow this form exactly to collide with the ones create tries.
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(serial);
}

// The serial is the number after the last '-'.
unsigned serialOf(const std::string& name) { return unsigned(std::stoul(name.substr(name.rfind('-') + 1))); }

TEST(TempFile, TakesTheNextFreeNameAndNeverFollowsALink)
{
    TempDir dir;
    const mtl::UniqueFd folder = mtl::openFolder(dir.path());
    ASSERT_TRUE(folder.valid());
    int error = -1;
    unsigned next = 0;
    {
        // The probe only reveals the current serial. It goes out of scope without replace, and its
        // file must be gone afterwards.
        const auto probe = mtl::TempFile::create(folder.get(), ".t-", error);
        ASSERT_TRUE(probe.valid());
        EXPECT_EQ(error, 0);
        next = serialOf(probe.name()) + 1;
    }
    EXPECT_TRUE(namesIn(dir.path()).empty()) << "an uncommitted temporary file is removed";

    // The next names are taken: a file left behind, and a link to a file that must not appear.
    writeFile(dir.path() / tempName(".t-", next), "left behind");
    // Name next is a regular file and next+1 is a dangling link to victim. create must skip both,
    // take next+2, and never make victim through the link.
    fs::create_symlink(dir.path() / "victim", dir.path() / tempName(".t-", next + 1));
    auto temp = mtl::TempFile::create(folder.get(), ".t-", error);
    ASSERT_TRUE(temp.valid());
    EXPECT_EQ(temp.name(), tempName(".t-", next + 2));
    EXPECT_FALSE(fs::exists(dir.path() / "victim"));
    EXPECT_EQ(readFile(dir.path() / tempName(".t-", next)), "left behind");

    ASSERT_EQ(mtl::writeAll(temp.fd(), "content"), 0);
    // replace renames the temporary into "final" in the same folder and returns 0 on success. The
    // two occupied names stay as they were.
    EXPECT_EQ(temp.replace("final"), 0);
    EXPECT_EQ(readFile(dir.path() / "final"), "content");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"final", tempName(".t-", next), tempName(".t-", next + 1)}));
}

TEST(TempFile, GivesUpWhenEveryNameIsTaken)
{
    TempDir dir;
    const mtl::UniqueFd folder = mtl::openFolder(dir.path());
    int error = 0;
    // The first create only reveals the serial, and its file is removed when the temporary is
    // destroyed. With the next 100 names occupied, create gives up with EEXIST and adds no file.
    unsigned next = serialOf(mtl::TempFile::create(folder.get(), ".u-", error).name()) + 1;
    for (unsigned i = 0; i < 100; ++i) writeFile(dir.path() / tempName(".u-", next + i), "");
    const auto temp = mtl::TempFile::create(folder.get(), ".u-", error);
    EXPECT_FALSE(temp.valid());
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(namesIn(dir.path()).size(), 100u);
    // A folder that refuses the file: the errno of the refusal, not EEXIST.
    const auto none = mtl::TempFile::create(-1, ".u-", error);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(error, EBADF);
}

TEST(UniqueFd, ClosesExactlyOnceWhateverHappensToIt)
{
    // F_GETFD fails on a descriptor that is not open, so this tells whether the descriptor is
    // still open.
    auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
    const int a = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int b = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    {
        mtl::UniqueFd first(a);
        mtl::UniqueFd second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), a);
        mtl::UniqueFd third(b);
        // Move assignment closes the descriptor third held, b, before taking a.
        third = std::move(second);  // b is closed, a moves on
        EXPECT_FALSE(isOpen(b));
        EXPECT_TRUE(isOpen(a));
        // Resetting to the descriptor already held must not close it.
        third.reset(third.get());  // the same descriptor again: kept, not closed
        EXPECT_TRUE(isOpen(a));
        const int released = third.release();
        EXPECT_EQ(released, a);
        EXPECT_FALSE(third.valid());
    }
    EXPECT_TRUE(isOpen(a)) << "a released descriptor is the caller's";
    mtl::UniqueFd owner(a);
    // close returns 0, and a second close with nothing held also returns 0.
    EXPECT_EQ(owner.close(), 0);
    EXPECT_FALSE(isOpen(a));
    EXPECT_EQ(owner.close(), 0) << "nothing left to close";
}

} // namespace
