// miotlarz-cli clean run as the built program, with a private program folder (MIOTLARZ_HOME)
// and settings store (XDG_CONFIG_HOME): what a dry run lists, a real run's archive (restored
// byte for byte by "archive restore"), deletions and log, a failing backup that deletes
// nothing, a file that cannot be deleted, the exit status. Also how the stored settings and
// the mode names are read.
#include "core/platform/fileregistry.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/results/cleansettings.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mtl::test::readFile;
using mtl::test::TempDir;
using mtl::test::writeFile;

namespace {

// Outcome of one command-line run: the exit status (a signal shows as 128 plus its number, and -1
// until set) and everything written to standard output and standard error.
struct CliRun {
    int status = -1;
    std::string out, err;
    // Splits standard output at each newline with the newline dropped; a final newline yields no
    // empty last entry, so "a\nb\n" gives two lines.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) result.push_back(line);
        return result;
    }
};

// Wraps text in single quotes for /bin/sh, so spaces, '$' and ';' reach the program unchanged.
// Each embedded quote becomes '\'' (close, escaped quote, reopen): it's turns into 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Content that is fixed for a given seed but hard to produce by accident; each byte is the low
// eight bits of one draw. The restore check compares against these exact bytes.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(engine() & 0xFF);
    return bytes;
}

// Every entry below a folder (links not followed) with its content or target.
std::map<std::string, std::string> treeOf(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    // The default recursive iterator does not descend through links to folders, and symlink_status
    // looks at the link itself. Folders and anything that is neither a link nor a regular file are
    // recorded as "folder". Keys are relative paths, so two snapshots of the same folder compare
    // equal only when names, contents and link targets all match.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const auto status = it->symlink_status();
        std::string text = "folder";
        if (fs::is_symlink(status)) text = "-> " + fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(status)) text = readFile(it->path());
        entries[fs::relative(it->path(), folder).string()] = text;
    }
    return entries;
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    // A folder that does not exist counts as empty instead of throwing, so a run that never
    // created its backup or log folder can be checked the same way.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the tests a stable first entry.
    std::sort(files.begin(), files.end());
    return files;
}

// As root, the unprivileged user "nobody" (65534), which root can always switch to; any
// other user is unprivileged already.
std::vector<std::string> asNobody()
{
    // Root passes permission checks, so a read-only folder would not stop it; running the program
    // through setpriv as user and group 65534 with no supplementary groups makes the permission
    // bits count.
    if (::geteuid() == 0) return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    return {};
}

class CliClean : public testing::Test {
protected:
    void SetUp() override
    {
        // Resolved to its real path so the absolute paths the program prints match those built by
        // at().
        base = fs::canonical(dir.path());
        program = base / "program";
        fs::create_directories(program / "Filtry");
        // Filter lists end their lines with CRLF. The cases below show filtr_a1 as the list of the
        // default mode (the .tmp files), filtr_a2 as that of Mniej_bezp (d.log) and filtr_exp-a1
        // as that of Bezpieczny_Expres (e.bak).
        writeFilter("filtr_a1.dat", "*.tmp\r\n");
        writeFilter("filtr_a2.dat", "*.log\r\n");
        writeFilter("filtr_exp-a1.dat", "*.bak\r\n");
        root = base / "tree";
        // The path ignore list names one full path, which keeps ignored.tmp out of the hits even
        // though it matches *.tmp; the type ignore list does the same for skip.tmp.
        writeFilter("filtr_ignoralplik.dat", (root / "ignored.tmp").string() + "\r\n");
        writeFilter("filtr_ignoraltyp.dat", "skip*\r\n");

        fs::create_directories(root / "sub" / "deeper");
        // The three hits of the default mode, 3000 + 70000 + 0 = 73000 bytes, which is the total
        // the runs report. The empty file checks that a zero-length file is backed up and restored
        // too.
        files = {{"a.tmp", randomBytes(3000, 1)}, {"sub/b.tmp", randomBytes(70000, 2)}, {"sub/deeper/c.tmp", ""}};
        for (const auto& [name, bytes] : files) writeFile(root / name, bytes);
        // Each of these holds its own name as content; none of them is a hit in the default mode.
        for (const char* name : {"keep.txt", "ignored.tmp", "skip.tmp", "d.log", "e.bak"}) writeFile(root / name, name);
        // 200000 bytes is above the stored RozmiarIgnoral of 100000, so this file is left out
        // while automatic ignoring is on.
        writeFile(root / "big.tmp", std::string(200000, 'b'));  // above the threshold below

        fs::create_directories(base / "bak");
        fs::create_directories(base / "log");
        fs::create_directories(base / "tmp");
        // Folders are stored with a trailing slash. The stored scan count 7 and byte count 1048
        // reappear unchanged in the log the real run checks.
        store("Skanowan", {{"BAKKatalog", (base / "bak").string() + "/"},
                           {"LOGKatalog", (base / "log").string() + "/"},
                           {"RozmiarIgnoral", "100000"},
                           {"Liczba", "7"},
                           {"Skasowano", "1048"},
                           {"SkasowanoMB", "1 KB,  0 MB"}});
        store("Usunieto", {{"ListBox", "3"}});
    }

