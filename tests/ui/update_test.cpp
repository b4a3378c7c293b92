// The database age at the first show and the update check of the tab "Info i Pomoc", run
// through the real HTTP client against a server on 127.0.0.1 that serves fixtures and
// misbehaves on purpose. The installer is "started" through the shell double, never run.
#include "formfixture.h"
#include "httptestserver.h"

#include "core/common/sha256.h"
#include "ui/filters/updatecontrol.h"
#include "ui/platform/qthttp.h"
#include "ui/widgets/checklistbox.h"

#include <QProgressBar>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace mtl;
using namespace mtl::test;

namespace {

// Every failure path in these tests ends with this text, and checkFailureEnding requires it as the
// last message.
const QString kFailureText = QStringLiteral(
    "Nie można połączyć się z serwerem aktualizacji !\nSprawdź połączenie z internetem i spróbuj ponownie.");
// This question is asked before the installer is fetched; each test answers it through
// dialogs.answers.
const QString kQuestionText = QStringLiteral(
    "Jest nowa wersja bazy !\nDodatkowe informacje przy linku aktualizacji.\n\nCzy chcesz ją pobrać ?");
// Shown with a warning icon once the installer has been started and the recorded wait is over.
const QString kRestartText =
    QStringLiteral("Aby można było korzystać z nowej bazy, wymagane jest ponowne uruchomienie Miotlarza.");
// Shown with an information icon when the published mode equals the installed one.
const QString kSameText = QStringLiteral("Posiadasz aktualną bazę filtrów.");
// Written unchanged into the signature's key entry; no test compares it.
const char* const kKey = "QW7XRB2TMN5VCP3HZDK8GEF-LS2YTA9NBQ4MXC7PRKWEVAB-31";

// The dialog double records std::string, so texts are converted before QCOMPARE against the
// QString constants above.
QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The installed signature file with a chosen version number and publication date.
std::string signature(const std::string& mode, const std::string& date)
{
    // The code stays at 2026.12 and only the mode changes. The date is what the age check at the
    // first show reads, and the update tests fix it at 2026-12-01.
    return "[vers]\r\ncode=2026.12\r\nmode=" + mode + "\r\n[sygn]\r\ndata=" + date + "\r\nkey=" + kKey +
           "\r\n[base]\r\nsygn_uz=1\r\nsygn_ws=2\r\nsygn_sp=3\r\nsygn_po=4\r\n";
}

// The published information file. Its code 2027.01 and mode appear as "2027.01-13" in the info
// label, size=5 appears as "5 kB", and sha256 must match the installer bytes or the download
// fails.
QByteArray information(const std::string& mode, const std::string& sha256)
{
    return QByteArray::fromStdString("[vers]\r\ncode=2027.01\r\nmode=" + mode + "\r\nsize=5\r\nsha256=" + sha256 +
                                     "\r\n[sygn]\r\ndata=2027-01-05\r\n");
}

// The window on a test server, with a short stall limit and the installer's pause recorded.
struct UpdateFixture {
    // Owns the platform doubles and the form; the fixture's constructor configures it before
    // calling create.
    FormFixture f;
    // Serves only the routes the tests add and answers 404 to anything else, as
    // errorPageGivesEmptyValuesAndNothingMore relies on.
    TestHttpServer server;
    // A stall limit short enough for the tests, long enough for a busy machine.
    ui::QtHttpClient http{ui::QtHttpClient::Limits{1000, kHttpBodyLimit, 5}};
    // Each pause the update control asks for is recorded here instead of slept; a successful
    // install expects exactly {4000}.
    std::vector<int> waits;
    // 5000 bytes gives the progress line "Pobrano 4 kB z 4 kB" and a bar maximum of 4, so sizes
    // are shown in whole kilobytes of 1024 rounded down.
    QByteArray installer = QByteArray(5000, 'I');

