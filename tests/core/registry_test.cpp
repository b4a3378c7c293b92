// The registry store: letter case, absent values, key deletion, the export file layout and
// its atomic replacement.
#include "core/common/errors.h"
#include "core/platform/fileregistry.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using mtl::Hive;
using mtl::RegistryKey;

namespace {

// Runs one sequence of checks against both the in-memory RegistryTree and the file-backed
// FileRegistry, so the two must agree on case-blind key and value names, separate hives, parents
// made along with a key, and subtrees dropped when a key is deleted. The other tests cover
// RegistryKey opened with and without creation, and values surviving a reopen of the export-format
// hive file. They also cover a failed write leaving file and memory as they were, replacement of
// the hive file through a rename, and FakeRegistry refusing changes under a chosen key. The tests
// share only this key path; each builds its own store, and the file stores use their own temporary
// folder.
const std::string kKey = "SOFTWARE\\Kestrava\\Miotlarz\\Usunieto";

// Works with any store that has keyExists, createKey, readValue, writeValue, deleteValue and
// deleteKey. Each step expects the state left by the one before it: absent, created, written,
// value deleted, key deleted, then rebuilt deeper. Reordering the steps breaks the expectations.
template <typename Store>
void exerciseSemantics(Store& store)
{
    EXPECT_FALSE(store.keyExists(Hive::CurrentUser, kKey));
    // Writing into a key that does not exist throws rather than creating the key; only createKey
    // makes keys.
    EXPECT_THROW(store.writeValue(Hive::CurrentUser, kKey, "ListBox", "1"), mtl::RegistryError);

    store.createKey(Hive::CurrentUser, kKey);
    // Key paths match regardless of letter case and of a trailing backslash.
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, "software\\KESTRAVA\\miotlarz\\usunieto\\"));
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, "SOFTWARE\\Kestrava"));  // parents exist too
    EXPECT_FALSE(store.keyExists(Hive::LocalMachine, kKey));                // hives are separate

    store.writeValue(Hive::CurrentUser, kKey, "ListBox", "12");
    // Written as "ListBox", read back as "Listbox": names compare without regard to case.
    EXPECT_EQ(store.readValue(Hive::CurrentUser, kKey, "Listbox"), "12");
    // A write under another casing replaces the same value instead of adding a second one, so the
    // read below sees "13".
    store.writeValue(Hive::CurrentUser, kKey, "LISTBOX", "13");
    EXPECT_EQ(store.readValue(Hive::CurrentUser, kKey, "listbox"), "13");
    // Both a missing value and a missing key read as nullopt, not as an error.
    EXPECT_EQ(store.readValue(Hive::CurrentUser, kKey, "Other"), std::nullopt);
    EXPECT_EQ(store.readValue(Hive::CurrentUser, kKey + "\\Absent", "ListBox"), std::nullopt);

    // deleteValue reports whether anything was removed, so the same name deleted twice gives true
    // and then false.
    EXPECT_TRUE(store.deleteValue(Hive::CurrentUser, kKey, "listBOX"));
    EXPECT_FALSE(store.deleteValue(Hive::CurrentUser, kKey, "ListBox"));

    store.createKey(Hive::CurrentUser, kKey + "\\Sub");
    // Deleting the key takes its "Sub" child with it but leaves its parent in place.
    EXPECT_TRUE(store.deleteKey(Hive::CurrentUser, "software\\kestrava\\miotlarz\\USUNIETO"));
    EXPECT_FALSE(store.keyExists(Hive::CurrentUser, kKey + "\\Sub"));
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz"));

    // A key below a deleted one brings back every missing level, not only its own.
    store.createKey(Hive::CurrentUser, kKey + "\\Sub\\Deeper");
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, kKey));
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, kKey + "\\Sub"));
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, kKey + "\\SUB\\deeper"));
}

TEST(RegistryStore, InMemoryTreeSemantics)
{
    mtl::RegistryTree tree;
    exerciseSemantics(tree);
}

TEST(RegistryStore, FileStoreSemantics)
{
    mtl::test::TempDir dir;
    // The store is rooted in a folder below the temporary one that the test never creates itself.
    mtl::FileRegistry store(dir.path() / "Kestrava");
    exerciseSemantics(store);
}

TEST(RegistryStore, OpenedKeyReadsEmptyWhenAbsentAndRefusesWritesWhenNotOpen)
{
    mtl::RegistryTree tree;
    // Opening without creation on a missing key gives a closed key: reads give "" and false, and
    // writes throw.
    auto closed = RegistryKey::open(tree, Hive::CurrentUser, kKey, false);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_EQ(closed.readString("ListBox"), "");
    EXPECT_FALSE(closed.valueExists("ListBox"));
    EXPECT_THROW(closed.writeString("ListBox", "1"), mtl::RegistryError);

    auto created = RegistryKey::open(tree, Hive::CurrentUser, kKey, true);
    ASSERT_TRUE(created.isOpen());
    EXPECT_EQ(created.readString("ListBox"), "");
    created.writeString("ListBox", "");
    EXPECT_TRUE(created.valueExists("ListBox"));  // an empty value exists; only absence reads as ""
}

