// The desktop ties of the settings save: the Exec quoting of the desktop entries, proven by
// starting the entries with a real launcher; the file manager script run by the shell; and
// the two save steps with their registry values and desktop files, ticked and unticked.
#include "core/common/errors.h"
#include "core/integration/desktopentries.h"
#include "core/integration/shellintegration.h"
#include "support/fakes.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

using mtl::Hive;
using mtl::test::readFile;
using mtl::test::runProcess;
using mtl::test::writeFile;

// Key the autostart step writes the monitor program under, as value MTL_Mon.
const std::string kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// Folder and drive action commands are the default (empty-named) value of these keys.
const std::string kDirectoryCommand = "Directory\\shell\\Miotluj tutaj !\\command";
const std::string kDriveCommand = "Drive\\shell\\Miotluj tutaj !\\command";

// Folder names a program may be installed under, each awkward for one quoting rule.
const char* const kAwkwardFolders[] = {
    "plain", "with blank", "100% done", "quote\"d", "dollar$HOME", "back`tick", "back\\slash",
    "single'quote", "a=b 100%", "Mój program 100% \"x\" $y `z` \\w",
};

// A stand-in for the program installed under an awkward folder name, with the folder action
// pointing at it: it writes each argument it gets on a line of `record`.
struct InstalledStandIn {
    // dir is declared before program, record and places, so it exists before their paths are built
    // from it. The script prints each argument on its own line into record, and is made executable
    // so a launcher can start it.
    explicit InstalledStandIn(const char* folderName)
        : program(dir.path() / folderName / "miotlarz"), record(dir.path() / "record")
    {
        std::filesystem::create_directories(program.parent_path());
        // shellQuoted keeps the record path one word for the shell, whatever the folder name
        // holds.
        writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + mtl::shellQuoted(record.string()) + "\n");
        ::chmod(program.c_str(), 0755);
        mtl::installFolderAction(places, program);
    }

    mtl::test::TempDir dir;
    std::filesystem::path program;
    std::filesystem::path record;
    // Both config and data sit inside the temporary folder, so no entry reaches the user's real
    // desktop folders.
    mtl::DesktopPlaces places{dir.path() / "config", dir.path() / "data"};
};

