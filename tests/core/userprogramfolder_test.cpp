// The per-user program folder of an installed program: the first start's copy, later starts
// that reuse it, a newer installed set replacing what the user did not edit and asking about
// what was edited, a copy that was interrupted, links in the user's folder, and where the
// program folder is chosen. No case may write the installed data: every test ends by
// comparing it, content and times, with what was installed.
#include "core/app/userprogramfolder.h"

#include "core/common/errors.h"
#include "core/common/sha256.h"
#include "core/platform/programfolder.h"
#include "support/fakes.h"
#include "support/treesnapshot.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using namespace mtl;
using mtl::test::FakeDialogs;
using mtl::test::readFile;
using mtl::test::TempDir;
using mtl::test::writeFile;
using Snapshot = mtl::test::TreeSnapshot;
using mtl::test::treeSnapshot;

namespace {

using FileSet = std::map<std::string, std::string>;

// A database set as an installation ships it; `tag` tells the contents of two sets apart.
FileSet dataSet(const std::string& version, const std::string& tag)
{
    // The version is written into both code and mode of sygn.dll, and the asked version texts are
    // built from those two values, e.g. "kod13-13". An empty tag leaves filtr_ignoralplik.dat
    // empty.
    return {
        {"Filtry/sygn.dll", "[vers]\r\ncode=kod" + version + "\r\nmode=" + version + "\r\n"},
        {"Filtry/filtr_a1.dat", "*.tmp\r\n*." + tag + "\r\n"},
        {"Filtry/filtr_ignoralplik.dat", tag.empty() ? "" : "/tmp/" + tag + "\r\n"},
        {"Skiny/Ciemna.skn", "QWidget { color: #" + tag + "; }\n"},
        {"pomoc.htm", "<html>pomoc " + tag + "</html>\n"},
        {"start.wav", "RIFF " + tag},
    };
}

// Creates each file's parent folders first, so nested names such as Filtry/sygn.dll can be written
// into an empty root.
void writeTree(const fs::path& root, const FileSet& files)
{
    for (const auto& [name, bytes] : files) {
        fs::create_directories((root / name).parent_path());
        writeFile(root / name, bytes);
    }
}

// Names beginning with .mtl- are the sync's temporary files; the tests expect none to be left,
// whether the sync returned normally or threw.
std::vector<std::string> temporaryFilesIn(const fs::path& root)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".mtl-")) found.push_back(entry.path().string());
    return found;
}

class UserProgramFolder : public testing::Test {
protected:
    TempDir dir;
    const fs::path installed = dir.path() / "usr/share/miotlarz";
    const fs::path user = dir.path() / "home/.local/share/Miotlarz";
    // Taken anew by every install and compared in TearDown, so it always describes the latest set
    // that was installed.
    Snapshot installedAsShipped;
    std::vector<NewerDataSet> asked;
    // Returned for every question; it is Keep unless a test sets another answer.
    EditedFilesAnswer answer = EditedFilesAnswer::Keep;

    void SetUp() override { install(dataSet("12", "a")); }
    // Runs after every test: the installed tree must still match its snapshot, and only then are
    // its modes opened so that TempDir can remove it.
    void TearDown() override
    {
        EXPECT_EQ(treeSnapshot(installed), installedAsShipped) << "the installed data was written";
        mtl::test::setTreeModes(installed, fs::perms(0755), fs::perms(0644));  // so that the folder can go
    }

    // Lays out (or replaces) the installed set, read-only as a package installs it.
    void install(const FileSet& files)
    {
        // The tree is read-only, so its modes are opened before removal; without this an account
        // other than root could not delete entries from a 0555 folder.
        if (fs::exists(installed)) {
            mtl::test::setTreeModes(installed, fs::perms(0755), fs::perms(0644));
            fs::remove_all(installed);
        }
        writeTree(installed, files);
        mtl::test::setTreeModes(installed, fs::perms(0555), fs::perms(0444));
        installedAsShipped = treeSnapshot(installed);
    }

    // Records every NewerDataSet passed to the ask callback and answers with `answer`. When
    // fileCopied is given it is called for each copied file, and an exception it throws stops the
    // copy.
    UserFolderReport sync(std::function<void(const std::string&)> fileCopied = {})
    {
        const auto ask = [this](const NewerDataSet& set) {
            asked.push_back(set);
            return answer;
        };
        return syncUserProgramFolder({installed, user, ask, std::move(fileCopied)});
    }

