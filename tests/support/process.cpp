/*
 * Starts another program with posix_spawnp, standard input from /dev/null and standard output and
 * error sent into one file in a scratch folder, waits for it to end, then returns its status and
 * the captured bytes. `asUnprivileged` only prefixes arguments, so its result is meant to be
 * passed on to `runProcess`.
 */
#include "support/process.h"

#include "support/fakes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mtl::test {

ProcessRun runProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder)
{
    ProcessRun run;
    if (argv.empty()) return run;
    TempDir scratch;
    const std::string outFile = (scratch.path() / "output").string();
    // The copy gives non-const buffers whose pointers the spawn call takes.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This runs after the open of descriptor 1, so standard error shares its file and offset and
    // both streams interleave in one file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, arguments[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves status -1 and empty output.
    if (spawned != 0) return run;
    int raw = 0;
    // The wait is retried when a signal interrupts it.
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.output = readFile(outFile);
    return run;
}

std::vector<std::string> asUnprivileged(std::vector<std::string> argv)
{
    // When not root, `argv` comes back unchanged.
    if (::geteuid() != 0) return argv;
    const std::string id = std::to_string(kNobody);
    argv.insert(argv.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"});
    return argv;
}

} // namespace mtl::test
