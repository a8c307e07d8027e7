/*
 * Builds a signatory's short name from database values, stopping at the first missing part.
 */
#include "common/short_name.h"

namespace {

QString Initial(const jet::Value& name) {
    // The initial is capitalised even when the name is stored in lower case.
    return name.toString().left(1).toUpper() + QLatin1Char('.');
}

}  // namespace

QString SignatoryShortName(const jet::Value& surname, const jet::Value& givenName,
                           const jet::Value& patronymic, const QString& betweenInitials) {
    if (surname.isNull()) {
        return QString();
    }
    QString name = surname.toString() + QLatin1Char(' ');
    if (givenName.isNull()) {
        // The blank after the surname stays, and a patronymic is ignored here.
        return name;
    }
    name += Initial(givenName);
    if (!patronymic.isNull()) {
        name += betweenInitials + Initial(patronymic);
    }
    return name;
}
