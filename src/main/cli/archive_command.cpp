// miotlarz-cli archive: inspect, test, create and restore backup archives with the same
// component the program uses. Exit status 0 on success, 1 when the operation failed, found
// damage or could not write its output, 2 for a usage error, and 3 from list and test when
// the archive's identity list disagrees with the records a restore writes.
#include "commands.h"
#include "output.h"

#include "core/backup/archiveformat.h"
#include "core/backup/archivereader.h"
#include "core/backup/archivewalk.h"
#include "core/backup/backupfile.h"
#include "core/common/fileio.h"
#include "core/platform/eventpump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {
namespace {

using namespace mtl::backup;

// Exit status for list and test when identityListAgrees finds a difference. It is kept apart from
// 1 (damage or failure) and 2 (usage), so a caller can tell an archive that reads to its end but
// whose identity list does not match its records.
constexpr int kDisagreement = 3;

// Printed on standard error after every usage error through usage(), and on standard output
// together with kAbout when the first argument asks for help.
constexpr const char* kUsage =
    "usage: miotlarz-cli archive info ARCHIVE\n"
    "       miotlarz-cli archive list [--null] ARCHIVE\n"
    "       miotlarz-cli archive test ARCHIVE\n"
    "       miotlarz-cli archive create [--level 1|0|6|9] [--no-id] [--volume-size BYTES] [--title TEXT]"
    " ARCHIVE SPEC...\n"
    "       miotlarz-cli archive restore [--to DIR] [--full-path]"
    " [--rule rmAll|rmNoOverwrite|rmNewer|rmExisting|rmExistingNewer] ARCHIVE\n"
    "       miotlarz-cli archive [COMMAND] --help | -h\n";

// Shown only for a help request as the first argument; the per-command texts below repeat the part
// of it that concerns their command.
constexpr const char* kAbout =
    "Names in the output have control characters and bytes that are not UTF-8 escaped as \\n,\n"
    "\\t, \\r, \\\\ and \\xHH; valid UTF-8 is printed as it is.\n"
    "exit status: 0 success, 1 failure, damage, a missing volume or output that cannot be\n"
    "             written, 2 usage error, 3 (list, test) the identity list disagrees with the records\n";

// Each help text is printed by archiveCommand and exits 0 when asksForHelp finds --help or -h
// before the command's first operand.
constexpr const char* kInfoHelp =
    "usage: miotlarz-cli archive info ARCHIVE\n"
    "Prints the title, the file count and the total size from the archive's header and, when\n"
    "the archive begins with an identity list, the list after a line \"identity list:\": each\n"
    "listed file's stored path (escaped), a tab and DATE=SIZE. The identity list is what the\n"
    "writer meant to store; 'archive list' shows the files a restore writes.\n"
    "exit status: 0 success, 1 missing or unreadable archive, 2 usage error\n";

constexpr const char* kListHelp =
    "usage: miotlarz-cli archive list [--null] ARCHIVE\n"
    "Prints the stored path of every file a restore would write, read from the archive's\n"
    "records across its volumes in archive order; nothing is written to disk. One path a line,\n"
    "control characters and bytes that are not UTF-8 escaped as \\n, \\t, \\r, \\\\ and \\xHH.\n"
    "  --null  each path as its exact bytes ended by a NUL byte, for scripts\n"
    "When the archive's identity list names other files than its records, or another number\n"
    "of them, the difference is reported on standard error after the complete list.\n"
    "exit status: 0 success, 1 damage, a missing volume or output that cannot be written (the\n"
    "             paths read before it are printed), 2 usage error, 3 the identity list\n"
    "             disagrees with the records\n";

constexpr const char* kTestHelp =
    "usage: miotlarz-cli archive test ARCHIVE\n"
    "Reads the whole archive across its volumes and inflates every chunk, then compares the\n"
    "identity list with the records. Prints \"OK: N records, M bytes of content\" (N counts the\n"
    "identity list's record too) when all is sound; damage is reported with its offset.\n"
    "exit status: 0 sound, 1 damage or a missing volume, 2 usage error, 3 the identity list\n"
    "             disagrees with the records\n";

constexpr const char* kCreateHelp =
    "usage: miotlarz-cli archive create [--level 1|0|6|9] [--no-id] [--volume-size BYTES]\n"
    "                                   [--title TEXT] [--from FILE] ARCHIVE [SPEC...]\n"
    "Stores the files each SPEC names (a path with wildcards in its last part, \" /s\" at its\n"
    "end for subfolders too) into ARCHIVE. Only regular files, and links to them, are\n"
    "stored; when no SPEC matches one, the archive is made empty and a warning says so.\n"
    "  --from FILE        more file patterns from FILE (- for standard input), each ended\n"
    "                     by a NUL byte as `find -print0` writes them; their files are\n"
    "                     stored after those named on the command line\n"
    "  --level N          compression: 1 fastest (default), 0 none, 6 default, 9 most\n"
    "  --no-id            without the identity list of the stored files\n"
    "  --volume-size N    split into volumes of at most N bytes (ARCHIVE.002 and on)\n"
    "  --title TEXT       the archive's title\n"
    "exit status: 0 every file stored, 1 failure, 2 usage error\n";

constexpr const char* kRestoreHelp =
    "usage: miotlarz-cli archive restore [--to DIR] [--full-path]\n"
    "           [--rule rmAll|rmNoOverwrite|rmNewer|rmExisting|rmExistingNewer] ARCHIVE\n"
    "Writes the stored files back, to their stored paths unless --to is given.\n"
    "  --to DIR      into DIR: each file by its name, or with --full-path by its stored path\n"
    "  --rule RULE   which files are written: all (default), only new ones, only newer ones,\n"
    "                only existing ones, or only existing ones that are older\n"
    "exit status: 0 every file restored, 1 failure, 2 usage error\n";

// Everything a stream holds, for specs given on standard input.
std::string readAll(std::FILE* stream)
{
    // Reads in 64 KiB chunks until fread returns 0. ferror then separates a read error from end of
    // file, so a failed read throws instead of yielding a cut-off spec list. The message names
    // standard input because createCommand only calls this with stdin.
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
    if (std::ferror(stream)) throw std::runtime_error("cannot read standard input");
    return text;
}

// The problem line is printed only when there is one (archiveCommand passes "" when given no
// arguments). Returning 2 lets callers write `return usage(...)` for every usage error.
int usage(const std::string& problem)
{
    if (!problem.empty()) errFormat("miotlarz-cli archive: %s\n", problem.c_str());
    err(kUsage);
    return 2;
}

void printError(const std::string& text)
{
    errFormat("%s\n", text.c_str());
}

// True only when the status reports EntryKind::File, so a missing path and a folder named like the
// archive are both treated as absent.
bool exists(const std::string& path)
{
    return systemFileSystem().status(path).kind == EntryKind::File;
}

// The options of one command, read before its operands.
struct Parsed {
    // Pairs of name and value in command-line order, with an empty value for flags. Commands apply
    // them in this order, so for --level, --title, --to and --rule a repeated option's last
    // occurrence wins, while each --from adds its specs.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> operands;
};

// A lone "-" is not an option because of the size test, so it is kept as an operand.
bool isOption(std::string_view arg)
{
    return arg.size() > 1 && arg.front() == '-';
}

// Once the first operand is seen, every later argument is an operand even if it starts with '-'.
// Options must therefore come before the archive. For example, `--level 9 a.bak *.txt --title T`
// gives options [(--level, 9)] and operands [a.bak, *.txt, --title, T]. An unknown option, or a
// valued one at the end, sets problem and returns nullopt.
std::optional<Parsed> parse(Args args, const std::vector<std::string>& flags, const std::vector<std::string>& valued,
                            std::string& problem)
{
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg(args[i]);
        if (!parsed.operands.empty() || !isOption(arg)) {
            parsed.operands.push_back(arg);
            continue;
        }
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            parsed.options.emplace_back(arg, "");
        } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
            if (i + 1 >= args.size()) {
                problem = arg + " needs a value";
                return std::nullopt;
            }
            // The pre-increment takes the next argument as the value without checking it, so
            // `--title -x` stores "-x" as the title rather than reading -x as an option.
            parsed.options.emplace_back(arg, std::string(args[++i]));
        } else {
            problem = "unknown option " + shown(arg);
            return std::nullopt;
        }
    }
    return parsed;
}