    void expectFiles(const FileSet& files) const
    {
        for (const auto& [name, bytes] : files) EXPECT_EQ(readFile(user / name), bytes) << name;
    }
};

// A first start gives Created and asks nothing. Every file of the set is copied, and the record
// holds the version taken from mode together with each file's SHA-256. Existing Kopie and Logi
// contents stay as they were.
TEST_F(UserProgramFolder, FirstStartCopiesTheWholeSetBesideTheBackupAndLogFolders)
{
    // A first start of the window made these before (its backup and log folders).
    fs::create_directories(user / "Kopie");
    fs::create_directories(user / "Logi");
    writeFile(user / "Kopie/MtlBackup_1.mtb", "archiwum");

    const UserFolderReport report = sync();
    EXPECT_EQ(report.outcome, UserFolderOutcome::Created);
    EXPECT_TRUE(asked.empty());
    const FileSet set = dataSet("12", "a");
    expectFiles(set);
    std::vector<std::string> names;
    // The names come from the std::map, so they are sorted; report.copied must list the files in
    // that same order.
    for (const auto& [name, bytes] : set) names.push_back(name);
    EXPECT_EQ(report.copied, names);

    const auto state = parseDataCopyState(readFile(user / kDataStateFile));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->version, "12");
    EXPECT_EQ(state->files.size(), set.size());
    for (const auto& [name, bytes] : set) EXPECT_EQ(state->files.at(name), sha256Hex(bytes)) << name;
    EXPECT_EQ(readFile(user / "Kopie/MtlBackup_1.mtb"), "archiwum");
    EXPECT_TRUE(fs::is_directory(user / "Logi"));
    EXPECT_EQ(temporaryFilesIn(user), std::vector<std::string>{});
}

TEST_F(UserProgramFolder, LaterStartsReuseTheCopyAndKeepTheUsersEdits)
{
    sync();
    // Masking with perms::all compares only the permission bits: the folder the sync creates must
    // be exactly 0700.
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all) << "a new folder is private";
    writeFile(user / "Filtry/filtr_a1.dat", "*.moje\r\n");  // the mask editor's work
    writeFile(user / "autosave.mff", "/home/x/a.tmp\r\n");   // the program's own files
    const Snapshot before = treeSnapshot(user);

    // The edited list and the extra file must survive with content and times unchanged, because
    // the installed version is not newer.
    const UserFolderReport report = sync();
    EXPECT_EQ(report.outcome, UserFolderOutcome::Reused);
    EXPECT_TRUE(report.copied.empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(treeSnapshot(user), before);
}

// An installed set with the same version or an older one is never copied, even when its contents
// differ (tags b and c).
TEST_F(UserProgramFolder, TheSameOrAnOlderInstalledVersionLeavesTheCopyAlone)
{
    sync();
    const Snapshot before = treeSnapshot(user);
    for (const auto& [version, tag] : {std::pair{"12", "b"}, std::pair{"11", "c"}}) {
        install(dataSet(version, tag));
        EXPECT_EQ(sync().outcome, UserFolderOutcome::Reused) << version;
        EXPECT_EQ(treeSnapshot(user), before) << version;
    }
    EXPECT_TRUE(asked.empty());
}

struct NewerCase {
    const char* name;
    std::vector<std::string> edited;       // files the user changed before the newer set came
    EditedFilesAnswer answer;              // given when asked
    bool editedReplaced;                   // the edited files are the newer set's afterwards
    bool othersReplaced;                   // the unedited files are
    UserFolderOutcome outcome;
    bool askedAgain;                       // the next start asks once more
};

class NewerInstalledSet : public UserProgramFolder, public testing::WithParamInterface<NewerCase> {};

