#include "common/command_barrier.h"

#include <exception>

#include "common/action_log.h"
#include "common/message_box.h"
#include "platform/jet/error.h"

namespace {

void Report(const QString& command, const QString& failure) {
    const QString text = QStringLiteral("Команда «%1» не выполнена: %2").arg(command, failure);
    LogAction(text);
    ui::MsgBox(text, ui::Icon::Critical);
}

}  // namespace

bool RunGuarded(const QString& command, const std::function<void()>& action) {
    return RunGuarded([&command] { return command; }, action);
}

bool RunGuarded(const std::function<QString()>& command, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const jet::Error& error) {
        // A failure of the file or the disk says in its own words what the user can do; the
        // engine's number would only stand in its way.
        Report(command(),
               error.cause() == jet::Error::Cause::Storage
                   ? error.description()
                   : QStringLiteral("ошибка %1 — %2").arg(error.number()).arg(error.description()));
    } catch (const std::exception& error) {
        Report(command(), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Report(command(), QStringLiteral("неизвестная ошибка"));
    }
    return false;
}
