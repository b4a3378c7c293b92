// The disk monitor on a real message bus: the desktop notifier against a notification service
// of the test's own on a private bus (an action, a closing, no answer, markup, no service, no
// bus), and the built mtl_mon run as a program: the count of starts without a session bus,
// and a whole analysis whose notification action starts the program on the folder.
#include "core/app/settingslayout.h"
#include "core/platform/fileregistry.h"
#include "core/platform/registry.h"
#include "support/fakes.h"
#include "ui/platform/desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mtl::NotifyOutcome;
using namespace std::chrono_literals;

namespace {

// The well-known desktop notification names: the fake service claims kService and exports itself
// at kPath, and emitSignal sends under kInterface.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A message bus of the test's own: dbus-daemon with a minimal configuration in a scratch
// folder, so no service of the machine is found or started through it.
class PrivateBus {
public:
    // If dbus-daemon cannot be found, cannot start or prints nothing, `address` stays empty and
    // every test that needs the bus skips.
    explicit PrivateBus(const fs::path& folder)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        const fs::path config = folder / "bus.conf";
        // The configuration makes the daemon listen on a socket inside `folder` and lets any
        // connection own any name and send to anyone, so the fake service can claim the
        // notification name.
        mtl::test::writeFile(config,
                             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir=" + folder.string() + "</listen>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n");
        // --nofork keeps the daemon as this QProcess's own child, so terminate reaches it.
        // --print-address=1 writes the bus address to standard output, where it is read below.
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                                QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)) return;
        // The loop waits until a whole line is buffered, or until 10 s pass with no new output, in
        // which case readLine yields an empty address.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // The daemon is stopped with the fixture, so every test starts with a bus that has no names on
    // it.
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    QString address;  // empty when no bus could be started

private:
    QProcess m_daemon;
};

// A notification service: records what it is asked and answers as the test scripts it.
class FakeNotificationService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One Notify request as the service received it, in the order of the call's arguments.
    struct Call {
        QString appName, summary, body;
        QStringList actions;
        int expireTimeout = 0;
    };

    // The connection name "service" must be unique per process, which is why the destructor
    // disconnects it by that name. ExportAllSlots together with the D-Bus Interface class info
    // publishes the public slots below as the notification interface methods.
    explicit FakeNotificationService(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("service")))
    {
        bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
        bus.registerService(kService);
    }
    ~FakeNotificationService() override { QDBusConnection::disconnectFromBus(QStringLiteral("service")); }

    // Both signals go out on the service's own connection, so the notifier sees them exactly as it
    // would from a real notification server.
    void invokeAction(uint id, const QString& key) { emitSignal(QStringLiteral("ActionInvoked"), {id, key}); }
    void closeNotification(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

    QDBusConnection bus;
    // Tests append "body-markup" here to make the notifier escape the body.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    std::vector<Call> calls;
    std::vector<uint> closed;
    // Runs in Notify before it answers, with the number it is about to give.
    std::function<void(uint)> onNotify;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    // Ids start at 42 for the first call and rise by one (41 + calls.size()). onNotify runs before
    // the return, so a signal it emits directly reaches the bus ahead of the reply.
    uint Notify(const QString& appName, uint /*replacesId*/, const QString& /*icon*/, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& /*hints*/, int expireTimeout)
    {
        calls.push_back({appName, summary, body, actions, expireTimeout});
        const uint id = 41 + uint(calls.size());
        if (onNotify) onNotify(id);
        return id;
    }
    // Records each id the client withdraws, so tests can tell a timeout, which withdraws, from an
    // answered or closed notification, which does not.
    void CloseNotification(uint id) { closed.push_back(id); }

private:
    void emitSignal(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, name);
        message.setArguments(arguments);
        bus.send(message);
    }
};

// The body holds &, < and >, which must pass through unchanged to a plain service and be escaped
// for a markup one. The actions are key and label pairs.
mtl::Notification sample()
{
    return {"Miotlarz - Monitor Czystości Dysku", "Znaleziono 3 pliki w folderze /home/u/a&b<c>/",
            {{"default", "Otwórz Miotlarza"}, {"folder-0", "Wyczyść"}}};
}

// A status of -1 marks a run that did not finish in time or did not exit normally.
struct RunResult {
    int status = -1;
    QString err;
};

} // namespace

