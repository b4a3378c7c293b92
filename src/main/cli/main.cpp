// Entry of miotlarz-cli: dispatches to its commands, and makes sure that output which could
// not be written ends with a failure status.
#include "commands.h"
#include "output.h"

#include <string_view>
#include <vector>

namespace {

// Printed to standard output for --help with status 0, and to standard error with status 2 when no
// command, or an unknown one, is given.
constexpr std::string_view kUsage =
    "usage: miotlarz-cli COMMAND ARGS...\n"
    "       miotlarz-cli --help | -h\n"
    "commands:\n"
    "  scan     list the files a scan mode or a mask list finds below a folder\n"
    "  archive  inspect, test, create and restore backup archives (info, list, test, create, restore)\n"
    "  clean    scan a folder as the program does, back the files found up, delete them, write the log\n"
    "  schedule turn the weekly clean (a systemd user timer) on or off, or show its state\n"
    "'miotlarz-cli COMMAND --help' describes a command.\n"
    "Names are printed with control characters and bytes that are not UTF-8 escaped (\\n, \\t,\n"
    "\\\\, \\xHH); scan and archive list take --null to write each name's exact bytes ended by NUL.\n"
    "exit status: 0 success, 1 failure (also when the output cannot be written, such as a full\n"
    "             device or a closed pipe), 2 usage error; archive list and test: 3 when the\n"
    "             archive's identity list disagrees with its records; schedule status: 3 when\n"
    "             the weekly clean is off\n";

// The first argument names the command and the rest is passed on as a span over args. A help
// option is recognised here only in first place; after a command name, that command handles its
// own --help.
int run(const std::vector<std::string_view>& args)
{
    if (args.empty()) {
        cli::err(kUsage);
        return 2;
    }
    if (cli::isHelpOption(args[0])) {
        cli::out(kUsage);
        return 0;
    }
    const cli::Args rest{args.data() + 1, args.size() - 1};
    if (args[0] == "scan") return cli::scanCommand(rest);
    if (args[0] == "archive") return cli::archiveCommand(rest);
    if (args[0] == "clean") return cli::cleanCommand(rest);
    if (args[0] == "schedule") return cli::scheduleCommand(rest);
    cli::errFormat("miotlarz-cli: unknown command '%s'\n", cli::shown(args[0]).c_str());
    cli::err(kUsage);
    return 2;
}

} // namespace

// prepareOutput runs before any write, so a closed pipe shows up as an EPIPE error instead of
// ending the process; finishOutput wraps the final status, so a write failure, even one at the
// last flush, turns status 0 into 1.
int main(int argc, char** argv)
{
    cli::prepareOutput();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return cli::finishOutput(run(args));
}
