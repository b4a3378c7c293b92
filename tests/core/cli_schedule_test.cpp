// miotlarz-cli schedule run as the built program against a stand-in systemctl, first in PATH,
// that writes down its arguments and answers as each case tells it: what on, off and status
// ask of the service manager, what they print and their exit status, with systemctl failing,
// missing or not executable, and bad usage. Also the weekly clean's units as they are
// installed: where they go, and that the service's command line cleans the stored folder.
#include "core/platform/childprocess.h"
#include "core/platform/fileregistry.h"
#include "core/platform/registry.h"
#include "support/fakes.h"
#include "support/scopedenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mtl::test::readFile;
using mtl::test::ScopedEnv;
using mtl::test::TempDir;
using mtl::test::writeFile;

namespace {

// Writes its arguments, one call a line, to `calls` beside itself, then prints VERB.out and
// VERB.err and exits with VERB.status, for the files of these names that are there (VERB is
// the argument after --user).
constexpr const char* kFakeSystemctl = R"sh(#!/bin/sh
dir=$(dirname "$0")
printf '%s\n' "$*" >> "$dir/calls"
[ -f "$dir/$2.out" ] && cat "$dir/$2.out"
[ -f "$dir/$2.err" ] && cat "$dir/$2.err" >&2
[ -f "$dir/$2.status" ] && exit "$(cat "$dir/$2.status")"
exit 0
)sh";

// The tool always names this unit last on each systemctl call, so call() appends it to every
// expected line.
constexpr const char* kTimer = "miotlarz-clean.timer";

// Each test gets its own dir, in which bin holds the fake systemctl, its answer files and the
// calls log.
class CliSchedule : public testing::Test {
protected:
    void SetUp() override
    {
        bin = fs::canonical(dir.path()) / "bin";
        fs::create_directories(bin);
        writeFile(bin / "systemctl", kFakeSystemctl);
        // The script is executable so a PATH lookup finds and runs it. One test later drops the
        // execute bits to 0644.
        fs::permissions(bin / "systemctl", fs::perms(0755));
    }

    // What systemctl answers to VERB: standard output, standard error, exit status.
    void answer(const std::string& verb, const std::string& out, const std::string& err = "", int status = 0)
    {
        // All three files are always written, even empty ones. The script then prints nothing for
        // an empty file and exits with the stored status.
        writeFile(bin / (verb + ".out"), out);
        writeFile(bin / (verb + ".err"), err);
        writeFile(bin / (verb + ".status"), std::to_string(status));
    }

    // The script creates calls on its first run, so an empty string means systemctl was never
    // started.
    std::string calls() const { return fs::exists(bin / "calls") ? readFile(bin / "calls") : ""; }

    mtl::ProgramRun schedule(const std::vector<std::string>& args, const std::string& path = "") const
    {
        // By default bin comes before the system folders, so the fake systemctl is found first. A
        // non-empty path replaces PATH completely.
        const ScopedEnv pathVariable("PATH", path.empty() ? bin.string() + ":/usr/bin:/bin" : path);
        std::vector<std::string> argv{MIOTLARZ_CLI, "schedule"};
        argv.insert(argv.end(), args.begin(), args.end());
        return mtl::runProgram(argv);
    }

    TempDir dir;
    fs::path bin;
};

// call("is-enabled") gives "--user is-enabled miotlarz-clean.timer\n", which is what the script
// logs for "$*". The verb is $2, which selects the answer files.
std::string call(const std::string& arguments) { return "--user " + arguments + " " + kTimer + "\n"; }

