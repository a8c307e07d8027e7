#include "calc/sql_values.h"

#include "platform/jet/value.h"

QString SqlNumber(double value) {
    return jet::NumberToText(value);
}

QString SqlDate(const QDate& date) {
    return QLatin1Char('#') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
}

QString SqlUpToEndOf(const QDate& date) {
    return QLatin1Char('<') + SqlDate(date.addDays(1));
}

QString SqlSingle(float value) {
    return QString::number(static_cast<double>(value), 'g', 7);
}
