// How the cost of a scan grows with the number of hits: trees yielding 2 000, 20 000 and
// 200 000 matches are scanned through the main window's own start button and intake (the
// found list and its copy in the full-list window, the duplicate tests, the totals, the
// counters), with work monitoring on and off, and the time per hit is printed. A flat intake
// keeps the largest within 1.5x of the smallest. Then a home-folder-sized tree (a million
// files in a hundred thousand folders, about 75 000 of them found by the "Zaawansowany"
// masks) is scanned by the engine alone and through the window, and the ratio is printed
// (the goal: the window at most 1.3x the engine) with the longest the event loop waited
// during the scan (the goal: a click is answered within 100 ms). Runs on the offscreen
// platform with the platform doubles and a real event pump.
//
//   intake_bench                   everything
//   intake_bench --commands        only the commands on a large found list
//   intake_bench --ratio [FILES]   only the engine/window comparison, on FILES files
//                                  (1 000 000 unless given; ten files per folder)
#include "benchsupport.h"
#include "support/fakes.h"
#include "ui/app/searchform.h"
#include "ui/filters/form8.h"
#include "ui/platform/qtplatform.h"
#include "ui/results/form1.h"
#include "ui/results/foundlist.h"
#include "ui/scan/scancontrol.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace mtl;

namespace {

using bench::Rounds;
using bench::secondsSince;

constexpr int kFilesPerFolder = 1000;

// A tree of `hits` matching files and as many that do not match, 1000 of each per folder.
void makeTree(const fs::path& root, int hits)
{
    for (int folder = 0; folder * kFilesPerFolder < hits; ++folder) {
        const fs::path dir = root / ("d" + std::to_string(folder));
        fs::create_directories(dir);
        for (int i = 0; i < kFilesPerFolder && folder * kFilesPerFolder + i < hits; ++i) {
            std::ofstream(dir / ("plik" + std::to_string(i) + ".tmp")) << "x";
            std::ofstream(dir / ("inny" + std::to_string(i) + ".txt")) << "x";
        }
    }
}

// The main window set up to scan `root` for "*.tmp" with its full-list window and details
// dialog, as the program has them; the full-list window takes its copy as the scan goes.
struct ScanWindow {
    TSearchForm form;
    TForm1 fullList;
    TForm8 details;

