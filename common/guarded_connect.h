#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/command_barrier.h"

// Every slot a window's button, box, list or action runs is connected here, so that what it
// lets through is shown and logged (RunGuarded) at the slot itself and the program goes on.
// Catching it any later is not sound: the Qt widget code between the slot and the event loop
// is built without exceptions and would be left with its cleanups skipped.

// The command a failure message names: an action's or a button's text, else the control's
// tooltip, else the title of its window, or of the slot's own window for a sender that is no
// control (a timer).
QString GuardedCommandName(const QObject* sender, const QObject* context);

namespace guarded_connect_detail {

template <typename Slot, typename Arguments, std::size_t... I>
constexpr bool TakesLeading(std::index_sequence<I...>) {
    return std::is_invocable_v<const Slot&, std::tuple_element_t<I, Arguments>...>;
}

// Calls `slot` with as many of the signal's leading arguments as it takes, as Qt's own
// connection does.
template <std::size_t N, typename Slot, typename Arguments>
void CallWithLeading(const Slot& slot, Arguments& arguments) {
    if constexpr (TakesLeading<Slot, Arguments>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(slot, std::get<I>(arguments)...);
        }
        (std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        CallWithLeading<N - 1>(slot, arguments);
    } else {
        static_assert(N > 0, "the slot takes none of the signal's leading arguments");
    }
}

}  // namespace guarded_connect_detail

// Cuts every connection from `window`'s children (lists, their models, boxes) to `window`: its
// destructor calls it first. The children are destroyed after the window's own part is gone, and
// what they send then (a model reset, a box losing its focus) must not reach it.
void CutSignalsOfChildren(QObject* window);

// QObject::connect of `signal` to the function object `slot` living as long as `context`.
template <typename Sender, typename Signal, typename Slot>
requires(!std::is_member_function_pointer_v<Slot>) QMetaObject::Connection
    ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, Slot slot) {
    return QObject::connect(
        sender, signal, context,
        [sender, context, slot = std::move(slot)](auto&&... signalArguments) -> void {
            auto arguments = std::forward_as_tuple(signalArguments...);
            RunGuarded([sender, context] { return GuardedCommandName(sender, context); }, [&] {
                guarded_connect_detail::CallWithLeading<sizeof...(signalArguments)>(slot,
                                                                                    arguments);
            });
        });
}

// QObject::connect of `signal` to the member function `method` of `receiver`.
template <typename Sender, typename Signal, typename Receiver, typename Method>
requires std::is_member_function_pointer_v<Method> QMetaObject::Connection ConnectGuarded(
    const Sender* sender, Signal signal, Receiver* receiver, Method method) {
    return ConnectGuarded(
        sender, signal, static_cast<const QObject*>(receiver),
        [receiver, method](auto&&... arguments)
            -> decltype(std::invoke(method, receiver,
                                    std::forward<decltype(arguments)>(arguments)...)) {
            return std::invoke(method, receiver, std::forward<decltype(arguments)>(arguments)...);
        });
}
