// The main window started on what a killed state writer left. The crash driver (tests/crash)
// runs one writer and is ended by SIGKILL just before each of its write points in turn; the
// files it left (the new one, the old one, a temporary file beside it) are laid into a
// program folder and the window is created and shown there, as the next start would. It must
// start without an error and show exactly the old or exactly the new content.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "core/platform/fileregistry.h"
#include "core/results/ignorelist.h"
#include "support/process.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/checklistbox.h"

#include <QtTest>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace mtl;
using namespace mtl::test;

namespace {

namespace fs = std::filesystem;

const std::string kDriverKey = "Software\\Kestrava\\Miotlarz\\Ustawienia";

struct Writer {
    const char* name;
    fs::path file;  // relative to the program folder
    LineText text;
    // What the started window shows of the state.
    std::function<QStringList(TSearchForm&)> shown;
};

ProcessRun drive(const char* writer, const fs::path& work, int generation, long killAt = 0)
{
    std::vector<std::string> argv{MTL_CRASH_DRIVER, writer, work.string(), std::to_string(generation)};
    if (killAt > 0) argv.insert(argv.end(), {"--kill-at", std::to_string(killAt)});
    return runProcess(argv);
}

long pointsOf(const ProcessRun& run)
{
    const auto at = run.output.rfind("points ");
    return at == std::string::npos ? -1 : std::stol(run.output.substr(at + 7));
}

// Everything the writer left below `work` laid over the program folder.
void layInto(const fs::path& work, const fs::path& programFolder)
{
    fs::copy(work, programFolder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace

class CrashStartTest : public QObject {
    Q_OBJECT

private slots:
    void listsStartOldOrNew_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("path ignore list") << QStringLiteral("path-ignore-list");
        QTest::newRow("mask ignore list") << QStringLiteral("mask-ignore-list");
        QTest::newRow("autosave") << QStringLiteral("autosave");
        QTest::newRow("mask editor") << QStringLiteral("mask-editor");
    }
    void listsStartOldOrNew()
    {
        QFETCH(QString, writer);
        const std::vector<Writer> writers{
            {"path-ignore-list", fs::path("Filtry") / kPathIgnoreListFile, LineText::Bytes,
             [](TSearchForm& form) { return form.ignoreTab.ListaIgnorowania->lines(); }},
            {"mask-ignore-list", fs::path("Filtry") / kMaskIgnoreListFile, LineText::Decoded,
             [](TSearchForm& form) { return form.ignoreTab.ListBoxIgnorujTypy->lines(); }},
            {"autosave", kAutosaveFile, LineText::Bytes,
             [](TSearchForm& form) { return form.scanTab.ListBox1->lines(); }},
            // The user's masks are read when their mode is chosen; the start must still go well.
            {"mask-editor", fs::path("Filtry") / "filtr_user.dat", LineText::Decoded, nullptr},
        };
        const Writer& w = *std::find_if(writers.begin(), writers.end(),
                                        [&](const Writer& one) { return writer == QLatin1String(one.name); });
        TempDir dir;
        const fs::path work = dir.path() / "work";

        // The old and the new state, and how many write points lie between them.
        fs::create_directories(work);
        QCOMPARE(drive(w.name, work, 0).status, 0);
        const QStringList oldLines = ui::toQStringList(readLineList(work / w.file, w.text));
        const ProcessRun full = drive(w.name, work, 1);
        QCOMPARE(full.status, 0);
        const QStringList newLines = ui::toQStringList(readLineList(work / w.file, w.text));
        const long points = pointsOf(full);
        QVERIFY(points > 0);
        QVERIFY(oldLines != newLines);

        QString row = QString::fromLatin1(w.name) + u':';
        for (long point = 1; point <= points; ++point) {
            fs::remove_all(work);
            fs::create_directories(work);
            QCOMPARE(drive(w.name, work, 0).status, 0);
            QCOMPARE(drive(w.name, work, 1, point).status, 128 + SIGKILL);

            FormFixture f;
            f.storeUsualSettings();
            layInto(work, f.platform.programFolder());
            TSearchForm& form = f.create();
            form.show();
            // The only message a start may show here is the notice of the recovered list.
            const std::size_t notices = w.file == fs::path(kAutosaveFile) ? 1 : 0;
            QCOMPARE(f.platform.dialogs.messages.size(), notices);
            QString outcome = QStringLiteral("started");
            if (w.shown) {
                const QStringList shown = w.shown(form);
                QVERIFY2(shown == oldLines || shown == newLines, qPrintable(QStringLiteral("write point %1").arg(point)));
                outcome = shown == oldLines ? QStringLiteral("old") : QStringLiteral("new");
            }
            row += QStringLiteral(" %1=%2").arg(point).arg(outcome);
        }
        qInfo("%s", qPrintable(row));
    }

    // The registry store as the window's settings come from it: loaded whole at the start,
    // with the changed value old or new.
    void registryStartsOldOrNew()
    {
        TempDir dir;
        const fs::path work = dir.path() / "work";
        fs::create_directories(work);
        QCOMPARE(drive("registry", work, 0).status, 0);
        const std::optional<std::string> oldValue = FileRegistry(work / "config").readValue(Hive::CurrentUser, kDriverKey, "Stan");
        const ProcessRun full = drive("registry", work, 1);
        QCOMPARE(full.status, 0);
        const std::optional<std::string> newValue = FileRegistry(work / "config").readValue(Hive::CurrentUser, kDriverKey, "Stan");
        const long points = pointsOf(full);
        QVERIFY(points > 0);
        QVERIFY(oldValue != newValue);

        QString row = QStringLiteral("registry:");
        for (long point = 1; point <= points; ++point) {
            fs::remove_all(work);
            fs::create_directories(work);
            QCOMPARE(drive("registry", work, 0).status, 0);
            QCOMPARE(drive("registry", work, 1, point).status, 128 + SIGKILL);

            TestPlatform platform;
            FileRegistry registry(work / "config");
            // The folders an ordinary earlier run stored, saved over what the crash left.
            registry.createKey(Hive::CurrentUser, kStatsKey);
            for (const char* name : {"LOGKatalog", "BAKKatalog"})
                registry.writeValue(Hive::CurrentUser, kStatsKey, name, platform.scratch().string() + "/");
            registry.writeValue(Hive::CurrentUser, kSettingsKey, "WiekBazy", "21");
            Services services = platform.services();
            const Services onStore{registry,       services.dialogs, services.shell, services.sounds,
                                   services.clock, services.pump,    services.programFolder, services.http};
            {
                TSearchForm form(onStore, {});
                form.show();
                const std::optional<std::string> value = registry.readValue(Hive::CurrentUser, kDriverKey, "Stan");
                QVERIFY2(value == oldValue || value == newValue, qPrintable(QStringLiteral("write point %1").arg(point)));
                row += QStringLiteral(" %1=%2").arg(point).arg(value == oldValue ? u"old" : u"new");
                for (int i = 0; i < 20; ++i)
                    QCOMPARE(registry.readValue(Hive::CurrentUser, kDriverKey, "Opcja" + std::to_string(i)), std::optional<std::string>("tak"));
            }
            const std::vector<std::string> shown = platform.dialogs.texts();
            QVERIFY2(shown.empty(), shown.empty() ? "" : shown.front().c_str());
        }
        qInfo("%s", qPrintable(row));
    }
};

QTEST_MAIN(CrashStartTest)
#include "crashstart_test.moc"
