#include "ui/platform/desktopnotifier.h"

#include "ui/platform/pathtext.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace mtl::ui {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Hears the service's two signals. They concern every notification of the desktop, and one
// may come before Notify has told which is ours, so all are kept until the number is known.
class NotificationSignals final : public QObject {
    Q_OBJECT
public:
    struct Event {
        uint id = 0;
        bool action = false;
        QString key;
    };

    std::optional<uint> id;
    std::vector<Event> events;

    // The first signal about our notification.
    const Event* ours() const
    {
        if (!id) return nullptr;
        for (const Event& event : events)
            if (event.id == *id) return &event;
        return nullptr;
    }

signals:
    void heard();

public slots:
    void actionInvoked(uint id, const QString& key)
    {
        events.push_back({id, true, key});
        emit heard();
    }
    void notificationClosed(uint id, uint /*reason*/)
    {
        events.push_back({id, false, {}});
        emit heard();
    }
};

// The two signals reach `heard` for the span of one notification.
class Subscription {
public:
    Subscription(QDBusConnection& bus, NotificationSignals& heard) : m_bus(bus), m_heard(heard) { change(true); }
    ~Subscription() { change(false); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    void change(bool on)
    {
        const std::pair<QString, const char*> signalSlots[] = {
            {QStringLiteral("ActionInvoked"), SLOT(actionInvoked(uint, QString))},
            {QStringLiteral("NotificationClosed"), SLOT(notificationClosed(uint, uint))},
        };
        for (const auto& [name, slot] : signalSlots) {
            // Any sender: the signals come from the service's unique name.
            if (on) m_bus.connect(QString(), kPath, kInterface, name, &m_heard, slot);
            else m_bus.disconnect(QString(), kPath, kInterface, name, &m_heard, slot);
        }
    }

    QDBusConnection& m_bus;
    NotificationSignals& m_heard;
};

// Calls the service and runs the event loop until it answers (the service may live in this
// process, as in tests, so the call must not block the loop).
QDBusMessage callAndWait(QDBusConnection& bus, const QDBusMessage& call)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(DesktopNotifier::kCallTimeout.count())));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

QDBusMessage serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

NotifyOutcome unavailable(const QString& reason)
{
    NotifyOutcome outcome;
    outcome.end = NotifyOutcome::End::Unavailable;
    outcome.reason = toBytes(reason);
    return outcome;
}

} // namespace

DesktopNotifier::DesktopNotifier(std::chrono::milliseconds wait) : m_wait(wait) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, std::chrono::milliseconds wait)
    : m_bus(bus), m_wait(wait)
{
}

NotifyOutcome DesktopNotifier::notify(const Notification& notification)
{
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) return unavailable(QStringLiteral("no session bus (%1)").arg(bus.lastError().message()));

    NotificationSignals heard;
    const Subscription subscription(bus, heard);

    const QDBusMessage capabilities = callAndWait(bus, serviceCall(QStringLiteral("GetCapabilities")));
    if (capabilities.type() != QDBusMessage::ReplyMessage)
        return unavailable(QStringLiteral("no notification service on the session bus (%1)").arg(capabilities.errorMessage()));
    // A service that reads the body as markup would take '<' and '&' of a path for markup.
    QString body = qs(notification.body);
    if (capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup")))
        body = body.toHtmlEscaped();

    QStringList actions;
    for (const NotificationAction& action : notification.actions) actions << qs(action.key) << qs(action.label);
    QDBusMessage call = serviceCall(QStringLiteral("Notify"));
    call << QStringLiteral("Miotlarz") << uint(0) << QString() << qs(notification.summary) << body << actions
         << QVariantMap() << int(-1);
    const QDBusMessage reply = callAndWait(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return unavailable(QStringLiteral("the notification service refused the notification (%1)").arg(reply.errorMessage()));
    heard.id = reply.arguments().value(0).toUInt();

    if (!heard.ours()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&heard, &NotificationSignals::heard, &loop, [&] {
            if (heard.ours()) loop.quit();
        });
        deadline.start(m_wait);
        loop.exec();
    }

    NotifyOutcome outcome;
    if (const NotificationSignals::Event* event = heard.ours()) {
        outcome.end = event->action ? NotifyOutcome::End::Action : NotifyOutcome::End::Closed;
        outcome.action = toBytes(event->key);
        return outcome;
    }
    // Nobody answered: the notification is withdrawn, so a later click finds no one listening.
    QDBusMessage close = serviceCall(QStringLiteral("CloseNotification"));
    close << *heard.id;
    callAndWait(bus, close);
    outcome.end = NotifyOutcome::End::TimedOut;
    return outcome;
}

} // namespace mtl::ui

#include "desktopnotifier.moc"
