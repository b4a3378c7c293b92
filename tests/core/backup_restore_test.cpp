// Restore and GetArchiveInfo: the five rules, the three ways of placing files, the refusal of
// names that lead out of the destination, symbolic links, files replaced only when complete,
// volumes, every reader error and the errors passed to the caller.
#include "backup_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace mtl::test::backup;
using mtl::TBackupFile;
namespace bk = mtl::backup;

// Dates are packed integers whose lowest field counts two-second steps, so one less here or one
// more below makes the file on disk look older or newer than the stored record.
constexpr std::int32_t kOlder = kStored - 1;   // two seconds earlier
constexpr std::int32_t kNewer = kStored + 1;

using Fixture = RestoreFixture;

// Runs all five modes against three situations at the target, each in a fresh fixture. Each table
// row says, per situation, whether the archived copy ends up on disk: for example, rmNewer writes
// over an older file but leaves a newer one, and the two Existing modes never create a missing
// file.
TEST(BackupRestoreRules, EachRuleAgainstWhatStandsAtTheTarget)
{
    // The enumerators double as indexes into written, so Missing, Older and Newer pick its first,
    // second and third entry.
    enum State { Missing, Older, Newer };
    const struct {
        mtl::TRestoreMode mode;
        bool written[3];
    } rules[] = {{mtl::rmAll, {true, true, true}},
                 {mtl::rmNoOverwrite, {true, false, false}},
                 {mtl::rmNewer, {true, true, false}},
                 {mtl::rmExisting, {false, true, true}},
                 {mtl::rmExistingNewer, {false, true, false}}};
    for (const auto& rule : rules) {
        for (const State state : {Missing, Older, Newer}) {
            SCOPED_TRACE("rule " + std::to_string(rule.mode) + " state " + std::to_string(state));
            Fixture f;
            // One record whose content "archived" is 8 bytes, matching the total size given to
            // header along with a count of one file.
            const auto archive = f.archive(header(8, 1) + record("/src/plik.txt", kStored, rawBlock("archived")) + kEnd);
            const auto dest = f.path("dest");
            fs::create_directories(dest);
            // A file already at the target is dated one step before or after the record's kStored.
            if (state != Missing) f.file("dest/plik.txt", "on disk", state == Older ? kOlder : kNewer);
            f.component.RestoreMode = rule.mode;
            // Restore reports success even when the rule skips the file: a skip is neither an
            // error nor a refusal.
            EXPECT_TRUE(f.component.Restore(archive, dest.string()));
            const bool written = rule.written[state];
            EXPECT_EQ(f.component.FilesDone(), written ? 1 : 0);
            if (written) {
                EXPECT_EQ(mtl::test::readFile(dest / "plik.txt"), "archived");
                // A written file takes the record's packed date, not the time of the restore.
                EXPECT_EQ(dosDateOf(dest / "plik.txt"), kStored);
            } else {
                // A skipped file leaves the target as it was: an existing file stays, and a
                // missing one is not created.
                EXPECT_EQ(fs::exists(dest / "plik.txt"), state != Missing);
            }
            // The tree holds one entry when the file was written or was already there. Only the
            // two Existing modes against a missing target leave it empty, and any extra entry
            // would be a leftover temporary file.
            EXPECT_EQ(f.tree(dest).size(), written || state != Missing ? 1u : 0u) << "no temporary file is left";
        }
    }
}

// The tests below run with and without the writer thread: both must restore alike.
class BackupRestoreBoth : public testing::TestWithParam<int> {};
// The parameter goes to the fixture, so each test runs once without and once with the writer
// thread.
INSTANTIATE_TEST_SUITE_P(Threads, BackupRestoreBoth, testing::Values(0, 1));

