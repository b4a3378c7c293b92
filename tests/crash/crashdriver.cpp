// The child of the crash tests: runs one of the program's state writers on a prepared folder,
// with its write points counted (writepoints.h), so the test can end it at any one of them or
// let it run against a small file size limit.
//
//   crash_driver WRITER FOLDER GENERATION [--kill-at N] [--fail-at N] [--file-size-limit BYTES]
//
// Generation 0 makes the old state, generation 1 replaces it with the new one; only the
// generation's own write is counted. Prints "points N" and exits 0 when the writer finished,
// "error: TEXT" and exits 3 when it reported a failure, "error-log" and exits 4 when the
// deletion log fell back to its error log; 2 on a usage mistake. After a failed registry write
// it also prints "memory old" or "memory new": the value the running program keeps.
#include "writepoints.h"

#include "core/backup/backupfile.h"
#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/linelist.h"
#include "core/platform/eventpump.h"
#include "core/platform/fileregistry.h"
#include "core/results/deletion.h"
#include "core/results/deletionlog.h"
#include "core/results/ignorelist.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace mtl;

namespace {

// Runs the write itself with the points counted; everything before it is preparation.
using Counted = std::function<void(const std::function<void()>& write)>;

std::vector<std::string> entries(int generation, std::string_view pattern)
{
    // The new list is longer than the old one, so a file size limit between the two stops the
    // new one halfway.
    const int count = generation == 0 ? 12 : 400;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::string(pattern) + std::to_string(generation) + "_" + std::to_string(i) + "_żółć.tmp");
    }
    return lines;
}

void listWriter(const fs::path& file, std::string_view pattern, int generation, const Counted& counted)
{
    fs::create_directories(file.parent_path());
    const auto lines = entries(generation, pattern);
    counted([&] { writeLineList(file, lines); });
}

void registryWriter(const fs::path& folder, int generation, const Counted& counted)
{
    const std::string key = "Software\\Kestrava\\Miotlarz\\Ustawienia";
    FileRegistry registry(folder / "config");
    if (generation == 0) {
        registry.createKey(Hive::CurrentUser, key);
        for (int i = 0; i < 20; ++i) registry.writeValue(Hive::CurrentUser, key, "Opcja" + std::to_string(i), "tak");
    }
    const std::string value = "pokolenie " + std::to_string(generation) + std::string(generation == 0 ? 10 : 4000, 'x');
    try {
        counted([&] { registry.writeValue(Hive::CurrentUser, key, "Stan", value); });
    } catch (const RegistryError&) {
        // What the running program goes on with after the failure, for the test to hold
        // against what the disk has.
        std::printf("memory %s\n", registry.readValue(Hive::CurrentUser, key, "Stan") == value ? "new" : "old");
        throw;
    }
}

void deletionLogWriter(const fs::path& folder, int generation, const Counted& counted)
{
    DeletionLogCounters counters{"400", "12 KB", "3 plików", "0 plików", "2 plików", "1 KB",
                                 "17", "5", "123456", "120 KB,  0 MB", "2026-12-13,  08:00:00", "00:00:03"};
    DeletionRecords records;
    const int count = generation == 0 ? 3 : 200;
    for (int i = 0; i < count; ++i) {
        const std::string name = "plik" + std::to_string(generation) + "_" + std::to_string(i) + ".tmp";
        records.add(DeletionRecord{"/home/ala/tmp/" + name, name, "Plik tymczasowy", "2048 bajtów, 2 KB", "Niski",
                                   "2026-12-13,  08:00:00"},
                    2048, true, false);
    }
    const auto file = deletionLogPath(folder.string() + "/", "2026-12-13 08-00-00");
    counted([&] {
        if (writeDeletionLog(file, "Miotlarz", "2026-12-13 08-00-00", counters, records) == LogWritten::ErrorLog) {
            throw LogWritten::ErrorLog;
        }
    });
}