    // The HTTP client and server address must be in place before create, because the form reads
    // them while it is built. The wait hook can only be set after create, once form->updates
    // exists.
    explicit UpdateFixture(const std::string& installedMode = "12", bool usable = true)
    {
        f.platform.http = &http;
        f.storeUsualSettings();
        f.setting("SerwerAktualizacji", server.base().toStdString());
        f.platform.writeFilter("sygn.dll", signature(installedMode, "2026-12-01"));
        // Without this filter file the databases are unusable, and the form shows mode "0" instead
        // of the installed one.
        if (!usable) std::filesystem::remove(f.platform.filtersFolder() / "filtr_a1.dat");
        f.create();
        f.form->updates->setWait([this](int ms) { waits.push_back(ms); });
        f.form->show();
        // Switches to the tab holding the update link, as a user would before clicking it.
        f.form->pages.PageControl1->setCurrentWidget(f.form->pages.TabSheet5);
        // Messages from creating and showing the form are dropped, so every test sees only what
        // the click produced.
        f.platform.dialogs.messages.clear();
    }
    // The hex digest of the served installer; publish puts it in the information file so that the
    // checksum check passes.
    std::string installerSha() const { return sha256Hex(installer.toStdString()); }
    void publish(const std::string& mode)
    {
        // Both routes are replaced together so that the information always describes the installer
        // actually served; tests override single routes afterwards.
        server.route("/download/update.dll", TestHttpServer::ok(information(mode, installerSha())));
        server.route("/download/mtl_update", TestHttpServer::ok(installer));
    }
    // Tests inspect the results right after this call, so the whole check, downloads included, has
    // finished by the time the click returns.
    void clickLink() { QTest::mouseClick(f.get<QLabel>("Label80"), Qt::LeftButton); }

    QLabel* info() const { return f.get<QLabel>("LabelAktualizacjaInfo"); }
    QLabel* line() const { return f.get<QLabel>("LabelPostep"); }
    QProgressBar* bar() const { return f.get<QProgressBar>("ProgressBar"); }
    bool has(const char* name) const { return std::filesystem::exists(f.platform.filtersFolder() / name); }
    // Request paths in arrival order, used to show which downloads happened and in what sequence.
    std::vector<QByteArray> paths() const
    {
        std::vector<QByteArray> result;
        for (const auto& request : server.requests) result.push_back(request.path);
        return result;
    }
    // No partial download is left behind under any name.
    bool noTemporaryFiles() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(f.platform.filtersFolder())) {
            if (entry.path().filename().string().find(".part-") != std::string::npos) return false;
        }
        return true;
    }
    QStringList texts() const
    {
        QStringList result;
        for (const auto& text : f.platform.dialogs.texts()) result << qtext(text);
        return result;
    }
    // The common ending of every failure: an error-icon message, the status text restored, and the
    // info and progress widgets hidden. Nothing may have been started and no partial file may
    // remain. checkRunning must be false, so that a later click could start a new check.
    void checkFailureEnding() const
    {
        QVERIFY(!f.platform.dialogs.messages.empty());
        const auto& last = f.platform.dialogs.messages.back();
        QCOMPARE(qtext(last.text), kFailureText);
        QVERIFY(last.icon == MessageIcon::Error);
        // Only the prefix is compared, so any suffix after the title is allowed.
        QVERIFY(qtext(last.title).startsWith(QStringLiteral("Aktualizacja bazy - Miotlarz 9.0 Pro")));
        QCOMPARE(f.text("Sygnatura_Status"), QStringLiteral("Bazy załadowane - OK"));
        QCOMPARE(info()->text(), QString());
        QVERIFY(info()->isHidden());
        QVERIFY(line()->isHidden());
        QVERIFY(bar()->isHidden());
        QVERIFY(f.platform.shell.startedIn.empty());
        QVERIFY(noTemporaryFiles());
        QVERIFY(!f.form->updates->checkRunning());
    }
};

} // namespace