// Copies set 12/a, edits the listed files, then installs 13/b and syncs once. It checks what was
// asked, then checks each file against the newer, edited or old content according to its group,
// and finally syncs again to see whether the question returns.
TEST_P(NewerInstalledSet, ReplacesWhatWasNotEditedAndAsksAboutTheRest)
{
    const NewerCase& c = GetParam();
    sync();
    const FileSet old = dataSet("12", "a"), newer = dataSet("13", "b");
    FileSet edited;
    for (const std::string& name : c.edited) {
        // An edited signature keeps its version, as a user's own database change would.
        edited[name] = name == "Filtry/sygn.dll" ? "[vers]\r\ncode=moja\r\nmode=12\r\n" : "*.moje\r\n";
        writeFile(user / name, edited[name]);
    }
    install(newer);
    answer = c.answer;

    const UserFolderReport report = sync();
    EXPECT_EQ(report.outcome, c.outcome);
    if (c.edited.empty()) {
        EXPECT_TRUE(asked.empty());
    } else {
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].editedFiles, c.edited);
        EXPECT_EQ(asked[0].installedVersion, "kod13-13");
        // The user's version is read from the user's sygn.dll: the edited one gives "moja-12", and
        // the copied one "kod12-12". Only the one row that edits sygn.dll lists it last.
        EXPECT_EQ(asked[0].userVersion, c.edited.back() == "Filtry/sygn.dll" ? "moja-12" : "kod12-12");
        EXPECT_EQ(asked[0].folder, user);
    }
    for (const auto& [name, bytes] : newer) {
        const bool wasEdited = edited.contains(name);
        const std::string& expected = wasEdited ? (c.editedReplaced ? bytes : edited[name])
                                                : (c.othersReplaced ? bytes : old.at(name));
        EXPECT_EQ(readFile(user / name), expected) << name;
    }
    EXPECT_EQ(temporaryFilesIn(user), std::vector<std::string>{});

    asked.clear();
    const UserFolderReport next = sync();
    EXPECT_EQ(asked.size(), c.askedAgain ? 1u : 0u);
    if (!c.askedAgain) {
        EXPECT_EQ(next.outcome, UserFolderOutcome::Reused);
    }
}

// With Keep, unedited files take the newer set and edited files stay; with Replace, every file
// takes it; with Later, nothing changes, the outcome is Postponed and the next start asks again.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewerInstalledSet,
    testing::Values(
        NewerCase{"Unedited", {}, EditedFilesAnswer::Keep, true, true, UserFolderOutcome::Updated, false},
        NewerCase{"EditedReplaced", {"Filtry/filtr_a1.dat"}, EditedFilesAnswer::Replace, true, true,
                  UserFolderOutcome::Updated, false},
        NewerCase{"EditedKept", {"Filtry/filtr_a1.dat"}, EditedFilesAnswer::Keep, false, true,
                  UserFolderOutcome::Updated, false},
        // The kept signature still names the older version: not asked again for this one.
        NewerCase{"EditedSignatureKept", {"Filtry/filtr_a1.dat", "Filtry/sygn.dll"}, EditedFilesAnswer::Keep, false,
                  true, UserFolderOutcome::Updated, false},
        NewerCase{"EditedLater", {"Filtry/filtr_a1.dat"}, EditedFilesAnswer::Later, false, false,
                  UserFolderOutcome::Postponed, true}),
    [](const testing::TestParamInfo<NewerCase>& p) { return std::string(p.param.name); });

// fileCopied throws on the second copied file. The FileError leaves the sync, no record is written
// and no temporary file is left behind.
TEST_F(UserProgramFolder, AnInterruptedCopyDoesNotLookCompleteAndIsMadeAgain)
{
    int copied = 0;
    EXPECT_THROW(sync([&copied](const std::string&) {
                     if (++copied == 2) throw FileError("przerwano");
                 }),
                 FileError);
    EXPECT_FALSE(fs::exists(user / kDataStateFile));
    EXPECT_EQ(temporaryFilesIn(user), std::vector<std::string>{});

    // What a copy killed outright leaves behind: a temporary file, a file cut short.
    writeFile(user / "Filtry/.mtl-copy-99999-0", "*.tm");
    // A cut-short file together with a stray temporary file: without a record the next sync counts
    // as Created, rewrites every file and removes the temporary.
    writeFile(user / "Filtry/filtr_a1.dat", "*.t");
    const UserFolderReport report = sync();
    EXPECT_EQ(report.outcome, UserFolderOutcome::Created);
    expectFiles(dataSet("12", "a"));
    EXPECT_TRUE(parseDataCopyState(readFile(user / kDataStateFile)));
    EXPECT_EQ(temporaryFilesIn(user), std::vector<std::string>{});
}

// The record is unreadable, so the copy counts as incomplete, and the cut-short list is
// overwritten by a full new copy.
TEST_F(UserProgramFolder, ADamagedRecordCountsAsNoCompleteCopy)
{
    sync();
    writeFile(user / "Filtry/filtr_a1.dat", "*.t");
    writeFile(user / kDataStateFile, "Miotlarz: dane programu 1\nwersja 12\nplik 12ab");
    EXPECT_EQ(sync().outcome, UserFolderOutcome::Created);
    expectFiles(dataSet("12", "a"));
}

