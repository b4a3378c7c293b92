// miotlarz-cli schedule: turns the weekly clean on and off and tells whether it is on. The
// weekly clean is a systemd user timer installed with the program (miotlarz-clean.timer with
// its miotlarz-clean.service, see systemd/); this command only asks the user's service
// manager, through systemctl started without a shell, to enable, disable or describe it.
#include "commands.h"
#include "output.h"

#include "core/common/linelist.h"
#include "core/platform/childprocess.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace cli {

namespace {

constexpr const char* kTimer = "miotlarz-clean.timer";

constexpr const char* kUsage =
    "usage: miotlarz-cli schedule on | off | status\n"
    "       miotlarz-cli schedule --help | -h\n"
    "Turns the weekly clean on or off. It is a systemd user timer, miotlarz-clean.timer,\n"
    "installed with the program and off until it is turned on. Once a week it runs\n"
    "'miotlarz-cli clean --stored-folder' as this user: the stored scan mode on the stored\n"
    "folder, with the backup and the log in the stored folders. It runs while the user's\n"
    "service manager does (from login to logout, or always after 'loginctl enable-linger');\n"
    "a week missed is made up at the next start.\n"
    "  on      enable and start the timer (systemctl --user enable --now miotlarz-clean.timer)\n"
    "  off     stop and disable it (systemctl --user disable --now miotlarz-clean.timer)\n"
    "  status  whether it is on, and its next and last run\n"
    "What each run printed is in the user's journal:\n"
    "  journalctl --user -u miotlarz-clean.service\n"
    "exit status: 0 done (status: the weekly clean is on), 1 systemctl is missing, no user\n"
    "             session is running or systemctl failed, 2 usage error, 3 (status) it is off\n";

// A failure of the command (status 1), with the text to show.
struct Failed {
    std::string text;
};

bool says(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string firstLine(const std::string& text) { return trimmed(text.substr(0, text.find('\n'))); }

std::string commandText(const std::vector<std::string>& argv)
{
    std::string text;
    for (const auto& arg : argv) text += (text.empty() ? "" : " ") + arg;
    return text;
}

// One call of systemctl: the arguments it got and its answer.
struct Call {
    std::vector<std::string> argv;
    mtl::ProgramRun run;
};

// Runs systemctl for the user's service manager; only a systemctl that cannot be started at
// all is a failure here, what it answers is for the caller to judge.
Call systemctl(std::initializer_list<const char*> args)
{
    Call call;
    call.argv = {"systemctl", "--user"};
    call.argv.insert(call.argv.end(), args.begin(), args.end());
    call.run = mtl::runProgram(call.argv);
    if (call.run.startError == ENOENT)
        throw Failed{"systemctl was not found: the weekly clean needs systemd's user service manager (a cron "
                     "line running 'miotlarz-cli clean' works without it)"};
    if (call.run.startError != 0)
        throw Failed{std::string("cannot start systemctl: ") + std::strerror(call.run.startError)};
    return call;
}

// The failure of a systemctl call in words, with what systemctl said and, for the failures a
// user meets, what to do.
Failed failure(const Call& call)
{
    const auto& [argv, run] = call;
    const std::string said = trimmed(run.err.empty() ? run.out : run.err);
    std::string text = commandText(argv) + " failed (exit status " + std::to_string(run.status) + ")";
    // One line of systemctl's on the same line, more each on a line of its own.
    const std::vector<std::string> lines = mtl::parseLineList(said, mtl::LineText::Bytes);
    if (lines.size() == 1) {
        text += ": " + shown(lines.front());
    } else if (lines.size() > 1) {
        text += ":";
        for (const std::string& line : lines) text += "\n  " + shown(line);
    }
    if (says(said, "connect to bus") || says(said, "XDG_RUNTIME_DIR"))
        text += "\nno systemd user session is running for this user: log in to the desktop or over ssh (su and "
                "sudo start none)";
    else if (says(said, "does not exist") || says(said, "No such file") || firstLine(run.out) == "not-found")
        text += std::string("\n") + kTimer + " is not installed: it comes with the installed program";
    return {text};
}

// A call whose failure ends the command.
mtl::ProgramRun checked(std::initializer_list<const char*> args)
{
    Call call = systemctl(args);
    if (call.run.status != 0) throw failure(call);
    return std::move(call.run);
}

// The properties of `show -p NAME ...`, which prints one NAME=VALUE line each.
std::string property(const std::string& shownText, const std::string& name)
{
    const std::string prefix = name + "=";
    for (const std::string& line : mtl::parseLineList(shownText, mtl::LineText::Bytes))
        if (line.starts_with(prefix)) return trimmed(line.substr(prefix.size()));
    return {};
}

// A time stamp systemctl shows: empty, "n/a" or 0 when there is none.
bool isSet(const std::string& stamp) { return !stamp.empty() && stamp != "n/a" && stamp != "0"; }

int turnOn()
{
    checked({"enable", "--now", kTimer});
    out(std::string("weekly clean: on (") + kTimer + " is enabled and started)\n");
    // The next run is a courtesy: the timer is on whatever this answers.
    const Call timer = systemctl({"show", "-p", "NextElapseUSecRealtime", kTimer});
    const std::string next = property(timer.run.out, "NextElapseUSecRealtime");
    if (timer.run.status == 0 && isSet(next)) out("next run: " + shown(next) + "\n");
    return 0;
}

int turnOff()
{
    checked({"disable", "--now", kTimer});
    out(std::string("weekly clean: off (") + kTimer + " is stopped and disabled)\n");
    return 0;
}

int status()
{
    // is-enabled prints the unit file's state and answers 0 for the states that start the
    // timer with the user's service manager ("enabled" and its relatives), non-zero for the
    // others ("disabled", "masked" ...). A failure prints no state at all.
    const Call enabled = systemctl({"is-enabled", kTimer});
    const std::string state = firstLine(enabled.run.out);
    if (state.empty() || state == "not-found") throw failure(enabled);
    if (enabled.run.status != 0) {
        out("weekly clean: off (" + shown(state) + ")\n");
        return 3;
    }
    const mtl::ProgramRun timer =
        checked({"show", "-p", "ActiveState", "-p", "NextElapseUSecRealtime", "-p", "LastTriggerUSec", kTimer});
    out("weekly clean: on");
    if (property(timer.out, "ActiveState") != "active")
        out(" (enabled, not started yet: it starts at the next login, or now with 'miotlarz-cli schedule on')");
    out("\n");
    const std::string next = property(timer.out, "NextElapseUSecRealtime");
    const std::string last = property(timer.out, "LastTriggerUSec");
    if (isSet(next)) out("next run: " + shown(next) + "\n");
    out("last run: " + (isSet(last) ? shown(last) : std::string("never")) + "\n");
    return 0;
}

} // namespace

int scheduleCommand(Args args)
{
    for (const std::string_view arg : args) {
        if (isHelpOption(arg)) {
            out(kUsage);
            return 0;
        }
    }
    const std::string_view action = args.size() == 1 ? args[0] : std::string_view();
    try {
        if (action == "on") return turnOn();
        if (action == "off") return turnOff();
        if (action == "status") return status();
    } catch (const Failed& failed) {
        errFormat("miotlarz-cli schedule: %s\n", failed.text.c_str());
        return 1;
    } catch (const std::exception& error) {
        errFormat("miotlarz-cli schedule: %s\n", error.what());
        return 1;
    }
    if (args.empty()) err("miotlarz-cli schedule: give on, off or status\n");
    else if (args.size() > 1) err("miotlarz-cli schedule: give one of on, off and status\n");
    else errFormat("miotlarz-cli schedule: unknown action '%s'\n", shown(action).c_str());
    err(kUsage);
    return 2;
}

} // namespace cli
