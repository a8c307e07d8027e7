/*
 * Turns the text of a date literal into a serial number: days in the whole part, time of day in
 * the fraction. The text is cut at spaces and each piece is sorted by its look into date, time or
 * am/pm, so their order is free. The date and time helpers then check their own piece, and a false
 * result leaves the caller's serial unwritten.
 */
#include <QDate>
#include <QStringList>
#include <QTime>

#include "platform/jet/sql_parser.h"
#include "platform/jet/value.h"

namespace jet::detail {

namespace {

bool ParseDatePart(const QString& text, QDate* date) {
    const QChar separator = text.contains(u'/') ? u'/' : u'-';
    const QStringList fields = text.split(separator);
    if (fields.size() != 3)
        return false;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = fields[i].toInt(&ok);
        if (!ok || fields[i].isEmpty() || fields[i].size() > 4)
            return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // A four-character first field is what marks year-first order; 2024-03-05 and 03/05/2024 both
    // give 5 March.
    if (fields[0].size() == 4) {  // yyyy-mm-dd, yyyy/mm/dd
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {  // the engine reads mm/dd/yyyy whatever the system's settings
        month = numbers[0];
        day = numbers[1];
        year = numbers[2];
        // Short years fall in 1930 to 2029: 29 becomes 2029 and 30 becomes 1930.
        if (fields[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    *date = QDate(year, month, day);
    return date->isValid();
}

bool ParseTimePart(const QString& text, const QString& meridiem, double* fraction) {
    const QStringList fields = text.split(u':');
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < fields.size(); ++i) {
        bool ok = false;
        numbers[i] = fields[i].toInt(&ok);
        if (!ok || fields[i].isEmpty())
            return false;
    }
    int hour = numbers[0];
    if (!meridiem.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        const bool pm = meridiem.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0;
        // The remainder maps 12 to 0 first, so 12 am is hour 0, 12 pm is 12 and 1 pm is 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime time(hour, numbers[1], numbers[2]);
    if (!time.isValid())
        return false;
    *fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

}  // namespace

bool ParseDateLiteral(const QString& text, double* serial) {
    QString datePart;
    QString timePart;
    QString meridiem;
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& part : parts) {
        QString* slot = &datePart;
        if (part.contains(u':')) {
            slot = &timePart;
        } else if (part.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0 ||
                   part.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0) {
            slot = &meridiem;
        }
        // A second piece of the same kind, such as two times, rejects the literal.
        if (!slot->isEmpty())
            return false;
        *slot = part;
    }
    if (!meridiem.isEmpty() && timePart.isEmpty())
        return false;
    // A time without a date counts from zero, so 18:00 alone gives 0.75. For a date whose serial
    // is -2, 06:00 gives -2.25.
    double value = 0;
    if (!datePart.isEmpty()) {
        QDate date;
        if (!ParseDatePart(datePart, &date))
            return false;
        value = DateToSerial(date);
    }
    if (!timePart.isEmpty()) {
        double fraction = 0;
        if (!ParseTimePart(timePart, meridiem, &fraction))
            return false;
        // Before 30 December 1899 the serial is negative and the time still counts forward.
        value += value < 0 ? -fraction : fraction;
    }
    *serial = value;
    return true;
}

}  // namespace jet::detail