// Whether --help or -h stands among the options, before the first operand.
bool asksForHelp(Args args, const std::vector<std::string>& valued)
{
    // Skips arguments the way parse does: it stops at the first non-option and steps over a valued
    // option's value. In `restore --to --help a.bak`, i=0 is --to, a valued option, so i moves to
    // 1 and then the loop moves it to 2. "a.bak" is not an option, so the answer is false and
    // --help is read as the folder name. Unknown options do not stop the scan.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (isHelpOption(args[i])) return true;
        if (!isOption(args[i])) return false;
        if (std::find(valued.begin(), valued.end(), args[i]) != valued.end()) ++i;
    }
    return false;
}

// Answers the volume prompt: yes when the volume's file is there.
void answerWhenPresent(mtl::TBackupFile& component, const std::string& archive)
{
    // The archive name is copied into the handler, so the handler does not rely on the caller's
    // string. The volume's file name is built from the archive name and the disk number. go is set
    // only by whether that file exists, and a missing one is named on standard error.
    component.OnNeedDisk = [archive](mtl::TBackupFile&, std::uint16_t disk, bool& go) {
        const std::string volume = volumeFileName(archive, volumeDigits(disk));
        go = exists(volume);
        if (!go) errFormat("volume %u (%s) is missing\n", unsigned(disk), shown(volume).c_str());
    };
}