// Generation 0 lays out the files to back up, with fixed dates, so that every run makes the
// same archive bytes; generation 1 makes the archive.
void archiveWriter(const fs::path& folder, int generation, const Counted& counted)
{
    const fs::path sources = folder / "zrodla";
    if (generation == 0) {
        fs::create_directories(sources);
        fs::create_directories(folder / "kopie");
        std::mt19937 random(7);
        for (int i = 0; i < 3; ++i) {
            std::string bytes(200 * 1024 + i * 777, '\0');
            for (auto& byte : bytes) byte = static_cast<char>(random());
            const fs::path file = sources / ("plik" + std::to_string(i) + ".bin");
            writeFileAtomic(file, bytes);
            const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
            ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        }
        return;
    }
    NoEventPump pump;
    TBackupFile backup(pump);
    backup.BackupTitle = "Kopia";
    backup.SaveFileID = true;
    backup.CompressionLevel = clDefault;
    backup.setCompressionThreads(0);
    std::string message;
    backup.OnError = [&](TBackupFile&, std::int32_t code, const std::string& text) {
        message = "archive error " + std::to_string(code) + ": " + text;
    };
    const std::vector<std::string> specs = {(sources / "*.*").string()};
    bool ready = false;
    counted([&] { ready = backup.Backup(specs, (folder / "kopie" / "MtlBackup_x.mtb").string()); });
    if (!ready) throw FileError(message.empty() ? "archive not ready" : message);
}

const std::map<std::string, std::function<void(const fs::path&, int, const Counted&)>>& writers()
{
    static const std::map<std::string, std::function<void(const fs::path&, int, const Counted&)>> table = {
        {"registry", registryWriter},
        {"path-ignore-list",
         [](const fs::path& f, int g, const Counted& c) { listWriter(f / "Filtry" / kPathIgnoreListFile, "/home/ala/", g, c); }},
        {"mask-ignore-list",
         [](const fs::path& f, int g, const Counted& c) { listWriter(f / "Filtry" / kMaskIgnoreListFile, "*.", g, c); }},
        {"autosave",
         [](const fs::path& f, int g, const Counted& c) { listWriter(f / kAutosaveFile, "/home/ala/znalezione/", g, c); }},
        {"mask-editor",
         [](const fs::path& f, int g, const Counted& c) { listWriter(f / "Filtry" / "filtr_user.dat", "*.maska", g, c); }},
        {"found-list",
         [](const fs::path& f, int g, const Counted& c) { listWriter(f / "wyniki.mff", "/home/ala/lista/", g, c); }},
        {"deletion-log", deletionLogWriter},
        {"archive", archiveWriter},
    };
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const auto writer = writers().find(argv[1]);
    if (writer == writers().end()) return 2;
    const fs::path folder = argv[2];
    const int generation = std::atoi(argv[3]);
    long killAt = 0;
    long failAt = 0;
    rlim_t sizeLimit = RLIM_INFINITY;
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kill-at") == 0) killAt = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fail-at") == 0) failAt = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--file-size-limit") == 0) sizeLimit = std::strtoull(argv[i + 1], nullptr, 10);
        else return 2;
    }
    // The archive's identity list goes to the temporary folder: one inside the test's own.
    fs::create_directories(folder / "tmp");
    ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);

    long points = 0;
    const Counted counted = [&](const std::function<void()>& write) {
        // With the limit a write past it fails with EFBIG instead of ending the process.
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        if (sizeLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limited = before;
            limited.rlim_cur = sizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        mtl_write_points_arm(killAt, failAt);
        try {
            write();
        } catch (...) {
            points = mtl_write_points_disarm();
            ::setrlimit(RLIMIT_FSIZE, &before);
            throw;
        }
        points = mtl_write_points_disarm();
        ::setrlimit(RLIMIT_FSIZE, &before);
    };
    try {
        writer->second(folder, generation, counted);
    } catch (LogWritten) {
        std::printf("error-log\npoints %ld\n", points);
        return 4;
    } catch (const std::exception& error) {
        std::printf("error: %s\npoints %ld\n", error.what(), points);
        return 3;
    }
    std::printf("points %ld\n", points);
    return 0;
}
