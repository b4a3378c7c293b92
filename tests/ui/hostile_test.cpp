// The main window over a hostile tree (tests/support/hostiletree.h): a scan started with the
// start button, "Ustaw normalny atrybut" on every entry found, a backup of all of them,
// deletion, and restores into another folder and to the stored paths. Around each step the
// canaries and everything else beside the tree stay as they were; the FIFO is never opened
// for reading, and a step that blocks fails through the guard instead of hanging the run.
#include "backupwindow.h"

#include "support/hostiletree.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>

using namespace mtl;
using namespace mtl::test;

namespace {

// A step that blocks (on a FIFO, say) ends the test process with a failure.
struct BlockGuard {
    explicit BlockGuard(unsigned seconds)
    {
        std::signal(SIGALRM, [](int) {
            const char text[] = "FAIL: a step of the hostile tree test blocked\n";
            (void)!::write(2, text, sizeof text - 1);
            ::_exit(3);
        });
        ::alarm(seconds);
    }
    ~BlockGuard() { ::alarm(0); }
};

bool present(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The hits no archive can hold: links that lead to a folder or nowhere, the FIFO, the device.
std::vector<std::string> keptEntries(const HostileTree& t)
{
    std::vector<std::string> kept{"folder-link.tmp", "loop/a.tmp", "loop/b.tmp", "loop/self.tmp", t.fifo};
    if (!t.device.empty()) kept.push_back(t.device);
    return kept;
}

std::string deepPath(const fs::path& tree, int level)
{
    std::string path = (tree / "deep").string();
    for (int i = 0; i < level; ++i) path += "/d";
    return path + "/x.tmp";
}

} // namespace

class HostileTest : public QObject {
    Q_OBJECT

private slots:
    void scanClearBackUpDeleteAndRestore()
    {
        const BlockGuard guard(600);
        BackupWindow w;
        const fs::path base = w.f.platform.scratch() / "wrogie";
        fs::create_directories(base);
        // Smaller than the command-line test's tree (which walks the full 10 000-deep chain and
        // 100 000 entries): the window shows every step, and this is still past PATH_MAX.
        const HostileTree t = HostileTree::build(base, {3000, 5000});
        if (t.device.empty()) qInfo("not root: the device node case is left out");
        else qInfo("root: the tree holds a device node");
        const std::set<std::string> skip{"tree", "inne"};
        // Made before the picture: making it changes the base folder's own time.
        const fs::path other = base / "inne";
        fs::create_directories(other);
        const auto before = pictureOf(base, skip);
        FifoWatch fifo(t.tree / t.fifo);

        TSearchForm& form = w.form();
        form.settingsTab.CheckBoxSpeed->setChecked(false);
        for (QCheckBox* on : {form.settingsTab.cbRecursive, form.settingsTab.CheckBox144, form.settingsTab.CheckBox145,
                              form.settingsTab.CheckBox149, form.settingsTab.CheckBox122})
            on->setChecked(true);
        for (QCheckBox* off : {form.settingsTab.CheckBox141, form.settingsTab.CheckBox103,
                               form.settingsTab.CheckBoxDzwieki, form.settingsTab.CheckBox100,
                               form.settingsTab.CheckBox102})
            off->setChecked(false);
        form.modeTab.ListBoxFiltry->setLines({QStringLiteral("*.tmp")});
        form.settingsTab.SkanujDysk->setText(ui::qs(t.tree.string() + "/"));

        // The scan.
        form.left.RozpocznijSkanowanie->click();
        const std::vector<std::string> found = ui::toStdStrings(form.scanTab.ListBox1->lines());
        std::set<std::string> expected;
        for (const auto& [relative, bytes] : t.files) expected.insert((t.tree / relative).string());
        for (const auto& relative : t.links) expected.insert((t.tree / relative).string());
        expected.insert((t.tree / t.fifo).string());
        if (!t.device.empty()) expected.insert((t.tree / t.device).string());
        for (int level : t.deepHits) expected.insert(deepPath(t.tree, level));
        QCOMPARE(std::set<std::string>(found.begin(), found.end()), expected);
        QCOMPARE(pictureOf(base, skip), before);

        // "Ustaw normalny atrybut" on each entry as it is shown in the details.
        for (const std::string& path : found) {
            form.hidden.Edit3 = ui::qs(path);
            form.menus.Zmie1->trigger();
        }
        QCOMPARE(modeOf(t.tree / "readonly.tmp"), mode_t(0644));
        QCOMPARE(pictureOf(base, skip), before);

        // A backup of every entry: the FIFO is left out without being waited on.
        form.menus.Utwrzkopiwszystkichplikw1->trigger();
        QCOMPARE(pictureOf(base, skip), before);
        QVERIFY(!fifo.openedForReading());
        // It holds every regular file (a link to a file as the file it leads to) and nothing
        // it could not give back: no FIFO, device, link to a folder or loop.
        {
            const auto held = w.commands().filesInLastArchive();
            QVERIFY(held);
            for (const auto& [relative, bytes] : t.files) QVERIFY2(held->contains((t.tree / relative).string()), relative.c_str());
            for (const char* link : {"file-link.tmp", "sub/out-file.tmp"}) QVERIFY(held->contains((t.tree / link).string()));
            for (const std::string& kept : keptEntries(t)) QVERIFY2(!held->contains((t.tree / kept).string()), kept.c_str());
        }
        QVERIFY(w.f.platform.dialogs.messages.empty());

        // Delete all of them (backed up first once more).
        for (int row = 0; row < form.scanTab.ListBox1->count(); ++row)
            form.scanTab.ListBox1->item(row)->setSelected(true);
        form.menus.Usuwszystko1->trigger();
        for (const auto& [relative, bytes] : t.files) QVERIFY2(!present(t.tree / relative), relative.c_str());
        for (int level : t.deepHits) QVERIFY(!t.deepExists(level));
        QVERIFY(present(t.tree / "keep.txt"));
        QCOMPARE(pictureOf(base, skip), before);
        // What the archive cannot give back stays, listed and counted as left behind.
        for (const char* gone : {"file-link.tmp", "sub/out-file.tmp"}) QVERIFY2(!present(t.tree / gone), gone);
        const std::vector<std::string> kept = keptEntries(t);
        for (const std::string& entry : kept) QVERIFY2(present(t.tree / entry), entry.c_str());
        QCOMPARE(form.scanTab.ListBox1->count(), int(kept.size()));
        QCOMPARE(form.left.Label12->text(), QStringLiteral("Nie usunięto plików: %1").arg(kept.size()));
        const std::vector<std::string> archives = w.archives();
        QVERIFY(!archives.empty());
        const std::string archive = archives.back();

        // Restored into another folder by the stored paths.
        TForm9& d = *w.form9;
        d.rbOtherPath->setChecked(true);
        d.EdPath->setText(ui::qs(other.string() + "/"));
        d.CbFullPath->setChecked(true);
        w.selectInDialog(archive);
        d.Button3->click();
        for (const auto& [relative, bytes] : t.files)
            QCOMPARE(readFile(other / (t.tree / relative).relative_path()), bytes);
        QCOMPARE(pictureOf(base, skip), before);

        // And to the stored paths.
        d.CbFullPath->setChecked(false);
        d.rbOrigpath->setChecked(true);
        w.selectOnTab(archive);
        form.restoreTab.Button3->click();
        for (const auto& [relative, bytes] : t.files) QCOMPARE(readFile(t.tree / relative), bytes);
        for (int level : t.deepHits) QCOMPARE(t.readDeep(level), "level " + std::to_string(level));
        QCOMPARE(readFile(t.tree / "file-link.tmp"), std::string("canary file bytes\n"));
        QCOMPARE(pictureOf(base, skip), before);
        QVERIFY(!fifo.openedForReading());
        t.removeDeep();
    }
};

QTEST_MAIN(HostileTest)
#include "hostile_test.moc"