    void writeFilter(const std::string& name, const std::string& bytes) { writeFile(program / "Filtry" / name, bytes); }

    void store(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values)
    {
        // The same location the program reads, because clean() sets XDG_CONFIG_HOME to
        // base/config; a value written here is what the next run sees.
        mtl::FileRegistry registry(base / "config" / "Kestrava");
        auto opened = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey(key), true);
        for (const auto& [name, value] : values) opened.writeString(name, value);
    }

    // The prefix (setpriv or env) comes after the variable assignments, so the shell hands those
    // variables to the prefix command, which passes them on to the program.
    CliRun clean(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {}) const
    {
        // A temporary folder of its own: the archive's identity list is written there first.
        std::string command = "MIOTLARZ_HOME=" + quoted(program.string()) +
                              " XDG_CONFIG_HOME=" + quoted((base / "config").string()) +
                              " TMPDIR=" + quoted((base / "tmp").string()) + " ";
        for (const auto& p : prefix) command += quoted(p) + " ";
        // MIOTLARZ_CLI is the path of the built program, supplied to this test at build time.
        command += quoted(MIOTLARZ_CLI) + " clean";
        for (const auto& arg : args) command += " " + quoted(arg);
        return shell(command);
    }

    // Redirecting to files instead of pipes collects any amount of both streams without either
    // side blocking. Standard input is /dev/null so the program can never wait for input.
    CliRun shell(std::string command) const
    {
        const fs::path out = base / "stdout", err = base / "stderr";
        command += " > " + quoted(out.string()) + " 2> " + quoted(err.string()) + " < /dev/null";
        const int raw = std::system(command.c_str());
        CliRun run;
        // std::system returns a wait status; a normal exit gives its code and a signal gives 128
        // plus the signal number, as the shell reports it.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        run.out = readFile(out);
        run.err = readFile(err);
        // The capture files are removed so that snapshots of base taken before and after a run do
        // not differ because of them.
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Lets another user read everything and write the tree, the backup and the log folder.
    void openToOthers()
    {
        // base itself, then every folder 0755 and every file 0644, so another user can read
        // settings, filters and the tree. Tree folders and the backup, log and temporary folders
        // are then made 0777 so that user can delete and write there.
        fs::permissions(base, fs::perms(0755));
        for (const auto& entry : fs::recursive_directory_iterator(base))
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms(0777));
        for (const fs::path& folder : {root, base / "bak", base / "log", base / "tmp"})
            fs::permissions(folder, fs::perms(0777));
    }

    // Absolute path of a tree entry, in the form the program prints it.
    std::string at(const std::string& name) const { return (root / name).string(); }

    TempDir dir;
    fs::path base, program, root;
    std::vector<std::pair<std::string, std::string>> files;  // the hits of the stored mode
};