// One archive is restored three ways: back to the stored absolute paths, flattened into one folder
// by file name, and below a folder with the whole stored path.
TEST_P(BackupRestoreBoth, StoredPathsOtherFolderAndFullPath)
{
    Fixture f(GetParam());
    // Non-ASCII letters, capitals and a blank check that names are kept exactly, and a same-named
    // file in a subfolder shows what happens when two records share a file name.
    const auto upper = f.file("src/Duże Litery.TXT", textBytes(40000));
    const auto empty = f.file("src/sub/empty", "", kOlder);
    const auto twin = f.file("src/sub/Duże Litery.TXT", "the twin");
    // The archive carries the identity list as well, as the count of written files at the end
    // shows.
    const auto archive = f.backup({upper, empty, twin}, true);

    // Stored paths: the files come back where they were, names as they were.
    fs::remove_all(f.path("src"));
    f.component.RestoreMode = mtl::rmAll;
    ASSERT_TRUE(f.component.Restore(archive, ""));
    EXPECT_EQ(f.component.FilesDone(), 3);
    EXPECT_EQ(f.component.FileCount(), 3);
    EXPECT_EQ(mtl::test::readFile(upper), textBytes(40000));
    EXPECT_EQ(mtl::test::readFile(empty), "");
    // The empty file gets its earlier date back, so dates are set even when no byte is written.
    EXPECT_EQ(dosDateOf(empty), kOlder);
    // The last progress event has an empty name and 100 percent.
    EXPECT_EQ(f.recorder.progress.back(), std::make_pair(std::string(), 100));

    // Another folder: file names only, so the twins meet the rule in archive order.
    f.component.RestoreMode = mtl::rmNoOverwrite;
    // Names only: the 40000-byte file comes first and is written. Under rmNoOverwrite its twin
    // then meets an existing target and is skipped, leaving two names in the folder.
    ASSERT_TRUE(f.component.Restore(archive, f.path("flat").string()));
    EXPECT_EQ(f.tree(f.path("flat")), (std::set<std::string>{"Duże Litery.TXT", "empty"}));
    EXPECT_EQ(mtl::test::readFile(f.path("flat/Duże Litery.TXT")), textBytes(40000));
    f.component.RestoreMode = mtl::rmAll;
    // A trailing slash names the same folder. Under rmAll the twin, later in archive order,
    // overwrites the first file.
    ASSERT_TRUE(f.component.Restore(archive, f.path("flat").string() + "/"));
    EXPECT_EQ(mtl::test::readFile(f.path("flat/Duże Litery.TXT")), "the twin");

    // Full path: the stored path without its leading "/" below the folder.
    f.component.RestoreFullPath = true;
    ASSERT_TRUE(f.component.Restore(archive, f.path("full").string()));
    // relative_path drops the leading root, so a stored "/tmp/d/src/x" lands at full/tmp/d/src/x.
    const auto relative = upper.relative_path();
    EXPECT_EQ(mtl::test::readFile(f.path("full") / relative), textBytes(40000));
    // tree lists files only, so three entries are the three user files and no copy of the identity
    // list.
    EXPECT_EQ(f.tree(f.path("full")).size(), 3u) << "the identity list is never written back";
}

// Four of the five records must be refused while the fifth is restored, so the run goes on past
// each refusal.
TEST(BackupRestoreSafety, NamesLeadingOutOfTheDestinationAreRefused)
{
    Fixture f;
    const auto outside = f.path("outside");
    fs::create_directories(outside);
    const auto dest = f.path("dest");
    fs::create_directories(dest);
    fs::create_symlink(outside, dest / "link");
    // The records try a ".." climb past the destination, a path through a link inside it, a name
    // ending in "/", and a name with an embedded NUL, which the explicit length of 12 keeps in the
    // string. Only "/ok/good.txt" is acceptable.
    const auto archive = f.archive(header(0, 5) + record("/a/../../../escape.txt", kStored, rawBlock("x"))
                                   + record("/link/through.txt", kStored, rawBlock("y"))
                                   + record("/ok/good.txt", kStored, rawBlock("good"))
                                   + record("/ok/dir/", kStored, rawBlock("z"))
                                   + record(std::string("/ok/nul\0.txt", 12), kStored, rawBlock("n")) + kEnd);
    f.component.RestoreFullPath = true;
    EXPECT_FALSE(f.component.Restore(archive, dest.string()));
    // Four refusals still give a single error event, code 1, after the last record.
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{1}) << "reported once, at the end";
    EXPECT_EQ(f.component.FilesDone(), 1);
    EXPECT_EQ(mtl::test::readFile(dest / "ok/good.txt"), "good");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(f.path("escape.txt")));
    // The climb would end in the fixture folder or above it, so both places are checked.
    EXPECT_FALSE(fs::exists(f.dir.path().parent_path() / "escape.txt"));

    // To the stored paths: only absolute names without "..".
    Fixture g;
    const auto target = g.path("stored.txt");
    // A relative name and an absolute name containing ".." are refused; only the plain absolute
    // one is written.
    const auto stored = g.archive(header(0, 3) + record("relative.txt", kStored, rawBlock("r"))
                                  + record(g.path("x/../up.txt").string(), kStored, rawBlock("u"))
                                  + record(target.string(), kStored, rawBlock("s")) + kEnd);
    EXPECT_FALSE(g.component.Restore(stored, ""));
    EXPECT_EQ(g.recorder.codes(), std::vector<std::int32_t>{1});
    EXPECT_EQ(mtl::test::readFile(target), "s");
    EXPECT_FALSE(fs::exists(g.path("up.txt")));
    // A relative stored name is not resolved against the current folder either.
    EXPECT_FALSE(fs::exists(fs::current_path() / "relative.txt"));
}

