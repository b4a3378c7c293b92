// miotlarz-cli archive: every subcommand on real archives, the exit status (0 success, 1
// failure or damage, 2 usage), damage reported with its offset, volumes present and missing.
#include "backup_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#ifdef MIOTLARZ_CLI
// A path supplied by the build names the binary directly.
constexpr const char* kCli = MIOTLARZ_CLI;
#else
// Otherwise the binary is looked for in the folder that MIOTLARZ_PROGRAM_DIR names.
constexpr const char* kCli = MIOTLARZ_PROGRAM_DIR "/miotlarz-cli";
#endif

namespace {

using namespace mtl::test::backup;
namespace bk = mtl::backup;

// Result of one CLI run: the exit status and the captured standard output and error text. The
// status stays -1 until cli() fills it in.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// Wraps the text in single quotes for the shell, and each quote inside becomes '\'' (close the
// quote, add an escaped quote, reopen). So it's becomes 'it'\''s', and blanks and newlines pass
// through as part of one argument.
std::string quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CliRun cli(const mtl::test::TempDir& dir, const std::vector<std::string>& args)
{
    // Every run goes through the archive subcommand, and each argument is quoted on its own so
    // that spaces, '=' and newlines in paths reach the program unchanged.
    std::string command = quote(kCli) + " archive";
    for (const auto& arg : args) command += " " + quote(arg);
    const auto out = dir.path() / "stdout", err = dir.path() / "stderr";
    // Both streams go to files in the temporary folder and are read whole after the process ends.
    // Each run overwrites the files of the run before it.
    command += " > " + quote(out.string()) + " 2> " + quote(err.string());
    const int raw = std::system(command.c_str());
    CliRun run;
    // A normal exit gives the program's own status. Death by a signal maps to 128 plus the signal
    // number, the way shells report it, so it can never pass for status 0, 1 or 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = mtl::test::readFile(out);
    run.err = mtl::test::readFile(err);
    return run;
}

class BackupCli : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs the built binary; the message names the path that was looked for.
        ASSERT_TRUE(fs::exists(kCli)) << kCli;
        // The empty spec list that the --from usage case reads.
        mtl::test::writeFile(dir.path() / "empty-list", "");
        src = dir.path() / "src";
        fs::create_directories(src / "sub");
        // The fixture tree holds a 50000-byte text file, a 40000-byte random file with '=' in its
        // name inside a subfolder, and an empty file. The tests check these exact sizes and
        // contents.
        mtl::test::writeFile(src / "a.txt", textBytes(50000));
        mtl::test::writeFile(src / "sub" / "b=c.bin", randomBytes(40000, 3));
        mtl::test::writeFile(src / "empty", "");
        // Only a path here; the create runs of each test make the archive.
        archive = (dir.path() / "a.mtb").string();
    }
    mtl::test::TempDir dir;
    fs::path src;
    std::string archive;
};

