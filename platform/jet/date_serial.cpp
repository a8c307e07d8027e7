/*
 * Turns dates and times into doubles and back: the floor of a serial counts days from kEpoch and
 * the rest is the elapsed share of that day, before the epoch too, so -0.25 is 18:00 on
 * 29.12.1899. Texts pass through ReadParts into a QDate and a fraction, which ParseDateText adds
 * up; the text writers share PutDigits. No state is changed between calls. Unusable input gives
 * false or an invalid date, but 0.0 in the conversions to a serial.
 */
#include "platform/jet/value.h"

#include <cmath>

#include "platform/jet/value_bytes.h"

// Date serials and the texts of dates and times: the day numbers the engine keeps dates as,
// converted from and to calendar dates, read from texts and written as the lists show them.

namespace jet {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86400000;
// Beyond year 9999 either way; larger serials are no dates.
constexpr double kMaxSerial = 3000000.0;

// Goes by the digits typed, not the value: "29" gives 2029 and "30" gives 1930, while "0029" stays
// the year 29.
int ExpandYear(int year, qsizetype digits) {
    if (digits > 2) {
        return year;
    }
    return year < 30 ? 2000 + year : 1900 + year;
}

// Succeeds only with exactly `count` pieces of one to four ASCII digits, so a value cannot pass
// 9999. A failed read may leave the arrays partly filled.
bool ReadParts(QStringView text, QChar separator, int* parts, qsizetype* lengths, int count) {
    int n = 0;
    for (QStringView piece : text.split(separator)) {
        if (n == count || piece.isEmpty() || piece.size() > 4) {
            return false;
        }
        int value = 0;
        for (QChar c : piece) {
            if (c < u'0' || c > u'9') {
                return false;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        lengths[n] = piece.size();
        parts[n++] = value;
    }
    return n == count;
}

// The separator sets the order: "03.04.2024" is 3 April, "03/04/2024" is 4 March. Days the
// calendar lacks, such as 31.02, fail in the final isValid.
bool ParseDatePart(QStringView text, QDate* date) {
    int parts[3];
    qsizetype lengths[3];
    int day = 0, month = 0, year = 0;
    if (text.contains(u'.')) {
        if (!ReadParts(text, u'.', parts, lengths, 3)) {
            return false;
        }
        day = parts[0];
        month = parts[1];
        year = ExpandYear(parts[2], lengths[2]);
    } else if (text.contains(u'-')) {
        if (!ReadParts(text, u'-', parts, lengths, 3) || lengths[0] != 4) {
            return false;
        }
        year = parts[0];
        month = parts[1];
        day = parts[2];
    } else if (text.contains(u'/')) {
        if (!ReadParts(text, u'/', parts, lengths, 3)) {
            return false;
        }
        month = parts[0];
        day = parts[1];
        year = ExpandYear(parts[2], lengths[2]);
    } else {
        return false;
    }
    *date = QDate(year, month, day);
    return date->isValid();
}

bool ParseTimePart(QStringView text, double* fraction) {
    int parts[3] = {0, 0, 0};
    qsizetype lengths[3];
    // "12:30" fails as three parts but leaves parts[2] at 0, so the second try reads it as
    // 12:30:00.
    if (!ReadParts(text, u':', parts, lengths, 3) && !ReadParts(text, u':', parts, lengths, 2)) {
        return false;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return false;
    }
    *fraction = (parts[0] * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
    return true;
}

// `value` (not negative) as exactly `width` decimal digits.
template <typename Char>
void PutDigits(Char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<Char>('0' + value % 10);
        value /= 10;
    }
}

// "dd.MM.yyyy" of a date of the years 1 to 9999; false for any other date.
template <typename Char>
bool PutDateText(const QDate& date, Char* out) {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // An invalid QDate reports year 0 and is refused here too, before anything is written to
    // `out`.
    if (year < 1 || year > 9999) {
        return false;
    }
    PutDigits(out, day, 2);
    out[2] = '.';
    PutDigits(out + 3, month, 2);
    out[5] = '.';
    PutDigits(out + 6, year, 4);
    return true;
}

}  // namespace

// The 0.0 of an invalid date is also the serial of 30.12.1899; a caller that must tell them apart
// checks the date first.
double DateToSerial(const QDate& date) {
    return date.isValid() ? static_cast<double>(kEpoch.daysTo(date)) : 0.0;
}

double DateTimeToSerial(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        return 0.0;
    }
    return DateToSerial(dateTime.date()) +
           dateTime.time().msecsSinceStartOfDay() / static_cast<double>(kMsecsPerDay);
}

QDate SerialToDate(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > kMaxSerial) {
        return {};
    }
    // Truncating instead of flooring would move -0.25 from 29.12.1899 to 30.12.1899.
    return kEpoch.addDays(static_cast<qint64>(std::floor(serial)));
}

