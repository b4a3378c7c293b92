#include "core/platform/childprocess.h"

#include "core/common/uniquefd.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace mtl {

SpawnSetup::SpawnSetup()
{
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_init(&actions);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

SpawnSetup::~SpawnSetup()
{
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
}

std::vector<char*> argumentVector(std::span<const std::string> argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

namespace {

struct Pipe {
    UniqueFd read, write;
};

Pipe makePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// Reads both pipes until each has reached its end, whichever the program fills first.
void drain(UniqueFd& outFd, UniqueFd& errFd, std::string& out, std::string& err)
{
    char buffer[16384];
    while (outFd || errFd) {
        pollfd fds[2] = {{outFd.get(), POLLIN, 0}, {errFd.get(), POLLIN, 0}};  // -1 is skipped
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        const std::pair<UniqueFd*, std::string*> streams[2] = {{&outFd, &out}, {&errFd, &err}};
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) streams[i].second->append(buffer, std::size_t(got));
            else if (got == 0) streams[i].first->reset();
            else if (errno != EINTR && errno != EAGAIN) throw std::system_error(errno, std::generic_category(), "read");
        }
    }
}

} // namespace

ProgramRun runProgram(std::span<const std::string> argv)
{
    ProgramRun run;
    if (argv.empty()) {
        run.startError = EINVAL;
        return run;
    }
    std::vector<char*> args = argumentVector(argv);

    Pipe outPipe = makePipe();
    Pipe errPipe = makePipe();
    SpawnSetup setup;
    // dup2 leaves the copies open across exec; every other descriptor of this process is
    // closed in the program (the pipes' own ends are close-on-exec already).
    ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, outPipe.write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, errPipe.write.get(), STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    pid_t child = 0;
    run.startError = ::posix_spawnp(&child, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    if (run.startError != 0) return run;
    // Only the program holds the writing ends now, so the reads end when it does.
    outPipe.write.reset();
    errPipe.write.reset();

    std::exception_ptr failure;
    try {
        drain(outPipe.read, errPipe.read, run.out, run.err);
    } catch (const std::system_error&) {
        // The child is reaped all the same; with the pipes closed, a write of its gets EPIPE
        // or SIGPIPE instead of waiting for a reader.
        failure = std::current_exception();
        outPipe.read.reset();
        errPipe.read.reset();
    }
    int raw = 0;
    while (::waitpid(child, &raw, 0) < 0) {
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    if (failure) std::rethrow_exception(failure);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
}

} // namespace mtl
