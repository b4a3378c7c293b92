// A desktop notification as the disk monitor shows it: a summary, a body and actions the user
// can pick. Showing one waits until the user picks an action, the notification is closed, or
// the wait ends, so the caller knows what to do next in a single step. The desktop's own
// implementation lives in the window layer; tests answer through a double.
#pragma once

#include <string>
#include <vector>

namespace mtl {

struct NotificationAction {
    std::string key;    // what the notifier reports back; "default" is a click on the message
    std::string label;  // shown on the action's button
};

struct Notification {
    std::string summary;
    std::string body;  // plain text; lines separated by "\n"
    std::vector<NotificationAction> actions;
};

struct NotifyOutcome {
    enum class End {
        Action,       // the user picked an action: `action` holds its key
        Closed,       // dismissed by the user or expired
        TimedOut,     // nobody answered within the notifier's wait; the notification is withdrawn
        Unavailable,  // nothing could be shown (no session bus, no notification service)
    };
    End end = End::Closed;
    std::string action;
    std::string reason;  // why nothing could be shown
};

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual NotifyOutcome notify(const Notification& notification) = 0;
};

} // namespace mtl
