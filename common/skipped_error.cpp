#include "common/skipped_error.h"

#include <QtGlobal>

#include "common/action_log.h"

void LogSkippedError(const jet::Error& error) {
    const QString text = QStringLiteral("Пропущена ошибка базы данных %1: %2")
                             .arg(error.number())
                             .arg(error.description());
    qWarning("%s", qUtf8Printable(text));
    LogAction(text);
}