TEST_F(CliSchedule, ActionsAskTheServiceManagerAndSayWhatCameOfIt)
{
    // The next-run text only passes through the fake, and the tool must print it back unchanged.
    const std::string next = "Mon 2024-06-03 00:07:12 CEST";
    const std::string shownFull = "ActiveState=active\nNextElapseUSecRealtime=" + next +
                                  "\nLastTriggerUSec=Mon 2024-05-27 00:31:40 CEST\n";
    struct Case {
        const char* name;
        // Verbs missing from this map keep the empty output and status 0 that the loop writes for
        // them first.
        std::map<std::string, std::pair<std::string, int>> answers;  // verb: output, status
        std::string action;
        int status;
        std::string out;
        std::string calls;
    };
    // Some cases show rules that are easy to miss. "on, the next run unknown" still exits 0 but
    // drops the next-run line. "status: off" and "masked" exit 3 after a single is-enabled call,
    // with no show call at all.
    const std::vector<Case> cases{
        {"on",
         {{"show", {"NextElapseUSecRealtime=" + next + "\n", 0}}},
         "on",
         0,
         "weekly clean: on (miotlarz-clean.timer is enabled and started)\nnext run: " + next + "\n",
         call("enable --now") + call("show -p NextElapseUSecRealtime")},
        {"on, the next run unknown",
         {{"show", {"", 1}}},
         "on",
         0,
         "weekly clean: on (miotlarz-clean.timer is enabled and started)\n",
         call("enable --now") + call("show -p NextElapseUSecRealtime")},
        {"off", {}, "off", 0, "weekly clean: off (miotlarz-clean.timer is stopped and disabled)\n",
         call("disable --now")},
        {"status: on",
         {{"is-enabled", {"enabled\n", 0}}, {"show", {shownFull, 0}}},
         "status",
         0,
         "weekly clean: on\nnext run: " + next + "\nlast run: Mon 2024-05-27 00:31:40 CEST\n",
         call("is-enabled") + call("show -p ActiveState -p NextElapseUSecRealtime -p LastTriggerUSec")},
        {"status: on, never run",
         {{"is-enabled", {"enabled\n", 0}},
          {"show", {"ActiveState=active\nNextElapseUSecRealtime=" + next + "\nLastTriggerUSec=n/a\n", 0}}},
         "status",
         0,
         "weekly clean: on\nnext run: " + next + "\nlast run: never\n",
         call("is-enabled") + call("show -p ActiveState -p NextElapseUSecRealtime -p LastTriggerUSec")},
        {"status: enabled but not started",
         {{"is-enabled", {"enabled\n", 0}},
          {"show", {"ActiveState=inactive\nNextElapseUSecRealtime=\nLastTriggerUSec=\n", 0}}},
         "status",
         0,
         "weekly clean: on (enabled, not started yet: it starts at the next login, or now with 'miotlarz-cli "
         "schedule on')\nlast run: never\n",
         call("is-enabled") + call("show -p ActiveState -p NextElapseUSecRealtime -p LastTriggerUSec")},
        {"status: off", {{"is-enabled", {"disabled\n", 1}}}, "status", 3, "weekly clean: off (disabled)\n",
         call("is-enabled")},
        {"status: masked", {{"is-enabled", {"masked\n", 1}}}, "status", 3, "weekly clean: off (masked)\n",
         call("is-enabled")},
    };
    for (const Case& c : cases) {
        // The calls log is cleared so that each case compares only its own calls.
        fs::remove(bin / "calls");
        // All four verbs are reset to an empty answer with status 0, so no reply leaks from an
        // earlier case.
        for (const char* verb : {"enable", "disable", "is-enabled", "show"}) answer(verb, "");
        for (const auto& [verb, reply] : c.answers) answer(verb, reply.first, "", reply.second);
        const mtl::ProgramRun run = schedule({c.action});
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        // The comparison is exact, so the number and order of systemctl calls are checked. For
        // example, off makes exactly one call.
        EXPECT_EQ(calls(), c.calls) << c.name;
    }
}