void reportErrorsTo(mtl::TBackupFile& component, bool& failed)
{
    // failed is captured by reference, so the caller's flag must live until the component's
    // operation ends. Each caller keeps it on its own stack across the call. Once set, it tells
    // the caller the error was already printed, so the caller does not add a generic message.
    component.OnError = [&failed](mtl::TBackupFile&, std::int32_t code, const std::string& text) {
        failed = true;
        errFormat("%s (error %d)\n", shown(text).c_str(), int(code));
    };
}

bool archiveMissing(const std::string& archive)
{
    // Checked before any component or walk is built, so a missing archive gives one plain message
    // and exit 1.
    if (exists(archive)) return false;
    printError("archive not found: " + shown(archive));
    return true;
}

// The archive's title and, when asked for, its identity list; false after a reported error.
bool readArchiveInfo(mtl::TBackupFile& component, const std::string& archive, std::vector<std::string>* lines,
                     std::string& title)
{
    // Success is judged only by whether the OnError handler ran during GetArchiveInfo.
    bool failed = false;
    reportErrorsTo(component, failed);
    component.GetArchiveInfo(archive, lines, title);
    return !failed;
}

int infoCommand(const std::string& archive)
{
    if (archiveMissing(archive)) return 1;
    // Every command in this file gives the component a NoEventPump.
    mtl::NoEventPump pump;
    mtl::TBackupFile component(pump);
    std::vector<std::string> lines;
    std::string title;
    if (!readArchiveInfo(component, archive, &lines, title)) return 1;
    // FileCount and TotalSize are read from the component after GetArchiveInfo has filled them in
    // from the header.
    outFormat("title: %s\nfiles: %d\ntotal size: %u bytes\n", shown(title).c_str(), int(component.FileCount()),
              unsigned(static_cast<std::uint32_t>(component.TotalSize())));
    if (!lines.empty()) out("identity list:\n");
    for (const auto& line : lines) {
        // identityListPath returns the path at the start of the line. When anything follows it,
        // the one separator character after the path is skipped by the +1, and the rest
        // (DATE=SIZE) is printed after a tab. For example, a 9-byte path is followed by the
        // separator at index 9, and the shown rest starts at index 10.
        const std::string_view path = identityListPath(line);
        std::string shownLine = shown(path);
        if (path.size() < line.size()) shownLine += "\t" + shown(std::string_view(line).substr(path.size() + 1));
        // Printing stops at the first write to standard output that fails, instead of trying every
        // remaining line.
        if (!out(shownLine + "\n")) break;
    }
    return 0;
}

// Raised from a record handler to end a walk once standard output cannot be written.
struct OutputFailed {};

