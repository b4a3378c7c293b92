// Test double of the desktop's notifications: records each notification shown and answers
// with the outcome the test scripts, as if the user had picked an action or closed it.
#pragma once

#include "core/integration/notifier.h"

#include <functional>
#include <vector>

namespace mtl::test {

class FakeNotifier : public Notifier {
public:
    NotifyOutcome notify(const Notification& notification) override
    {
        shown.push_back(notification);
        if (onNotify) onNotify(notification);
        return answer;
    }

    // Picks the action with `key`.
    void pick(std::string key)
    {
        answer.end = NotifyOutcome::End::Action;
        answer.action = std::move(key);
    }

    NotifyOutcome answer;  // closed by the user unless set otherwise
    std::vector<Notification> shown;
    // Runs while the notification is "open", to look at the state at that moment.
    std::function<void(const Notification&)> onNotify;
};

} // namespace mtl::test