TEST_F(CliSchedule, SystemctlFailuresAreStatusOneWithWhatToDo)
{
    const std::string noBus = "Failed to connect to bus: $DBUS_SESSION_BUS_ADDRESS and $XDG_RUNTIME_DIR not defined";
    struct Case {
        const char* name;
        std::string action, verb, out, err;
        int status;
        // The message may wrap systemctl's output. The third case shows multi-line standard error
        // indented by two spaces after "failed (exit status 1):".
        std::vector<std::string> said;  // parts of standard error
    };
    const std::vector<Case> cases{
        {"on without a user session", "on", "enable", "", noBus, 1,
         {"systemctl --user enable --now miotlarz-clean.timer failed (exit status 1)", "XDG_RUNTIME_DIR not defined",
          "no systemd user session is running"}},
        {"off without a user session", "off", "disable", "", "Failed to connect to bus: No medium found", 1,
         {"systemctl --user disable --now miotlarz-clean.timer failed", "no systemd user session is running"}},
        {"on, enabled but not started without a user session", "on", "enable", "",
         "Created symlink /home/u/.config/systemd/user/timers.target.wants/miotlarz-clean.timer.\n"
         "Failed to connect to bus: No medium found\n",
         1,
         {"failed (exit status 1):\n  Created symlink /home/u/.config/systemd/user/timers.target.wants/"
          "miotlarz-clean.timer.\n  Failed to connect to bus: No medium found\nno systemd user session"}},
        {"on, the timer not installed", "on", "enable", "",
         "Failed to enable unit: Unit file miotlarz-clean.timer does not exist.", 1,
         {"does not exist", "miotlarz-clean.timer is not installed"}},
        {"status, the timer not installed", "status", "is-enabled", "",
         "Failed to get unit file state for miotlarz-clean.timer: No such file or directory", 1,
         {"systemctl --user is-enabled miotlarz-clean.timer failed", "miotlarz-clean.timer is not installed"}},
        {"status, the timer not found", "status", "is-enabled", "not-found\n", "", 4,
         {"failed (exit status 4): not-found", "miotlarz-clean.timer is not installed"}},
        {"status without a user session", "status", "is-enabled", "", noBus, 1, {"no systemd user session"}},
        {"on, any other failure", "on", "enable", "", "Access denied", 1, {"failed (exit status 1): Access denied"}},
    };
    // Only the case's own verb gets answer files. The others were removed at the end of the
    // previous pass, so they exit 0 with no output.
    for (const Case& c : cases) {
        answer(c.verb, c.out, c.err, c.status);
        const mtl::ProgramRun run = schedule({c.action});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // Every failure message starts with the command prefix.
        EXPECT_TRUE(run.err.starts_with("miotlarz-cli schedule: ")) << c.name << ": " << run.err;
        for (const std::string& part : c.said)
            EXPECT_NE(run.err.find(part), std::string::npos) << c.name << ": " << run.err;
        // Removing the files returns the verb to the script's default of no output and status 0,
        // ready for the next case.
        fs::remove(bin / (c.verb + ".err"));
        fs::remove(bin / (c.verb + ".out"));
        fs::remove(bin / (c.verb + ".status"));
    }

    // Enabled, but the timer's details cannot be had.
    answer("is-enabled", "enabled\n");
    answer("show", "", noBus, 1);
    const mtl::ProgramRun run = schedule({"status"});
    EXPECT_EQ(run.status, 1);
    // The error names the show call that failed, not only is-enabled.
    EXPECT_NE(run.err.find("systemctl --user show -p ActiveState"), std::string::npos) << run.err;
}