// The destination holds a link at the target's name pointing to a file outside. The restore must
// put a regular file there and leave the link's target untouched.
TEST(BackupRestoreSafety, LinkAtTheTargetIsReplacedNotFollowed)
{
    Fixture f;
    const auto victim = f.file("victim.txt", "must stay");
    fs::create_directories(f.path("dest"));
    fs::create_symlink(victim, f.path("dest/file.txt"));
    const auto archive = f.archive(header(8, 1) + record("/x/file.txt", kStored, rawBlock("restored")) + kEnd);
    ASSERT_TRUE(f.component.Restore(archive, f.path("dest").string()));
    EXPECT_FALSE(fs::is_symlink(f.path("dest/file.txt")));
    EXPECT_EQ(mtl::test::readFile(f.path("dest/file.txt")), "restored");
    EXPECT_EQ(mtl::test::readFile(victim), "must stay");
}

// Each case pairs the mode of the replaced file with the mode expected after the restore. Only the
// set-user-ID, set-group-ID and sticky bits go, so 04755 becomes 0755 and 06711 becomes 0711.
TEST(BackupRestoreSafety, ReplacedFileKeepsItsPermissionsButNoSetIdBits)
{
    // A restore never makes a file set-user-ID, set-group-ID or sticky, even where the
    // replaced one was (a set-group-ID file without group execution keeps that bit through
    // a change of owner, so only the restore itself can drop it).
    const struct {
        mode_t before, after;
    } cases[] = {{0640, 0640}, {0600, 0600}, {04755, 0755}, {02640, 0640}, {01644, 0644}, {06711, 0711}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << c.before);
        Fixture f;
        const auto target = f.file("dest/plik.txt", "on disk", kOlder);
        ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        const auto archive = f.archive(header(8, 1) + record("/src/plik.txt", kStored, rawBlock("archived")) + kEnd);
        f.component.RestoreMode = mtl::rmAll;
        ASSERT_TRUE(f.component.Restore(archive, f.path("dest").string()));
        EXPECT_EQ(mtl::test::readFile(target), "archived");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask keeps the permission and special bits and drops the file type.
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(f.tree(f.path("dest")).size(), 1u) << "no temporary file is left";
    }
}