// Polls up to 200 times at 20 ms, about 4 seconds. The extra pause after the file appears gives
// the program time to finish writing it.
std::string waitForRecord(const std::filesystem::path& record)
{
    // The launcher starts the program and returns; its record shows up a moment later.
    for (int attempt = 0; attempt < 200 && !std::filesystem::exists(record); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return readFile(record);
}

TEST(DesktopEntries, ExecArgumentQuotesAndEscapesEachReservedCharacter)
{
    // The argument is always wrapped in double quotes and % is doubled. A quote, dollar, backquote
    // or backslash gets a backslash, itself doubled by the entry's string escaping: /a$b becomes
    // "/a\\$b" in the file. Other shell characters stay as they are inside the quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/m/miotlarz", "\"/opt/m/miotlarz\""},
        {"/opt/Mój program/miotlarz", "\"/opt/Mój program/miotlarz\""},
        {"/opt/100%/m", "\"/opt/100%%/m\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a$b", "\"/a\\\\$b\""},
        {"/a`b", "\"/a\\\\`b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/a'b;|&<>~#*?()", "\"/a'b;|&<>~#*?()\""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(mtl::desktopExecArgument(path), expected) << path;

    // A byte that is not valid UTF-8 and a line break both throw FileError.
    EXPECT_THROW(mtl::desktopExecArgument("/opt/\xff/m"), mtl::FileError);
    EXPECT_THROW(mtl::desktopExecArgument("/opt/line\nbreak/m"), mtl::FileError);
}

TEST(DesktopEntries, EntriesValidateAndStartTheProgramWithTheFolderWhateverItsPath)
{
    for (const char* name : kAwkwardFolders) {
        SCOPED_TRACE(name);
        const InstalledStandIn standIn(name);
        const auto& [dir, program, record, places] = standIn;
        mtl::installAutostartEntry(places, program);

        // Both entries must pass desktop-file-validate with no warnings at all, not just a zero
        // status.
        for (const auto& entry : {places.folderApplication(), places.autostartEntry()}) {
            const auto check = runProcess({"desktop-file-validate", entry.string()});
            EXPECT_EQ(check.status, 0) << check.output << readFile(entry);
            EXPECT_EQ(check.output, "");
        }

        // The folder handed to the entry is itself awkward, testing the %f substitution as well.
        const auto folder = dir.path() / "a folder 50% \"q\"";
        std::filesystem::create_directories(folder);
        const auto launch = runProcess({"gio", "launch", places.folderApplication().string(), folder.string()});
        ASSERT_EQ(launch.status, 0) << launch.output << readFile(places.folderApplication());
        EXPECT_EQ(waitForRecord(record), folder.string() + "\n");

        std::filesystem::remove(record);
        const auto login = runProcess({"gio", "launch", places.autostartEntry().string()});
        ASSERT_EQ(login.status, 0) << login.output;
        // The autostart entry passes no arguments, so printf writes one empty line.
        EXPECT_EQ(waitForRecord(record), "\n") << "the monitor is started without arguments";
    }
}

TEST(DesktopEntries, FolderScriptStartsTheProgramOnTheChosenOrTheShownFolder)
{
    for (const char* name : kAwkwardFolders) {
        SCOPED_TRACE(name);
        const InstalledStandIn standIn(name);
        const auto& [dir, program, record, places] = standIn;
        // The script runs with shown as its working folder. With no argument it targets that
        // folder; a relative name is resolved against it; a full path is kept. The leading '-'
        // checks that a name is not taken as an option.
        const auto shown = dir.path() / "shown $x";
        std::filesystem::create_directories(shown / "-chosen 'one'");

        struct Case {
            std::vector<std::string> arguments;
            std::string expected;
        };
        const Case cases[] = {
            {{}, shown.string()},                                              // the folder itself
            {{"-chosen 'one'"}, (shown / "-chosen 'one'").string()},            // a name in it
            {{(shown / "-chosen 'one'").string()}, (shown / "-chosen 'one'").string()},  // a full path
        };
        for (const auto& c : cases) {
            std::vector<std::string> argv{places.folderScript().string()};
            argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
            std::filesystem::remove(record);
            const auto run = runProcess(argv, shown);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(readFile(record), c.expected + "\n");
        }
    }
}

TEST(DesktopEntries, ServiceMenuOffersTheActionForFoldersAndIsExecutable)
{
    mtl::test::TempDir dir;
    const mtl::DesktopPlaces places{dir.path() / "config", dir.path() / "data"};
    mtl::installFolderAction(places, "/opt/Mój program/miotlarz");
    const std::string menu = readFile(places.serviceMenu());
    // Each line is searched with its surrounding newlines so it has to stand as a whole line of
    // the menu.
    for (const char* line : {"[Desktop Entry]\nType=Service\n", "\nMimeType=inode/directory;\n",
                             "\nActions=miotlujTutaj;\n", "\n[Desktop Action miotlujTutaj]\nName=Miotluj tutaj !\n",
                             "\nExec=\"/opt/Mój program/miotlarz\" %f\n"})
        EXPECT_NE(menu.find(line), std::string::npos) << line << "\n" << menu;

    // lstat does not follow links, and the mask keeps only the permission and special bits.
    const auto mode = [](const std::filesystem::path& file) {
        struct stat info {};
        EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
        return info.st_mode & 07777;
    };
    // A service menu of the user's own folder is ignored unless executable; so is the script.
    EXPECT_EQ(mode(places.serviceMenu()), 0755u);
    EXPECT_EQ(mode(places.folderScript()), 0755u);
    EXPECT_EQ(mode(places.folderApplication()), 0644u);
    // Base folders the install creates get mode 0700.
    EXPECT_EQ(mode(dir.path() / "data" / "kio"), 0700u) << "new base folders are the user's own";
}

TEST(DesktopEntries, AProgramPathThatCannotStandInAnEntryWritesNothing)
{
    mtl::test::TempDir dir;
    const mtl::DesktopPlaces places{dir.path() / "config", dir.path() / "data"};
    // The path is rejected before anything is written, so not even the data folder is created.
    EXPECT_THROW(mtl::installFolderAction(places, "/opt/\xff/miotlarz"), mtl::FileError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

// ---- The two save steps ------------------------------------------------------------------------

struct SaveSteps : ::testing::Test {
    mtl::test::TempDir dir;
    mtl::test::FakeRegistry registry;
    // Both programs live under a folder name with a blank, a non-ASCII letter and a %.
    mtl::IntegrationTargets targets{dir.path() / "Mój program 100%" / "miotlarz",
                                    dir.path() / "Mój program 100%" / "mtl_mon",
                                    {dir.path() / "config", dir.path() / "data"}};

    // symlink_status counts a dangling link as present, so a leftover link fails the removal
    // check.
    bool allFolderFiles(bool present) const
    {
        for (const auto& file : {targets.places.folderApplication(), targets.places.serviceMenu(),
                                 targets.places.folderScript()})
            if (std::filesystem::exists(std::filesystem::symlink_status(file)) != present) return false;
        return true;
    }
};

TEST_F(SaveSteps, TickedWritesTheValuesAndFilesUntickedRemovesThem)
{
    mtl::saveAutostart(registry, targets, true);
    mtl::saveFolderMenu(registry, targets, true);
    EXPECT_EQ(registry.value(Hive::LocalMachine, kRun, "MTL_Mon"), targets.monitorProgram.string());
    // Program and argument are each quoted, for example "/x/miotlarz" "%1".
    const std::string command = "\"" + targets.program.string() + "\" \"%1\"";
    EXPECT_EQ(registry.value(Hive::ClassesRoot, kDirectoryCommand, ""), command);
    EXPECT_EQ(registry.value(Hive::ClassesRoot, kDriveCommand, ""), command);
    EXPECT_TRUE(std::filesystem::exists(targets.places.autostartEntry()));
    EXPECT_TRUE(allFolderFiles(true));

    mtl::saveAutostart(registry, targets, false);
    mtl::saveFolderMenu(registry, targets, false);
    // Unticking deletes the value but keeps the Run key itself.
    EXPECT_FALSE(registry.readValue(Hive::LocalMachine, kRun, "MTL_Mon"));
    EXPECT_TRUE(registry.keyExists(Hive::LocalMachine, kRun));
    // The whole action keys go, while their parent shell key stays.
    for (const char* key : {"Directory\\shell\\Miotluj tutaj !", "Drive\\shell\\Miotluj tutaj !"})
        EXPECT_FALSE(registry.keyExists(Hive::ClassesRoot, key)) << key;
    EXPECT_TRUE(registry.keyExists(Hive::ClassesRoot, "Directory\\shell"));
    EXPECT_FALSE(std::filesystem::exists(targets.places.autostartEntry()));
    EXPECT_TRUE(allFolderFiles(false));
}

TEST_F(SaveSteps, UntickedRemovesWhatThereIsAndPassesOverTheRest)
{
    // Only the folder entry and one of the files exist; nothing of the autostart.
    registry.set(Hive::ClassesRoot, kDirectoryCommand, "", "old");
    mtl::installFolderAction(targets.places, targets.program);
    std::filesystem::remove(targets.places.serviceMenu());
    std::filesystem::remove(targets.places.folderScript());

    // Entries that are already missing are passed over without an error.
    EXPECT_NO_THROW(mtl::saveAutostart(registry, targets, false));
    EXPECT_NO_THROW(mtl::saveFolderMenu(registry, targets, false));
    EXPECT_FALSE(registry.keyExists(Hive::ClassesRoot, "Directory\\shell\\Miotluj tutaj !"));
    EXPECT_TRUE(allFolderFiles(false));

    // Deletions the store refuses are passed over as well.
    registry.set(Hive::LocalMachine, kRun, "MTL_Mon", "/old/mtl_mon");
    // Changes under the Run key now fail; unticking still must not throw.
    registry.failChangesUnder(Hive::LocalMachine, kRun);
    EXPECT_NO_THROW(mtl::saveAutostart(registry, targets, false));
}

TEST_F(SaveSteps, SavingAgainAfterAMoveUpdatesEveryEntry)
{
    mtl::saveAutostart(registry, targets, true);
    mtl::saveFolderMenu(registry, targets, true);
    const auto moved = dir.path() / "moved" / "miotlarz";
    mtl::IntegrationTargets movedTargets{moved, dir.path() / "moved" / "mtl_mon", targets.places};
    mtl::saveAutostart(registry, movedTargets, true);
    mtl::saveFolderMenu(registry, movedTargets, true);

    EXPECT_EQ(registry.value(Hive::ClassesRoot, kDriveCommand, ""), "\"" + moved.string() + "\" \"%1\"");
    EXPECT_EQ(registry.value(Hive::LocalMachine, kRun, "MTL_Mon"), (dir.path() / "moved" / "mtl_mon").string());
    for (const auto& file : {targets.places.folderApplication(), targets.places.serviceMenu(),
                             targets.places.folderScript(), targets.places.autostartEntry()}) {
        const std::string text = readFile(file);
        // Every file names the new location, and none keeps the old folder name.
        EXPECT_NE(text.find("moved/m"), std::string::npos) << file;
        EXPECT_EQ(text.find("Mój program"), std::string::npos) << file;
    }
}

TEST_F(SaveSteps, AValueThatCannotBeWrittenStopsTheStepBeforeItsFiles)
{
    // A failing value stops the step before the autostart entry is written.
    registry.failChangesUnder(Hive::LocalMachine, "SOFTWARE");
    EXPECT_THROW(mtl::saveAutostart(registry, targets, true), mtl::RegistryError);
    EXPECT_FALSE(std::filesystem::exists(targets.places.autostartEntry()));

    registry.failChangesUnder(Hive::ClassesRoot, "Drive");
    EXPECT_THROW(mtl::saveFolderMenu(registry, targets, true), mtl::RegistryError);
    // After the Drive value fails, none of the folder files exist.
    EXPECT_TRUE(allFolderFiles(false));
}

TEST_F(SaveSteps, AFolderThatCannotBeMadeIsAnError)
{
    // A file where the autostart folder should be.
    std::filesystem::create_directories(dir.path() / "config");
    // A plain file blocks creating the autostart folder, which surfaces as FileError.
    writeFile(dir.path() / "config" / "autostart", "not a folder");
    EXPECT_THROW(mtl::saveAutostart(registry, targets, true), mtl::FileError);
}

TEST(MonitorValues, AreWrittenVerbatimWithTheStartCountReset)
{
    mtl::test::FakeRegistry registry;
    const std::string key = "SOFTWARE\\Kestrava\\Miotlarz\\Monitor";
    registry.set(Hive::CurrentUser, key, "Load", "3");
    // An empty first value is still written, as an empty string; the cache path is stored exactly
    // as given.
    mtl::writeMonitorValues(registry, "", "/home/u/.cache/");
    EXPECT_EQ(registry.readValue(Hive::CurrentUser, key, "Dysk"), std::optional<std::string>(""));
    EXPECT_EQ(registry.value(Hive::CurrentUser, key, "Temporary"), "/home/u/.cache/");
    // The start count is reset to "0" whatever it held before.
    EXPECT_EQ(registry.value(Hive::CurrentUser, key, "Load"), "0");
}

} // namespace
