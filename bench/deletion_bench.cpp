// Deleting a found list through the main window against `rm`: lists of 2 000, 20 000 and
// 200 000 small files (100-300 bytes, 1000 per folder) are deleted with the window's own
// "Usuń wszystkie zaznaczone pliki" over the whole selected list, once as a full deletion
// (the log and report options on, automatic backup off - the backup has its own benchmark)
// and once in speed mode, and by `xargs -0 rm -f` reading the same paths NUL-separated from
// a file. The deletion component alone (the remover, and the remover with the details a
// full deletion reads) is timed too, so the window's own share stands apart. Printed: best
// and median per measure, the ratios fast/rm (the goal: at most 1.5x) and full/rm (at most
// 3x), the time per file at each size (the goal: flat), and the memory the full pass keeps
// and peaks at (the goal: at most 1 KiB a deleted file).
//
// Each measure gets the files written anew, flushed to the disk and the list filled before
// its clock starts; a window is made for each pass, so the deletion records start empty.
// The files go to the memory file system (/dev/shm) when it has room, so that the figures
// are the programs' own work: on a disk file system a deletion of a file already written
// out waits for the journal and the device (with online discard, more than a millisecond a
// file here), which every side pays alike. Runs on the offscreen platform with the platform
// doubles and a real event pump.
//
//   deletion_bench                  2 000, 20 000 and 200 000 files
//   deletion_bench --files N        N files only
//   deletion_bench --rounds N       N rounds (default 5, 3 from 100 000 files)
//   deletion_bench --on-disk        the files in $TMPDIR (or /tmp) instead
#include "benchsupport.h"
#include "support/fakes.h"
#include "core/common/uniquefd.h"
#include "core/results/deletion.h"
#include "core/results/filedetails.h"
#include "ui/app/searchform.h"
#include "ui/backup/form7.h"
#include "ui/backup/form9.h"
#include "ui/filters/form8.h"
#include "ui/platform/pathtext.h"
#include "ui/platform/qtplatform.h"
#include "ui/results/deletioncontrol.h"
#include "ui/results/form1.h"
#include "ui/widgets/checklistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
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



