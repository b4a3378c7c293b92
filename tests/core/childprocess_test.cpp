// Running another program without a shell (core/platform/childprocess.h): the arguments reach
// it byte for byte, both output streams come back apart and whole however much is written to
// either, the exit status or signal, and a program that cannot be started.
#include "core/platform/childprocess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

mtl::ProgramRun shell(const std::string& script, std::vector<std::string> args = {})
{
    std::vector<std::string> argv{"/bin/sh", "-c", script, "sh"};
    argv.insert(argv.end(), args.begin(), args.end());
    return mtl::runProgram(argv);
}

TEST(ChildProcess, ArgumentsOutputsAndStatus)
{
    // Quotes, a space, a semicolon, a '$', a byte that is not UTF-8 and an empty argument
    // are the program's as they are: nothing parses them.
    const std::vector<std::string> args{"a b", "'\"", "; rm -rf x", "$HOME", "\xff\x01", ""};
    mtl::ProgramRun run = shell("for a; do printf '[%s]' \"$a\"; done; echo to-err >&2; exit 7", args);
    EXPECT_EQ(run.startError, 0);
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.out, "[a b]['\"][; rm -rf x][$HOME][\xff\x01][]");
    EXPECT_EQ(run.err, "to-err\n");

    run = shell("kill -TERM $$");
    EXPECT_EQ(run.status, 128 + SIGTERM);

    // Standard input is /dev/null, not this process's.
    run = shell("cat; echo done");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "done\n");
}

TEST(ChildProcess, MuchOutputOnBothStreamsNeverBlocks)
{
    // Far more than a pipe holds on standard error first, then on standard output: reading
    // the streams one after the other would wait for ever.
    const mtl::ProgramRun run = shell("head -c 3000000 /dev/zero >&2; head -c 2000000 /dev/zero; echo end >&2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.size(), 2000000u);
    EXPECT_EQ(run.err.size(), 3000004u);
    EXPECT_TRUE(run.err.ends_with("end\n"));
}

TEST(ChildProcess, SignalsAndDescriptorsAreNotInherited)
{
    // This process ignores SIGPIPE (as the command-line tool does) and holds a descriptor that
    // is not close-on-exec; the program gets neither.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 3);
    const mtl::ProgramRun run =
        shell("grep SigIgn /proc/self/status; [ -e /proc/self/fd/" + std::to_string(fd) + " ] && echo open");
    ::close(fd);
    ::sigaction(SIGPIPE, &old, nullptr);
    // The ignored set in hexadecimal, signal N at bit N-1: SIGPIPE is bit 0x1000. (The C
    // library's own real-time signals above 31 are out of the spawn's reach, and of interest
    // to no one.)
    ASSERT_TRUE(run.out.starts_with("SigIgn:\t")) << run.out;
    EXPECT_EQ(std::stoull(run.out.substr(8), nullptr, 16) & 0x7fffffffULL, 0u) << run.out;
    EXPECT_EQ(run.out.find("open"), std::string::npos) << run.out;
}

TEST(ChildProcess, ProgramsThatCannotStart)
{
    struct Case {
        std::vector<std::string> argv;
        int error;
    };
    const std::vector<Case> cases{
        {{"miotlarz-no-such-program-anywhere"}, ENOENT},
        {{"/nonexistent/folder/program"}, ENOENT},
        {{"/dev/null"}, EACCES},
        {{}, EINVAL},
    };
    for (const Case& c : cases) {
        const mtl::ProgramRun run = mtl::runProgram(c.argv);
        EXPECT_EQ(run.startError, c.error) << (c.argv.empty() ? "" : c.argv[0]);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