// A missing file is copied back on its own, with the outcome Updated and no question asked.
TEST_F(UserProgramFolder, AFileMissingFromTheCopyIsPutBackAlone)
{
    sync();
    fs::remove(user / "Filtry/filtr_a1.dat");
    Snapshot before = treeSnapshot(user);

    const UserFolderReport report = sync();
    EXPECT_EQ(report.outcome, UserFolderOutcome::Updated);
    EXPECT_EQ(report.copied, std::vector<std::string>{"Filtry/filtr_a1.dat"});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(readFile(user / "Filtry/filtr_a1.dat"), dataSet("12", "a").at("Filtry/filtr_a1.dat"));
    Snapshot after = treeSnapshot(user);
    // Filtry's own entry changes when a file is added to it, so it is erased from both snapshots
    // along with the restored file.
    for (const char* changed : {"Filtry", "Filtry/filtr_a1.dat"}) {
        before.erase(changed);
        after.erase(changed);
    }
    EXPECT_EQ(after, before) << "only the missing file is written (the record stays as it was)";
}

// A link in place of Filtry makes the sync throw; nothing is written through the link and no
// record is left.
TEST_F(UserProgramFolder, AFolderLinkInTheUsersFolderIsNeverFollowed)
{
    TempDir elsewhere;
    fs::create_directories(user);
    fs::create_directory_symlink(elsewhere.path(), user / "Filtry");
    EXPECT_THROW(sync(), FileError);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_FALSE(fs::exists(user / kDataStateFile));
}

// A link in place of a copied file counts as edited and is asked about. With Replace, the link
// itself becomes a regular file holding the newer content, while its target keeps its own text.
TEST_F(UserProgramFolder, ANewerSetReplacesALinkItselfNeverItsTarget)
{
    sync();
    TempDir elsewhere;
    writeFile(elsewhere.path() / "cel.dat", "cudzy");
    fs::remove(user / "Filtry/filtr_a1.dat");
    fs::create_symlink(elsewhere.path() / "cel.dat", user / "Filtry/filtr_a1.dat");
    install(dataSet("13", "b"));
    answer = EditedFilesAnswer::Replace;

    sync();
    ASSERT_EQ(asked.size(), 1u);  // a link is nothing the program copied
    EXPECT_EQ(asked[0].editedFiles, std::vector<std::string>{"Filtry/filtr_a1.dat"});
    EXPECT_FALSE(fs::is_symlink(user / "Filtry/filtr_a1.dat"));
    EXPECT_EQ(readFile(user / "Filtry/filtr_a1.dat"), dataSet("13", "b").at("Filtry/filtr_a1.dat"));
    EXPECT_EQ(readFile(elsewhere.path() / "cel.dat"), "cudzy");
}

// askThrough turns dialog Yes into Replace and No into Keep. The message carries the application
// title, a question icon and Yes/No buttons, and its text names both versions, the folder, and
// each edited file on its own indented line.
TEST_F(UserProgramFolder, TheWindowAsksWithAYesNoQuestionNamingTheEditedFiles)
{
    const NewerDataSet set{user, "kod13-13", "kod12-12", {"Filtry/filtr_a1.dat", "Filtry/filtr_ignoralplik.dat"}};
    for (const auto& [given, expected] : {std::pair{MessageAnswer::Yes, EditedFilesAnswer::Replace},
                                          std::pair{MessageAnswer::No, EditedFilesAnswer::Keep}}) {
        FakeDialogs dialogs;
        dialogs.answers = {given};
        EXPECT_EQ(askThrough(dialogs)(set), expected);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const MessageRequest& request = dialogs.messages[0];
        EXPECT_EQ(request.title, kApplicationTitle);
        EXPECT_EQ(request.icon, MessageIcon::Question);
        EXPECT_EQ(request.buttons, MessageButtons::YesNo);
        for (const std::string& part : {std::string("kod13-13"), std::string("kod12-12"), user.string(),
                                        std::string("    Filtry/filtr_a1.dat\n"),
                                        std::string("    Filtry/filtr_ignoralplik.dat\n")})
            EXPECT_NE(request.text.find(part), std::string::npos) << part << "\n" << request.text;
    }
}

