// Crash safety of the state writers. The crash driver (tests/crash) runs one writer in a child
// process and is ended by SIGKILL just before each of the writer's write points in turn
// (every write, flush, rename and removal it makes); the state left behind is then read with
// the program's own reader and must be exactly the old or exactly the new one, never a part,
// and the next save must succeed on it. A file size limit that stops the new content halfway
// must give the writer's error and keep the old content. Each writer's row of outcomes is
// printed, one column per write point.
#include "core/backup/archivewalk.h"
#include "core/backup/backupfile.h"
#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/common/sha256.h"
#include "core/platform/eventpump.h"
#include "core/platform/fileregistry.h"
#include "core/results/deletion.h"
#include "core/results/ignorelist.h"
#include "support/fakes.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mtl::test {
namespace {

namespace fs = std::filesystem;

// What the program makes of the state: throws when it cannot take it.
using Reader = std::function<std::string(const fs::path& folder)>;

struct WriterCase {
    const char* name;
    fs::path file;  // relative to the folder
    Reader read;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

Reader lineListReader(fs::path file, LineText mode)
{
    return [file, mode](const fs::path& folder) { return joined(readLineList(folder / file, mode)); };
}

// The registry as the program finds it when it starts: every hive loaded, the changed value read.
std::string readRegistry(const fs::path& folder)
{
    FileRegistry registry(folder / "config");
    const auto value = registry.readValue(Hive::CurrentUser, "Software\\Kestrava\\Miotlarz\\Ustawienia", "Stan");
    const auto other = registry.readValue(Hive::CurrentUser, "Software\\Kestrava\\Miotlarz\\Ustawienia", "Opcja19");
    if (!value || !other) throw Error("registry values missing");
    return *value + '|' + *other;
}

const fs::path kArchive = fs::path("kopie") / "MtlBackup_x.mtb";

// The archive as the clean run's check reads it back, every record walked and every chunk
// inflated, and then restored, with what comes back summed up. A missing archive is the old
// state; damage throws. (Its bytes are no measure: the identity list's record carries the
// date of a temporary file.)
std::string readArchive(const fs::path& folder)
{
    const fs::path archive = folder / kArchive;
    if (!fs::exists(archive)) return "no archive";
    backup::ArchiveWalk walk(backup::systemFileSystem(), archive.string());
    std::string summary;
    if (walk.run(backup::ArchiveWalk::Content::Inflate, [&](const backup::ArchiveRecord& record) {
            summary += record.name + '\n';
        }) != backup::ArchiveWalk::End::Complete) {
        throw Error("volume missing");
    }
    summary += std::to_string(walk.identityList() ? walk.identityList()->size() : 0) + " listed\n";

    const fs::path target = folder / "odtworzone";
    fs::remove_all(target);
    fs::create_directories(target);
    NoEventPump pump;
    TBackupFile component(pump);
    if (!component.Restore(archive.string(), target.string())) throw Error("restore failed");
    std::set<std::string> restored;
    for (const auto& entry : fs::directory_iterator(target)) {
        restored.insert(entry.path().filename().string() + ' ' + sha256Hex(readFile(entry.path())));
    }
    fs::remove_all(target);
    for (const auto& line : restored) summary += line + '\n';
    return summary;
}

// Whether a restore refuses the archive: it must not report a damaged one as restored.
bool restoreRefuses(const fs::path& folder)
{
    NoEventPump pump;
    TBackupFile component(pump);
    const fs::path target = folder / "odtworzone";
    fs::create_directories(target);
    bool refused = true;
    try {
        refused = !component.Restore((folder / kArchive).string(), target.string());
    } catch (const Error&) {
    }
    fs::remove_all(target);
    return refused;
}

const std::vector<WriterCase>& writerCases()
{
    static const std::vector<WriterCase> cases = {
        {"registry", fs::path("config") / "HKEY_CURRENT_USER.reg", readRegistry},
        {"path-ignore-list", fs::path("Filtry") / kPathIgnoreListFile,
         lineListReader(fs::path("Filtry") / kPathIgnoreListFile, LineText::Bytes)},
        {"mask-ignore-list", fs::path("Filtry") / kMaskIgnoreListFile,
         lineListReader(fs::path("Filtry") / kMaskIgnoreListFile, LineText::Decoded)},
        {"autosave", kAutosaveFile, lineListReader(kAutosaveFile, LineText::Bytes)},
        {"mask-editor", fs::path("Filtry") / "filtr_user.dat",
         lineListReader(fs::path("Filtry") / "filtr_user.dat", LineText::Decoded)},
        {"found-list", "wyniki.mff", lineListReader("wyniki.mff", LineText::Bytes)},
        {"deletion-log", "Miotlarz-log 2026-12-13 08-00-00.mtl",
         lineListReader("Miotlarz-log 2026-12-13 08-00-00.mtl", LineText::Decoded)},
        {"archive", kArchive, readArchive},
    };
    return cases;
}

struct Snapshot {
    std::optional<std::string> bytes;  // of the writer's file, nothing when there is none
    std::string read;                  // what the reader made of it, or "unreadable: ..."
};

// Every entry below the folder, except the driver's temporary folder and restore target.
std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

class CrashSafety : public ::testing::TestWithParam<WriterCase> {
protected:
    fs::path work() const { return m_dir.path() / "work"; }

