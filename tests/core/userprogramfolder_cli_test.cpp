// miotlarz-cli of an installed program, run by an account that may not write the program's
// data (the user nobody when the tests run as root, whose rights would pass any write): it
// makes a program folder of its own, scans with the lists there, and when a newer set is
// installed keeps the lists the user edited and says so. The installed data is never written.
#include "core/app/userprogramfolder.h"
#include "support/fakes.h"
#include "support/process.h"
#include "support/treesnapshot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mtl;
using namespace mtl::test;

namespace {

struct Layout {
    const char* name;
    const char* executables;  // below the test's folder
    const char* data;
};

class InstalledCli : public testing::TestWithParam<Layout> {
protected:
    TempDir dir;
    fs::path executables, data, home, tree;

    fs::path program() const { return executables / "miotlarz-cli"; }

    void SetUp() override
    {
        executables = dir.path() / GetParam().executables;
        data = dir.path() / GetParam().data;
        home = dir.path() / "home";
        tree = dir.path() / "tree";
        fs::permissions(dir.path(), fs::perms(0755));
        fs::create_directories(executables);
        fs::copy_file(MIOTLARZ_CLI, program());
        // The program's data as the build lays it out.
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(MIOTLARZ_PROGRAM_DIR)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && (name == "Filtry" || name == "Skiny"))
                fs::copy(entry.path(), data / name, fs::copy_options::recursive);
            else if (entry.path().extension() == ".wav" || name == "pomoc.htm")
                fs::copy_file(entry.path(), data / name);
        }
        for (const char* name : {"a.moje", "b.txt"}) {
            fs::create_directories(tree);
            writeFile(tree / name, "x");
        }
        fs::create_directories(home);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
        }
        installReadOnly(true);
    }
    void TearDown() override { installReadOnly(false); }

    // Read-only as a package installs it; writable again for the test's own changes.
    void installReadOnly(bool readOnly)
    {
        setTreeModes(data, fs::perms(readOnly ? 0555 : 0755), fs::perms(readOnly ? 0444 : 0644));
        fs::permissions(executables, fs::perms(readOnly ? 0555 : 0755));
        fs::permissions(program(), fs::perms(0755));
    }

    ProcessRun scan() const
    {
        // A fresh account: nothing but its home folder (the base folders are the defaults).
        return runProcess(asUnprivileged({"env", "-i", "HOME=" + home.string(), "LC_ALL=C.UTF-8", program().string(),
                                          "scan", "--mode", "Bezpieczny", tree.string()}));
    }
};

TEST_P(InstalledCli, MakesItsOwnProgramFolderAndKeepsEditedListsWhenANewerSetComes)
{
    TreeSnapshot shipped = treeSnapshot(data);
    const fs::path own = home / ".local/share/Miotlarz";

    ProcessRun run = scan();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(own / kDataStateFile)) << run.output;
    EXPECT_EQ(run.output.find("miotlarz-cli:"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(own / "Filtry/filtr_a1.dat"), readFile(data / "Filtry/filtr_a1.dat"));
    EXPECT_FALSE(fs::exists(own / "miotlarz-cli")) << "programs are no data";
    struct stat info {};
    ASSERT_EQ(::stat((own / "Filtry/filtr_a1.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? kNobody : ::geteuid());
    EXPECT_EQ(treeSnapshot(data), shipped);

    // The user's own list is the one the tool scans with.
    writeFile(own / "Filtry/filtr_a1.dat", "*.moje\r\n");
    run = scan();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find((tree / "a.moje").string()), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("b.txt"), std::string::npos) << run.output;

    // A newer set is installed: the edited list stays, and so does everything else until the
    // window program has asked.
    installReadOnly(false);
    std::string signature = readFile(data / "Filtry/sygn.dll");
    const auto mode = signature.find("mode=");
    ASSERT_NE(mode, std::string::npos);
    signature.insert(mode + 5, "9");
    writeFile(data / "Filtry/sygn.dll", signature);
    installReadOnly(true);
    shipped = treeSnapshot(data);
    const std::string ownSignature = readFile(own / "Filtry/sygn.dll");

    run = scan();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("miotlarz-cli: note: databases"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(Filtry/filtr_a1.dat)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((tree / "a.moje").string()), std::string::npos) << run.output;
    EXPECT_EQ(readFile(own / "Filtry/sygn.dll"), ownSignature);
    EXPECT_EQ(treeSnapshot(data), shipped);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledCli,
                         testing::Values(Layout{"Installed", "usr/bin", "usr/share/miotlarz"},
                                         // A copy with the data beside the program that the
                                         // user cannot change is used like an installed one.
                                         Layout{"SharedCopy", "opt/miotlarz", "opt/miotlarz"}),
                         [](const testing::TestParamInfo<Layout>& p) { return std::string(p.param.name); });

} // namespace