// Walks the whole archive across its volumes; false (with the damage or the missing volume
// on standard error) when it could not be read to its end.
bool walkArchive(ArchiveWalk& walk, ArchiveWalk::Content content,
                 const std::function<void(const ArchiveRecord&)>& onRecord)
{
    // Each way of failing prints at most one message and returns false. An End other than Complete
    // means a volume was missing, and the walk names it. OutputFailed, thrown from the record
    // handler, passes out of run and is caught here with no message of its own.
    try {
        if (walk.run(content, onRecord) == ArchiveWalk::End::Complete) return true;
        printError("volume " + std::to_string(walk.volume()) + " is missing: " + shown(walk.volumeName()));
    } catch (const ArchiveDamage& damage) {
        errFormat("damaged: %s: %s\n", shown(walk.volumeName()).c_str(), damage.what());
    } catch (const OutputFailed&) {
        // finishOutput says why
    } catch (const std::exception& error) {
        printError(error.what());
    }
    return false;
}

// Compares the identity list (when the archive has one) with the names of the records a
// restore writes; true when they agree, otherwise the difference is on standard error.
bool identityListAgrees(const ArchiveWalk& walk, const std::vector<std::string>& written)
{
    // An archive without an identity list (made with --no-id) counts as agreeing.
    if (!walk.identityList()) return true;
    // The difference carries both counts and the names found on only one side; any() is false when
    // they match.
    const IdentityListDifference difference = compareIdentityList(*walk.identityList(), written);
    if (!difference.any()) return true;
    errFormat("miotlarz-cli archive: the identity list disagrees with the records: %zu files listed, %zu stored\n",
              difference.listCount, difference.recordCount);
    for (const auto& name : difference.onlyInList) errFormat("  only in the identity list: %s\n", shown(name).c_str());
    for (const auto& name : difference.onlyInRecords) errFormat("  only in the records: %s\n", shown(name).c_str());
    return false;
}

int listCommand(const std::string& archive, NameStyle style)
{
    if (archiveMissing(archive)) return 1;
    ArchiveWalk walk(systemFileSystem(), archive);
    std::vector<std::string> written;
    // Content::Pass reads the records without inflating them. The identity record is left out of
    // both the output and written, so written holds exactly the files a restore writes, the same
    // set the identity list describes.
    const bool whole = walkArchive(walk, ArchiveWalk::Content::Pass, [&](const ArchiveRecord& record) {
        if (isIdentityRecord(record.name)) return;  // a restore never writes it
        written.push_back(record.name);
        // Throwing ends the walk as soon as standard output fails, for instance on a closed pipe.
        // The paths already printed stay printed.
        if (!outName(record.name, style)) throw OutputFailed{};
    });
    // After a partial walk, written would lack the unread records, so no comparison is made and
    // the exit is 1.
    if (!whole) return 1;
    return identityListAgrees(walk, written) ? 0 : kDisagreement;
}

int testCommand(const std::string& archive)
{
    if (archiveMissing(archive)) return 1;
    ArchiveWalk walk(systemFileSystem(), archive);
    std::vector<std::string> written;
    // Content::Inflate decompresses every chunk, so corrupt data surfaces as ArchiveDamage in
    // walkArchive, not only broken record framing.
    const bool whole = walkArchive(walk, ArchiveWalk::Content::Inflate, [&](const ArchiveRecord& record) {
        if (!isIdentityRecord(record.name)) written.push_back(record.name);
    });
    if (!whole) return 1;
    if (!identityListAgrees(walk, written)) return kDisagreement;
    // fileRecords includes the identity list's record, as the help text says, while written leaves
    // it out.
    outFormat("OK: %llu records, %llu bytes of content\n", static_cast<unsigned long long>(walk.fileRecords()),
              static_cast<unsigned long long>(walk.contentBytes()));
    return 0;
}