bool SplitSerial(double serial, QDate* date, QTime* time) {
    if (!std::isfinite(serial) || std::fabs(serial) > kMaxSerial) {
        return false;
    }
    double day = std::floor(serial);
    qint64 msecs = std::llround((serial - day) * kMsecsPerDay);
    // Rounding can fill the whole day: 1.999999999999 gives 86400000 ms, which QTime cannot hold,
    // so it becomes midnight of day 2.
    if (msecs >= kMsecsPerDay) {
        day += 1;
        msecs -= kMsecsPerDay;
    }
    *date = kEpoch.addDays(static_cast<qint64>(day));
    *time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
    return true;
}

QDateTime SerialToDateTime(double serial) {
    QDate date;
    QTime time;
    if (!SplitSerial(serial, &date, &time)) {
        return {};
    }
    return QDateTime(date, time);
}

QString DateText(const QDate& date) {
    QString text(10, Qt::Uninitialized);
    if (!PutDateText(date, text.data())) {
        return date.toString(QStringLiteral("dd.MM.yyyy"));  // the rare years keep Qt's form
    }
    return text;
}

// Refuses serials with a time of day. `out` needs room for ten characters; no terminating zero is
// added.
bool WholeDayText(double serial, char* out) {
    if (!std::isfinite(serial) || std::fabs(serial) > kMaxSerial || serial != std::floor(serial)) {
        return false;
    }
    return PutDateText(kEpoch.addDays(static_cast<qint64>(serial)), out);
}

// Milliseconds are cut off, not rounded.
QString TimeText(const QTime& time) {
    QString text(8, Qt::Uninitialized);
    QChar* out = text.data();
    PutDigits(out, time.hour(), 2);
    out[2] = u':';
    PutDigits(out + 3, time.minute(), 2);
    out[5] = u':';
    PutDigits(out + 6, time.second(), 2);
    return text;
}

// `serial` is written only on success: "01.01.1900 06:00" gives 2.25.
bool ParseDateText(const QString& text, double* serial) {
    QStringView view = QStringView(text).trimmed();
    if (view.isEmpty()) {
        return false;
    }
    qsizetype blank = view.indexOf(u' ');
    QStringView datePart = blank < 0 ? view : view.left(blank);
    QStringView timePart = blank < 0 ? QStringView() : view.mid(blank + 1).trimmed();
    double fraction = 0;
    // A time alone falls on day 0, so "18:00" gives 0.75.
    if (blank < 0 && datePart.contains(u':')) {
        if (!ParseTimePart(datePart, &fraction)) {
            return false;
        }
        *serial = fraction;
        return true;
    }
    QDate date;
    if (!ParseDatePart(datePart, &date)) {
        return false;
    }
    if (!timePart.isEmpty() && !ParseTimePart(timePart, &fraction)) {
        return false;
    }
    *serial = DateToSerial(date) + fraction;
    return true;
}

}  // namespace jet
