#include "printforms/person_names.h"

QString PersonShortName(const jet::Recordset& inf, const QString& suffix) {
    QStringList parts;
    const QString surname = inf.value(QStringLiteral("fam") + suffix).toString().trimmed();
    if (!surname.isEmpty()) {
        parts << surname;
    }
    for (const QString& part : {QStringLiteral("Im"), QStringLiteral("Otch")}) {
        const QString text = inf.value(part + suffix).toString().trimmed();
        if (!text.isEmpty()) {
            parts << text.left(1).toUpper() + QLatin1Char('.');
        }
    }
    return parts.join(QLatin1Char(' '));
}