// Each test gets a new scratch folder and a new private bus. Cleanup stops the bus first, so the
// daemon is gone before its socket folder is removed.
class MonitorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<mtl::test::TempDir> m_dir;
    std::unique_ptr<PrivateBus> m_bus;

    // The environment of a run of mtl_mon: its own program folder and settings store, and no
    // way to any session bus but `busAddress`.
    QProcessEnvironment monitorEnvironment(const fs::path& program, const fs::path& config,
                                           const QString& busAddress) const
    {
        // The start is the whole system environment; the removals below cut off every way to a
        // real session bus or display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        const fs::path runtime = m_dir->path() / "runtime";
        fs::create_directories(runtime);
        // The runtime folder is made private to its owner, as desktop code expects of
        // XDG_RUNTIME_DIR.
        fs::permissions(runtime, fs::perms(0700));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        // MIOTLARZ_HOME points the monitor at the test's program folder and XDG_CONFIG_HOME at the
        // test's settings store.
        environment.insert(QStringLiteral("MIOTLARZ_HOME"), QString::fromStdString(program.string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string()));
        // An empty address leaves no bus variable at all, which is how the monitor runs without a
        // session bus.
        if (!busAddress.isEmpty()) environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        return environment;
    }

    // Waits up to 60 s. A run that times out or does not exit normally keeps status -1, and its
    // standard error is only read once it has finished.
    static RunResult finish(QProcess& process)
    {
        RunResult result;
        if (!process.waitForFinished(60000)) return result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A settings store and a program folder in which the safe scan finds a.tmp (3000 bytes)
    // below `tree`.
    struct Setup {
        mtl::test::TestPlatform platform;  // only its program folder
        fs::path config, tree;

        // The safe mode's filter matches only *.tmp, so a.tmp (3000 bytes) is the single find and
        // b.txt is left out. "Dysk" gets a trailing slash and "Load" starts at 0.
        explicit Setup(const fs::path& base) : config(base / "config"), tree(base / "tree")
        {
            platform.writeFilter("filtr_a1.dat", "*.tmp\r\n");
            fs::create_directories(tree);
            mtl::test::writeFile(tree / "a.tmp", std::string(3000, 'a'));
            mtl::test::writeFile(tree / "b.txt", "b");
            // The program the action starts: says with what it was started.
            const fs::path started = platform.programFolder() / "miotlarz";
            // The script writes its argument count and first argument to a .part file and then
            // renames it, so once "started" exists its content is complete.
            mtl::test::writeFile(started, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$MIOTLARZ_HOME/started.part\"\n"
                                          "mv \"$MIOTLARZ_HOME/started.part\" \"$MIOTLARZ_HOME/started\"\n");
            fs::permissions(started, fs::perms(0755));
            store("Dysk", tree.string() + "/");
            store("Temporary", "");
            store("Load", "0");
        }
        // Each call opens the monitor key in the file registry under config/Kestrava and writes
        // one string value.
        void store(const std::string& name, const std::string& value) const
        {
            mtl::FileRegistry registry(config / "Kestrava");
            auto key = mtl::RegistryKey::open(registry, mtl::Hive::CurrentUser, mtl::programKey(mtl::kKeyMonitor), true);
            key.writeString(name, value);
        }
        // A missing "Load" reads as "?", so an absent value fails the comparisons visibly instead
        // of passing as some number.
        std::string load() const
        {
            mtl::FileRegistry registry(config / "Kestrava");
            return registry.readValue(mtl::Hive::CurrentUser, mtl::programKey(mtl::kKeyMonitor), "Load").value_or("?");
        }
    };

private slots:
    void init()
    {
        m_dir = std::make_unique<mtl::test::TempDir>();
        m_bus = std::make_unique<PrivateBus>(m_dir->path());
    }
    void cleanup()
    {
        m_bus.reset();
        m_dir.reset();
    }

    // The loop runs twice. In the first round the action signal is sent inside Notify, before the
    // reply; in the second a zero timer sends it after the reply. A queued action for id 7 must be
    // ignored as someone else's. Both rounds must end with "folder-0", and nothing may be
    // withdrawn.
    void notifierReportsTheChosenAction()
    {
        if (m_bus->address.isEmpty()) QSKIP("dbus-daemon is not installed");
        FakeNotificationService service(m_bus->address);
        for (const bool beforeTheAnswer : {true, false}) {
            // The service may signal before its answer to Notify reaches the notifier.
            service.onNotify = [&](uint id) {
                if (beforeTheAnswer) service.invokeAction(id, QStringLiteral("folder-0"));
                else QTimer::singleShot(0, &service, [&service, id] { service.invokeAction(id, QStringLiteral("folder-0")); });
            };
            // Another notification's signals go to whoever showed it.
            QTimer::singleShot(0, &service, [&service] { service.invokeAction(7, QStringLiteral("default")); });
            // A fresh "client" connection per round, disconnected at the end of the round, so the
            // next round connects anew.
            mtl::ui::DesktopNotifier notifier(QDBusConnection::connectToBus(m_bus->address, QStringLiteral("client")), 60s);
            const NotifyOutcome outcome = notifier.notify(sample());
            QCOMPARE(int(outcome.end), int(NotifyOutcome::End::Action));
            QCOMPARE(QString::fromStdString(outcome.action), QStringLiteral("folder-0"));
            QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        }
        QCOMPARE(service.calls.size(), std::size_t(2));
        const FakeNotificationService::Call& call = service.calls.back();
        QCOMPARE(call.appName, QStringLiteral("Miotlarz"));
        QCOMPARE(call.summary, QStringLiteral("Miotlarz - Monitor Czystości Dysku"));
        QCOMPARE(call.body, QStringLiteral("Znaleziono 3 pliki w folderze /home/u/a&b<c>/"));
        QCOMPARE(call.actions, (QStringList{"default", "Otwórz Miotlarza", "folder-0", "Wyczyść"}));
        // The notifier asks for a notification that does not expire on its own (-1).
        QCOMPARE(call.expireTimeout, -1);
        QVERIFY(service.closed.empty());
    }

    // A closing signal sent after the reply ends the wait as Closed without a withdrawal. With no
    // signal and a 50 ms limit the wait times out, and the notifier withdraws id 43, the second
    // call's number.
    void notifierReportsAClosingAndWithdrawsAnUnansweredOne()
    {
        if (m_bus->address.isEmpty()) QSKIP("dbus-daemon is not installed");
        FakeNotificationService service(m_bus->address);
        const QDBusConnection client = QDBusConnection::connectToBus(m_bus->address, QStringLiteral("client"));

        service.onNotify = [&service](uint id) {
            QTimer::singleShot(0, &service, [&service, id] { service.closeNotification(id); });
        };
        NotifyOutcome outcome = mtl::ui::DesktopNotifier(client, 60s).notify(sample());
        QCOMPARE(int(outcome.end), int(NotifyOutcome::End::Closed));
        QVERIFY(service.closed.empty());

        service.onNotify = {};
        outcome = mtl::ui::DesktopNotifier(client, 50ms).notify(sample());
        QCOMPARE(int(outcome.end), int(NotifyOutcome::End::TimedOut));
        QVERIFY(service.closed == std::vector<uint>{43});
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // With body-markup announced, &, < and > in the body must arrive as entities. onNotify closes
    // the notification at once so notify returns without waiting.
    void notifierEscapesTheBodyForAMarkupService()
    {
        if (m_bus->address.isEmpty()) QSKIP("dbus-daemon is not installed");
        FakeNotificationService service(m_bus->address);
        service.capabilities << QStringLiteral("body-markup");
        service.onNotify = [&service](uint id) { service.closeNotification(id); };
        const QDBusConnection client = QDBusConnection::connectToBus(m_bus->address, QStringLiteral("client"));
        mtl::ui::DesktopNotifier(client, 60s).notify(sample());
        QCOMPARE(service.calls.size(), std::size_t(1));
        QCOMPARE(service.calls[0].body, QStringLiteral("Znaleziono 3 pliki w folderze /home/u/a&amp;b&lt;c&gt;/"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // A bus that runs but has no notification service gives one reason; an address whose socket
    // does not exist gives another. Both end as Unavailable.
    void notifierWithoutServiceOrBusShowsNothing()
    {
        if (m_bus->address.isEmpty()) QSKIP("dbus-daemon is not installed");
        const QDBusConnection client = QDBusConnection::connectToBus(m_bus->address, QStringLiteral("client"));
        NotifyOutcome outcome = mtl::ui::DesktopNotifier(client, 60s).notify(sample());
        QCOMPARE(int(outcome.end), int(NotifyOutcome::End::Unavailable));
        QVERIFY2(outcome.reason.starts_with("no notification service on the session bus"), outcome.reason.c_str());
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));

        const fs::path nowhere = m_dir->path() / "no-bus";
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + QString::fromStdString(nowhere.string()), QStringLiteral("none"));
        outcome = mtl::ui::DesktopNotifier(none, 60s).notify(sample());
        QCOMPARE(int(outcome.end), int(NotifyOutcome::End::Unavailable));
        QVERIFY2(outcome.reason.starts_with("no session bus"), outcome.reason.c_str());
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }

    // Five runs with threshold 0 and no bus. The expected loads 1, 2, 3, 0, 1 show the fourth run
    // analysing and resetting the counter. That run alone writes to standard error, reporting one
    // file. Afterwards no program was started and a.tmp is still in place.
    void monitorCountsItsStartsWithoutASessionBus()
    {
        Setup setup(m_dir->path());
        const QProcessEnvironment environment =
            monitorEnvironment(setup.platform.programFolder(), setup.config, QString());
        const QStringList expectedLoad{"1", "2", "3", "0", "1"};
        for (int start = 0; start < expectedLoad.size(); ++start) {
            QProcess process;
            process.setProcessEnvironment(environment);
            // MTL_MON is a string literal holding the monitor program's path; QStringLiteral needs
            // a literal.
            process.start(QStringLiteral(MTL_MON), {QStringLiteral("--threshold"), QStringLiteral("0")});
            const RunResult run = finish(process);
            QCOMPARE(run.status, 0);
            QCOMPARE(QString::fromStdString(setup.load()), expectedLoad[start]);
            // Only the analysing start has something to say: there is nobody to show it to.
            if (start == 3) {
                QVERIFY2(run.err.startsWith("mtl_mon: no notification shown: no session bus"), qPrintable(run.err));
                QVERIFY2(run.err.contains("(1 plik, 0,0 MB to clean)"), qPrintable(run.err));
            } else {
                QCOMPARE(run.err, QString());
            }
        }
        QVERIFY(!fs::exists(setup.platform.programFolder() / "started"));
        QVERIFY(fs::exists(setup.tree / "a.tmp"));
    }

    // --help succeeds with the usage on standard output; a positional argument exits with code 2
    // and names the argument on standard error before the usage.
    void monitorArgumentsAndHelp()
    {
        QProcess process;
        process.start(QStringLiteral(MTL_MON), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("usage: mtl_mon [--now]"));

        process.start(QStringLiteral(MTL_MON), {QStringLiteral("/home/u/")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().startsWith("mtl_mon: unexpected argument /home/u/\nusage:"));
    }

    // With --now and a threshold of 2999 bytes, the 3000-byte a.tmp is enough to notify. The
    // counter is reset to 0 while the monitor waits for an answer. Invoking action "folder-0" on
    // id 42, the first Notify's number, must end the monitor cleanly and start the program with
    // exactly one argument, the folder. a.tmp must stay untouched.
    void monitorNotifiesAndItsActionStartsTheProgram()
    {
        if (m_bus->address.isEmpty()) QSKIP("dbus-daemon is not installed");
        Setup setup(m_dir->path());
        setup.store("Load", "2");
        FakeNotificationService service(m_bus->address);
        // The monitor starts the program that stands beside it: a copy of it stands beside the
        // stand-in.
        const fs::path monitor = setup.platform.programFolder() / "mtl_mon";
        fs::copy_file(MTL_MON, monitor);
        QProcess process;
        process.setProcessEnvironment(monitorEnvironment(setup.platform.programFolder(), setup.config, m_bus->address));
        process.start(QString::fromStdString(monitor.string()),
                      {QStringLiteral("--now"), QStringLiteral("--threshold"), QStringLiteral("2999")});

        // The fake service lives in this process, so its slots only run while QTRY spins the event
        // loop here.
        QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), std::size_t(1), 30000);
        const std::string folder = setup.tree.string() + "/";
        QCOMPARE(service.calls[0].body,
                 QString::fromStdString("Znaleziono 1 plik do usunięcia (0,0 MB) w folderze " + folder));
        QCOMPARE(QString::fromStdString(setup.load()), QStringLiteral("0"));
        QCOMPARE(process.state(), QProcess::Running);  // waiting for the user

        service.invokeAction(42, QStringLiteral("folder-0"));
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 30000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        const fs::path started = setup.platform.programFolder() / "started";
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(started), 30000);
        QCOMPARE(QString::fromStdString(mtl::test::readFile(started)), QString::fromStdString("1|" + folder));
        QVERIFY(mtl::test::readFile(setup.tree / "a.tmp") == std::string(3000, 'a'));
    }
};

// A non-GUI application object is enough for the event loop that D-Bus and QProcess need.
QTEST_GUILESS_MAIN(MonitorTest)
#include "monitor_test.moc"