TEST_F(CliSchedule, SystemctlMissingOrNotExecutable)
{
    // An empty folder as the whole PATH leaves no systemctl to find.
    const fs::path empty = fs::canonical(dir.path()) / "empty";
    fs::create_directories(empty);
    for (const char* action : {"on", "off", "status"}) {
        const mtl::ProgramRun run = schedule({action}, empty.string());
        EXPECT_EQ(run.status, 1) << action;
        EXPECT_EQ(run.out, "") << action;
        // Each action reports the missing program on standard error, with status 1 and no output.
        EXPECT_NE(run.err.find("miotlarz-cli schedule: systemctl was not found"), std::string::npos) << run.err;
    }
    // Not even root may run a file with no execute permission at all.
    fs::permissions(bin / "systemctl", fs::perms(0644));
    // PATH is now bin alone, so the non-executable file is the only candidate.
    const mtl::ProgramRun run = schedule({"on"}, bin.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot start systemctl: Permission denied"), std::string::npos) << run.err;
    // Nothing was appended to calls: the script never ran, and neither did any attempt in the loop
    // above.
    EXPECT_EQ(calls(), "");
}

TEST_F(CliSchedule, UsageErrorsAreStatusTwoAndHelpIsStatusZero)
{
    using ArgLists = std::vector<std::vector<std::string>>;
    // The cases are: no action, an unknown action, "On" in the wrong case, two actions, an extra
    // operand, an unknown option, and an empty argument.
    for (const auto& args : ArgLists{{}, {"start"}, {"On"}, {"on", "off"}, {"status", "now"}, {"--now"}, {""}}) {
        std::string joined;
        for (const auto& arg : args) joined += "'" + arg + "' ";
        const mtl::ProgramRun run = schedule(args);
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_NE(run.err.find("usage: miotlarz-cli schedule on | off | status"), std::string::npos) << joined;
    }
    // "on -h" must print help rather than enable the timer.
    for (const auto& args : ArgLists{{"--help"}, {"-h"}, {"on", "-h"}}) {
        const mtl::ProgramRun run = schedule(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("usage: miotlarz-cli schedule on | off | status\n")) << run.out;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(calls(), "") << "systemctl is never asked on bad usage or for help";

    // PATH is set here because this run goes straight through runProgram rather than schedule().
    const ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    const std::vector<std::string> top{MIOTLARZ_CLI, "--help"};
    // The top-level help must list schedule as a command indented by two spaces.
    EXPECT_NE(mtl::runProgram(top).out.find("  schedule "), std::string::npos);
}

// The units as `cmake --install` puts them below a prefix (with a space and a '%' in it, which
// the service must quote and escape), and the service's command run with the built program:
// it cleans the folder the settings store, with the stored mode, backup and log folders.
TEST(ScheduleUnits, InstalledServiceCleansTheStoredFolder)
{
    TempDir dir;
    const fs::path base = fs::canonical(dir.path());
    const fs::path prefix = base / "pre fix%d";
    // CMake runs the install script in script mode (-P), with the prefix given as a cache
    // definition.
    const std::vector<std::string> install{CMAKE_COMMAND, "-DCMAKE_INSTALL_PREFIX=" + prefix.string(), "-P",
                                           SYSTEMD_INSTALL_SCRIPT};
    const mtl::ProgramRun installed = mtl::runProgram(install);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    // An absolute unit folder is used as it is; a relative one is taken below the prefix.
    const fs::path units = fs::path(SYSTEMD_USER_UNIT_DIR).is_absolute() ? fs::path(SYSTEMD_USER_UNIT_DIR)
                                                                          : prefix / SYSTEMD_USER_UNIT_DIR;
    ASSERT_TRUE(fs::is_regular_file(units / kTimer));
    const std::string service = readFile(units / "miotlarz-clean.service");

    // ExecStart="PROGRAM" ARGS..., '%' written "%%".
    const auto start = service.find("\nExecStart=\"");
    ASSERT_NE(start, std::string::npos) << service;
    const auto programEnd = service.find('"', start + 12);
    std::string program = service.substr(start + 12, programEnd - start - 12);
    // Each "%%" is collapsed to "%". The search resumes at at + 1 so the kept '%' is not paired
    // again. For example, "pre fix%%d" becomes "pre fix%d".
    for (auto at = program.find("%%"); at != std::string::npos; at = program.find("%%", at + 1)) program.erase(at, 1);
    // The same absolute-or-below-prefix rule applies as for the unit folder.
    const fs::path bindir = fs::path(INSTALL_BINDIR).is_absolute() ? fs::path(INSTALL_BINDIR) : prefix / INSTALL_BINDIR;
    EXPECT_EQ(program, (bindir / "miotlarz-cli").string());
    // The service's arguments are run with the built program, not the installed one.
    std::vector<std::string> argv{MIOTLARZ_CLI};
    // rest is the text after the closing quote up to the end of the ExecStart line.
    const std::string rest = service.substr(programEnd + 1, service.find('\n', programEnd) - programEnd - 1);
    // The text is split on single spaces, and empty pieces are skipped. " a  b" gives {"a", "b"},
    // because at jumps past each space. No quoting is handled, so no argument may contain a space.
    for (std::size_t at = 0; at < rest.size();) {
        const auto end = std::min(rest.find(' ', at), rest.size());
        if (end > at) argv.push_back(rest.substr(at, end - at));
        at = end + 1;
    }

    // The program folder gets a filter file whose one pattern is *.tmp and two empty filter files.
    const fs::path programFolder = base / "program", tree = base / "tree";
    fs::create_directories(programFolder / "Filtry");
    writeFile(programFolder / "Filtry" / "filtr_a1.dat", "*.tmp\r\n");
    writeFile(programFolder / "Filtry" / "filtr_ignoralplik.dat", "");
    writeFile(programFolder / "Filtry" / "filtr_ignoraltyp.dat", "");
    // A matching file in a subfolder and a non-matching file at the top check that the clean goes
    // down into folders and spares other types.
    fs::create_directories(tree / "sub");
    writeFile(tree / "sub" / "old.tmp", "old");
    writeFile(tree / "keep.txt", "keep");
    for (const char* folder : {"bak", "log"}) fs::create_directories(base / folder);
    // The stored settings are written below base/config, the folder that XDG_CONFIG_HOME names for
    // the run.
    mtl::FileRegistry registry(base / "config" / "Kestrava");
    auto stats = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey("Skanowan"), true);
    // These keys hold the backup, log and tree folders the run is expected to use, each ending in
    // '/'.
    stats.writeString("BAKKatalog", (base / "bak").string() + "/");
    stats.writeString("LOGKatalog", (base / "log").string() + "/");
    auto monitor = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey("Monitor"), true);
    monitor.writeString("Dysk", tree.string() + "/");

    // MIOTLARZ_HOME and XDG_CONFIG_HOME point the run at the program folder and the settings
    // written above.
    const ScopedEnv home("MIOTLARZ_HOME", programFolder.string());
    const ScopedEnv config("XDG_CONFIG_HOME", (base / "config").string());
    const mtl::ProgramRun run = mtl::runProgram(argv);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(fs::exists(tree / "sub" / "old.tmp"));
    EXPECT_TRUE(fs::exists(tree / "keep.txt"));
    // After the run, the backup and log folders must each hold exactly one entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "bak"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "log"), fs::directory_iterator()), 1);
}

} // namespace
