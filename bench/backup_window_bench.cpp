// The window's backup and restore against the command-line tool on the same files: trees of
// 20 000 and 200 000 small files (100-300 bytes, 1000 per folder) are backed up with the main
// window's "Utwórz kopię wszystkich plików" (the found list holding every file) and with
// "miotlarz-cli archive create", then the files are deleted and restored with the quick
// restore of the tab "Odzyskiwanie" and with "miotlarz-cli archive restore". The archive
// component called in this process without a window is timed as well, so that the window's
// own share and the tool's process start stand apart. Each round alternates which side goes
// first; the first round warms the caches and is not counted. Printed: best and median per
// measure, the window/tool ratios (the goal: at most 1.2x) and the window's time per file
// at each size (the goal: flat). Runs on the offscreen platform with the platform doubles
// and a real event pump; the countdown dialog after a backup (a fixed display time, not
// backup work) is left out.
//
//   backup_window_bench                       20 000 and 200 000 files
//   backup_window_bench --files N             N files only
//   backup_window_bench --rounds N            N counted rounds (default 5, 3 from 100 000 files)
#include "benchsupport.h"
#include "support/fakes.h"
#include "core/backup/backupfile.h"
#include "core/backup/filespec.h"
#include "core/common/uniquefd.h"
#include "core/platform/eventpump.h"
#include "ui/app/searchform.h"
#include "ui/backup/backupcommands.h"
#include "ui/backup/form7.h"
#include "ui/backup/form9.h"
#include "ui/platform/pathtext.h"
#include "ui/platform/qtplatform.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/filelistbox.h"

#include <QApplication>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace mtl;
using Steady = std::chrono::steady_clock;

namespace {

using bench::Rounds;
using bench::fail;
using bench::openFolder;
using bench::openIn;
using bench::secondsSince;

constexpr int kFilesPerFolder = 1000;



// The content of file number k: 100 to 300 bytes of words, compressible as ordinary text is.
std::string fileContent(int k)
{
    static constexpr std::array<std::string_view, 12> words{"kopia ", "plik ",  "folder ", "dane ",   "zapis ",
                                                            "dysk ",  "lista ", "tekst ",  "liczba ", "wiersz ",
                                                            "miotla ", "archiwum "};
    const std::size_t size = 100 + std::size_t(k) * 7919 % 201;
    std::string text = "plik " + std::to_string(k) + "\n";
    for (unsigned x = unsigned(k) * 2654435761u + 1; text.size() < size;) {
        x = x * 1103515245u + 12345u;
        text += words[(x >> 16) % words.size()];
    }
    text.resize(size);
    return text;
}

// The tree in a scratch folder of its own: pliki/dNNN/plikNNNNNN.dat, the window's archives
// in kopie/, the tool's in cli/, the in-process component's in komponent/. Names are
// zero-padded, so the found list's order, a folder mask's (sorted by name) and so each
// archive's are the same. Built, emptied and checked relative to each folder's descriptor.
class Tree {
public:
    explicit Tree(int files) : m_files(files), m_folders((files + kFilesPerFolder - 1) / kFilesPerFolder)
    {
        for (const char* sub : {"pliki", "kopie", "cli", "komponent"}) fs::create_directory(root() / sub);
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        for (int folder = 0; folder < m_folders; ++folder) {
            if (::mkdirat(top.get(), folderName(folder).c_str(), 0755) != 0) fail("mkdirat");
            const UniqueFd dir = openFolder(top.get(), folderName(folder));
            for (int k = first(folder); k < end(folder); ++k) {
                const std::string content = fileContent(k);
                const UniqueFd file = openIn(dir.get(), fileName(k), O_WRONLY | O_CREAT | O_EXCL);
                if (::write(file.get(), content.data(), content.size()) != ssize_t(content.size())) fail("write");
                m_bytes += content.size();
            }
        }
    }