class UpdateTest : public QObject {
    Q_OBJECT
private slots:
    // Installed mode 12 and published 13 make the set newer; answering Yes leads to download,
    // checksum check, start through the shell double, and the final text.
    void newerSetIsDownloadedVerifiedAndStartedInFiltry()
    {
        UpdateFixture u;
        u.publish("13");
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        QString infoAtQuestion;
        bool infoShownAtQuestion = false;
        // The info label is replaced later, so its text and visibility are captured at the moment
        // the question is asked.
        u.f.platform.dialogs.onMessage = [&](const MessageRequest& request) {
            if (qtext(request.text) != kQuestionText) return;
            infoAtQuestion = u.info()->text();
            infoShownAtQuestion = !u.info()->isHidden();
        };
        // Snapshot taken inside the shell double's start callback, because afterwards the
        // installer is deleted and the progress widgets are hidden.
        struct AtStart {
            QString line, info;
            int maximum = -1, value = -1;
            bool lineShown = false, infoFileLeft = true, executable = false;
            std::string bytes;
        } atStart;
        u.f.platform.shell.onStartIn = [&](const FakeShell::Start& start) {
            atStart.line = u.line()->text();
            atStart.lineShown = !u.line()->isHidden();
            atStart.info = u.info()->text();
            atStart.maximum = u.bar()->maximum();
            atStart.value = u.bar()->value();
            atStart.infoFileLeft = u.has("update.dll");
            // Reads the file that would be run, to prove that the bytes on disk are exactly the
            // served installer.
            atStart.bytes = readFile(start.program);
            struct stat info {};
            // Only the owner's execute bit is checked; a failed stat counts as not executable.
            atStart.executable = ::stat(start.program.c_str(), &info) == 0 && (info.st_mode & S_IXUSR);
        };
        u.clickLink();

        // The information file is always fetched first and the installer only after the Yes
        // answer.
        QCOMPARE(u.paths(), (std::vector<QByteArray>{"/download/update.dll", "/download/mtl_update"}));
        for (const auto& request : u.server.requests) QCOMPARE(request.userAgent, QByteArray("Fast Download"));
        QCOMPARE(infoAtQuestion, QStringLiteral("Data bazy:      2027-01-05\nWersja bazy:   2027.01-13\nRozmiar:         5 kB"));
        QVERIFY(infoShownAtQuestion);
        QCOMPARE(u.texts(), (QStringList{kQuestionText, kRestartText}));
        QVERIFY(u.f.platform.dialogs.messages[0].buttons == MessageButtons::YesNo);
        QVERIFY(u.f.platform.dialogs.messages[1].icon == MessageIcon::Warning);

        QCOMPARE(u.f.platform.shell.startedIn.size(), std::size_t(1));
        const auto& start = u.f.platform.shell.startedIn[0];
        QCOMPARE(start.program, (u.f.platform.filtersFolder() / "mtl_update").string());
        // The working folder is expected with a trailing '/', unlike the program path.
        QCOMPARE(start.workingFolder, u.f.platform.filtersFolder().string() + "/");
        QCOMPARE(start.parameter, std::string());
        QCOMPARE(atStart.bytes, u.installer.toStdString());
        QVERIFY(atStart.executable);
        // The information file has already been removed by the time the installer starts.
        QVERIFY(!atStart.infoFileLeft);
        QCOMPARE(atStart.line, QStringLiteral("Pobrano 4 kB z 4 kB"));
        QVERIFY(atStart.lineShown);
        QCOMPARE(atStart.maximum, 4);
        QCOMPARE(atStart.value, 4);
        QCOMPARE(atStart.info, QStringLiteral("\nInstalowanie nowej bazy..."));
        // One wait of 4000 ms follows the start; it is recorded, not slept, so the test stays
        // fast.
        QCOMPARE(u.waits, std::vector<int>{4000});

        QCOMPARE(u.info()->text(), QStringLiteral("\nAktualizacja zakończona...\nUruchom ponownie Miotlarz"));
        QVERIFY(u.line()->isHidden());
        QVERIFY(u.bar()->isHidden());
        // After the wait the installer file is deleted along with the information file.
        QVERIFY(!u.has("mtl_update"));
        QVERIFY(!u.has("update.dll"));
        QVERIFY(u.noTemporaryFiles());
    }

