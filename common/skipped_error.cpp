/*
 * Logs database errors that routines pass over; the two entry points differ in whether a storage
 * failure is thrown on.
 */
#include "common/skipped_error.h"

#include <QtGlobal>

#include "common/action_log.h"

namespace {

void WriteSkippedError(const jet::Error& error) {
    const QString text = QStringLiteral("Пропущена ошибка базы данных %1: %2")
                             .arg(error.number())
                             .arg(error.description());
    qWarning("%s", qUtf8Printable(text));
    LogAction(text);
}

}  // namespace

void LogSkippedError(const jet::Error& error) {
    if (error.cause() == jet::Error::Cause::Storage) {
        // Throws the parameter, so callers get a copy of the error.
        throw error;
    }
    WriteSkippedError(error);
}

void SkipSpeedUpStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const jet::Error& error) {
        // Bypasses LogSkippedError, which would throw a storage failure on.
        WriteSkippedError(error);
    }
}