    const fs::path& root() const { return m_scratch.path(); }
    int files() const { return m_files; }
    std::uint64_t bytes() const { return m_bytes; }
    std::string filesFolder() const { return (root() / "pliki").string(); }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> all;
        all.reserve(std::size_t(m_files));
        for (int folder = 0; folder < m_folders; ++folder) {
            for (int k = first(folder); k < end(folder); ++k)
                all.push_back(filesFolder() + "/" + folderName(folder) + "/" + fileName(k));
        }
        return all;
    }
    // One mask a folder: it takes every file of the folder, and the folders hold only the
    // bench's files, so it collects exactly the paths above in the same order.
    std::vector<std::string> folderMasks() const
    {
        std::vector<std::string> masks;
        for (int folder = 0; folder < m_folders; ++folder)
            masks.push_back(filesFolder() + "/" + folderName(folder) + "/*");
        return masks;
    }

    void deleteFiles() const
    {
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        for (int folder = 0; folder < m_folders; ++folder) {
            const UniqueFd dir = openFolder(top.get(), folderName(folder));
            for (int k = first(folder); k < end(folder); ++k) ::unlinkat(dir.get(), fileName(k).c_str(), 0);
        }
    }

    // Empty when every file is back as a regular file of its size (every 499th compared
    // byte for byte) and nothing else stands in the folders (no temporary file left over).
    std::string checkRestored() const
    {
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        int present = 0, wrong = 0, entries = 0;
        for (int folder = 0; folder < m_folders; ++folder) {
            const UniqueFd dir = openFolder(top.get(), folderName(folder));
            for (int k = first(folder); k < end(folder); ++k) {
                struct stat st {};
                if (::fstatat(dir.get(), fileName(k).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                ++present;
                const std::string expected = fileContent(k);
                bool right = S_ISREG(st.st_mode) && std::size_t(st.st_size) == expected.size();
                if (right && k % 499 == 0) {
                    std::string read(expected.size(), '\0');
                    const UniqueFd file = openIn(dir.get(), fileName(k), O_RDONLY);
                    right = ::read(file.get(), read.data(), read.size()) == ssize_t(read.size()) && read == expected;
                }
                wrong += right ? 0 : 1;
            }
            DIR* listing = ::fdopendir(::dup(dir.get()));
            if (!listing) fail("fdopendir");
            while (const dirent* entry = ::readdir(listing))
                entries += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
            ::closedir(listing);
        }
        if (present == m_files && wrong == 0 && entries == m_files) return {};
        return std::to_string(present) + " of " + std::to_string(m_files) + " files back, " + std::to_string(wrong)
               + " wrong, " + std::to_string(entries) + " entries in the folders";
    }

private:
    static std::string numbered(const char* pattern, int number)
    {
        char name[32];
        std::snprintf(name, sizeof name, pattern, number);
        return name;
    }
    static std::string folderName(int folder) { return numbered("d%03d", folder); }
    static std::string fileName(int k) { return numbered("plik%06d.dat", k); }
    int first(int folder) const { return folder * kFilesPerFolder; }
    int end(int folder) const { return std::min(m_files, (folder + 1) * kFilesPerFolder); }

    test::TempDir m_scratch;  // in $TMPDIR or /tmp, removed with everything in it
    int m_files;
    int m_folders;
    std::uint64_t m_bytes = 0;
};

// Room for the files (a block each at least), a few archives and the restore's temporary
// files, with a margin; false (with the figures printed) when the file system lacks it.
bool enoughRoom(const fs::path& folder, int files)
{
    struct statvfs room {};
    if (::statvfs(folder.c_str(), &room) != 0) fail("statvfs " + folder.string());
    using Count = unsigned long long;
    const Count needBytes = Count(files) * (std::max<Count>(room.f_frsize, 4096) + 2048) + (Count(512) << 20);
    const Count needInodes = Count(files) * 11 / 10 + 1000, freeBytes = Count(room.f_bavail) * room.f_frsize;
    const bool fits = freeBytes >= needBytes && Count(room.f_favail) >= needInodes;
    std::printf("  free in %s: %llu MB, %llu inodes; needed about %llu MB, %llu inodes%s\n", folder.c_str(),
                freeBytes >> 20, Count(room.f_favail), needBytes >> 20, needInodes,
                fits ? "" : " - NOT ENOUGH, left out");
    return fits;
}

// The seconds the tool takes to run with `args`; it must end with status 0 and print
// `expected` (standard output and error are read through a pipe).
double runTool(const std::vector<std::string>& args, const std::string& expected)
{
    std::vector<char*> argv{const_cast<char*>(MIOTLARZ_CLI)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) fail("pipe2");
    const UniqueFd reading(pipeFds[0]);
    UniqueFd writing(pipeFds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), 2);
    const auto start = Steady::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, MIOTLARZ_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writing.reset();
    if (spawned != 0) fail(std::string("cannot start ") + MIOTLARZ_CLI + ": " + std::strerror(spawned));
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reading.get(), buffer, sizeof buffer)) != 0;) {
        if (n > 0) output.append(buffer, std::size_t(n));
        else if (errno != EINTR) break;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double seconds = secondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.find(expected) == std::string::npos)
        fail("the tool ended with status " + std::to_string(status) + ", not with \"" + expected + "\":\n" + output);
    return seconds;
}