    ProcessRun drive(int generation, std::vector<std::string> extra = {})
    {
        std::vector<std::string> argv = {MTL_CRASH_DRIVER, GetParam().name, work().string(), std::to_string(generation)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runProcess(argv);
    }

    // A fresh folder holding the old state.
    void prepareOld()
    {
        fs::remove_all(work());
        fs::create_directories(work());
        const ProcessRun run = drive(0);
        ASSERT_EQ(run.status, 0) << run.output;
    }

    Snapshot snapshot() const
    {
        Snapshot shot;
        const fs::path file = work() / GetParam().file;
        if (fs::exists(file)) shot.bytes = readFile(file);
        try {
            shot.read = GetParam().read(work());
        } catch (const std::exception& error) {
            shot.read = std::string("unreadable: ") + error.what();
        }
        return shot;
    }

    static long pointsOf(const ProcessRun& run)
    {
        const auto at = run.output.rfind("points ");
        return at == std::string::npos ? -1 : std::stol(run.output.substr(at + 7));
    }

    // Entries present now that neither state has: what a killed writer left behind. They
    // must be temporary files under names no reader takes for the real file.
    std::set<std::string> leftovers(const std::set<std::string>& known) const
    {
        std::set<std::string> extra;
        for (const auto& name : entriesOf(work())) {
            if (!known.contains(name)) extra.insert(name);
        }
        return extra;
    }

    // "old", "new", "rejected" (an archive cut short that every reader refuses) or "BROKEN".
    std::string classify(const Snapshot& state, const Snapshot& before, const Snapshot& after)
    {
        // The archive's bytes are no measure: the identity list's record carries the date of a
        // temporary file. What the walk and the restore make of it is.
        const bool exact = GetParam().file != kArchive;
        if ((!exact || state.bytes == before.bytes) && state.read == before.read) return "old";
        if ((!exact || state.bytes == after.bytes) && state.read == after.read) return "new";
        if (!exact && state.read.starts_with("unreadable") && restoreRefuses(work())) return "rejected";
        ADD_FAILURE() << "neither the old nor the new state: " << state.read.substr(0, 200);
        return "BROKEN";
    }

    // "+tmp" for every temporary file left beside the state; anything else left is a fault.
    std::string leftoverMarks(const std::set<std::string>& known) const
    {
        std::string marks;
        for (const auto& name : leftovers(known)) {
            const bool temporary = fs::path(name).filename().string().starts_with(".mtl-write-") || name.starts_with("tmp/MTL");
            EXPECT_TRUE(temporary) << "left behind: " << name;
            marks += "+tmp";
        }
        return marks;
    }

    // The old state, then the new one made in full: the two states every outcome is measured
    // against, the entries of both, and the number of write points.
    void measure(Snapshot& before, Snapshot& after, std::set<std::string>& known, long& points)
    {
        ASSERT_NO_FATAL_FAILURE(prepareOld());
        before = snapshot();
        known = entriesOf(work());
        const ProcessRun full = drive(1);
        ASSERT_EQ(full.status, 0) << full.output;
        points = pointsOf(full);
        after = snapshot();
        for (const auto& name : entriesOf(work())) known.insert(name);
        ASSERT_GT(points, 0);
        ASSERT_NE(before.read, after.read);
        EXPECT_EQ(after.read.find("unreadable"), std::string::npos) << after.read;
        if (GetParam().file != kArchive) {
            ASSERT_NE(before.bytes, after.bytes);
            EXPECT_EQ(before.read.find("unreadable"), std::string::npos) << before.read;
        }
    }

    TempDir m_dir;
};

TEST_P(CrashSafety, KillAtEveryWritePointLeavesOldOrNew)
{
    const WriterCase& writer = GetParam();
    Snapshot before, after;
    std::set<std::string> known;
    long points = 0;
    ASSERT_NO_FATAL_FAILURE(measure(before, after, known, points));

    std::string row = std::string(writer.name) + ":";
    for (long point = 1; point <= points; ++point) {
        SCOPED_TRACE("write point " + std::to_string(point));
        ASSERT_NO_FATAL_FAILURE(prepareOld());
        const ProcessRun killed = drive(1, {"--kill-at", std::to_string(point)});
        ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.output;
        std::string outcome = classify(snapshot(), before, after) + leftoverMarks(known);
        row += " " + std::to_string(point) + "=" + outcome;

        // The program goes on from what the crash left: the next save succeeds.
        const ProcessRun again = drive(1);
        ASSERT_EQ(again.status, 0) << again.output;
        const Snapshot recovered = snapshot();
        EXPECT_EQ(recovered.read, after.read);
    }
    std::cout << "[ matrix ] " << row << "  (" << points << " write points)" << std::endl;
}

// A disk that fails one write, flush, rename or removal: the writer either says so and leaves
// the old state (or, once the new file has its name, the new one), or has nothing to report
// because the failed step did not matter, and then the new state is complete.
TEST_P(CrashSafety, FailureAtEveryWritePointIsReportedOrHarmless)
{
    const WriterCase& writer = GetParam();
    Snapshot before, after;
    std::set<std::string> known;
    long points = 0;
    ASSERT_NO_FATAL_FAILURE(measure(before, after, known, points));

    std::string row = std::string(writer.name) + ":";
    for (long point = 1; point <= points; ++point) {
        SCOPED_TRACE("write point " + std::to_string(point));
        ASSERT_NO_FATAL_FAILURE(prepareOld());
        const ProcessRun run = drive(1, {"--fail-at", std::to_string(point)});
        if (run.status == 4) {
            // The deletion log falls back to its shorter error log under the same name.
            const Snapshot state = snapshot();
            EXPECT_EQ(std::string_view(writer.name), "deletion-log");
            EXPECT_EQ(state.read.find("unreadable"), std::string::npos) << state.read;
            EXPECT_NE(state.bytes, before.bytes);
            EXPECT_NE(state.bytes, after.bytes);
            row += " " + std::to_string(point) + "=errorlog" + leftoverMarks(known);
            continue;
        }
        ASSERT_TRUE(run.status == 0 || run.status == 3) << run.output;
        const std::string state = classify(snapshot(), before, after);
        const std::string marks = leftoverMarks(known);
        // The running program keeps what the disk holds, whichever it is.
        if (const auto at = run.output.find("memory "); at != std::string::npos) {
            EXPECT_EQ(run.output.substr(at + 7, 3), state) << run.output;
        }
        if (run.status == 0) {
            EXPECT_EQ(state, "new") << "success reported: " << run.output;
            row += " " + std::to_string(point) + "=" + state + marks + "(ok)";
        } else {
            // A failed writer takes its temporary file away again.
            EXPECT_EQ(marks, "") << run.output;
            row += " " + std::to_string(point) + "=" + state + marks + "(error)";
        }
    }
    std::cout << "[ io errors ] " << row << std::endl;
}

TEST_P(CrashSafety, FullDiskGivesTheErrorAndKeepsTheOldContent)
{
    const WriterCase& writer = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepareOld());
    ASSERT_EQ(drive(1).status, 0);
    const auto newSize = fs::file_size(work() / writer.file);