// Each damaged block starts with a valid first piece, so part of the file has been read before the
// fault, yet the file at the target must stay as it was.
TEST_P(BackupRestoreBoth, AFileIsReplacedOnlyWhenComplete)
{
    // Three full pieces of 16384 bytes; the cases use only the first, stored raw under a negative
    // length.
    const std::string content = randomBytes(3 * 16384, 8);
    // A positive length marks a compressed chunk; these twenty random bytes give error 6 when read
    // as one.
    const std::string damagedZlib = int32Bytes(20) + randomBytes(20, 1);
    const struct {
        const char* name;
        std::string block;          // the data block of the file record
        std::int32_t code;
    } cases[] = {
        {"damaged stream", magic() + int32Bytes(-16384) + content.substr(0, 16384) + damagedZlib + int32Bytes(0), 6},
        {"chunk longer than a piece", magic() + int32Bytes(-16384) + content.substr(0, 16384) + int32Bytes(16385)
                                          + std::string(16385, 'x') + int32Bytes(0), 1},
        {"cut short", magic() + int32Bytes(-16384) + content.substr(0, 16384) + int32Bytes(-16384) + "abc", 1},
        {"no magic", "XYZ!" + int32Bytes(0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(GetParam());
        const auto original = f.file("dest/file.bin", "the original");
        bool restoredEvent = false;
        // The handler fires in every case, even without magic, with the target's name, which is
        // the original's path.
        f.component.OnFileRestored = [&](TBackupFile&, std::string& name, bk::WritableFile&) {
            restoredEvent = true;
            EXPECT_EQ(name, original.string());
        };
        const auto archive = f.archive(header(0, 2) + record("/x/file.bin", kStored, c.block)
                                       + record("/x/never.txt", kStored, rawBlock("n")) + kEnd);
        // The failure ends the run: the second record is never written, as the tree check below
        // also shows.
        EXPECT_FALSE(f.component.Restore(archive, f.path("dest").string()));
        EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{c.code});
        // The message sent with the code is the component's own text for that code.
        EXPECT_EQ(f.recorder.errors[0].second, std::string(bk::errorText(c.code)));
        EXPECT_EQ(mtl::test::readFile(original), "the original");
        // Only the original is left, so no temporary file remains.
        EXPECT_EQ(f.tree(f.path("dest")), std::set<std::string>{"file.bin"});
        EXPECT_TRUE(restoredEvent);
        EXPECT_EQ(f.component.FilesDone(), 0);
    }
}

TEST_P(BackupRestoreBoth, StopKeepsTheOriginalAndMissingArchiveSaysNothing)
{
    Fixture f(GetParam());
    const auto original = f.file("dest/big.txt", "the original");
    const auto archive = f.archive(header(0, 1) + record("/x/big.txt", kStored, rawBlock(textBytes(5 * 16384))) + kEnd);
    f.component.OnProgress = [&](TBackupFile& sender, const std::string& name, mtl::TPercentage, bool&) {
        // Events with an empty name are passed over, so Stop comes during the five-piece file.
        if (!name.empty()) sender.Stop();
    };
    EXPECT_FALSE(f.component.Restore(archive, f.path("dest").string()));
    // A stop is no error: the result is false, but the error code stays 0.
    EXPECT_EQ(f.component.ErrorCode(), 0);
    EXPECT_EQ(mtl::test::readFile(original), "the original");
    // The partial copy never replaces the original and is not left behind.
    EXPECT_EQ(f.tree(f.path("dest")).size(), 1u);
    EXPECT_FALSE(f.component.Busy());

    // A missing archive: false, no event, no message.
    Fixture g;
    EXPECT_FALSE(g.component.Restore(g.path("none.mtb").string(), ""));
    EXPECT_TRUE(g.recorder.progress.empty());
    EXPECT_TRUE(g.recorder.errors.empty());
    std::string title = "x";
    // For a missing archive, GetArchiveInfo clears the title and reports nothing; a null line list
    // is accepted.
    g.component.GetArchiveInfo(g.path("none.mtb").string(), nullptr, title);
    EXPECT_EQ(title, "");
    EXPECT_TRUE(g.recorder.errors.empty());
}

// OnRestoreFile sees each record's stored date and may rename the target or veto the file.
// OnFileRestored gets the open output and may append to it.
TEST(BackupRestoreRun, EventsMayRedirectVetoAndWriteToTheOpenFile)
{
    Fixture f;
    const auto archive = f.archive(header(0, 2) + record("/x/one.txt", kStored, rawBlock("one"))
                                   + record("/x/two.txt", kStored, rawBlock("two")) + kEnd);
    std::vector<std::int32_t> dates;
    // The new name lies in a folder that does not exist yet, so the restore makes it.
    f.component.OnRestoreFile = [&](TBackupFile&, std::string& name, std::int32_t date, bool& doRestore) {
        dates.push_back(date);
        if (name.ends_with("two.txt")) doRestore = false;
        else name = f.path("elsewhere/renamed.txt").string();
    };
    // The appended "!" follows the restored bytes, giving "one!".
    f.component.OnFileRestored = [](TBackupFile&, std::string&, bk::WritableFile& stream) { stream.write("!"); };
    ASSERT_TRUE(f.component.Restore(archive, f.path("dest").string()));
    EXPECT_EQ(dates, (std::vector<std::int32_t>{kStored, kStored}));
    EXPECT_EQ(mtl::test::readFile(f.path("elsewhere/renamed.txt")), "one!");
    // A vetoed file is neither written nor counted, and the restore still succeeds.
    EXPECT_FALSE(fs::exists(f.path("dest/two.txt")));
    EXPECT_EQ(f.component.FilesDone(), 1);
}

// The seam fails one operation on the second record, whose 40000 bytes span more than one piece.
// The table lists the files that exist afterwards.
TEST_P(BackupRestoreBoth, FailuresOfTheFileSystem)
{
    const struct {
        const char* name;
        Op op;
        std::vector<std::int32_t> codes;
        bool result;
        std::set<std::string> restored;
    } cases[] = {
        {"target cannot be created", Op::CreateRestored, {1}, false, {"x/a.txt"}},
        {"target cannot be written", Op::WriteRestored, {1}, false, {"x/a.txt"}},
        {"target cannot replace the old file", Op::CommitRestored, {1}, false, {"x/a.txt"}},
        {"folder cannot be made: that file fails, the rest goes on", Op::MakeFolder, {1}, false, {"x/a.txt", "x/second.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(GetParam());
        const auto archive = f.archive(header(0, 3) + record("/x/a.txt", kStored, rawBlock("a"))
                                       + record("/x/new/first.txt", kStored, rawBlock(textBytes(40000)))
                                       + record("/x/second.txt", kStored, rawBlock("2")) + kEnd);
        f.component.RestoreFullPath = true;
        // For the folder case the filter matches the folder "new"; for the others it matches the
        // file first.txt.
        f.files.failOn({c.op, c.op == Op::MakeFolder ? "new" : "first"});
        EXPECT_EQ(f.component.Restore(archive, f.path("dest").string()), c.result);
        EXPECT_EQ(f.recorder.codes(), c.codes);
        // After a failing target the run stops, so second.txt is missing. A folder that cannot be
        // made only loses its own file.
        EXPECT_EQ(f.component.FilesDone(), int(c.restored.size()));
        // Nothing after the failing file, and no temporary file left.
        EXPECT_EQ(f.tree(f.path("dest")), c.restored);
        // Every case names the second record's target as the one file not written back.
        EXPECT_EQ(f.component.refusedFiles(), std::vector<std::string>{f.path("dest/x/new/first.txt").string()});
    }
}

// Damaged archives throw mtl::FileError with the archive texts instead of raising the error event,
// and they leave the component idle.
TEST(BackupRestoreErrors, ErrorsPassedToTheCaller)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"header cut short", int32Bytes(5) + "ab", "Nie można odczytać pliku kopii zapasowej !"},
        {"negative title length", int32Bytes(-1) + header(0, 0), "Nie można odczytać pliku kopii zapasowej !"},
        {"passed-over block without magic",
         header(0, 1) + int32Bytes(-7) + record(std::string(bk::kIdentityListName), 0, "BAD!" + int32Bytes(0)) + kEnd,
         "To nie jest plik kopii zapasowej programu Miotlarz !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const auto archive = f.archive(c.bytes);
        try {
            // The restore must throw; reaching the next line means nothing was thrown.
            f.component.Restore(archive, f.path("dest").string());
            ADD_FAILURE() << "no error passed";
        } catch (const mtl::FileError& error) {
            EXPECT_EQ(std::string(error.what()), c.text);
        }
        EXPECT_FALSE(f.component.Busy());
        EXPECT_TRUE(f.recorder.errors.empty());
    }
    // A record cut short is the platform's read error naming the archive.
    Fixture f;
    // The header promises one file, but after it comes a name length of 50 followed by only four
    // bytes, so reading the next record runs off the end.
    const auto archive = f.archive(header(0, 1) + record("/x/a", kStored, rawBlock("a")) + int32Bytes(50) + "/x/b");
    EXPECT_THROW(f.component.Restore(archive, f.path("dest").string()), mtl::FileError);
    // The complete file before the damage has been put in place and stays.
    EXPECT_EQ(mtl::test::readFile(f.path("dest/a")), "a") << "the complete file before it stays";
}

// A backup split into volumes is restored with every volume supplied, with one volume missing, and
// with the message box asking instead of a handler.
TEST_P(BackupRestoreBoth, PromptsForEachVolumeAndNeverLeavesAPart)
{
    Fixture f(GetParam());
    const std::string content = randomBytes(100000, 12);
    const auto src = f.file("src/big.bin", content);
    // At 30000 bytes per volume, 100000 incompressible bytes need at least a third volume, which
    // is checked below.
    f.component.MaxSize = 30000;
    // The backup also prompts for each new volume, so this handler must allow it.
    f.component.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool& go) { go = true; };
    const auto archive = f.backup({src});
    const auto third = bk::volumeFileName(archive, "003");
    ASSERT_TRUE(fs::exists(third));

    std::vector<int> asked;
    // go is left as the component passes it in, which lets the restore go on, so each prompt is
    // only recorded.
    f.component.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool& go) { asked.push_back(disk); };
    ASSERT_TRUE(f.component.Restore(archive, f.path("dest").string()));
    EXPECT_EQ(mtl::test::readFile(f.path("dest/big.bin")), content);
    // The first volume is the archive itself, so the first prompt is for disk 2.
    EXPECT_EQ(asked.front(), 2);
    EXPECT_GE(asked.size(), 3u);

    // A volume the user cannot supply: the file is not put in place.
    fs::rename(third, third + ".away");
    int prompts = 0;
    f.component.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool& go) {
        ++prompts;
        // Trace: disk 2 exists, so go. Disk 3 is missing and prompts is 2, so go and ask again. On
        // the third prompt 3 < 3 fails and the restore stops.
        go = fs::exists(bk::volumeFileName(archive, bk::volumeDigits(disk))) || prompts < 3;  // asks again while missing
    };
    EXPECT_FALSE(f.component.Restore(archive, f.path("dest2").string()));
    EXPECT_EQ(prompts, 3);  // volume 2 once, volume 3 again while it is missing
    // The file left incomplete is not put in place.
    EXPECT_FALSE(fs::exists(f.path("dest2/big.bin")));

    // Without a handler the message box asks.
    mtl::test::FakeDialogs dialogs;
    // The first box answers OK for disk 2, the second Cancel for disk 3.
    dialogs.answers = {mtl::MessageAnswer::Ok, mtl::MessageAnswer::Cancel};
    // Built without handlers, so the prompts go to the message box.
    TBackupFile boxed(f.pump, &dialogs);
    EXPECT_FALSE(boxed.Restore(archive, f.path("dest3").string()));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Please insert disk 2 and click OK to continue.");
    EXPECT_EQ(dialogs.messages[0].icon, mtl::MessageIcon::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, mtl::MessageButtons::OkCancel);
    EXPECT_EQ(dialogs.messages[1].text, "Please insert disk 3 and click OK to continue.");
}