// The main window with its restore dialog (which owns the archive component) and its
// countdown dialog, the backup folder set and the found list holding every file.
struct BackupWindow {
    TSearchForm form;
    TForm9 form9;
    TForm7 form7;

    BackupWindow(const Services& services, const Tree& tree, const std::vector<std::string>& paths)
        : form(services, {}), form9(services)
    {
        form7.runModal = [](TForm7&) {};
        form.setDialogs(nullptr, nullptr, &form9, &form7);
        form.show();
        QApplication::processEvents();
        form.hidden.LabelBAK_Katalog = ui::qs((tree.root() / "kopie").string() + "/");
        QStringList lines;
        lines.reserve(qsizetype(paths.size()));
        for (const auto& path : paths) lines.append(ui::qs(path));
        const auto start = Steady::now();
        form.scanTab.ListBox1->setLines(lines);
        QApplication::processEvents();
        std::printf("  found list filled with %lld lines (setLines and a pass of the loop): %.1f ms\n",
                    static_cast<long long>(lines.size()), secondsSince(start) * 1e3);
    }
};

constexpr const char* kWindowBackup = "backup   window";
constexpr const char* kToolBackup = "backup   tool";
constexpr const char* kToolMasksBackup = "backup   tool, folder masks";
constexpr const char* kComponentBackup = "backup   component in-process";
constexpr const char* kWindowRestore = "restore  window (quick restore)";
constexpr const char* kToolRestore = "restore  tool";
constexpr const char* kComponentRestore = "restore  component in-process";

// Everything measured on one tree.
class SizeRun {
public:
    SizeRun(test::TestPlatform& platform, const Services& services, const Tree& tree, int rounds)
        : m_platform(platform), m_tree(tree), m_paths(tree.paths()), m_window(services, tree, m_paths),
          m_rounds(rounds), m_toolGetsPaths(true)
    {
        // The same per-file paths as the window hands over, through a NUL-ended list file
        // (written here, outside the timing): they would not fit on a command line.
        m_listFile = (m_tree.root() / "lista-plikow").string();
        std::string list;
        for (const auto& path : m_paths) list += path + '\0';
        test::writeFile(m_listFile, list);
        std::printf("  the tool gets the file paths (--from a list file), as the window does; folder masks are "
                    "timed as well\n");
        timeWindowSteps();
    }

    void run()
    {
        for (m_round = 0; m_round <= m_rounds; ++m_round) {
            std::printf("  round %d%s:", m_round, m_round == 0 ? " (warm-up, not counted)" : "");
            oneRound(m_round % 2 == 1);
            std::printf("\n");
            std::fflush(stdout);
        }
        report();
    }

