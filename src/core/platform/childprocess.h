// Starting another program without a shell: the argument vector goes to the program byte for
// byte, so no text of the user's is ever parsed as a command line. `SpawnSetup` holds the
// spawn attributes every start shares; `runProgram` runs a program to its end and collects
// what it printed, for the command-line tool's calls of system programs.
#pragma once

#include <spawn.h>

#include <span>
#include <string>
#include <vector>

namespace mtl {

// Spawn attributes and file actions, destroyed with the scope. The program started with them
// has no signal blocked and every signal at its default action, whatever this process does
// with them (the command-line tool ignores SIGPIPE, and a child must not inherit that).
class SpawnSetup {
public:
    SpawnSetup();
    ~SpawnSetup();
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

// The NULL-ended vector the spawn and exec calls take, pointing into `argv`, which must
// outlive it.
std::vector<char*> argumentVector(std::span<const std::string> argv);

struct ProgramRun {
    // 0 when the program started; otherwise the errno of the failed start (ENOENT: no such
    // program in PATH, EACCES: not executable ...) and nothing else below is set.
    int startError = 0;
    // The exit status, or 128 plus the signal that ended it, as a shell reports it.
    int status = -1;
    std::string out;  // everything it wrote to standard output
    std::string err;  // and to standard error
};

// Runs argv[0] (looked up in PATH when it holds no slash) with exactly these arguments, in
// this process's environment, with standard input from /dev/null and none of this process's
// other descriptors, and waits for it to end. Both output streams are read as they come, so
// a program that writes much to either never blocks. Throws std::system_error when a pipe
// cannot be made or read.
ProgramRun runProgram(std::span<const std::string> argv);

} // namespace mtl
