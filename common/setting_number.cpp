/*
 * Reads a number from a setting's text, turning a jet::Error from Val into a logged line and an
 * empty result.
 */
#include "common/setting_number.h"

#include <QtGlobal>

#include "common/action_log.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"

std::optional<double> SettingNumber(const QString& text) {
    try {
        return jet::Val(text);
    } catch (const jet::Error& error) {
        // Both texts go into one arg call, so a "%2" inside the setting stays as typed.
        const QString line =
            QStringLiteral("Пропущено значение настройки «%1»: %2 Взято значение по умолчанию.")
                .arg(text, error.description());
        qWarning("%s", qUtf8Printable(line));
        LogAction(line);
        return std::nullopt;
    }
}