    double bestPerFile(const char* measure) const { return m_results.at(measure).best() / m_tree.files(); }

private:
    // What the window does around the component, timed from outside: the found list's copy,
    // the hand-over to the restore dialog's hidden list and its conversion, the progress
    // handler (the component reports after every chunk, and a small file is one chunk), and
    // the collection of the files from the specs, the backup's first step.
    void timeWindowSteps()
    {
        const int files = m_tree.files();
        auto start = Steady::now();
        const QStringList lines = m_window.form.scanTab.ListBox1->lines();
        const double copy = secondsSince(start);
        start = Steady::now();
        m_window.form9.setBackupList(lines);
        const std::size_t specs = ui::toStdStrings(m_window.form9.backupList()).size();
        std::printf("  window steps before the component: list copy %.1f ms, hand-over and conversion of %zu specs "
                    "%.1f ms\n",
                    copy * 1e3, specs, secondsSince(start) * 1e3);

        start = Steady::now();
        for (int i = 0; i < files; ++i)
            m_window.form9.Backupfile1Progress(m_paths[std::size_t(i)], TPercentage(std::int64_t(i) * 100 / files));
        m_window.form9.Backupfile1Progress("", 100);
        const double progress = secondsSince(start);
        std::printf("  window's progress handler, once a file: %.2f us a call, %.1f ms for all\n",
                    progress / files * 1e6, progress * 1e3);

        // The better of two runs, each of the file system's lookups then cached.
        auto collect = [files](const std::vector<std::string>& given) {
            double best = 1e9;
            for (int run = 0; run < 2; ++run) {
                const auto begin = Steady::now();
                if (backup::collectFiles(given, backup::systemFileSystem(), {}).size() != std::size_t(files))
                    fail("the specs did not collect every file");
                best = std::min(best, secondsSince(begin) / files * 1e6);
            }
            return best;
        };
        const double byPath = collect(m_paths);
        const double byMask = collect(m_tree.folderMasks());
        start = Steady::now();
        std::size_t normalBytes = 0;
        for (const auto& path : m_paths) normalBytes += backup::expandPath(path).size();
        std::printf("  collecting the files (the backup's first step): %.2f us a file from file paths, %.2f us from "
                    "folder masks; the normal form of a path (expandPath) alone %.2f us (%zu bytes)\n",
                    byPath, byMask, secondsSince(start) / files * 1e6, normalBytes);
    }

    // Printed for every round, kept from the first counted one on.
    void record(const char* shown, const char* measure, double seconds)
    {
        std::printf(" %s %.2fs;", shown, seconds);
        if (m_round > 0) m_results[measure].seconds.push_back(seconds);
    }

    std::string inFolder(const char* folder, const std::string& name) const
    {
        return (m_tree.root() / folder / (name + std::to_string(m_round) + ".mtb")).string();
    }

    // Each side in turn, the tool first in odd rounds; every restore starts with the files
    // deleted and ends with them checked.
    void oneRound(bool toolFirst)
    {
        QString windowArchive;
        const std::string toolArchive = inFolder("cli", "kopia"), componentArchive = inFolder("komponent", "kopia");
        std::vector<std::function<void()>> backups{
            [&] { windowArchive = windowBackup(); },
            [&] { toolBackup(toolArchive, m_paths, "B tool", kToolBackup); },
            [&] { componentBackup(componentArchive); },
        };
        if (m_toolGetsPaths) {
            backups.emplace_back([&] {
                toolBackup(inFolder("cli", "maski"), m_tree.folderMasks(), "B tool/masks", kToolMasksBackup);
                fs::remove(inFolder("cli", "maski"));
            });
        }
        std::vector<std::function<void()>> restores{
            [&] { windowRestore(windowArchive); },
            [&] { toolRestore(toolArchive); },
            [&] { componentRestore(componentArchive); },
        };
        if (toolFirst) {
            std::rotate(backups.begin(), backups.begin() + 1, backups.end());
            std::rotate(restores.begin(), restores.begin() + 1, restores.end());
        }
        for (const auto& backup : backups) backup();
        for (const auto& restore : restores) {
            m_tree.deleteFiles();
            restore();
            const std::string problem = m_tree.checkRestored();
            if (!problem.empty()) fail("after a restore: " + problem);
        }
        for (const std::string& archive : {ui::toBytes(windowArchive), toolArchive, componentArchive})
            fs::remove(archive);
    }

    std::string allOf(const char* what) const
    {
        return std::to_string(m_tree.files()) + " of " + std::to_string(m_tree.files()) + " files " + what;
    }

    QString windowBackup()
    {
        m_platform.dialogs.messages.clear();
        const auto start = Steady::now();
        const BackupOutcome outcome = m_window.form.backup->Utwrzkopiwszystkichplikw1Click();
        QApplication::processEvents();
        record("B window", kWindowBackup, secondsSince(start));
        if (outcome != BackupOutcome::Ready || m_window.form9.Backupfile1.FilesDone() != m_tree.files()
            || !m_platform.dialogs.messages.empty()) {
            std::string texts;
            for (const auto& text : m_platform.dialogs.texts()) texts += "\n  " + text;
            fail("the window's backup stored " + std::to_string(m_window.form9.Backupfile1.FilesDone()) + " files"
                 + texts);
        }
        return m_window.form.hidden.Kopiuj_Do;
    }

