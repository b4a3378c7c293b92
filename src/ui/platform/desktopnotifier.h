// The desktop's notifications for the disk monitor: the freedesktop notification service
// (org.freedesktop.Notifications) over the session bus. Showing one runs a local event loop
// until the service reports an action or the closing of the notification, or the wait ends,
// in which case the notification is withdrawn. No bus or no service: nothing is shown and the
// outcome says why.
#pragma once

#include "core/integration/notifier.h"

#include <QDBusConnection>

#include <chrono>
#include <optional>

namespace mtl::ui {

class DesktopNotifier final : public Notifier {
public:
    // On the session bus, connected when the first notification is shown.
    explicit DesktopNotifier(std::chrono::milliseconds wait);
    // On the given bus (tests run a private one).
    DesktopNotifier(const QDBusConnection& bus, std::chrono::milliseconds wait);

    NotifyOutcome notify(const Notification& notification) override;

    // How long a call to the service may take; a service the bus starts on demand gets the
    // time to start.
    static constexpr std::chrono::milliseconds kCallTimeout{10000};

private:
    std::optional<QDBusConnection> m_bus;
    std::chrono::milliseconds m_wait;
};

} // namespace mtl::ui
