// miotlarz-cli as a script relies on it: every command answers --help, output that cannot be
// written (a full device, a closed pipe) is a failure status, names come through exactly with
// --null and escaped without it, and archive list shows the records a restore writes even
// when the archive's identity list says otherwise.
#include "backup_fixture.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The child is spawned with this environment, so it sees the same variables as the test process.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using mtl::test::TempDir;
using mtl::test::readFile;
using mtl::test::writeFile;

// File sends standard output to a scratch file that is read back afterwards. Full sends it to
// /dev/full, where every write fails with ENOSPC. ClosedPipe sends it to a pipe whose read end is
// closed before the spawn.
enum class Sink { File, Full, ClosedPipe };

// The out field is filled only for Sink::File; err is always read back. If the spawn fails, status
// stays -1.
struct CliRun {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs the tool with standard output into a file, /dev/full or a pipe nobody reads.
CliRun runCli(const TempDir& scratch, const std::vector<std::string>& args, Sink sink = Sink::File)
{
    // Both capture files sit in the scratch folder and are reused by every call. The O_TRUNC open
    // actions empty them for each run.
    const fs::path outFile = scratch.path() / "stdout", errFile = scratch.path() / "stderr";
    fs::remove(outFile);
    // MIOTLARZ_CLI is passed to posix_spawn as a path, not a name, so PATH is never searched for
    // the tool.
    std::vector<std::string> argv{MIOTLARZ_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The pointers borrow the buffers of the argv strings, so argv must outlive the posix_spawn
    // call. The trailing nullptr ends the list, as exec requires.
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (sink == Sink::ClosedPipe) {
        // O_CLOEXEC keeps both pipe ends out of the child. Only the dup2 copy on descriptor 1
        // survives, because dup2 does not carry close-on-exec over.
        EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        ::close(pipeFds[0]);  // no reader anywhere: every write meets EPIPE (or SIGPIPE)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, sink == Sink::Full ? "/dev/full" : outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Standard error always goes to a file, so the failure message can be checked even when
    // standard output is Full or ClosedPipe.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The tool must not rely on whatever its starter did with SIGPIPE.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The child starts with SIGPIPE at its default action. If the tool neither handles nor ignores
    // it, a write to the closed pipe kills the child, and the status becomes 128 + SIGPIPE instead
    // of 1.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag, the sigdefault set above is ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    CliRun run;
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops its write end, so the child holds the only writer and no reader exists
    // anywhere.
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    EXPECT_EQ(spawned, 0);
    // On a spawn failure the run keeps status -1 and empty output, and the EXPECT above records
    // the failure.
    if (spawned != 0) return run;
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    // This follows the shell's convention. exit(2) gives 2, and a child killed by signal 13 gives
    // 141.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // For Full and ClosedPipe there is nothing to read, so out stays empty.
    if (sink == Sink::File) run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

// Every part must end with `end`. "a\0b\0" gives {"a", "b"}. "a\0b" gives {"a"} and a failure,
// because start ends at 2 while the size is 3. Empty text gives no parts and passes.
std::vector<std::string> split(const std::string& text, char end)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "the last part is not ended";
    return parts;
}

// The vector is taken by value and returned sorted, so comparisons do not depend on the order in
// which the tool walks the tree or the archive.
std::vector<std::string> sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

class CliOutput : public testing::Test {
protected:
    // Each test gets a fresh fixture, so tree holds exactly one file per entry of names, each with
    // content "x". The archive path is only a name until a test runs create.
    void SetUp() override
    {
        tree = dir.path() / "tree";
        fs::create_directories(tree);
        for (const auto& name : names) writeFile(tree / name, "x");
        archive = (dir.path() / "a.mtb").string();
    }

    TempDir dir;
    // Only runCli's capture files go in scratch, apart from tree and the archive in dir.
    TempDir scratch;
    fs::path tree;
    std::string archive;
    // A line break, a lone byte that is not UTF-8, a terminal escape, a backslash, and Polish
    // letters, which stay as they are.
    const std::vector<std::string> names{"a\nb.tmp", "x\xff.tmp", "e\x1b[31m.tmp", "back\\slash.tmp",
                                         "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87.tmp"};
    // Each entry is at the same index as its raw form in names. The line break becomes \n, the
    // non-UTF-8 byte and the escape byte become \x and two hex digits, and the backslash is
    // doubled.
    const std::vector<std::string> escaped{"a\\nb.tmp", "x\\xff.tmp", "e\\x1b[31m.tmp", "back\\\\slash.tmp",
                                           "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87.tmp"};

    // Each name is joined to root with '/' and the result is sorted, to match
    // sorted(split(output)) for the tool's listing of that root.
    std::vector<std::string> inTree(const std::vector<std::string>& list, const std::string& root) const
    {
        std::vector<std::string> paths;
        for (const auto& name : list) paths.push_back(root + "/" + name);
        return sorted(paths);
    }
};

TEST_F(CliOutput, EveryCommandAnswersHelpOnStandardOutput)
{
    // Each case pairs a command prefix with the start of the usage line its help must print. Bare
    // "archive" is expected to open with the usage of archive info.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "miotlarz-cli COMMAND"},
        {{"scan"}, "miotlarz-cli scan"},
        {{"archive"}, "miotlarz-cli archive info"},
        {{"archive", "info"}, "miotlarz-cli archive info"},
        {{"archive", "list"}, "miotlarz-cli archive list"},
        {{"archive", "test"}, "miotlarz-cli archive test"},
        {{"archive", "create"}, "miotlarz-cli archive create"},
        {{"archive", "restore"}, "miotlarz-cli archive restore"},
    };
    for (const auto& [command, synopsis] : cases) {
        for (const char* help : {"--help", "-h"}) {
            auto args = command;
            args.push_back(help);
            const CliRun run = runCli(scratch, args);
            // The label names the last command word and the flag, for example "list -h". The top
            // level gives " --help".
            const std::string what = (command.empty() ? "" : command.back()) + " " + help;
            EXPECT_EQ(run.status, 0) << what << ": " << run.err;
            // Position 0 requires the usage line to be the very first thing on standard output.
            EXPECT_EQ(run.out.find("usage: " + synopsis), 0u) << what << ": " << run.out;
            EXPECT_EQ(run.err, "") << what;
        }
    }
    // Help among the options of a command line that would otherwise do something.
    const CliRun run = runCli(scratch, {"archive", "create", "--level", "9", "--help", archive, tree.string()});
    EXPECT_EQ(run.status, 0);
    // Help wins even after valid options and with both operands given: no archive may be created.
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(CliOutput, UnknownOptionsAndMissingArgumentsAreStatusTwoWithUsage)
{
    // The cases cover: no command, an unknown top-level option, an unknown command, unknown or
    // misplaced options, and missing operands. Each must give status 2, an empty standard output
    // and usage on standard error.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--bogus"},
        {"clean"},
        {"scan", "-x", tree.string()},
        {"scan"},
        {"archive", "info"},
        {"archive", "list", "--bogus", archive},
        {"archive", "list", "-z", archive},
        {"archive", "test", "--null", archive},
        {"archive", "create", "-q", archive, tree.string()},
    };
    for (const auto& args : cases) {
        const CliRun run = runCli(scratch, args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << joined << ": " << run.err;
    }
}

TEST_F(CliOutput, OutputThatCannotBeWrittenIsStatusOne)
{
    // Every name in names contains a dot, so "*.*" puts all five files in the archive that list,
    // info and test then read.
    ASSERT_EQ(runCli(scratch, {"archive", "create", archive, tree.string() + "/*.*"}).status, 0);
    const std::vector<std::vector<std::string>> commands{
        {"scan", tree.string()},
        {"scan", "--null", tree.string()},
        {"archive", "list", archive},
        {"archive", "list", "--null", archive},
        {"archive", "info", archive},
        {"archive", "test", archive},
        {"--help"},
    };
    for (const auto& args : commands) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        // Status 0 with a real file shows that the status 1 below comes from the output sink and
        // from nothing else.
        ASSERT_EQ(runCli(scratch, args).status, 0) << joined << "works with a real file";
        for (const Sink sink : {Sink::Full, Sink::ClosedPipe}) {
            const char* where = sink == Sink::Full ? "/dev/full" : "closed pipe";
            const CliRun run = runCli(scratch, args, sink);
            // With ClosedPipe, a death by SIGPIPE would show here as 128 + SIGPIPE, not 1.
            EXPECT_EQ(run.status, 1) << joined << where << ": " << run.err;
            EXPECT_NE(run.err.find("cannot write standard output"), std::string::npos) << joined << where;
        }
    }
}

TEST_F(CliOutput, ScanNamesExactWithNullAndEscapedWithout)
{
    const std::string root = tree.string();
    // Without "scan" first, --null is read as a top-level option, and the line is a usage error.
    CliRun run = runCli(scratch, {"--null", "--options", "110", root}, Sink::File);
    EXPECT_EQ(run.status, 2) << "scan is the command, --null its option";

    run = runCli(scratch, {"scan", "--null", "--options", "110", root});
    EXPECT_EQ(run.status, 0) << run.err;
    // With --null each path is ended by a NUL, and the raw bytes must match exactly, including the
    // line break inside "a\nb.tmp".
    EXPECT_EQ(sorted(split(run.out, '\0')), inTree(names, root));

    run = runCli(scratch, {"scan", "--options", "110", root});
    EXPECT_EQ(run.status, 0) << run.err;
    // Splitting on '\n' yields five paths only because the embedded line break is escaped.
    EXPECT_EQ(sorted(split(run.out, '\n')), inTree(escaped, root));
    // No raw escape byte may reach a terminal.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST_F(CliOutput, ArchiveListNamesExactWithNullAndEscapedWithout)
{
    const std::string root = tree.string();
    ASSERT_EQ(runCli(scratch, {"archive", "create", archive, root + "/*.*"}).status, 0);

    CliRun run = runCli(scratch, {"archive", "list", "--null", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    // List shows the absolute source paths kept in the archive, under the same --null and escaping
    // rules as scan.
    EXPECT_EQ(sorted(split(run.out, '\0')), inTree(names, root));

    run = runCli(scratch, {"archive", "list", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sorted(split(run.out, '\n')), inTree(escaped, root));

    // The identity list in info is escaped the same way.
    run = runCli(scratch, {"archive", "info", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    // The tab right after the escaped name shows that the escaped form is the whole path field of
    // its info line.
    EXPECT_NE(run.out.find(root + "/a\\nb.tmp\t"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// An archive written byte by byte: its identity list says `listed`, its records hold `stored`
// (each with a one-byte content, stored uncompressed).
std::string craftedArchive(const std::vector<std::string>& listed, const std::vector<std::string>& stored)
{
    using mtl::test::backup::int32Bytes;
    using mtl::test::backup::magic;
    // A record is the name length, the name, an int32 0, the magic block, and an int32 0. The
    // magic block is followed by the content size negated and the content, when there is content.
    const auto record = [](const std::string& name, const std::string& content) {
        std::string block = magic();
        if (!content.empty()) block += int32Bytes(-std::int32_t(content.size())) + content;
        return int32Bytes(std::int32_t(name.size())) + name + int32Bytes(0) + block + int32Bytes(0);
    };
    std::string list;
    // Each identity line is path, "\t0=1" and CRLF. Info is later expected to show the same line
    // ended by '\n' alone.
    for (const auto& path : listed) list += path + "\t0=1\r\n";
    // The header's last int32 is stored.size(). It is written before both the FILE:LIST record and
    // the stored records.
    std::string bytes = int32Bytes(1) + "t" + int32Bytes(0) + int32Bytes(std::int32_t(stored.size()));
    bytes += record("FILE:LIST", list);
    for (const auto& name : stored) bytes += record(name, "x");
    // A closing int32 0 follows the last record.
    return bytes + int32Bytes(0);
}

TEST_F(CliOutput, ListShowsTheRecordsAndReportsAnIdentityListThatDisagrees)
{
    struct Case {
        const char* name;
        std::vector<std::string> listed, stored;
        // These hold the paths each diagnostic must name. The stored paths appear escaped here,
        // while the --null output compares against the raw c.stored.
        std::vector<std::string> onlyListed, onlyStored;  // as reported, escaped
    };
    // The cases check several things. "agree" stores in a different order, so order alone is no
    // disagreement. "one more stored" repeats /d/a, so counts matter. "renamed" has a stored name
    // with an escape byte that is reported escaped. "nothing stored" has zero records.
    const std::vector<Case> cases{
        {"agree", {"/d/a", "/d/b"}, {"/d/b", "/d/a"}, {}, {}},
        {"renamed", {"/d/a", "/d/fake"}, {"/d/a", "/d/real\x1b"}, {"/d/fake"}, {"/d/real\\x1b"}},
        {"one more stored", {"/d/a"}, {"/d/a", "/d/a"}, {}, {"/d/a"}},
        {"one more listed", {"/d/a", "/d/b"}, {"/d/a"}, {"/d/b"}, {}},
        {"nothing stored", {"/d/a"}, {}, {"/d/a"}, {}},
    };
    for (const Case& c : cases) {
        writeFile(archive, craftedArchive(c.listed, c.stored));
        // The archive is rewritten for each case, so one case's bytes never carry into the next.
        const bool agree = c.onlyListed.empty() && c.onlyStored.empty();

        CliRun run = runCli(scratch, {"archive", "list", "--null", archive});
        // Status 3 signals disagreement, yet the records are still listed in full on standard
        // output.
        EXPECT_EQ(run.status, agree ? 0 : 3) << c.name << ": " << run.err;
        EXPECT_EQ(split(run.out, '\0'), c.stored) << c.name << ": the records in archive order, not the list";
        for (const auto& path : c.onlyListed)
            EXPECT_NE(run.err.find("only in the identity list: " + path + "\n"), std::string::npos) << c.name << run.err;
        for (const auto& path : c.onlyStored)
            EXPECT_NE(run.err.find("only in the records: " + path + "\n"), std::string::npos) << c.name << run.err;
        if (agree) {
            EXPECT_EQ(run.err, "") << c.name;
        }

        run = runCli(scratch, {"archive", "test", archive});
        EXPECT_EQ(run.status, agree ? 0 : 3) << c.name << ": " << run.err;
        // "OK" must open standard output when the lists agree, and must be absent anywhere
        // otherwise.
        EXPECT_EQ(run.out.find("OK"), agree ? 0u : std::string::npos) << c.name << ": " << run.out;
        EXPECT_EQ(run.err.find("disagrees") != std::string::npos, !agree) << c.name << ": " << run.err;

        // info shows what the identity list says.
        run = runCli(scratch, {"archive", "info", archive});
        // Info succeeds even when the lists disagree, since it only shows the identity list.
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        for (const auto& path : c.listed) EXPECT_NE(run.out.find(path + "\t0=1\n"), std::string::npos) << c.name;
    }
}

} // namespace