// A regular file where .local/share should be stops the folder from being made. The start falls
// back to the installed data, its error names the blocking path, and the warning names both
// folders.
TEST_F(UserProgramFolder, AFolderThatCannotBeMadeLeavesTheProgramOnTheInstalledData)
{
    fs::create_directories(dir.path() / "home/.local");
    writeFile(dir.path() / "home/.local/share", "a file where the folder should be");
    const ProgramFolderStart start = startInProgramFolder({user, installed}, {});
    EXPECT_EQ(start.folder, installed);
    EXPECT_NE(start.error.find((dir.path() / "home/.local/share").string()), std::string::npos) << start.error;
    const MessageRequest message = programFolderProblem(start);
    EXPECT_EQ(message.icon, MessageIcon::Warning);
    EXPECT_NE(message.text.find(user.string()), std::string::npos) << message.text;
    EXPECT_NE(message.text.find(installed.string()), std::string::npos) << message.text;

    // A folder that is its own data folder is used as it is.
    EXPECT_EQ(startInProgramFolder({installed, {}}, {}).folder, installed);
}

// A record with a declined version and a file name containing a space and non-ASCII letters must
// read back equal to what was written.
TEST(DataCopyState, TheRecordReadsBackAndADamagedOneIsNone)
{
    DataCopyState state;
    state.version = "13";
    state.declined = "14";
    state.files["Filtry/sygn.dll"] = sha256Hex("a");
    state.files["Skiny/Moja skórka.skn"] = sha256Hex("b");
    EXPECT_EQ(parseDataCopyState(dataCopyStateText(state)), state);

    const std::string digest = sha256Hex("a");
    // Every one of these texts must parse to nothing: empty, no header, a final line without its
    // newline, a digest one character short, no file name, another layout number, and an unknown
    // key.
    for (const std::string& damaged : {
             std::string(),
             std::string("wersja 12\n"),                                          // no header
             "Miotlarz: dane programu 1\nwersja 12\nplik " + digest + " a",      // cut short
             "Miotlarz: dane programu 1\nplik " + digest.substr(1) + "x a\n",    // no digest
             "Miotlarz: dane programu 1\nplik " + digest + "\n",                 // no name
             std::string("Miotlarz: dane programu 2\nwersja 12\n"),              // another layout
             std::string("Miotlarz: dane programu 1\ninne 1\n"),
         })
        EXPECT_FALSE(parseDataCopyState(damaged)) << damaged;
}

struct ChoiceCase {
    const char* name;
    bool home;             // MIOTLARZ_HOME names a folder
    bool dataBeside;       // the executables' folder holds Filtry (the build tree)
    bool dataInstalled;    // <executables>/../share/miotlarz holds Filtry
    const char* expected;  // "home", "executables" or "user"
    bool perUser;
};

class ProgramFolderChoiceTable : public testing::TestWithParam<ChoiceCase> {};

// chooseProgramFolder prefers MIOTLARZ_HOME, then a Filtry folder beside the executables, then,
// when only the installed share folder holds Filtry, a per-user folder. When there is data
// nowhere, it falls back to the executables' folder. Choosing creates no folder.
TEST_P(ProgramFolderChoiceTable, MiotlarzHomeThenTheDataBesideThenAFolderOfTheUsersOwn)
{
    const ChoiceCase& c = GetParam();
    TempDir dir;
    const fs::path executables = dir.path() / "usr/bin", home = dir.path() / "moj",
                   user = dir.path() / "home/.local/share/Miotlarz";
    fs::create_directories(executables);
    // The installed data is looked for at <executables>/../share/miotlarz, and a per-user choice
    // reports it as installedData.
    const fs::path installed = installedDataFolder(executables);
    if (c.dataBeside) fs::create_directories(executables / "Filtry");
    if (c.dataInstalled) fs::create_directories(installed / "Filtry");

    const ProgramFolderChoice choice = chooseProgramFolder(c.home ? home.string() : "", executables, user);
    const std::map<std::string, fs::path> folders{{"home", home}, {"executables", executables}, {"user", user}};
    EXPECT_EQ(choice.folder, folders.at(c.expected));
    EXPECT_EQ(choice.perUser(), c.perUser);
    if (c.perUser) {
        EXPECT_EQ(choice.installedData, installed);
    }
    EXPECT_FALSE(fs::exists(user)) << "choosing makes nothing";
}

// Only the Installed row chooses a per-user folder; MIOTLARZ_HOME wins even when data exists in
// both other places.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderChoiceTable,
    testing::Values(ChoiceCase{"MiotlarzHomeWins", true, true, true, "home", false},
                    ChoiceCase{"BuildTree", false, true, true, "executables", false},
                    ChoiceCase{"Installed", false, false, true, "user", true},
                    ChoiceCase{"NoDataAnywhere", false, false, false, "executables", false}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.name); });

} // namespace
