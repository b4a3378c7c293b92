#include "ui/platform/detachedprocess.h"

#include "core/common/uniquefd.h"
#include "core/platform/childprocess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace mtl::ui {

bool startDetached(std::span<const std::string> argv, const std::string& workingFolder)
{
    if (argv.empty()) return false;
    // Everything the forked child uses is prepared here: after fork() in a process with other
    // threads only async-signal-safe work is allowed, and posix_spawnp on Linux is that in
    // practice (it allocates nothing and reports a failed exec to its caller).
    std::vector<char*> args = argumentVector(argv);

    SpawnSetup setup;
    // The program starts in a session of its own, with no signal blocked or ignored the way
    // this process has them (the setup's default), and with none of this process's
    // descriptors but the standard three (Qt opens its own close-on-exec, other libraries may
    // not).
    ::posix_spawnattr_setflags(&setup.attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // A folder that cannot be entered fails the spawn, as a missing program does.
    if (!workingFolder.empty()) ::posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());

    // A short-lived middle process starts the program and exits at once, so the program is
    // handed to init instead of becoming this process's child. The middle process reports
    // the spawn's result through a pipe, which works whatever this process does with SIGCHLD.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);

    const pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t program = 0;
        int result = ::posix_spawnp(&program, args[0], &setup.actions, &setup.attributes, args.data(), environ);
        while (::write(writeEnd.get(), &result, sizeof result) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    writeEnd.reset();

    int result = -1;
    ssize_t got = 0;
    do {
        got = ::read(readEnd.get(), &result, sizeof result);
    } while (got < 0 && errno == EINTR);
    // Reaps the middle process; when SIGCHLD is ignored the system has done so already.
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return got == ssize_t(sizeof result) && result == 0;
}

} // namespace mtl::ui