    ASSERT_NO_FATAL_FAILURE(prepareOld());
    const Snapshot before = snapshot();
    const std::set<std::string> known = entriesOf(work());
    const std::string limit = std::to_string(newSize / 2);
    const ProcessRun run = drive(1, {"--file-size-limit", limit});
    const Snapshot state = snapshot();
    std::cout << "[ full disk ] " << writer.name << " (limit " << limit << " of " << newSize
              << " bytes): " << run.output.substr(0, run.output.find("\npoints")) << std::endl;

    if (writer.file == kArchive) {
        // There was no archive; the one cut short is refused.
        ASSERT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find("Nie można utworzyć kopii zapasowej pliku"), std::string::npos) << run.output;
        EXPECT_TRUE(state.read.starts_with("unreadable")) << state.read;
        EXPECT_TRUE(restoreRefuses(work()));
        return;
    }
    if (std::string_view(writer.name) == "deletion-log") {
        // The shorter error log takes the full log's place when it fits.
        ASSERT_EQ(run.status, 4) << run.output;
        EXPECT_NE(state.bytes, before.bytes);
        EXPECT_EQ(state.read.find("unreadable"), std::string::npos);
    } else {
        ASSERT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find("Nie można zapisać"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::strerror(EFBIG)), std::string::npos) << run.output;
        EXPECT_EQ(state.bytes, before.bytes);
        EXPECT_EQ(state.read, before.read);
    }
    EXPECT_EQ(entriesOf(work()), known) << "a temporary file was left behind";
}

// Too little room even for the error log: the failure reaches the caller, the old log stays.
TEST(CrashSafetyDeletionLog, NoRoomForEitherLogKeepsTheOldOne)
{
    TempDir dir;
    const fs::path work = dir.path() / "work";
    ASSERT_EQ(runProcess({MTL_CRASH_DRIVER, "deletion-log", work.string(), "0"}).status, 0);
    const fs::path log = work / "Miotlarz-log 2026-12-13 08-00-00.mtl";
    const std::string old = readFile(log);
    const ProcessRun run = runProcess({MTL_CRASH_DRIVER, "deletion-log", work.string(), "1", "--file-size-limit", "100"});
    ASSERT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find(std::strerror(EFBIG)), std::string::npos) << run.output;
    EXPECT_EQ(readFile(log), old);
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashSafety, ::testing::ValuesIn(writerCases()),
                         [](const ::testing::TestParamInfo<WriterCase>& testInfo) {
                             std::string name = testInfo.param.name;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace mtl::test
