// Commands of miotlarz-cli, the command-line tool on the same core as the program. Each takes
// the arguments after its name and returns the process exit status.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace cli {

using Args = std::span<const std::string_view>;

int scanCommand(Args args);     // miotlarz-cli scan ...
int archiveCommand(Args args);  // miotlarz-cli archive ...
int cleanCommand(Args args);    // miotlarz-cli clean ...
int scheduleCommand(Args args); // miotlarz-cli schedule ...

// The program folder the commands read Filtry from. For an installed program this is the
// user's own copy, made at its first use; a newer installed set that would replace lists the
// user edited is left for the window program to ask about, with a note on standard error.
const std::filesystem::path& programFolder();

// The options every command answers with its usage on standard output.
constexpr bool isHelpOption(std::string_view arg) { return arg == "--help" || arg == "-h"; }

} // namespace cli