// The whole text must be consumed and within range. "12k" and "" fail, and so does "3000000000"
// for an int32_t (result_out_of_range). from_chars also rejects a leading '+' or space.
template <typename Number>
bool parseNumber(const std::string& text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int createCommand(Args args)
{
    std::string problem;
    const auto parsed = parse(args, {"--no-id"}, {"--level", "--volume-size", "--title", "--from"}, problem);
    if (!parsed) return usage(problem);
    // operands[0] is the archive and the rest are specs. An archive alone passes here because
    // --from may supply the specs; the check after the option loop catches a list that is still
    // empty.
    if (parsed->operands.empty()) return usage("create needs an archive and at least one file spec");
    std::vector<std::string> specs(parsed->operands.begin() + 1, parsed->operands.end());

    mtl::NoEventPump pump;
    mtl::TBackupFile component(pump);
    // Defaults are set before the option loop so options override them: every file, fastest
    // compression, identity list stored.
    component.SetBackupMode(mtl::bmAll);
    component.CompressionLevel = mtl::clFastest;
    component.SaveFileID = true;
    for (const auto& [name, value] : parsed->options) {
        if (name == "--no-id") {
            component.SaveFileID = false;
        } else if (name == "--level") {
            if (value == "1") component.CompressionLevel = mtl::clFastest;
            else if (value == "0") component.CompressionLevel = mtl::clNone;
            else if (value == "6") component.CompressionLevel = mtl::clDefault;
            else if (value == "9") component.CompressionLevel = mtl::clMax;
            else return usage("--level takes 1, 0, 6 or 9");
        } else if (name == "--volume-size") {
            std::int32_t size = 0;
            // Negative sizes are rejected; 0 is passed on to the component unchanged.
            if (!parseNumber(value, size) || size < 0) return usage("--volume-size takes a byte count up to 2147483647");
            component.MaxSize = size;
        } else if (name == "--title") {
            component.BackupTitle = value;
        } else if (name == "--from") {
            std::string list;
            try {
                // "-" reads standard input, anything else names a file. A read failure is an I/O
                // failure, so it exits 1, not 2.
                list = value == "-" ? readAll(stdin) : mtl::readFileBytes(value);
            } catch (const std::exception& error) {
                printError(error.what());
                return 1;
            }
            // Splits on NUL bytes. Empty pieces are skipped, and a final piece without a NUL is
            // still taken. For "a\0\0b" (4 bytes): start 0 finds NUL at 1 and adds "a"; start 2
            // finds NUL at 2 and adds nothing; start 3 finds none, uses end 4 and adds "b". These
            // are appended after the command-line specs already in specs.
            for (std::size_t start = 0; start < list.size();) {
                std::size_t end = list.find('\0', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) specs.emplace_back(list, start, end - start);
                start = end + 1;
            }
        }
    }
    if (specs.empty()) return usage("create needs an archive and at least one file spec");
    // When creating, every volume request is answered yes without checking, unlike restore, where
    // the volume file must exist.
    component.OnNeedDisk = [](mtl::TBackupFile&, std::uint16_t, bool& go) { go = true; };
    bool failed = false;
    reportErrorsTo(component, failed);

    const std::string& archive = parsed->operands.front();
    // When Backup fails, a generic message is added only if OnError reported nothing.
    const bool done = component.Backup(specs, archive);
    if (!done) {
        if (!failed) printError("the backup did not finish");
        return 1;
    }
    // FilesDone counts what was stored, out of FileCount matched.
    outFormat("%s: %d of %d files stored, %u bytes\n", shown(archive).c_str(), int(component.FilesDone()),
              int(component.FileCount()), unsigned(static_cast<std::uint32_t>(component.TotalSize())));
    // An empty archive is a valid one, but seldom what was meant: a mistyped mask, a path that
    // is gone, or a name that is no regular file (a FIFO, a device) all end here.
    if (component.FileCount() == 0)
        printError("warning: no regular file matched the file specs; the archive holds none");
    return 0;
}

int restoreCommand(Args args)
{
    std::string problem;
    const auto parsed = parse(args, {"--full-path"}, {"--to", "--rule"}, problem);
    if (!parsed) return usage(problem);
    // Unlike create, restore takes no specs: the archive must be the only operand.
    if (parsed->operands.size() != 1) return usage("restore needs exactly one archive");

    mtl::NoEventPump pump;
    mtl::TBackupFile component(pump);
    std::string destination;
    for (const auto& [name, value] : parsed->options) {
        if (name == "--to") {
            destination = value;
            // An empty destination is what Restore receives when --to is absent, meaning the
            // stored paths, so an explicit empty --to is refused instead of silently meaning that.
            if (destination.empty()) return usage("--to needs a folder");
        } else if (name == "--full-path") {
            component.RestoreFullPath = true;
        } else if (name == "--rule") {
            // Names must match exactly, including case. The loop does not stop at a match, but the
            // names are distinct, so at most one sets RestoreMode.
            static const std::pair<const char*, mtl::TRestoreMode> rules[] = {
                {"rmAll", mtl::rmAll}, {"rmNoOverwrite", mtl::rmNoOverwrite}, {"rmNewer", mtl::rmNewer},
                {"rmExisting", mtl::rmExisting}, {"rmExistingNewer", mtl::rmExistingNewer}};
            bool known = false;
            for (const auto& [text, mode] : rules) {
                if (value == text) component.RestoreMode = mode, known = true;
            }
            if (!known) return usage("unknown rule " + value);
        }
    }
    const std::string& archive = parsed->operands.front();
    // Checked after option parsing, so a usage error (exit 2) is reported before a missing archive
    // (exit 1).
    if (archiveMissing(archive)) return 1;
    answerWhenPresent(component, archive);
    bool failed = false;
    reportErrorsTo(component, failed);
    if (!component.Restore(archive, destination)) {
        // Every file left unwritten is named; the others were restored.
        for (const auto& file : component.refusedFiles()) printError("not restored: " + file);
        if (!failed) printError("the restore did not finish");
        return 1;
    }
    // FilesDone counts the files written and FileCount the files in the archive; the restore rule
    // can make the first smaller.
    std::printf("%d of %d files restored\n", int(component.FilesDone()), int(component.FileCount()));
    return 0;
}

// The subcommands that name one archive and take only flags.
int inspectCommand(std::string_view command, Args args)
{
    std::string problem;
    // Only list accepts --null. info and test are parsed with no options at all, so any option
    // there is reported as unknown.
    const std::vector<std::string> flags = command == "list" ? std::vector<std::string>{"--null"}
                                                             : std::vector<std::string>{};
    const auto parsed = parse(args, flags, {}, problem);
    if (!parsed) return usage(problem);
    if (parsed->operands.size() != 1) return usage(std::string(command) + " needs exactly one archive");
    const std::string& archive = parsed->operands.front();
    if (command == "info") return infoCommand(archive);
    if (command == "test") return testCommand(archive);
    // --null is the only option list can have, so a non-empty options list means it was given.
    return listCommand(archive, parsed->options.empty() ? NameStyle::Escaped : NameStyle::Null);
}

// valued lists the options that asksForHelp steps over together with their value when it looks for
// --help.
struct Subcommand {
    std::string_view name;
    const char* help;
    std::vector<std::string> valued;  // options that take a value, for finding --help
};

const std::vector<Subcommand>& subcommands()
{
    // Built once, on the first call.
    static const std::vector<Subcommand> all{
        {"info", kInfoHelp, {}},
        {"list", kListHelp, {}},
        {"test", kTestHelp, {}},
        {"create", kCreateHelp, {"--level", "--volume-size", "--title"}},
        {"restore", kRestoreHelp, {"--to", "--rule"}},
    };
    return all;
}

} // namespace