// A dry run prints one tab-separated line per hit with its size, then the total line. The order of
// the hits is not fixed, so the total is removed and the rest sorted before comparing.
TEST_F(CliClean, DryRunListsPathsSizesAndTotalAndChangesNothing)
{
    const auto before = treeOf(base);
    const CliRun run = clean({"--dry-run", root.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines.back(), "total: 3 files, 73000 bytes");
    lines.pop_back();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{at("a.tmp") + "\t3000", at("sub/b.tmp") + "\t70000",
                                               at("sub/deeper/c.tmp") + "\t0"}));
    // Standard error is a file here, so no progress output is expected on it.
    EXPECT_EQ(run.err, "") << "no progress when standard error is no terminal";
    // Taken over all of base, so neither an archive nor a log appears and no settings change.
    EXPECT_EQ(treeOf(base), before);
}

TEST_F(CliClean, RealRunBacksUpDeletesLogsAndTheArchiveRestores)
{
    const CliRun run = clean({root.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const auto& [name, bytes] : files) EXPECT_FALSE(fs::exists(root / name)) << name;
    // keep.txt and d.log are not in the default mode's list, ignored.tmp and skip.tmp are in the
    // ignore lists, big.tmp is above the threshold.
    for (const char* name : {"keep.txt", "ignored.tmp", "skip.tmp", "d.log", "big.tmp"})
        EXPECT_TRUE(fs::exists(root / name)) << name;

    const auto archives = filesIn(base / "bak");
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_TRUE(archives[0].filename().string().starts_with("MtlBackup_")) << archives[0];
    EXPECT_EQ(archives[0].extension(), ".mtb");
    const auto logs = filesIn(base / "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].filename().string().starts_with("Miotlarz-log ")) << logs[0];
    EXPECT_EQ(run.lines(), (std::vector<std::string>{"archive: " + archives[0].string() + " (3 files)",
                                                     "deleted: 3 of 3 files, 73000 bytes",
                                                     "log: " + logs[0].string()}));

    // Log lines end with CRLF. Sizes are in whole kilobytes rounded down: 73000 / 1024 = 71.3
    // gives 71 KB, and 70000 / 1024 = 68.4 gives 68 KB.
    const std::string log = readFile(logs[0]);
    for (const std::string& line : {std::string("Wersja: Miotlarz 9.0 Pro\r\n"),
                                    std::string("Znaleziono na dysku: 3 plików\r\n"),
                                    std::string("Rozmiar plików:      71 KB\r\n"),
                                    std::string("Zignorowano:         1 plików\r\n"),
                                    std::string("Podejrzanych:        1 plików\r\n"),
                                    std::string("Skasowano teraz:     3 plików,  71 KB\r\n"),
                                    std::string("Usunięto wszystkich plików: 3\r\n"),
                                    std::string("Wszystkich skanowań:        7\r\n"),
                                    std::string("Usunięto wszystkich bajtów: 1048\r\n"),
                                    std::string("Lokalizacja: " + at("sub/b.tmp") + "\r\n"),
                                    std::string("Nazwa pliku: b.tmp\r\nTyp pliku:   .tmp\r\nRozmiar:     70000 bajtów, 68 KB\r\n")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    // Restore takes only the archive and writes each file back at the absolute path it was taken
    // from.
    const CliRun restore = shell(quoted(MIOTLARZ_CLI) + " archive restore " + quoted(archives[0].string()));
    ASSERT_EQ(restore.status, 0) << restore.err;
    for (const auto& [name, bytes] : files) EXPECT_EQ(readFile(root / name), bytes) << name;

    // Later runs add an archive and a log of their own, even within the same second.
    ASSERT_EQ(clean({root.string()}).status, 0);
    ASSERT_EQ(clean({root.string()}).status, 0);
    EXPECT_EQ(filesIn(base / "bak").size(), 2u) << "the third run found nothing to back up";
    EXPECT_EQ(filesIn(base / "log").size(), 3u);
}

TEST_F(CliClean, StoredSettingsModesAndMaskFiles)
{
    // A mask file outside the program folder; with --masks its masks, here *.txt, are used instead
    // of any mode.
    writeFile(base / "masks.dat", "*.txt\r\n");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;  // of Ustawienia
        std::vector<std::string> args;
        std::vector<std::string> expected;  // relative to the tree, sorted
    };
    // Each case expects the relative paths a dry run lists; an empty Ustawienia means the window's
    // design state, with Bezpieczny checked.
    const std::vector<Case> cases{
        {"design state: Bezpieczny", {}, {}, {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"}},
        {"stored mode", {{"Bezpieczny", "0"}, {"Mniej_bezp", "1"}}, {}, {"d.log"}},
        {"the later checked mode wins", {{"Mniej_bezp", "1"}, {"Bezpieczny_Expres", "1"}}, {}, {"e.bak"}},
        {"shown name", {}, {"--mode", "Pośredni"}, {"d.log"}},
        {"express by its shown name", {}, {"--mode", "Bezpieczny (Expresowy)"}, {"e.bak"}},
        {"setting name", {}, {"--mode", "Bezpieczny_Expres"}, {"e.bak"}},
        {"mask file", {}, {"--masks", (base / "masks.dat").string()}, {"keep.txt"}},
        {"no subfolders", {{"Podfoldery", "0"}}, {}, {"a.tmp"}},
        {"auto-ignore off", {{"Ignorowanie", "0"}}, {}, {"a.tmp", "big.tmp", "sub/b.tmp", "sub/deeper/c.tmp"}},
        {"files without attributes left out", {{"Ukryty", "0"}, {"BezAtrybutu", "0"}}, {}, {}},
    };
    for (const Case& c : cases) {
        // Settings are rebuilt from nothing for each case so that no earlier case's values carry
        // over; only the threshold is stored, because a dry run needs neither a backup nor a log
        // folder.
        fs::remove_all(base / "config");
        store("Skanowan", {{"RozmiarIgnoral", "100000"}});
        store("Ustawienia", c.settings);
        std::vector<std::string> args = c.args;
        args.push_back("--dry-run");
        args.push_back(root.string());
        const CliRun run = clean(args);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        std::vector<std::string> got = run.lines();
        // The guard keeps an empty output from failing here; the comparison then reports it.
        if (!got.empty()) got.pop_back();  // the total
        // Keeps the text between the root and the tab: "<root>/sub/b.tmp\t70000" becomes
        // "sub/b.tmp".
        for (auto& line : got) line = line.substr(root.string().size() + 1, line.find('\t') - root.string().size() - 1);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(CliClean, UsageErrorsAreStatusTwoAndHelpIsStatusZero)
{
    // Every case must fail before any work: status 2, nothing on standard output, the usage line
    // on standard error. The list covers a missing folder, two folders, an unknown option, an
    // option without its value, unknown modes, --mode together with --masks, a missing mask file,
    // --no-backup with --backup-dir, an empty log folder and --stored-folder with a folder.
    const std::vector<std::vector<std::string>> usageErrors{
        {},
        {root.string(), root.string()},
        {"--frobnicate", root.string()},
        {"--mode"},
        {"--mode", "Express", root.string()},  // three modes are shown so
        {"--mode", "NoSuchMode", root.string()},
        {"--mode", "Bezpieczny", "--masks", (base / "m.dat").string(), root.string()},
        {"--masks", (base / "absent.dat").string(), root.string()},
        {"--no-backup", "--backup-dir", (base / "bak").string(), root.string()},
        {"--log-dir", "", root.string()},
        {"--stored-folder", root.string()},
    };
    const auto before = treeOf(base);
    for (const auto& args : usageErrors) {
        const CliRun run = clean(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_NE(run.err.find("usage: miotlarz-cli clean"), std::string::npos) << joined << run.err;
    }
    // A mask that does not parse is a usage error as well, and is removed again so the tree
    // snapshot still matches.
    writeFile(base / "bad.dat", "[abc\r\n");
    EXPECT_EQ(clean({"--masks", (base / "bad.dat").string(), root.string()}).status, 2) << "an invalid mask";
    fs::remove(base / "bad.dat");
    EXPECT_EQ(treeOf(base), before);

    for (const char* help : {"--help", "-h"}) {
        // Help wins even after a folder: it prints usage and the mode names on standard output,
        // exits 0 and cleans nothing.
        const CliRun run = clean({root.string(), help});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("usage: miotlarz-cli clean"), std::string::npos);
        for (const char* mode : {"Bezpieczny", "Pośredni (Expresowy)", "Bezpieczny_Expres"})
            EXPECT_NE(run.out.find(mode), std::string::npos) << mode;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(treeOf(base), before);
    // The top-level help lists the clean command.
    const CliRun top = shell(quoted(MIOTLARZ_CLI) + " --help");
    EXPECT_NE(top.out.find("  clean "), std::string::npos);
}

TEST_F(CliClean, RefusalsBeforeAnythingIsChangedAreStatusOne)
{
    writeFile(base / "file", "not a folder");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> args;
        const char* message;
    };
    // Refusals found before the scan or backup starts: status 1, a message naming the cause, and
    // no change to the tree, backup or log. A stored backup folder of "/" counts as none, as does
    // a stored folder to scan of "/".
    const std::vector<Case> cases{
        {"backup folder is a file", [] {}, {"--backup-dir", (base / "file").string()}, "is not a folder"},
        {"log folder missing", [] {}, {"--log-dir", (base / "none").string()}, "is not a folder"},
        {"no backup folder stored", [this] { store("Skanowan", {{"BAKKatalog", "/"}}); }, {}, "--backup-dir"},
        {"no log folder stored", [this] { store("Skanowan", {{"LOGKatalog", ""}}); }, {}, "--log-dir"},
        {"path ignore list missing", [this] { fs::remove(program / "Filtry" / "filtr_ignoralplik.dat"); }, {},
         "filtr_ignoralplik.dat"},
        {"mode list missing", [this] { fs::remove(program / "Filtry" / "filtr_a1.dat"); }, {}, "filtr_a1.dat"},
        {"threshold not a number", [this] { store("Skanowan", {{"RozmiarIgnoral", "2,5 MB"}}); }, {}, "2,5 MB"},
        {"no mode checked", [this] { store("Ustawienia", {{"Bezpieczny", "0"}}); }, {}, "--mode"},
        {"no folder stored", [this] { store("Monitor", {{"Dysk", ""}}); }, {"--stored-folder"},
         "no folder to scan is stored"},
        {"stored folder is the bare root", [this] { store("Monitor", {{"Dysk", "/"}}); }, {"--stored-folder"},
         "no folder to scan is stored"},
    };
    for (const Case& c : cases) {
        // The program folder and the store as they were.
        fs::remove_all(base / "config");
        // Restores the program folder's filters and the stored settings a previous case may have
        // removed or changed; the tree files are rewritten with the same content.
        SetUp();
        c.prepare();
        const auto before = treeOf(root);
        std::vector<std::string> args = c.args;
        // Cases ending in --stored-folder take the folder from the store, and a folder argument
        // would make them a usage error.
        if (args.empty() || args.back() != "--stored-folder") args.push_back(root.string());
        const CliRun run = clean(args);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(treeOf(root), before) << c.name;
        EXPECT_TRUE(filesIn(base / "bak").empty()) << c.name;
        EXPECT_TRUE(filesIn(base / "log").empty()) << c.name;
    }
}

TEST_F(CliClean, BackupThatCannotBeWrittenDeletesNothing)
{
    openToOthers();
    // Read-only for everyone, so the archive cannot be created there; the run must stop before
    // deleting anything and without writing a log.
    fs::permissions(base / "bak", fs::perms(0555));
    const auto before = treeOf(root);
    const CliRun run = clean({root.string()}, asNobody());
    // Restored right after the run so the folder can be written again.
    fs::permissions(base / "bak", fs::perms(0755));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("the backup failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was deleted"), std::string::npos) << run.err;
    EXPECT_EQ(treeOf(root), before);
    EXPECT_TRUE(filesIn(base / "log").empty());
}

TEST_F(CliClean, FileThatCannotBeDeletedIsNamedAndStatusOne)
{
    fs::create_directories(root / "locked");
    writeFile(root / "locked" / "x.tmp", "kept");
    openToOthers();
    // Deleting an entry needs write permission on the folder that holds it, so x.tmp, a fourth
    // .tmp hit, cannot be removed.
    fs::permissions(root / "locked", fs::perms(0555));
    const CliRun run = clean({root.string()}, asNobody());
    fs::permissions(root / "locked", fs::perms(0755));
    EXPECT_EQ(run.status, 1);
    // One line per file that stays, with the reason from the system; the other three are still
    // deleted.
    EXPECT_EQ(run.err, "not deleted: " + at("locked/x.tmp") + " (Permission denied)\n");
    EXPECT_EQ(readFile(root / "locked" / "x.tmp"), "kept");
    for (const auto& [name, bytes] : files) EXPECT_FALSE(fs::exists(root / name)) << name;
    const auto logs = filesIn(base / "log");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = readFile(logs[0]);
    // The log counts only what was deleted and does not name the file that stayed.
    EXPECT_NE(log.find("Skasowano teraz:     3 plików"), std::string::npos) << log;
    EXPECT_EQ(log.find("x.tmp"), std::string::npos) << log;
    EXPECT_NE(run.out.find("deleted: 3 of 4 files"), std::string::npos) << run.out;
}

TEST_F(CliClean, LinksAndTheBackupSwitch)
{
    // A link whose target does not exist, with a name the default mode matches.
    fs::create_symlink(root / "nowhere", root / "dangling.tmp");
    // With a backup, a link that leads to no file stays: the archive has nothing of it.
    CliRun run = clean({root.string()});
    EXPECT_EQ(run.status, 1);
    // Its status is 1 because one hit stays; the three real files are archived and deleted as
    // usual.
    EXPECT_EQ(run.err, "not deleted: " + at("dangling.tmp") + " (not in the backup archive)\n");
    EXPECT_TRUE(fs::is_symlink(root / "dangling.tmp"));

    // Without one it goes, and no archive is made.
    writeFile(root / "a.tmp", "again");
    run = clean({"--no-backup", root.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::is_symlink(root / "dangling.tmp"));
    EXPECT_FALSE(fs::exists(root / "a.tmp"));
    // Still only the archive from the first run.
    EXPECT_EQ(filesIn(base / "bak").size(), 1u);
    EXPECT_EQ(run.out.find("archive:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deleted: 2 of 2 files, "), std::string::npos) << run.out;
}

// The folder the settings store, as the weekly clean takes it: the analysed disk when the
// settings were saved, the home folder when they never were.
TEST_F(CliClean, StoredFolderIsTheSavedOneOrTheHomeFolder)
{
    // With the Monitor key and its Dysk value present, that folder is scanned.
    store("Monitor", {{"Dysk", root.string() + "/"}, {"Temporary", ""}});
    CliRun run = clean({"--stored-folder", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines().back(), "total: 3 files, 73000 bytes");
    EXPECT_NE(run.out.find(at("sub/b.tmp") + "\t70000\n"), std::string::npos) << run.out;

    // Without a Monitor key the home folder is used; HOME points at tree/sub, whose hits are b.tmp
    // and deeper/c.tmp: 70000 + 0 bytes.
    fs::remove_all(base / "config");
    store("Skanowan", {{"BAKKatalog", (base / "bak").string() + "/"},
                       {"LOGKatalog", (base / "log").string() + "/"},
                       {"RozmiarIgnoral", "100000"}});
    run = clean({"--stored-folder"}, {"env", "HOME=" + (root / "sub").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("deleted: 2 of 2 files, 70000 bytes"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(root / "sub" / "b.tmp"));
    EXPECT_TRUE(fs::exists(root / "a.tmp")) << "only the home folder is cleaned";
}

TEST_F(CliClean, FolderThatCannotBeListedIsStatusOne)
{
    // A folder that does not exist makes the run fail with status 1, but the total line is still
    // printed, with zero files.
    const CliRun run = clean({"--dry-run", (root / "missing").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot list folder"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "total: 0 files, 0 bytes\n");
}

TEST(CleanSettings, ReadAsTheWindowAppliesThem)
{
    // An empty store gives the window's design state for every setting.
    mtl::test::FakeRegistry registry;
    mtl::CleanSettings settings = mtl::readCleanSettings(registry);
    EXPECT_EQ(settings.mode, mtl::findScanMode("Bezpieczny"));
    // 0x6F has every bit but 0x10 set; the test counts it as all search options except folder
    // names.
    EXPECT_EQ(settings.searchOptions.bits(), 0x6Fu) << "everything but folder names";
    // The threshold used when automatic ignoring is on and nothing else is stored.
    EXPECT_EQ(mtl::autoIgnoreThreshold(settings), 2570000);
    EXPECT_EQ(settings.compression, mtl::clFastest);
    EXPECT_FALSE(mtl::isFolderSet(settings.backupFolder));
    EXPECT_EQ(settings.scans, "0");

    auto key = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey("Ustawienia"), true);
    // Only "1", "2" and "3" choose another level; "0", any other number, text and an empty value
    // all give the fastest.
    const std::vector<std::pair<std::string, mtl::TCompressionLevel>> levels{
        {"0", mtl::clFastest}, {"1", mtl::clNone}, {"2", mtl::clDefault}, {"3", mtl::clMax}, {"4", mtl::clFastest},
        {"x", mtl::clFastest}, {"", mtl::clFastest}};
    for (const auto& [text, level] : levels) {
        key.writeString("Kompresja", text);
        EXPECT_EQ(mtl::readCleanSettings(registry).compression, level) << text;
    }
    key.writeString("Ignorowanie", "0");
    key.writeString("TylkoOdczyt", "0");
    // Automatic ignoring off removes the threshold entirely, and TylkoOdczyt "0" clears bit 0x02,
    // taking 0x6F to 0x6D.
    key.writeString("Podfoldery", "yes");  // neither 1 nor 0: the design state stays
    settings = mtl::readCleanSettings(registry);
    EXPECT_FALSE(mtl::autoIgnoreThreshold(settings).has_value());
    EXPECT_EQ(settings.searchOptions.bits(), 0x6Du);

    // Without a Monitor key the stored folder is the home folder with a trailing slash; once the
    // key exists but has no Dysk value, it is empty.
    EXPECT_EQ(settings.storedFolder, mtl::homeFolder().string() + "/") << "the field's design text";
    auto monitor = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey("Monitor"), true);
    EXPECT_EQ(mtl::readCleanSettings(registry).storedFolder, "") << "a key without the value: no folder";
    monitor.writeString("Dysk", "/srv/dane/");
    EXPECT_EQ(mtl::readCleanSettings(registry).storedFolder, "/srv/dane/");

    // Empty and slash-only folders count as not set; a real path with a trailing slash does.
    for (const char* folder : {"", "/", "//"}) EXPECT_FALSE(mtl::isFolderSet(folder)) << folder;
    EXPECT_TRUE(mtl::isFolderSet("/home/user/bak/"));
}

TEST(CleanSettings, ModeNames)
{
    // A mode is found by its shown name or its setting name, both mapping to the same mode. The
    // match is exact and case-sensitive, so "bezpieczny", an unknown name and an empty name find
    // nothing.
    const std::vector<std::pair<std::string, const char*>> names{
        {"Bezpieczny", "Bezpieczny"},
        {"Pośredni", "Mniej_bezp"},
        {"Mniej_bezp", "Mniej_bezp"},
        {"Ustawienia użytkownika", "TrybUsera"},
        {"Użytkownika", "TrybUsera"},
        {"Zaawansowany (Expresowy)", "Zaawansowany_Expres"},
        {"Tryb wyszukiwania szpiegów i trojanów", "Antyspyware"},
        {"Express", nullptr},
        {"bezpieczny", nullptr},
        {"", nullptr},
    };
    for (const auto& [name, key] : names) {
        const mtl::ScanMode* mode = mtl::findScanModeByName(name);
        if (!key) EXPECT_EQ(mode, nullptr) << name;
        else EXPECT_EQ(mode, mtl::findScanMode(key)) << name;
    }
}

} // namespace