// A fresh folder of this benchmark's own under `base`, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& base)
    {
        std::string pattern = (base / "miotlarz-deletion-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) fail("mkdtemp in " + base.string() + ": " + std::strerror(errno));
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The files in a scratch folder of their own: pliki/dNNN/plikNNNNNN.tmp, 100 to 300 bytes
// each; the folders stay between rounds, the files are written anew for every measure.
// Written, counted and flushed relative to each folder's descriptor.
class Tree {
public:
    Tree(const fs::path& base, int files)
        : m_scratch(base), m_files(files), m_folders((files + kFilesPerFolder - 1) / kFilesPerFolder)
    {
        fs::create_directory(filesFolder());
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        for (int folder = 0; folder < m_folders; ++folder)
            if (::mkdirat(top.get(), folderName(folder).c_str(), 0755) != 0) fail("mkdirat");
    }

    const fs::path& root() const { return m_scratch.path(); }
    int files() const { return m_files; }
    std::string filesFolder() const { return (root() / "pliki").string(); }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> all;
        all.reserve(std::size_t(m_files));
        for (int folder = 0; folder < m_folders; ++folder)
            for (int k = first(folder); k < end(folder); ++k)
                all.push_back(filesFolder() + "/" + folderName(folder) + "/" + fileName(k));
        return all;
    }

    // Every file written, then the file system flushed, so that no write-back of the files
    // (or of the last measure's deletions) runs into the measure that follows.
    void write() const
    {
        const std::string payload(300, 'x');
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        for (int folder = 0; folder < m_folders; ++folder) {
            const UniqueFd dir = openFolder(top.get(), folderName(folder));
            for (int k = first(folder); k < end(folder); ++k) {
                const UniqueFd file = openIn(dir.get(), fileName(k), O_WRONLY | O_CREAT | O_TRUNC);
                const std::size_t size = 100 + std::size_t(k) * 7919 % 201;
                if (::write(file.get(), payload.data(), size) != ssize_t(size)) fail("write");
            }
        }
        if (::syncfs(top.get()) != 0) fail("syncfs");
    }

    // The entries left in the folders (0 once every file is gone).
    int remaining() const
    {
        const UniqueFd top = openFolder(AT_FDCWD, filesFolder());
        int entries = 0;
        for (int folder = 0; folder < m_folders; ++folder) {
            DIR* listing = ::fdopendir(openFolder(top.get(), folderName(folder)).release());
            if (!listing) fail("fdopendir");
            while (const dirent* entry = ::readdir(listing))
                entries += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
            ::closedir(listing);
        }
        return entries;
    }

private:
    static std::string numbered(const char* pattern, int number)
    {
        char name[32];
        std::snprintf(name, sizeof name, pattern, number);
        return name;
    }
    static std::string folderName(int folder) { return numbered("d%03d", folder); }
    static std::string fileName(int k) { return numbered("plik%06d.tmp", k); }
    int first(int folder) const { return folder * kFilesPerFolder; }
    int end(int folder) const { return std::min(m_files, (folder + 1) * kFilesPerFolder); }

    ScratchFolder m_scratch;
    int m_files;
    int m_folders;
};

// Room for the files (a block each at least) with a margin; false (with the figures printed)
// when the file system lacks it.
bool enoughRoom(const fs::path& folder, int files)
{
    struct statvfs room {};
    if (::statvfs(folder.c_str(), &room) != 0) fail("statvfs " + folder.string());
    using Count = unsigned long long;
    const Count needBytes = Count(files) * (std::max<Count>(room.f_frsize, 4096) + 512) + (Count(256) << 20);
    const Count needInodes = Count(files) * 11 / 10 + 1000, freeBytes = Count(room.f_bavail) * room.f_frsize;
    const bool fits = freeBytes >= needBytes && Count(room.f_favail) >= needInodes;
    std::printf("  free in %s: %llu MB, %llu inodes; needed about %llu MB, %llu inodes%s\n", folder.c_str(),
                freeBytes >> 20, Count(room.f_favail), needBytes >> 20, needInodes,
                fits ? "" : " - NOT ENOUGH, left out");
    return fits;
}

// ---- Memory ------------------------------------------------------------------------------

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 when missing.
long long statusKb(std::string_view field)
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    char line[256];
    long long value = -1;
    while (value < 0 && std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field.data(), field.size()) == 0 && line[field.size()] == ':')
            value = std::atoll(line + field.size() + 1);
    }
    std::fclose(file);
    return value;
}

// The resident size in KiB from /proc/self/statm, cheap enough to read at every pass of the loop.
long long residentKb()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return -1;
    long long size = 0, resident = -1;
    if (std::fscanf(file, "%lld %lld", &size, &resident) != 2) resident = -1;
    std::fclose(file);
    return resident < 0 ? -1 : resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The allocator's bytes in use (small blocks and mapped ones): what the process holds,
// whether or not freed blocks went back to the system.
long long heapInUseKb()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
}

// Sets the process's high-water mark back to its resident size (Linux 4.0 on); false when
// the kernel does not allow it, and then only the sampled peak counts.
bool resetHighWaterMark()
{
    const UniqueFd file(::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC));
    return file && ::write(file.get(), "5", 1) == 1;
}

// The memory around one pass: resident size and heap in use before and after, the kernel's
// high-water mark reset before, and the largest resident size sampled at every pass of the
// event loop (a zero-interval timer fires at each).
struct MemoryWatch {
    long long rssBefore = 0, rssAfter = 0, heapBefore = 0, heapAfter = 0, hwmAfter = -1, sampledPeak = 0;
    bool hwmReset = false;
    int samples = 0;
    QTimer timer;

    void start()
    {
        malloc_trim(0);
        rssBefore = statusKb("VmRSS");
        heapBefore = heapInUseKb();
        hwmReset = resetHighWaterMark();
        sampledPeak = rssBefore;
        samples = 0;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            sampledPeak = std::max(sampledPeak, residentKb());
            ++samples;
        });
        timer.start();
    }
    void stop()
    {
        timer.stop();
        timer.disconnect();
        rssAfter = statusKb("VmRSS");
        heapAfter = heapInUseKb();
        hwmAfter = hwmReset ? statusKb("VmHWM") : -1;
        sampledPeak = std::max(sampledPeak, rssAfter);
    }
    long long peak() const { return std::max(sampledPeak, hwmAfter); }
};

// ---- The window --------------------------------------------------------------------------

