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

} // namespace mtl::test
