// The HTML report through the window: the page byte for byte against expected pages made
// independently from the page's line list (tests/data/report/make-expected.py), hostile file
// names shown as text, characters outside windows-1250 as references, the file name with its
// stamp, cancelling, exporting twice, and a file that cannot be written.
#include "backupwindow.h"

#include "core/results/deletion.h"
#include "ui/results/deletioncontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

namespace {

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

const std::string kStampedName = "raport_2026-12-11 12-00-05.htm";

} // namespace

class ReportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackupWindow> w;
    std::vector<std::string> paths;
    std::string modified;

    TSearchForm& form() const { return w->form(); }
    fs::path reports() const { return w->f.platform.scratch(); }

    // Two files with names that would be markup, deleted by a pass; the report option as given.
    void deleteTwo(bool reportOption)
    {
        ui::SettingsTab& tab = form().settingsTab;
        tab.CheckBox100->setChecked(true);
        tab.CheckBox102->setChecked(reportOption);
        tab.CheckBox122->setChecked(false);
        tab.CheckBoxDzwieki->setChecked(false);
        paths = w->makeFiles({{"<script>alert(1)</script>.tmp", std::string(24, 's')},
                              {"a\" onmouseover=\"x.log", std::string(100, 'a')}});
        for (const std::string& path : paths) setModified(path, 1700000000);
        // The date as the details show it (local time), taken while the file is there.
        modified = readFileDetails(paths[0], AttributeSource::AlwaysNormal)->modified;
        w->listFound(paths);
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();
        QCOMPARE(form().scanTab.ListBox1->count(), 0);
    }
    std::string exportReport(const std::string& name = "raport")
    {
        w->f.platform.dialogs.fileAnswers = {(reports() / name).string()};
        form().menus.RaportHTML->trigger();
        return readFile(reports() / (name + "_2026-12-11 12-00-05.htm"));
    }
    // The expected page with what depends on this run put in, as the page writes it.
    std::string expected(const char* page, int reported) const
    {
        std::string text = readFile(fs::path(MIOTLARZ_SOURCE_DIR) / "tests/data/report" / page);
        const auto label = [this](QLabel* shown) { return ui::toBytes(shown->text()); };
        text = replaceAll(text, "@SYGDATA@", label(form().infoTab.Sygnatura_Data));
        text = replaceAll(text, "@CODE@", label(form().infoTab.Sygnatura_WersjaCODE));
        text = replaceAll(text, "@MODE@", label(form().infoTab.Sygnatura_WersjaMODE));
        text = replaceAll(text, "@CZAS@", label(form().left.Label27));
        text = replaceAll(text, "@REPORTED@", std::to_string(reported));
        if (!paths.empty()) {
            text = replaceAll(text, "@PATH1@", escaped(paths[0]));
            text = replaceAll(text, "@PATH2@", escaped(paths[1]));
            text = replaceAll(text, "@MOD@", modified);  // both files carry the same date
        }
        return text;
    }

private slots:
    void init()
    {
        w = std::make_unique<BackupWindow>();
        // The counters the expected pages show: the usual stored statistics plus two deletions.
        QVERIFY(fs::is_directory(fs::path(MIOTLARZ_SOURCE_DIR) / "tests/data/report"));
    }
    void cleanup()
    {
        w.reset();
        paths.clear();
    }

    void pageOfTwoDeletionsByteForByte()
    {
        fs::create_directories(w->data() / "<script>alert(1)<");
        deleteTwo(true);
        const std::string page = exportReport();
        QCOMPARE(page, expected("two-deletions.htm", 2));
        // Names are text: nothing of them became an element or an attribute.
        QVERIFY(page.find("<script>") == std::string::npos);
        QVERIFY(page.find("\" onmouseover") == std::string::npos);
        QCOMPARE(form().left.Label12->text(), QStringLiteral("Wyeksportowano raport"));
        QCOMPARE(form().hidden.DataSystemowa, QStringLiteral("2026-12-11 12-00-05"));
        const auto& asked = w->f.platform.dialogs.fileRequests.at(0);
        QCOMPARE(asked.title, std::string("Zapisz raport"));
        QCOMPARE(asked.initialName, std::string("Raport"));
        QCOMPARE(asked.filter, std::string("Strona HTML|*.htm"));
    }

    void optionOffWritesTheTwoLines()
    {
        fs::create_directories(w->data() / "<script>alert(1)<");
        deleteTwo(false);
        paths.clear();  // no table names them
        QCOMPARE(exportReport(), expected("option-off.htm", 0));
    }

    void charactersOutsideTheCodePageBecomeReferences()
    {
        form().settingsTab.CheckBox102->setChecked(true);
        form().settingsTab.CheckBox122->setChecked(false);
        paths = w->makeFiles({{"жук ąę.tmp", "x"}});
        w->listFound(paths);
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();
        const std::string page = exportReport();
        QVERIFY(page.find("&#1078;&#1091;&#1082; \xB9\xEA.tmp") != std::string::npos);  // ą, ę in windows-1250
        QVERIFY(page.find("usuni\xEAtych") != std::string::npos);
    }

    void nameAsTypedCancelAndExportingTwice()
    {
        form().settingsTab.CheckBox102->setChecked(true);
        form().settingsTab.CheckBox122->setChecked(false);
        paths = w->makeFiles({{"a.tmp", "a"}, {"b.tmp", "b"}});
        w->listFound({paths[0]});
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();

        // A name typed with the extension keeps it.
        const std::string first = exportReport("raport.htm");
        QVERIFY(fs::exists(reports() / "raport.htm_2026-12-11 12-00-05.htm"));
        // Cancelled: nothing written, the status line as it was.
        form().left.Label12->setText(QStringLiteral("przed"));
        w->f.platform.dialogs.fileAnswers = {std::nullopt};
        form().menus.RaportHTML->trigger();
        QCOMPARE(form().left.Label12->text(), QStringLiteral("przed"));

        // A later export holds the earlier tables and those of later deletions, once each.
        w->listFound({paths[1]});
        form().scanTab.ListBox1->selectAll();
        form().menus.Usuwszystko1->trigger();
        w->f.platform.clock.current.second = 9;
        w->f.platform.dialogs.fileAnswers = {(reports() / "drugi").string()};
        form().menus.RaportHTML->trigger();
        const std::string second = readFile(reports() / "drugi_2026-12-11 12-00-09.htm");
        QCOMPARE(std::count(first.begin(), first.end(), '\n') + 38, std::count(second.begin(), second.end(), '\n'));
        QVERIFY(second.find(paths[0]) != std::string::npos && second.find(paths[1]) != std::string::npos);
        QCOMPARE(second.find("</HTML>"), second.rfind("</HTML>"));
    }

    void fileThatCannotBeWritten()
    {
        w->f.platform.dialogs.fileAnswers = {(reports() / "brak" / "raport").string()};
        form().left.Label12->setText(QStringLiteral("przed"));
        form().menus.RaportHTML->trigger();
        QCOMPARE(w->f.platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(w->f.platform.dialogs.messages[0].icon, MessageIcon::Error);
        QCOMPARE(form().left.Label12->text(), QStringLiteral("przed"));
    }
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