// The main window with its dialogs as the program wires them, shown, with the found list
// holding every file and every entry selected, and the options of the pass set.
struct DeletionWindow {
    TSearchForm form;
    TForm8 form8;
    TForm1 form1;
    TForm9 form9;
    TForm7 form7;

    DeletionWindow(const Services& services, const QStringList& lines, bool fast) : form(services, {}), form9(services)
    {
        form7.runModal = [](TForm7&) {};  // the countdown after a backup is display time, not work
        form.setDialogs(&form8, &form1, &form9, &form7);
        form.show();
        QApplication::processEvents();
        ui::SettingsTab& tab = form.settingsTab;
        tab.CheckBoxDzwieki->setChecked(false);  // no alert sounds queued on the platform double
        tab.CheckBox122->setChecked(false);
        tab.CheckBox100->setChecked(true);
        tab.CheckBox102->setChecked(true);
        // Last: the log and report options and the speed option switch each other off.
        tab.CheckBoxSpeed->setChecked(fast);
        if (tab.CheckBoxSpeed->isChecked() != fast || tab.CheckBox100->isChecked() == fast)
            fail("the pass's options did not take");
        form.scanTab.ListBox1->setLines(lines);
        form.scanTab.ListBox1->selectAll();
        QApplication::processEvents();
    }
};


constexpr const char* kFull = "window, full pass";
constexpr const char* kFast = "window, fast pass";
constexpr const char* kRm = "xargs -0 rm -f";
constexpr const char* kRemover = "remover alone";
constexpr const char* kRemoverDetails = "details + remover alone";

// The seconds `xargs -0 rm -f` takes with its input from the NUL-separated list.
double runRm(const std::string& listFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, listFile.c_str(), O_RDONLY, 0);
    std::array<char*, 5> argv{const_cast<char*>("xargs"), const_cast<char*>("-0"), const_cast<char*>("rm"),
                              const_cast<char*>("-f"), nullptr};
    const auto start = Steady::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "xargs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) fail(std::string("cannot start xargs: ") + std::strerror(spawned));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double seconds = secondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("xargs rm ended with status " + std::to_string(status));
    return seconds;
}

struct PassMemory {
    long long rssGrowth = 0, peakGrowth = 0, heapGrowth = 0, hwmGrowth = -1;
    int samples = 0;
};

class SizeRun {
public:
    SizeRun(const Services& services, const Tree& tree, int rounds)
        : m_services(services), m_tree(tree), m_paths(tree.paths()), m_lines(ui::toQStringList(m_paths)),
          m_rounds(rounds), m_listFile((tree.root() / "lista.bin").string())
    {
        const auto start = Steady::now();
        const UniqueFd list = openIn(AT_FDCWD, m_listFile, O_WRONLY | O_CREAT | O_TRUNC);
        std::string bytes;
        for (const auto& path : m_paths) bytes.append(path).push_back('\0');
        if (::write(list.get(), bytes.data(), bytes.size()) != ssize_t(bytes.size())) fail("write the rm list");
        std::printf("  rm's NUL-separated list (%zu bytes) written in %.1f ms, not counted\n", bytes.size(),
                    secondsSince(start) * 1e3);
    }

    void run()
    {
        const std::vector<std::pair<const char*, std::function<double()>>> measures{
            {kFull, [this] { return windowPass(false); }},
            {kFast, [this] { return windowPass(true); }},
            {kRm, [this] { return runRm(m_listFile); }},
            {kRemover, [this] { return componentAlone(false); }},
            {kRemoverDetails, [this] { return componentAlone(true); }},
        };
        for (int round = 0; round < m_rounds; ++round) {
            std::printf("  round %d:", round + 1);
            // Each round starts with another measure, so none always comes right after the writing.
            for (std::size_t i = 0; i < measures.size(); ++i) {
                const auto& [name, measure] = measures[(i + std::size_t(round)) % measures.size()];
                m_tree.write();
                const double seconds = measure();
                if (const int left = m_tree.remaining(); left != 0)
                    fail(std::string(name) + " left " + std::to_string(left) + " files");
                m_results[name].seconds.push_back(seconds);
                std::printf(" %s %.3fs;", name, seconds);
                std::fflush(stdout);
            }
            std::printf("\n");
        }
        report();
    }