    // The window's compression (position 0 of rgCompressionLevel, the fastest) and, as both
    // sides do by default, the identity list.
    void toolBackup(const std::string& archive, const std::vector<std::string>& specs, const char* shown,
                    const char* measure)
    {
        std::vector<std::string> args{"archive", "create", "--level", "1", archive};
        if (&specs == &m_paths)
            args.insert(args.end() - 1, {"--from", m_listFile});
        else
            args.insert(args.end(), specs.begin(), specs.end());
        record(shown, measure, runTool(args, allOf("stored")));
    }

    // The component as the restore dialog sets it up, without a window or a pump.
    void componentBackup(const std::string& archive)
    {
        NoEventPump pump;
        TBackupFile component(pump);
        component.SetArchiveFlag = true;
        component.SetBackupMode(bmAll);
        component.CompressionLevel = clFastest;
        component.SaveFileID = true;
        const auto start = Steady::now();
        const bool stored = component.Backup(m_paths, archive);
        record("B component", kComponentBackup, secondsSince(start));
        if (!stored || component.FilesDone() != m_tree.files()) fail("the component alone did not store every file");
    }

    // The archive chosen on the tab "Odzyskiwanie" as a click would, then the quick restore.
    void windowRestore(const QString& archive)
    {
        ui::FileListBox& list = *m_window.form.restoreTab.FileListBox1;
        list.setDirectory(m_window.form.hidden.LabelBAK_Katalog);
        list.refresh();
        int row = -1;
        for (int i = 0; i < list.count(); ++i) row = list.filePath(i) == archive ? i : row;
        if (row < 0) fail("the window's archive is not on the tab \"Odzyskiwanie\": " + ui::toBytes(archive));
        list.setCurrentRow(row);
        if (list.selectedCurrentRow() != row) list.item(row)->setSelected(true);
        if (list.selectedCurrentRow() != row) fail("cannot select the archive on the tab \"Odzyskiwanie\"");
        m_platform.dialogs.messages.clear();
        const auto start = Steady::now();
        m_window.form.backup->Button3Click();
        QApplication::processEvents();
        record("R window", kWindowRestore, secondsSince(start));
        const auto texts = m_platform.dialogs.texts();
        if (texts.size() != 1 || texts.front().find("zakończone sukcesem") == std::string::npos
            || m_window.form9.Backupfile1.FilesDone() != m_tree.files())
            fail("the quick restore said: " + (texts.empty() ? std::string("nothing") : texts.front()));
    }

    void toolRestore(const std::string& archive)
    {
        record("R tool", kToolRestore, runTool({"archive", "restore", archive}, allOf("restored")));
    }

    void componentRestore(const std::string& archive)
    {
        NoEventPump pump;
        TBackupFile component(pump);
        const auto start = Steady::now();
        const bool restored = component.Restore(archive, "");
        record("R component", kComponentRestore, secondsSince(start));
        if (!restored || component.FilesDone() != m_tree.files())
            fail("the component alone did not restore every file");
    }

    void report() const
    {
        std::printf("  %-34s %9s %9s %12s\n", "", "best s", "median s", "us per file");
        for (const char* measure : {kWindowBackup, kToolBackup, kToolMasksBackup, kComponentBackup, kWindowRestore,
                                    kToolRestore, kComponentRestore}) {
            if (!m_results.contains(measure)) continue;
            const Rounds& r = m_results.at(measure);
            std::printf("  %-34s %9.3f %9.3f %12.2f\n", measure, r.best(), r.median(), r.best() / m_tree.files() * 1e6);
        }
        std::printf("  the tool was given %s\n", m_toolGetsPaths ? "the file paths" : "folder masks");
        auto ratio = [this](const char* what, const char* window, const char* other, const char* goal) {
            const Rounds& w = m_results.at(window);
            const Rounds& o = m_results.at(other);
            std::printf("  window/%-30s best %.2fx, median %.2fx%s\n", what, w.best() / o.best(),
                        w.median() / o.median(), goal);
        };
        ratio("tool, backup", kWindowBackup, kToolBackup, " (goal: at most 1.2x)");
        ratio("tool, restore", kWindowRestore, kToolRestore, " (goal: at most 1.2x)");
        ratio("component in-process, backup", kWindowBackup, kComponentBackup, "");
        ratio("component in-process, restore", kWindowRestore, kComponentRestore, "");
        std::fflush(stdout);
    }