TEST(RegistryStore, FileStoreSurvivesARestartWithEveryCharacter)
{
    mtl::test::TempDir dir;
    // Backslashes, quotes, CR LF, non-ASCII letters, brackets and "=" all have a meaning in the
    // export syntax, so a wrong quoting rule would corrupt this value on reload.
    const std::string awkward = "C:\\Program Files\\\"Miotlarz\"\r\nzażółć ]=[";
    {
        // The first store lives only in this block, so the reopened store below can know only what
        // reached the files.
        mtl::FileRegistry store(dir.path());
        store.createKey(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia");
        store.writeValue(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "Skin", awkward);
        store.writeValue(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "Kompresja", "2");
        store.createKey(Hive::ClassesRoot, "Directory\\shell\\Miotluj tutaj !\\command");
        // An empty value name is the key's unnamed value.
        store.writeValue(Hive::ClassesRoot, "Directory\\shell\\Miotluj tutaj !\\command", "", "miotlarz \"%1\"");
        store.createKey(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Empty");
    }
    mtl::FileRegistry reopened(dir.path());
    // Read as "skin" after reload, which shows that case-blind matching survives the file round
    // trip.
    EXPECT_EQ(reopened.readValue(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "skin"), awkward);
    EXPECT_EQ(reopened.readValue(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia", "Kompresja"), "2");
    EXPECT_EQ(reopened.readValue(Hive::ClassesRoot, "Directory\\shell\\Miotluj tutaj !\\command", ""),
              "miotlarz \"%1\"");
    EXPECT_TRUE(reopened.keyExists(Hive::CurrentUser, "SOFTWARE\\Kestrava\\Miotlarz\\Empty"));

    // Each hive has its own file, which starts with the export header line, followed by a
    // bracketed section per key and quoted value names.
    const std::string text = mtl::test::readFile(reopened.hiveFile(Hive::CurrentUser));
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\Kestrava\\Miotlarz\\Ustawienia]\n\"Skin\"=\""), std::string::npos);
    EXPECT_NE(text.find("\"Kompresja\"=\"2\"\n"), std::string::npos);
    // The unnamed value is "@", as in export files, and a stored "\"\"=" is still read.
    const std::string classes = mtl::test::readFile(reopened.hiveFile(Hive::ClassesRoot));
    // The quotes inside the value are written as \" in the file.
    EXPECT_NE(classes.find("\n@=\"miotlarz \\\"%1\\\"\"\n"), std::string::npos) << classes;
    mtl::RegistryTree older;
    mtl::parseRegistryExport("[HKEY_CLASSES_ROOT\\Drive\\shell]\n\"\"=\"x\"\n", older, Hive::ClassesRoot);
    EXPECT_EQ(older.readValue(Hive::ClassesRoot, "Drive\\shell", ""), "x");
}

TEST(RegistryStore, FailedWriteLeavesTheOldFileAndMemoryUnchanged)
{
    mtl::test::TempDir dir;
    const auto folder = dir.path() / "Kestrava";
    mtl::FileRegistry store(folder);
    store.createKey(Hive::CurrentUser, kKey);
    store.writeValue(Hive::CurrentUser, kKey, "ListBox", "5");
    const std::string before = mtl::test::readFile(store.hiveFile(Hive::CurrentUser));

    // Make the folder refuse new files: the temporary file cannot be created. As root the
    // permission bits do not stop us, so replace the folder by a file instead.
    std::filesystem::rename(folder, dir.path() / "moved");
    // A plain file where the folder was makes creating the temporary file fail even when
    // permission bits would be ignored.
    mtl::test::writeFile(folder, "not a folder");
    EXPECT_THROW(store.writeValue(Hive::CurrentUser, kKey, "ListBox", "6"), mtl::RegistryError);
    // The value in memory is still "5": the failed write changed nothing there either.
    EXPECT_EQ(store.readValue(Hive::CurrentUser, kKey, "ListBox"), "5");

    std::filesystem::remove(folder);
    std::filesystem::rename(dir.path() / "moved", folder);
    EXPECT_EQ(mtl::test::readFile(store.hiveFile(Hive::CurrentUser)), before);
    mtl::FileRegistry reopened(folder);
    EXPECT_EQ(reopened.readValue(Hive::CurrentUser, kKey, "ListBox"), "5");
}

TEST(RegistryStore, ReplacesTheFileAtomically)
{
    mtl::test::TempDir dir;
    mtl::FileRegistry store(dir.path());
    store.createKey(Hive::CurrentUser, kKey);
    store.writeValue(Hive::CurrentUser, kKey, "ListBox", "1");
    struct stat first {};
    // The inode number is taken to tell the replacing file apart from the old one.
    ASSERT_EQ(::stat(store.hiveFile(Hive::CurrentUser).c_str(), &first), 0);
    store.writeValue(Hive::CurrentUser, kKey, "ListBox", "2");
    struct stat second {};
    ASSERT_EQ(::stat(store.hiveFile(Hive::CurrentUser).c_str(), &second), 0);
    // A new file took the old one's place (rename), rather than the old one being rewritten.
    EXPECT_NE(first.st_ino, second.st_ino);
    // Exactly one entry remains, so no temporary file is left beside the hive file.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST(RegistryStore, FakeFailsChangesUnderAChosenKey)
{
    mtl::test::FakeRegistry fake;
    // From here on, changes under the run key of LocalMachine throw; other hives and keys behave
    // normally.
    fake.failChangesUnder(Hive::LocalMachine, std::string(mtl::kRunKey));
    EXPECT_THROW(fake.createKey(Hive::LocalMachine, mtl::kRunKey), mtl::RegistryError);
    fake.createKey(Hive::CurrentUser, kKey);
    fake.writeValue(Hive::CurrentUser, kKey, "ListBox", "1");
    // After the refused createKey, a successful createKey and one writeValue, writes holds a
    // single entry, so only value writes are recorded.
    ASSERT_EQ(fake.writes.size(), 1u);
    EXPECT_EQ(fake.writes[0].value, "1");
}

} // namespace