    double bestPerFileUs(const char* measure) const { return m_results.at(measure).best() / m_tree.files() * 1e6; }

private:
    // One pass through a new window, timed with the loop's pass that follows it (the list's
    // relayout is part of what the user waits for). Both passes are watched for memory: the
    // fast one frees the list's entries as the full one does but keeps no records, so the
    // difference in heap in use is what the records of the run take.
    double windowPass(bool fast)
    {
        const int files = m_tree.files();
        DeletionWindow window(m_services, m_lines, fast);
        MemoryWatch watch;
        watch.start();
        const auto start = Steady::now();
        window.form.deletion->Usuwszystko1Click();
        QApplication::processEvents();
        const double seconds = secondsSince(start);
        watch.stop();

        const std::int64_t recorded = window.form.hidden.deletions.deletedCount();
        const QString status = window.form.left.Label12->text();
        if (window.form.scanTab.ListBox1->count() != 0 || recorded != (fast ? 0 : files)
            || status != QStringLiteral("Usunięto zaznaczone pliki"))
            fail(std::string(fast ? kFast : kFull) + ": " + std::to_string(window.form.scanTab.ListBox1->count())
                 + " entries left, " + std::to_string(recorded) + " deletions recorded, status \"" + ui::toBytes(status)
                 + "\"");
        // The round with the highest peak stands for the pass's memory.
        const PassMemory measured{watch.rssAfter - watch.rssBefore, watch.peak() - watch.rssBefore,
                                  watch.heapAfter - watch.heapBefore,
                                  watch.hwmAfter < 0 ? -1 : watch.hwmAfter - watch.rssBefore, watch.samples};
        PassMemory& kept = fast ? m_fastMemory : m_memory;
        if (measured.peakGrowth >= kept.peakGrowth) kept = measured;
        return seconds;
    }

    // The deletion component in this process, without a window: the remover only (what a
    // fast pass does per file), or the details a full pass reads and then the remover.
    double componentAlone(bool withDetails)
    {
        EntryRemover& remover = systemEntryRemover();
        int removed = 0;
        const auto start = Steady::now();
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
            if (withDetails && !readFileDetails(*it, AttributeSource::FromFile)) continue;
            removed += remover.remove(*it).outcome == RemoveOutcome::Removed;
        }
        const double seconds = secondsSince(start);
        if (removed != m_tree.files()) fail("the remover alone removed " + std::to_string(removed) + " files");
        return seconds;
    }

    void report() const
    {
        const int files = m_tree.files();
        std::printf("  %-26s %9s %9s %12s %11s\n", "", "best s", "median s", "files/s best", "us per file");
        for (const char* measure : {kFull, kFast, kRm, kRemover, kRemoverDetails}) {
            const Rounds& r = m_results.at(measure);
            std::printf("  %-26s %9.3f %9.3f %12.0f %11.2f\n", measure, r.best(), r.median(), files / r.best(),
                        r.best() / files * 1e6);
        }
        const auto ratio = [this](const char* what, const char* a, const char* b, const char* goal) {
            const Rounds& x = m_results.at(a);
            const Rounds& y = m_results.at(b);
            std::printf("  %-36s best %.2fx, median %.2fx%s\n", what, x.best() / y.best(), x.median() / y.median(),
                        goal);
        };
        ratio("fast pass / rm", kFast, kRm, " (goal: at most 1.5x)");
        ratio("full pass / rm", kFull, kRm, " (goal: at most 3x)");
        ratio("fast pass / remover alone", kFast, kRemover, "");
        ratio("full pass / details + remover alone", kFull, kRemoverDetails, "");
        const PassMemory& m = m_memory;
        const auto perFile = [files](long long kb) { return double(kb) * 1024 / files; };
        std::printf("  full pass memory (the round with the highest peak): resident %+lld KiB after (%.0f B a file), "
                    "peak %+lld KiB (%.0f B a file; high-water mark %s, %d samples in the loop), heap in use %+lld KiB "
                    "(%.0f B a file); goal: at most 1024 B a file\n",
                    m.rssGrowth, perFile(m.rssGrowth), m.peakGrowth, perFile(m.peakGrowth),
                    m.hwmGrowth < 0 ? "not resettable" : (std::to_string(m.hwmGrowth) + " KiB").c_str(), m.samples,
                    m.heapGrowth, perFile(m.heapGrowth));
        const PassMemory& f = m_fastMemory;
        std::printf("  fast pass memory: resident %+lld KiB after, peak %+lld KiB, heap in use %+lld KiB; the records of "
                    "the full pass (heap in use, full - fast): %.0f B a file\n",
                    f.rssGrowth, f.peakGrowth, f.heapGrowth, perFile(m.heapGrowth - f.heapGrowth));
        std::fflush(stdout);
    }

    const Services& m_services;
    const Tree& m_tree;
    const std::vector<std::string> m_paths;
    const QStringList m_lines;
    const int m_rounds;
    const std::string m_listFile;
    std::map<std::string, Rounds> m_results;
    PassMemory m_memory;      // the full pass
    PassMemory m_fastMemory;
};