    // The installer body arrives after a pause, and a timer looks at the window meanwhile. The
    // timer firing proves the event loop keeps running during the download, and a second click
    // made then must send no request and start nothing.
    void windowStaysLiveDuringTheDownloadAndASecondClickIsIgnored()
    {
        UpdateFixture u;
        u.publish("13");
        // The installer's headers first, the body after a pause.
        auto slow = TestHttpServer::ok(u.installer);
        // The server sends exactly the headers, then pauses 500 ms before the body.
        slow.pauseAfter = TestHttpServer::headLength(slow);
        slow.pauseMs = 500;
        u.server.route("/download/mtl_update", slow);
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        // Looks at the window while the body is awaited; it runs only if the window's events
        // run meanwhile.
        QTimer watch;
        watch.setInterval(5);
        bool seen = false;
        int barMaximumDuringPause = -1;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (u.line()->text() != QStringLiteral("Czekanie na odpowiedź...")) return;
            watch.stop();
            seen = true;
            // The bar's maximum is already 4 before any body byte arrives, so it comes from the
            // announced length.
            barMaximumDuringPause = u.bar()->maximum();
            // The second click, made while the first check is still downloading.
            u.clickLink();
        });
        u.f.platform.dialogs.onMessage = [&](const MessageRequest& request) {
            if (qtext(request.text) == kQuestionText) watch.start();
        };
        u.clickLink();
        QVERIFY(seen);
        QCOMPARE(barMaximumDuringPause, 4);
        // Two requests (information and installer) mean the second click fetched nothing, and one
        // start means it installed nothing.
        QCOMPARE(u.server.requests.size(), std::size_t(2));
        QCOMPARE(u.f.platform.shell.startedIn.size(), std::size_t(1));
    }

    void sameVersionIsReportedAndTheInformationRemoved()
    {
        UpdateFixture u;
        u.publish("12");
        // A final '/' of the stored address is tolerated.
        u.f.setting("SerwerAktualizacji", u.server.base().toStdString() + "/");
        QString infoAtMessage;
        // Captures the info text while the message is open; it is cleared afterwards but the label
        // stays visible.
        u.f.platform.dialogs.onMessage = [&](const MessageRequest&) { infoAtMessage = u.info()->text(); };
        u.clickLink();
        QCOMPARE(u.paths(), std::vector<QByteArray>{"/download/update.dll"});
        QCOMPARE(u.texts(), QStringList{kSameText});
        QVERIFY(u.f.platform.dialogs.messages[0].icon == MessageIcon::Information);
        QCOMPARE(infoAtMessage, QStringLiteral("\nBaza filtrów jest aktualna"));
        QCOMPARE(u.info()->text(), QString());
        QVERIFY(!u.info()->isHidden());
        QVERIFY(u.line()->isHidden());
        QVERIFY(u.bar()->isHidden());
        QVERIFY(!u.has("update.dll"));
    }

    void settingsSaveKeepsTheServerAddress()
    {
        UpdateFixture u;
        u.publish("12");
        // Saving settings writes the current server address to the registry, and a check
        // afterwards still reaches the same server.
        u.f.form->settingsTab.ZapiszUstawienia->click();
        QCOMPARE(u.f.platform.registry.value(Hive::CurrentUser, kSettingsKey, "SerwerAktualizacji"),
                 u.server.base().toStdString());
        u.f.platform.dialogs.messages.clear();
        u.clickLink();
        QCOMPARE(u.texts(), QStringList{kSameText});
    }

    // The test expects mode 10 to rank below installed 9, so the modes are not compared as plain
    // numbers. Nothing is asked, the info stays shown, and the downloaded information file is left
    // in the filters folder.
    void publishedTenIsOlderThanInstalledNine()
    {
        UpdateFixture u("9");
        u.publish("10");
        u.clickLink();
        QVERIFY(u.f.platform.dialogs.messages.empty());
        QCOMPARE(u.info()->text(), QStringLiteral("Data bazy:      2027-01-05\nWersja bazy:   2027.01-10\nRozmiar:         5 kB"));
        QVERIFY(!u.info()->isHidden());
        QCOMPARE(readFile(u.f.platform.filtersFolder() / "update.dll"), information("10", u.installerSha()).toStdString());
        QCOMPARE(u.server.requests.size(), std::size_t(1));
    }

    // With the databases unusable the mode reads "0", so even published mode 1 is offered.
    // Declining removes the information file and clears the widgets without touching the
    // installer.
    void damagedDatabasesAreOfferedTheSetAndDecliningCleansUp()
    {
        UpdateFixture u("12", false);
        QCOMPARE(u.f.text("Sygnatura_WersjaMODE"), QStringLiteral("0"));
        u.publish("1");
        u.f.platform.dialogs.answers = {MessageAnswer::No};
        u.clickLink();
        QCOMPARE(u.texts(), QStringList{kQuestionText});
        QCOMPARE(u.f.text("Sygnatura_Status"), QStringLiteral("Bazy załadowane - OK"));
        // Only the text changes: the red of the failure state stays.
        QCOMPARE(u.f.get<QLabel>("Sygnatura_Status")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(u.info()->text(), QString());
        QCOMPARE(u.line()->text(), QString());
        QVERIFY(u.bar()->isHidden());
        QVERIFY(!u.has("update.dll"));
        QCOMPARE(u.server.requests.size(), std::size_t(1));
        QVERIFY(u.f.platform.shell.startedIn.empty());
    }

    // The information names the digest of other bytes, so the installer is downloaded (two
    // requests) and then deleted. Unlike a success, the information file stays, and no wait is
    // recorded because nothing was started.
    void checksumMismatchRemovesTheInstallerAndStartsNothing()
    {
        UpdateFixture u;
        u.publish("13");
        u.server.route("/download/update.dll", TestHttpServer::ok(information("13", sha256Hex("inny program"))));
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        u.clickLink();
        QCOMPARE(u.texts(), (QStringList{kQuestionText, kFailureText}));
        u.checkFailureEnding();
        QCOMPARE(u.server.requests.size(), std::size_t(2));
        QVERIFY(!u.has("mtl_update"));
        QVERIFY(u.has("update.dll"));
        QVERIFY(u.waits.empty());
    }

    void missingChecksumFetchesNoInstaller()
    {
        UpdateFixture u;
        u.publish("13");
        // An empty sha256 stops the check before the installer request.
        u.server.route("/download/update.dll", TestHttpServer::ok(information("13", "")));
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        u.clickLink();
        u.checkFailureEnding();
        QCOMPARE(u.paths(), std::vector<QByteArray>{"/download/update.dll"});
        QVERIFY(!u.has("mtl_update"));
    }

    void installerWithoutContentLengthIsAFailure()
    {
        UpdateFixture u;
        u.publish("13");
        // The installer must announce its length. The information file may omit it, as the next
        // test shows.
        u.server.route("/download/mtl_update", TestHttpServer::unannounced(u.installer));
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        u.clickLink();
        u.checkFailureEnding();
        QVERIFY(!u.has("mtl_update"));
    }

    void informationWithoutContentLengthOrInChunksIsRead_data()
    {
        QTest::addColumn<bool>("chunks");
        QTest::newRow("until closed") << false;
        QTest::newRow("chunked") << true;
    }
    void informationWithoutContentLengthOrInChunksIsRead()
    {
        QFETCH(bool, chunks);
        UpdateFixture u;
        const QByteArray body = information("12", u.installerSha());
        // Both framings must yield the same body; the chunked one is split after 10 bytes so that
        // a chunk boundary falls inside the first line.
        u.server.route("/download/update.dll", chunks ? TestHttpServer::chunked({body.left(10), body.mid(10)})
                                                      : TestHttpServer::unannounced(body));
        u.clickLink();
        QCOMPARE(u.texts(), QStringList{kSameText});
    }

    void errorPageGivesEmptyValuesAndNothingMore()
    {
        // The 404 page is saved as the information file, and its missing keys show as empty
        // fields, with only the '-' between code and mode left.
        UpdateFixture u;  // nothing routed: the server answers 404 with a page
        u.clickLink();
        QVERIFY(u.f.platform.dialogs.messages.empty());
        QCOMPARE(u.info()->text(), QStringLiteral("Data bazy:      \nWersja bazy:   -\nRozmiar:          kB"));
        QVERIFY(!u.info()->isHidden());
        QVERIFY(readFile(u.f.platform.filtersFolder() / "update.dll").find("404 Not Found") != std::string::npos);
    }

    void stalledConnectionIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("information") << QByteArray("/download/update.dll");
        QTest::newRow("installer mid-body") << QByteArray("/download/mtl_update");
    }
    void stalledConnectionIsAFailure()
    {
        QFETCH(QByteArray, path);
        UpdateFixture u;
        u.publish("13");
        const bool installer = path.endsWith("mtl_update");
        auto stalled = TestHttpServer::ok(installer ? u.installer : information("13", u.installerSha()));
        // Both bodies are longer than 100 bytes (information about 137, installer 5000), so the
        // stall falls inside the body. The client's 1000 ms stall limit then ends the transfer.
        // The information file survives only when the installer stalled, since it was saved
        // before.
        stalled.stallAfter = TestHttpServer::headLength(stalled) + 100;
        u.server.route(path, stalled);
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        u.clickLink();
        u.checkFailureEnding();
        QVERIFY(!u.has("mtl_update"));
        QCOMPARE(u.has("update.dll"), installer);
    }

    void bodyLongerThanAnnouncedIsAFailure_data()
    {
        QTest::addColumn<bool>("installer");
        QTest::newRow("information") << false;
        QTest::newRow("installer") << true;
    }
    void bodyLongerThanAnnouncedIsAFailure()
    {
        QFETCH(bool, installer);
        UpdateFixture u;
        u.publish("13");
        if (installer) {
            // 6000 bytes sent against an announced 5000; the extra bytes make the transfer fail
            // rather than being cut off.
            u.server.route("/download/mtl_update", TestHttpServer::announcing(5000, u.installer + QByteArray(1000, 'X')));
        } else {
            const QByteArray body = information("12", u.installerSha());
            // The information variant announces 20 bytes fewer than it sends.
            u.server.route("/download/update.dll", TestHttpServer::announcing(body.size() - 20, body));
        }
        u.f.platform.dialogs.answers = {MessageAnswer::Yes};
        u.clickLink();
        u.checkFailureEnding();
        QVERIFY(!u.has("mtl_update"));
        QCOMPARE(u.has("update.dll"), installer);
    }

    void noServerListeningIsAFailure()
    {
        UpdateFixture u;
        // A port with nothing listening: the connection is refused, so only the failure message is
        // shown and no file is written.
        u.f.setting("SerwerAktualizacji", "http://127.0.0.1:" + std::to_string(closedPort()));
        u.clickLink();
        QCOMPARE(u.texts(), QStringList{kFailureText});
        u.checkFailureEnding();
        QVERIFY(!u.has("update.dll"));
    }

    void redirectToPlainHttpIsNotFollowed()
    {
        UpdateFixture u;
        u.publish("12");
        // The test server is plain http, so the redirect target is plain http too. The failure
        // ending and the single recorded request show it was not followed.
        u.server.route("/download/update.dll", TestHttpServer::redirect(u.server.base().toLatin1() + "/gdzie-indziej"));
        u.clickLink();
        u.checkFailureEnding();
        QCOMPARE(u.paths(), std::vector<QByteArray>{"/download/update.dll"});
        QVERIFY(!u.has("update.dll"));
    }

    // Clock fixed in December 2026. The line switches from current to outdated between 30 and 31
    // days whatever the threshold. A warning needs UpdateInfo 1 and an age of at least WiekBazy,
    // so threshold 21 warns at 21 days but not at 20, and threshold 0 warns even today. A date one
    // day after the clock still reads as today.
    void ageCheckAtTheFirstShow_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("day");  // of December 2026, the clock's month
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("line");  // empty: the line keeps its first text
        QTest::addColumn<bool>("warns");
        QTest::addColumn<int>("age");

        const QString now = QStringLiteral(">> Aktualna:             opublikowana ");
        const QString old = QStringLiteral(">> Nie aktualna !:      opublikowana ");
        QTest::newRow("today") << "2026-12-11" << 11 << 23 << "1" << "21" << now + "dzisiaj" << false << 0;
        QTest::newRow("yesterday") << "2026-12-10" << 11 << 1 << "1" << "21" << now + "wczoraj" << false << 0;
        QTest::newRow("30 days") << "2026-11-11" << 11 << 12 << "1" << "31" << now + "30 dni temu" << false << 0;
        // From 2026-11-10 to 2026-12-11 is 20 days of November plus 11 of December, 31 in all.
        QTest::newRow("31 days") << "2026-11-10" << 11 << 12 << "1" << "32" << old + "31 dni temu" << false << 0;
        QTest::newRow("a day ahead, evening") << "2026-12-12" << 11 << 20 << "1" << "21" << now + "dzisiaj" << false << 0;
        // An unparsable date leaves the line at its initial "? dni temu" text, and threshold 0
        // still does not warn.
        QTest::newRow("not a date") << "( ! )" << 11 << 12 << "1" << "0" << QString() << false << 0;
        QTest::newRow("21 at 20") << "2026-11-21" << 11 << 12 << "1" << "21" << now + "20 dni temu" << false << 0;
        QTest::newRow("21 at 21") << "2026-11-20" << 11 << 12 << "1" << "21" << now + "21 dni temu" << true << 21;
        QTest::newRow("threshold 0") << "2026-12-11" << 11 << 12 << "1" << "0" << now + "dzisiaj" << true << 0;
        QTest::newRow("warning off") << "2025-12-11" << 11 << 12 << "0" << "21" << old + "365 dni temu" << false << 0;
    }
    void ageCheckAtTheFirstShow()
    {
        QFETCH(QString, date);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(QString, warning);
        QFETCH(QString, threshold);
        QFETCH(QString, line);
        QFETCH(bool, warns);
        QFETCH(int, age);

        FormFixture f;
        f.storeUsualSettings();
        f.setting("UpdateInfo", warning.toStdString());
        f.setting("WiekBazy", threshold.toStdString());
        // This address is never contacted: the HTTP double knows no server, so a triggered check
        // ends in the failure message.
        f.setting("SerwerAktualizacji", "https://aktualizacje.test");
        f.platform.writeFilter("sygn.dll", signature("12", date.toStdString()));
        f.platform.clock.current = DateTime{2026, 12, day, hour, 0, 0, 0};
        // One .tmp file and a filter matching *.tmp make the command-line scan list exactly one
        // entry, which proves the first show went on to the scan.
        writeFile(f.platform.scratch() / "a.tmp", "x");
        f.platform.writeFilter("filtr_a1.dat", "*.tmp\r\n");
        auto& form = f.create({f.platform.scratch().string()});
        int tabAtMessage = -1;
        f.platform.dialogs.onMessage = [&](const MessageRequest&) {
            // Records the tab only at the first message, to show that the switch to the update tab
            // comes before the age warning.
            if (tabAtMessage < 0) tabAtMessage = form.pages.PageControl1->currentIndex();
        };
        form.show();

        QCOMPARE(f.text("RoznicaDat"), line.isEmpty() ? QStringLiteral(">> Nie aktualna !:      opublikowana ? dni temu") : line);
        if (warns) {
            QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(2));
            const auto& message = f.platform.dialogs.messages[0];
            QCOMPARE(qtext(message.text), QStringLiteral("Wykorzystywane sygnatury opublikowano ") + QString::number(age) +
                                              QStringLiteral(" dni temu !\nZostanie teraz sprawdzone, czy jest nowsza "
                                                             "baza, ponieważ wymaga ona aktualizacji."));
            QCOMPARE(qtext(message.title), QStringLiteral("Miotlarz 9.0 Pro"));
            QVERIFY(message.icon == MessageIcon::None);
            // Index 6 is the tab whose widget is TabSheet5, the one holding the update check.
            QCOMPARE(tabAtMessage, 6);
            QCOMPARE(form.pages.PageControl1->currentWidget(), form.pages.TabSheet5);
            // The update check ran inside the first show (the double knows no server).
            QCOMPARE(f.platform.fakeHttp.requested,
                     std::vector<std::string>{"https://aktualizacje.test/download/update.dll"});
            QCOMPARE(qtext(f.platform.dialogs.messages[1].text), kFailureText);
        } else {
            QVERIFY(f.platform.dialogs.messages.empty());
            QVERIFY(f.platform.fakeHttp.requested.empty());
            QVERIFY(form.pages.PageControl1->currentIndex() != 6);
        }
        // The first show went on to the command-line scan.
        QCOMPARE(form.settingsTab.SkanujDysk->text(), QString::fromStdString(f.platform.scratch().string()));
        QCOMPARE(form.scanTab.ListBox1->count(), 1);
    }

    // A threshold that is not an integer produces an error message and stops the first show. No
    // update check runs and the command-line scan is skipped, although the age line was already
    // set.
    void thresholdThatIsNoNumberEndsTheFirstShow()
    {
        FormFixture f;
        f.storeUsualSettings();
        f.setting("WiekBazy", "abc");
        writeFile(f.platform.scratch() / "a.tmp", "x");
        f.platform.writeFilter("filtr_a1.dat", "*.tmp\r\n");
        auto& form = f.create({f.platform.scratch().string()});
        form.show();
        // The age line is set before the threshold is read.
        QCOMPARE(f.text("RoznicaDat"), QStringLiteral(">> Aktualna:             opublikowana 10 dni temu"));
        QCOMPARE(f.platform.dialogs.messages.size(), std::size_t(1));
        const auto& report = f.platform.dialogs.messages[0];
        QCOMPARE(qtext(report.text), QStringLiteral("'abc' nie jest poprawną liczbą całkowitą"));
        QCOMPARE(qtext(report.title), QStringLiteral("Miotlarz 9.0 Pro"));
        QVERIFY(report.icon == MessageIcon::Error);
        QVERIFY(f.platform.fakeHttp.requested.empty());
        // No command-line scan followed.
        QVERIFY(form.settingsTab.SkanujDysk->text() != QString::fromStdString(f.platform.scratch().string()));
        QCOMPARE(form.scanTab.ListBox1->count(), 0);
    }

};

QTEST_MAIN(UpdateTest)
#include "update_test.moc"