TEST_F(BackupCli, UsageErrorsAreStatusTwo)
{
    // Each case is malformed: operands missing or extra, an option or level the program rejects, a
    // non-numeric volume size, an empty spec list, an unknown rule or an empty target. Every case
    // must give status 2 and print a usage line.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"unpack", archive},
        {"info"},
        {"info", archive, archive},
        {"create", archive},
        {"create", "--level", "3", archive, src.string()},
        {"create", "--level"},
        {"create", "--volume-size", "many", archive, src.string()},
        {"create", "--bogus", archive, src.string()},
        {"create", "--from", (dir.path() / "empty-list").string(), archive},
        {"restore", archive, archive},
        {"restore", "--rule", "rmSometimes", archive},
        {"restore", "--to", "", archive},
    };
    for (const auto& args : cases) {
        const CliRun run = cli(dir, args);
        // The first argument labels a failing case; the empty case has none, so an empty string
        // stands in.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << " " << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST_F(BackupCli, CreateInfoListTestRestore)
{
    // The spec takes src and its subfolder, three files in all, and the title holds a colon and
    // blanks so info must print it as given.
    CliRun run = cli(dir, {"create", "--title", "Plik z: cli", "--level", "9", archive, (src / "* /s").string()});
    ASSERT_EQ(run.status, 0) << run.err;

    // info shows the identity list, list the records a restore writes: here they agree.
    run = cli(dir, {"info", archive});
    EXPECT_EQ(run.status, 0);
    // An identity line starts with the path and a tab, and its size comes last, after '='.
    const std::string identity = (src / "sub/b=c.bin").string() + "\t";
    EXPECT_NE(run.out.find("title: Plik z: cli\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("files: 3\n"), std::string::npos);
    EXPECT_NE(run.out.find("identity list:\n" + identity), std::string::npos) << "subfolders first: " << run.out;
    EXPECT_NE(run.out.find("=40000\n"), std::string::npos) << run.out;

    run = cli(dir, {"list", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (src / "sub/b=c.bin").string() + "\n" + (src / "a.txt").string() + "\n" +
                           (src / "empty").string() + "\n")
        << "subfolders first, in archive order";
    EXPECT_EQ(run.err, "");

    run = cli(dir, {"test", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing the position with 0 requires the summary to open the output, not just appear
    // somewhere in it.
    EXPECT_EQ(run.out.find("OK: 4 records"), 0u) << run.out;  // the identity list and three files

    const auto dest = dir.path() / "dest";
    run = cli(dir, {"restore", "--to", dest.string(), "--full-path", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    // --full-path recreates the stored absolute path under the target, so relative_path() drops
    // the leading '/' to build the expected location.
    EXPECT_EQ(mtl::test::readFile(dest / (src / "sub/b=c.bin").relative_path()), randomBytes(40000, 3));

    // Stored paths, with a rule that keeps what is there.
    mtl::test::writeFile(src / "a.txt", "changed");
    // rmNoOverwrite must leave the changed file alone. The plain restore after it writes the
    // stored contents back, so the default rule overwrites.
    run = cli(dir, {"restore", "--rule", "rmNoOverwrite", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(mtl::test::readFile(src / "a.txt"), "changed");
    run = cli(dir, {"restore", archive});
    EXPECT_EQ(mtl::test::readFile(src / "a.txt"), textBytes(50000));

    // Without the identity list, list shows the record names.
    const std::string plain = (dir.path() / "plain.mtb").string();
    ASSERT_EQ(cli(dir, {"create", "--no-id", "--level", "0", plain, (src / "a.txt").string()}).status, 0);
    run = cli(dir, {"list", plain});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, (src / "a.txt").string() + "\n");
}

TEST_F(BackupCli, SpecsFromAFileEachEndedByNul)
{
    // Names with a newline or a blank at the end come through a NUL-ended list untouched.
    mtl::test::writeFile(src / "line\nbreak.txt", "n");
    mtl::test::writeFile(src / "blank ", "b");
    // Each spec ends with a NUL, so the newline and the trailing blank are part of the names.
    const std::string list = (src / "line\nbreak.txt").string() + '\0' + (src / "blank ").string() + '\0';
    mtl::test::writeFile(dir.path() / "specs", list);
    CliRun run = cli(dir, {"create", "--from", (dir.path() / "specs").string(), archive, (src / "a.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    run = cli(dir, {"list", "--null", archive});
    // With --null every name ends with a NUL instead of a newline. The command-line spec comes
    // first, then the file's specs as written, which makes the expected text a.txt's path, a NUL
    // and the list's own bytes.
    EXPECT_EQ(run.out, (src / "a.txt").string() + '\0' + list);

    // An unreadable list is a failure, not a usage error.
    run = cli(dir, {"create", "--from", (dir.path() / "nie-ma").string(), archive});
    // Status 1, not 2: the arguments are well formed and only the named list cannot be read.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nie-ma"), std::string::npos) << run.err;
}

TEST_F(BackupCli, SpecsThatMatchNoFileMakeAnEmptyArchiveAndSaySo)
{
    // A FIFO is not a regular file, so like an unmatched mask, a missing name and a folder named
    // without recursion, it must match nothing.
    ASSERT_EQ(::mkfifo((src / "fifo").c_str(), 0600), 0);
    for (const fs::path& spec : {src / "*.nic", src / "nie-ma.txt", src / "fifo", src / "sub"}) {
        SCOPED_TRACE(spec.string());
        // Each case rewrites the same archive, and the list run afterwards confirms that it holds
        // no names.
        CliRun run = cli(dir, {"create", "--no-id", archive, spec.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("0 of 0 files stored"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("no regular file matched the file specs"), std::string::npos) << run.err;
        run = cli(dir, {"list", "--null", archive});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // One stored file is enough to say nothing.
    const CliRun run = cli(dir, {"create", "--no-id", archive, (src / "a.txt").string(), (src / "*.nic").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST_F(BackupCli, DamageAndMissingFilesAreStatusOne)
{
    ASSERT_EQ(cli(dir, {"create", "--no-id", archive, (src / "a.txt").string()}).status, 0);
    std::string bytes = mtl::test::readFile(archive);
    // The first chunk's stream starts after header, record and magic.
    const std::size_t chunk = 12 + 4 + (src / "a.txt").string().size() + 4 + 4;
    std::string damaged = bytes;
    // The flipped byte lies 10 bytes past a 4-byte field at the chunk's start, inside its stream,
    // and test must report the chunk's own offset.
    damaged[chunk + 4 + 10] ^= 0x55;
    const std::string broken = (dir.path() / "broken.mtb").string();
    mtl::test::writeFile(broken, damaged);

    CliRun run = cli(dir, {"test", broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("offset " + std::to_string(chunk)), std::string::npos) << run.err;
    run = cli(dir, {"restore", "--to", (dir.path() / "d").string(), broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Błąd przy kompresji pliku kopii zapasowej !"), std::string::npos) << run.err;

    // Cutting off the last two bytes must make both test and restore fail.
    mtl::test::writeFile(broken, bytes.substr(0, bytes.size() - 2));
    EXPECT_EQ(cli(dir, {"test", broken}).status, 1);
    EXPECT_EQ(cli(dir, {"restore", "--to", (dir.path() / "d").string(), broken}).status, 1);

    // A file that is no archive at all: info and restore each fail with their own message.
    mtl::test::writeFile(broken, "junk");
    run = cli(dir, {"info", broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("To nie jest plik kopii zapasowej programu Miotlarz !"), std::string::npos);
    run = cli(dir, {"restore", "--to", (dir.path() / "d").string(), broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Nie można odczytać pliku kopii zapasowej !"), std::string::npos);

    // A missing archive makes every reading subcommand fail with status 1, not with a usage error.
    for (const char* command : {"info", "list", "test", "restore"}) {
        EXPECT_EQ(cli(dir, {command, (dir.path() / "none.mtb").string()}).status, 1) << command;
    }
    // A file that cannot be stored whole: the component's error, status 1.
    run = cli(dir, {"create", "--volume-size", "100", archive, (src / "a.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Nie można utworzyć kopii zapasowej pliku !"), std::string::npos);
}

TEST_F(BackupCli, VolumesPresentAndMissing)
{
    // The 40000 random bytes alone exceed one 30000-byte volume, and the assertion requires a
    // third volume to exist.
    CliRun run = cli(dir, {"create", "--volume-size", "30000", archive, (src / "* /s").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Volume names come from the component's own volumeFileName, so the test follows its naming.
    const auto second = bk::volumeFileName(archive, "002"), third = bk::volumeFileName(archive, "003");
    ASSERT_TRUE(fs::exists(third));
    EXPECT_EQ(cli(dir, {"test", archive}).status, 0);
    EXPECT_EQ(cli(dir, {"list", archive}).status, 0);
    run = cli(dir, {"restore", "--to", (dir.path() / "d1").string(), archive});
    EXPECT_EQ(run.status, 0) << run.err;
    // Without --full-path the file lands directly in the target folder, without its folders.
    EXPECT_EQ(mtl::test::readFile(dir.path() / "d1/b=c.bin"), randomBytes(40000, 3));

    // Renaming the third volume hides it; test must name the volume, and restore must fail.
    fs::rename(third, third + ".away");
    run = cli(dir, {"test", archive});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("volume 3"), std::string::npos) << run.err;
    run = cli(dir, {"restore", "--to", (dir.path() / "d2").string(), archive});
    EXPECT_EQ(run.status, 1);
    // The failed restore leaves the second volume where it was.
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(BackupCli, RestoreNamesTheFilesItCouldNotWriteAndFails)
{
    ASSERT_EQ(cli(dir, {"create", "--no-id", archive, (src / "* /s").string()}).status, 0);
    // A regular file stands where the folder of one stored file should be made.
    const auto dest = dir.path() / "dest";
    // A regular file sits where restore must create the sub folder, so b=c.bin cannot be written.
    const auto blocked = dest / (src / "sub").relative_path();
    fs::create_directories(blocked.parent_path());
    mtl::test::writeFile(blocked, "not a folder");

    const CliRun run = cli(dir, {"restore", "--to", dest.string(), "--full-path", archive});
    EXPECT_EQ(run.status, 1) << run.out;
    // The error names the file that could not be written.
    EXPECT_NE(run.err.find((blocked / "b=c.bin").string()), std::string::npos) << run.err;
    // The blocking file keeps its contents.
    EXPECT_EQ(mtl::test::readFile(blocked), "not a folder");
    EXPECT_EQ(mtl::test::readFile(dest / (src / "a.txt").relative_path()), textBytes(50000)) << "the rest is restored";
}

} // namespace
