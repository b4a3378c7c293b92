// The one way the window layer connects a signal to a handler: the handler runs at its
// boundary (runGuarded), so a failure it did not foresee becomes the general error report
// and the program goes on. The handler is a member function of the receiver, or a callable
// that takes the signal's arguments or none.
#pragma once

#include "ui/platform/errorreport.h"

#include <QObject>

#include <type_traits>

namespace mtl::ui {

template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, Dialogs& dialogs,
                                       Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, &dialogs, handler](const auto&... arguments) {
        runGuarded(dialogs, [&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)();
            else if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                handler(arguments...);
            else
                handler();
        });
    });
}

} // namespace mtl::ui