int archiveCommand(Args args)
{
    // With no arguments, only the usage text is printed and the exit is 2.
    if (args.empty()) return usage("");
    const std::string_view command = args[0];
    const Args rest = args.subspan(1);
    // A help request as the first argument prints the general text and exits 0; help for one
    // command is found further on.
    if (isHelpOption(command)) {
        out(kUsage);
        out(kAbout);
        out("'miotlarz-cli archive COMMAND --help' describes a command.\n");
        return 0;
    }
    const auto& all = subcommands();
    const auto known = std::find_if(all.begin(), all.end(), [&](const Subcommand& s) { return s.name == command; });
    if (known == all.end()) return usage("unknown archive command " + shown(command));
    // Help is checked before parsing, so `create --help` works without an archive and even after
    // an unknown option.
    if (asksForHelp(rest, known->valued)) {
        out(known->help);
        return 0;
    }
    // Exceptions a command does not handle itself, such as those the component throws, become one
    // message on standard error and exit 1.
    try {
        if (command == "create") return createCommand(rest);
        if (command == "restore") return restoreCommand(rest);
        return inspectCommand(command, rest);
    } catch (const std::exception& error) {
        // Errors the component passes to its caller, and anything else that goes wrong.
        printError(error.what());
        return 1;
    }
}

} // namespace cli