constexpr const char* kUsage =
    "usage: deletion_bench [--files N] [--rounds N] [--on-disk]\n"
    "Times the main window's deletion of a whole selected found list (full pass with the log and\n"
    "report options, and fast pass in speed mode) against `xargs -0 rm -f` on the same small files,\n"
    "with the full pass's memory growth. The files go to /dev/shm when it has room and are removed\n"
    "afterwards.\n"
    "  --files N    one list of N files (default: 2000, 20000, then 200000)\n"
    "  --rounds N   rounds per size (default 5, 3 from 100000 files)\n"
    "  --on-disk    the files in $TMPDIR (or /tmp) instead of /dev/shm\n";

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

void run(const std::vector<int>& sizes, int rounds, bool onDisk)
{
    test::TestPlatform platform;
    const std::string stats = "SOFTWARE\\Kestrava\\Miotlarz\\Skanowan";
    platform.registry.set(Hive::CurrentUser, stats, "Liczba", "0");
    platform.registry.set(Hive::CurrentUser, stats, "LOGKatalog", platform.scratch().string() + "/");
    platform.registry.set(Hive::CurrentUser, stats, "BAKKatalog", platform.scratch().string() + "/");
    platform.registry.set(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "Bezpieczny", "1");
    // A settings key without the database age threshold would stop the first show.
    platform.registry.set(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "WiekBazy", "21");
    ui::QtEventPump pump;
    const Services services{platform.registry, platform.dialogs, platform.shell, platform.sounds, platform.clock,
                            pump, platform.programFolder()};
    std::printf("Each measure starts on files just written and flushed (syncfs), so every inode is cached;\n"
                "the window's clock covers the command and the loop's pass after it.\n");
    std::fflush(stdout);

    struct PerFile {
        double full, fast, rm;
    };
    std::map<int, PerFile> perFile;
    for (const int files : sizes) {
        std::printf("\n%d files of 100-300 bytes, %d a folder\n", files, kFilesPerFolder);
        fs::path base = "/dev/shm";
        if (onDisk || !fs::is_directory(base) || !enoughRoom(base, files)) {
            base = fs::temp_directory_path();
            if (!enoughRoom(base, files)) continue;
        }
        const Tree tree(base, files);
        SizeRun size(services, tree, rounds > 0 ? rounds : files >= 100000 ? 3 : 5);
        size.run();
        if (!platform.dialogs.messages.empty()) {
            std::string texts;
            for (const auto& text : platform.dialogs.texts()) texts += "\n  " + text;
            fail("the window showed messages:" + texts);
        }
        perFile[files] = {size.bestPerFileUs(kFull), size.bestPerFileUs(kFast), size.bestPerFileUs(kRm)};
    }
    if (perFile.size() < 2) return;
    std::printf("\ntime per file (best round); the goal: flat\n  %8s %16s %16s %16s\n", "files", "full pass us",
                "fast pass us", "rm us");
    const PerFile& smallest = perFile.begin()->second;
    for (const auto& [files, us] : perFile)
        std::printf("  %8d %9.2f (%.2fx) %9.2f (%.2fx) %9.2f (%.2fx)\n", files, us.full, us.full / smallest.full,
                    us.fast, us.fast / smallest.fast, us.rm, us.rm / smallest.rm);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes{2000, 20000, 200000};
    int rounds = 0;
    bool onDisk = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (arg == "--on-disk") {
            onDisk = true;
            continue;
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
        run(sizes, rounds, onDisk);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deletion_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