    ScanWindow(const Services& services, const fs::path& root, bool monitoring, bool shown)
        : form(services, {})
    {
        form.setDialogs(&details, &fullList, nullptr, nullptr);
        if (shown) form.show();
        QApplication::processEvents();
        form.settingsTab.CheckBoxSpeed->setChecked(!monitoring);
        for (QCheckBox* on : {form.settingsTab.cbRecursive, form.settingsTab.CheckBox149}) on->setChecked(true);
        form.modeTab.ListBoxFiltry->setLines({QStringLiteral("*.tmp")});
        form.settingsTab.SkanujDysk->setText(QString::fromStdString(root.string() + "/"));
    }
};

Services servicesOf(test::TestPlatform& platform, ui::QtEventPump& pump)
{
    return {platform.registry, platform.dialogs, platform.shell, platform.sounds, platform.clock,
            pump, platform.programFolder()};
}

double scanSecondsPerHit(test::TestPlatform& platform, ui::QtEventPump& pump, const fs::path& root, int hits,
                         bool monitoring, bool shown)
{
    ScanWindow window(servicesOf(platform, pump), root, monitoring, shown);
    TSearchForm& form = window.form;
    const auto start = std::chrono::steady_clock::now();
    form.left.RozpocznijSkanowanie->click();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (form.scanTab.ListBox1->count() != hits || window.fullList.ListBox2->count() != hits) {
        std::fprintf(stderr, "expected %d hits, listed %d (%s)\n", hits, form.scanTab.ListBox1->count(),
                     form.left.Label12->text().toUtf8().constData());
        for (const std::string& text : platform.dialogs.texts()) std::fprintf(stderr, "  %s\n", text.c_str());
    }
    return elapsed.count() / hits;
}

// The found list's commands on the whole result of a 200 000-hit scan, each timed with the
// event-loop pass that follows it (the list's relayout is part of what the user waits for).
void timeCommandsOnALargeList(test::TestPlatform& platform, ui::QtEventPump& pump, const fs::path& root)
{
    ScanWindow window(servicesOf(platform, pump), root, false, true);
    TSearchForm& form = window.form;
    form.left.RozpocznijSkanowanie->click();
    QApplication::processEvents();
    const int entries = form.scanTab.ListBox1->count();

    auto timed = [](const char* what, const std::function<void()>& command) {
        const auto start = std::chrono::steady_clock::now();
        command();
        QApplication::processEvents();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("  %-48s %10.1f ms\n", what, elapsed.count());
        std::fflush(stdout);
    };
    auto selectFirstHalf = [&form] {
        ui::CheckListBox* list = form.scanTab.ListBox1;
        list->clearSelection();
        list->selectionModel()->select(QItemSelection(list->model()->index(0, 0),
                                                      list->model()->index(list->count() / 2 - 1, 0)),
                                       QItemSelectionModel::Select);
    };

    std::printf("\ncommands on a found list of %d entries\n", entries);
    timed("click on a line (details)", [&] {
        form.scanTab.ListBox1->setCurrentRow(entries / 2);
        form.foundList->ListBox1Click();
    });
    timed("Sortuj liste", [&] { form.menus.Sortujlist1->trigger(); });
    timed("Zaznacz wszystkie pliki", [&] { form.menus.Zaznaczwszystko1->trigger(); });
    timed("Zaznacz pliki jako Ignorowane (all)", [&] { form.menus.ZaznaczIgnorujdlawszystkichplikw1->trigger(); });
    timed("Odznacz pliki jako Ignorowane (all)", [&] { form.menus.df1->trigger(); });
    selectFirstHalf();
    timed("Zaznacz pliki jako Ignorowane (half)", [&] { form.menus.ZaznaczIgnorujdlawszystkichplikw1->trigger(); });
    timed("Dodaj pliki do listy Ignorowan (half)", [&] { form.menus.Usuignorowane1->trigger(); });
    timed("compare step against that ignore list", [&] { form.hidden.Button15->click(); });
    form.scanTab.ListBox1->selectAll();
    form.menus.ZaznaczIgnorujdlawszystkichplikw1->trigger();
    timed("Wyrzuc pliki z listy (all checked)", [&] { form.menus.ylkowyrzuzlistynieusuwaj1->trigger(); });
    timed("Wyczysc liste", [&] { form.menus.Wyczylist1->trigger(); });
}

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd)
    {
        if (fd < 0) throw std::runtime_error("cannot open or create an entry of the bench tree");
    }
    ~Fd() { ::close(m_fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The large tree: ten files per folder, folders in groups of 1000 under the root. Three files
// in forty carry a name one of the "Zaawansowany" masks finds (temporary files, logs, backups,
// editor and compiler leftovers), each a few hundred bytes; the rest are ordinary empty files
// no mask finds. Built relative to each folder's descriptor, without following links.
constexpr int kLargeFilesPerFolder = 10;

struct LargeTree {
    fs::path root;
    int files = 0;
    int folders = 0;
    int hits = 0;
    std::int64_t hitBytes = 0;

    LargeTree(const LargeTree&) = delete;
    LargeTree& operator=(const LargeTree&) = delete;
    explicit LargeTree(int fileCount)
    {
        folders = std::max(1, fileCount / kLargeFilesPerFolder);
        files = folders * kLargeFilesPerFolder;
        root = makeRoot(std::uintmax_t(files) + std::uintmax_t(folders) * 11 / 10);
        static constexpr std::array<const char*, 8> hitNames{"plik%d.tmp",   "dziennik%d.log", "kopia%d.bak",
                                                             "notatka%d.txt~", "modul%d.pyc",  "zrzut%d.dmp",
                                                             "stary%d.old",  "arkusz%d.swp"};
        static constexpr std::array<const char*, 4> otherNames{"dokument%d.txt", "obraz%d.jpg", "dane%d.csv",
                                                               "raport%d.pdf"};
        const std::string payload(512, 'x');
        Fd top(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        char name[64];
        for (int group = 0; group * 1000 < folders; ++group) {
            std::snprintf(name, sizeof name, "grupa%03d", group);
            if (::mkdirat(top.get(), name, 0755) != 0) throw std::runtime_error("mkdirat");
            Fd groupDir(::openat(top.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            for (int folder = group * 1000; folder < std::min(folders, (group + 1) * 1000); ++folder) {
                std::snprintf(name, sizeof name, "folder%06d", folder);
                if (::mkdirat(groupDir.get(), name, 0755) != 0) throw std::runtime_error("mkdirat");
                Fd dir(::openat(groupDir.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                for (int i = 0; i < kLargeFilesPerFolder; ++i) {
                    const int k = folder * kLargeFilesPerFolder + i;
                    const bool hit = k % 40 < 3;
                    const char* pattern = hit ? hitNames[std::size_t(k / 40 % 8)] : otherNames[std::size_t(k % 4)];
                    std::snprintf(name, sizeof name, pattern, k);
                    Fd file(::openat(dir.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
                    if (!hit) continue;
                    const std::size_t bytes = std::size_t(100 + k % 400);
                    if (::write(file.get(), payload.data(), bytes) != ssize_t(bytes)) throw std::runtime_error("write");
                    ++hits;
                    hitBytes += std::int64_t(bytes);
                }
            }
        }
    }
    ~LargeTree()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

private:
    // A fresh folder on the memory file system when it has room for the tree, else in /tmp.
    static fs::path makeRoot(std::uintmax_t entries)
    {
        struct statvfs room {};
        const bool shmFits = ::statvfs("/dev/shm", &room) == 0 && room.f_favail > entries
                             && std::uintmax_t(room.f_bavail) * room.f_frsize > entries * 64 + (std::uintmax_t(1) << 30);
        std::string pattern = std::string(shmFits ? "/dev/shm" : "/tmp") + "/miotlarz-intake-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        return pattern;
    }
};



// The main window in the "Zaawansowany" mode (chosen with its own button), scanning the
// large tree with the given monitoring. Returns the scan's time and the largest gap between
// two passes of the event loop during it, measured with a zero-interval timer (which fires
// at every pass); the walk lets the loop run only at its yields, so this is how long a click
// on the pause button can wait for an answer.
struct WindowRun {
    double seconds = 0;
    double largestGapMs = 0;  // between two passes while the walk runs
    double endStepsMs = 0;    // from the walk's last pass to the idle window's first
};

WindowRun scanThroughWindow(const Services& services, const LargeTree& tree, bool monitoring, TEasyFileSearch* engineOut)
{
    ScanWindow window(services, tree.root, monitoring, true);
    TSearchForm& form = window.form;
    form.modeTab.RadioButton3->click();
    QApplication::processEvents();

    auto lastPass = std::chrono::steady_clock::now();
    double largestGap = 0;
    QTimer passes;
    passes.setInterval(0);
    QObject::connect(&passes, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (form.scan->isScanning())
            largestGap = std::max(largestGap, std::chrono::duration<double, std::milli>(now - lastPass).count());
        lastPass = now;
    });
    passes.start();

    const auto start = std::chrono::steady_clock::now();
    lastPass = start;
    form.left.RozpocznijSkanowanie->click();
    WindowRun run;
    run.seconds = secondsSince(start);
    // The end steps run after the walk's last yield, until the loop runs again.
    run.endStepsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastPass).count();
    QApplication::processEvents();
    passes.stop();
    run.largestGapMs = largestGap;

    if (form.scanTab.ListBox1->count() != tree.hits || window.fullList.ListBox2->count() != tree.hits
        || form.counters.Label50.value() != tree.hits || form.hidden.ListBoxRozmiar.size() != qsizetype(tree.hits)
        || form.hidden.EditKBznalezion != QString::number(tree.hitBytes)) {
        std::fprintf(stderr, "expected %d hits of %lld bytes, listed %d (%s), size total %s\n", tree.hits,
                     static_cast<long long>(tree.hitBytes), form.scanTab.ListBox1->count(),
                     form.left.Label12->text().toUtf8().constData(), form.hidden.EditKBznalezion.toUtf8().constData());
        std::exit(1);
    }
    if (engineOut) {
        // The engine alone gets exactly what the window gave its own engine.
        engineOut->RootPath = form.scan->Skaner.RootPath;
        engineOut->FileNames() = form.scan->Skaner.FileNames();
        engineOut->setExcludedFiles(form.scan->Skaner.ExcludedFiles());
        engineOut->SearchOptions = form.scan->Skaner.SearchOptions;
        engineOut->FilterKind = form.scan->Skaner.FilterKind;
    }
    return run;
}

// The engine alone against the window, monitoring on and off, over `rounds` rounds each.
void compareWithTheEngine(test::TestPlatform& platform, ui::QtEventPump& pump, int fileCount, int rounds)
{
    const auto buildStart = std::chrono::steady_clock::now();
    const LargeTree tree(fileCount);
    std::printf("\nengine alone against the window: %d files in %d folders, %d found (\"Zaawansowany\"), "
                "tree in %s made in %.1f s\n",
                tree.files, tree.folders, tree.hits, tree.root.parent_path().c_str(), secondsSince(buildStart));
    std::fflush(stdout);

    NoEventPump noPump;
    TEasyFileSearch engine(noPump);
    scanThroughWindow(servicesOf(platform, pump), tree, true, &engine);  // settles the caches; not counted

    Rounds alone, on, off;
    double gapOn = 0, gapOff = 0, endOn = 0, endOff = 0;
    for (int round = 0; round < rounds; ++round) {
        int found = 0;
        engine.OnFileFound = [&found](const TFileInformations&) { ++found; };
        const auto start = std::chrono::steady_clock::now();
        engine.Execute();
        alone.seconds.push_back(secondsSince(start));
        if (found != tree.hits) {
            std::fprintf(stderr, "the engine alone found %d, expected %d\n", found, tree.hits);
            std::exit(1);
        }
        const WindowRun withMonitoring = scanThroughWindow(servicesOf(platform, pump), tree, true, nullptr);
        on.seconds.push_back(withMonitoring.seconds);
        gapOn = std::max(gapOn, withMonitoring.largestGapMs);
        endOn = std::max(endOn, withMonitoring.endStepsMs);
        const WindowRun withoutMonitoring = scanThroughWindow(servicesOf(platform, pump), tree, false, nullptr);
        off.seconds.push_back(withoutMonitoring.seconds);
        gapOff = std::max(gapOff, withoutMonitoring.largestGapMs);
        endOff = std::max(endOff, withoutMonitoring.endStepsMs);
    }

    std::printf("  %-26s %9s %9s %12s %14s %16s %14s\n", "", "best s", "median s", "us per hit", "ratio (best)",
                "largest gap ms", "end steps ms");
    auto row = [&](const char* what, const Rounds& r, double gap, double end) {
        std::printf("  %-26s %9.3f %9.3f %12.2f", what, r.best(), r.median(), r.best() / tree.hits * 1e6);
        if (gap < 0)
            std::printf(" %14s %16s %14s\n", "-", "-", "-");
        else
            std::printf(" %13.2fx %16.1f %14.1f\n", r.best() / alone.best(), gap, end);
    };
    row("engine alone", alone, -1, -1);
    row("window, monitoring on", on, gapOn, endOn);
    row("window, monitoring off", off, gapOff, endOff);
    std::printf("  median ratios: monitoring on %.2fx, off %.2fx (goal: at most 1.3x; largest gap during the walk at most 100 ms)\n",
                on.median() / alone.median(), off.median() / alone.median());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestPlatform platform;
    const std::string stats = "SOFTWARE\\Kestrava\\Miotlarz\\Skanowan";
    platform.registry.set(Hive::CurrentUser, stats, "Liczba", "0");
    platform.registry.set(Hive::CurrentUser, stats, "RozmiarIgnoral", "2570000");
    platform.registry.set(Hive::CurrentUser, stats, "LOGKatalog", platform.scratch().string() + "/");
    platform.registry.set(Hive::CurrentUser, stats, "BAKKatalog", platform.scratch().string() + "/");
    platform.registry.set(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "Bezpieczny", "1");
    // A settings key without the database age threshold would stop the first show.
    platform.registry.set(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "WiekBazy", "21");
    ui::QtEventPump pump;

    // "--commands" leaves out the scale table and times only the commands on a large list;
    // "--ratio" only compares the engine with the window.
    const std::string mode = argc > 1 ? argv[1] : "";
    constexpr int kRatioRounds = 5;
    const fs::path largest = platform.scratch() / "drzewo200000";
    if (mode == "--commands") {
        makeTree(largest, 200000);
        timeCommandsOnALargeList(platform, pump, largest);
        return 0;
    }
    if (mode == "--ratio") {
        compareWithTheEngine(platform, pump, argc > 2 ? std::atoi(argv[2]) : 1000000, kRatioRounds);
        return 0;
    }

    std::printf("%8s  %-10s  %-8s  %12s  %10s\n", "hits", "monitoring", "window", "us per hit", "vs 2000");
    // A hidden window leaves out what the found list's view costs while it is on screen.
    for (const auto& [monitoring, shown] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        double smallest = 0;
        for (const int hits : {2000, 20000, 200000}) {
            const fs::path root = platform.scratch() / ("drzewo" + std::to_string(hits));
            if (!fs::exists(root)) makeTree(root, hits);
            // The best of three runs: the machine is shared, and the slowest runs measure the
            // neighbours rather than the intake.
            double perHit = 1e9;
            for (int run = 0; run < 3; ++run)
                perHit = std::min(perHit, scanSecondsPerHit(platform, pump, root, hits, monitoring, shown));
            if (hits == 2000) smallest = perHit;
            std::printf("%8d  %-10s  %-8s  %12.2f  %9.2fx\n", hits, monitoring ? "on" : "off",
                        shown ? "shown" : "hidden", perHit * 1e6, perHit / smallest);
            std::fflush(stdout);
        }
    }
    timeCommandsOnALargeList(platform, pump, largest);
    compareWithTheEngine(platform, pump, 1000000, kRatioRounds);
    return 0;
}
