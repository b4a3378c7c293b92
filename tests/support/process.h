// Running another program from a test: the arguments passed as they are (never through a
// shell), standard output and error caught together, the exit status returned.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mtl::test {

struct ProcessRun {
    int status = -1;  // the exit code, 128 + the signal when killed, -1 when it did not start
    std::string output;
};

// `argv[0]` is looked up in PATH unless it holds a '/'. `workingFolder`, when given, is the
// program's current folder.
ProcessRun runProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder = {});

// The user "nobody" (65534), for permission checks that root would pass whatever the rights.
inline constexpr unsigned kNobody = 65534;
// `argv` run as nobody through setpriv when this is root, as it is otherwise.
std::vector<std::string> asUnprivileged(std::vector<std::string> argv);

} // namespace mtl::test