// GetArchiveInfo reads the header, then the identity list when the first record has that name. The
// lines are replaced only when the whole list is read, while the header fields are set even when a
// later part fails.
TEST(BackupArchiveInfo, HeaderIdentityListAndItsErrors)
{
    // A name with "=" and a negative date show that each line is kept as stored and split only at
    // CR LF.
    const std::string list = "/a/x=y.txt\t123=45\r\n/b\t-7=0\r\n";
    const std::string listBlock = rawBlock(list);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // "kept" when the list is left alone
        std::vector<std::int32_t> codes;
    } cases[] = {
        {"identity list", header(50, 2) + record("FILE:LIST", 1, listBlock) + kEnd, {"/a/x=y.txt\t123=45", "/b\t-7=0"}, {}},
        {"no identity list", header(50, 2) + record("/a", 1, rawBlock("a")) + kEnd, {"kept"}, {}},
        {"header only", header(50, 2), {"kept"}, {5}},
        {"negative title length", int32Bytes(-3) + header(50, 2), {"kept"}, {5}},
        {"list chunk too long", header(50, 2) + record("FILE:LIST", 1, magic() + int32Bytes(-16385)) + kEnd, {"kept"}, {5}},
        {"list chunk damaged", header(50, 2) + record("FILE:LIST", 1, magic() + int32Bytes(6) + "\x78\x01zzzz" + int32Bytes(0)),
         {"kept"}, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::vector<std::string> lines{"kept"};
        std::string title;
        f.component.GetArchiveInfo(f.archive(c.bytes), &lines, title);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(f.recorder.codes(), c.codes);
        // With a negative title length the header is unreadable, so the title and counts are not
        // checked.
        if (std::string(c.name) != "negative title length") {
            EXPECT_EQ(title, "t");
            EXPECT_EQ(f.component.TotalSize(), 50);
            EXPECT_EQ(f.component.FileCount(), 2);
        }
    }
    // An archive that cannot be opened: error 3.
    Fixture f;
    const auto archive = f.archive(header(1, 1) + kEnd);
    // The seam makes opening the archive fail, which is code 3.
    f.files.failOn({Op::OpenArchive, "a.mtb"});
    mtl::test::FakeDialogs dialogs;
    // With no handlers, the error goes to the message box with the title "Error" and the error
    // icon.
    TBackupFile boxed(f.pump, &dialogs, &f.files);
    std::string title;
    boxed.GetArchiveInfo(archive, nullptr, title);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Nie można odczytać pliku kopii zapasowej !");
    EXPECT_EQ(dialogs.messages[0].title, "Error");
    EXPECT_EQ(dialogs.messages[0].icon, mtl::MessageIcon::Error);
    EXPECT_EQ(boxed.ErrorCode(), 3);
}

} // namespace