    test::TestPlatform& m_platform;
    const Tree& m_tree;
    const std::vector<std::string> m_paths;
    BackupWindow m_window;
    const int m_rounds;
    const bool m_toolGetsPaths;
    std::string m_listFile;
    int m_round = 0;
    std::map<std::string, Rounds> m_results;
};

long long meminfoMb(std::string_view field)
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file) return -1;
    char name[64];
    long long value = -1, kb = 0;
    while (std::fscanf(file, "%63s %lld kB", name, &kb) == 2) value = name == std::string(field) + ":" ? kb : value;
    std::fclose(file);
    return value < 0 ? value : value / 1024;
}

constexpr const char* kUsage =
    "usage: backup_window_bench [--files N] [--rounds N]\n"
    "Times the main window's backup of every listed file and its quick restore against\n"
    "miotlarz-cli archive create/restore (and the archive component in this process) on trees of\n"
    "small files under $TMPDIR (or /tmp), removed afterwards.\n"
    "  --files N    one tree of N files (default: 20000, then 200000)\n"
    "  --rounds N   counted rounds after the warm-up (default 5, 3 from 100000 files)\n";

int positiveNumber(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value <= 0 || value > 10000000) {
        std::fprintf(stderr, "not a positive number: %s\n%s", text, kUsage);
        std::exit(2);
    }
    return int(value);
}

void run(const std::vector<int>& sizes, int rounds)
{
    test::TestPlatform platform;
    ui::QtEventPump pump;
    const Services services{platform.registry, platform.dialogs, platform.shell, platform.sounds, platform.clock,
                            pump, platform.programFolder()};
    runTool({"archive", "create", "--help"}, "--level N");
    std::printf("tool: %s\n", MIOTLARZ_CLI);
    std::printf("memory: %lld MB available, %lld MB in the page cache. The page cache is warm throughout: each\n"
                "tree is timed right after it is written and every archive is read back while still cached;\n"
                "round 0 settles the rest (program pages, allocator, the archive folder) and is not counted.\n",
                meminfoMb("MemAvailable"), meminfoMb("Cached"));

    std::map<int, std::pair<double, double>> perFile;  // files -> the window's backup, restore us per file
    for (const int files : sizes) {
        std::printf("\n%d files of 100-300 bytes, %d a folder\n", files, kFilesPerFolder);
        if (!enoughRoom(fs::temp_directory_path(), files)) continue;
        const auto made = Steady::now();
        const Tree tree(files);
        std::printf("  tree in %s written in %.1f s (%llu bytes of content)\n", tree.root().c_str(), secondsSince(made),
                    static_cast<unsigned long long>(tree.bytes()));
        SizeRun size(platform, services, tree, rounds > 0 ? rounds : files >= 100000 ? 3 : 5);
        size.run();
        perFile[files] = {size.bestPerFile(kWindowBackup) * 1e6, size.bestPerFile(kWindowRestore) * 1e6};
    }
    if (perFile.size() < 2) return;
    std::printf("\nwindow, time per file (best round); the goal: flat\n  %8s %14s %14s\n", "files", "backup us",
                "restore us");
    const auto& [smallestFiles, smallest] = *perFile.begin();
    for (const auto& [files, us] : perFile)
        std::printf("  %8d %14.2f %14.2f   (%.2fx, %.2fx of %d files)\n", files, us.first, us.second,
                    us.first / smallest.first, us.second / smallest.second, smallestFiles);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes{20000, 200000};
    int rounds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if ((arg == "--files" || arg == "--rounds") && i + 1 < argc) {
            const int value = positiveNumber(argv[++i]);
            if (arg == "--files") sizes = {value};
            else rounds = value;
            continue;
        }
        std::fprintf(stderr, "unknown argument: %s\n%s", argv[i], kUsage);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        run(sizes, rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "backup_window_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
