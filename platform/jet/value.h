#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace jet {

// Dates are day numbers counted from 30 December 1899, the time of day as the fraction,
// as the engine keeps them; so date arithmetic in SQL works on plain numbers.
double DateToSerial(const QDate& date);
double DateTimeToSerial(const QDateTime& dateTime);
QDate SerialToDate(double serial);
QDateTime SerialToDateTime(double serial);
// The calendar day and time of day a serial names, with no time zone involved: a serial is a
// wall-clock date and time, not an instant. The time is rounded to the millisecond (a time
// that rounds to midnight moves to the next day). False for serials beyond the dates it holds.
bool SplitSerial(double serial, QDate* date, QTime* time);
// dd.MM.yyyy and hh:mm:ss, written directly: the texts of dates and times in every list.
QString DateText(const QDate& date);
QString TimeText(const QTime& time);

enum class ValueType { Null, Boolean, Integer, Double, Text, Date };

// One field or expression value with the conversion rules of the original runtime.
// Yes/no values are held as -1 (true) and 0 (false).
class Value {
public:
    Value() = default;  // Null
    Value(bool value);
    Value(int value);
    Value(std::int64_t value);
    Value(double value);
    Value(const QString& text);
    Value(QString&& text);  // takes the text over, as values read from the database are
    Value(const char* utf8Text);
    static Value Null() { return Value(); }
    static Value Date(double serial);
    static Value Date(const QDate& date);
    static Value Date(const QDateTime& dateTime);

    // The alternatives of data_ are in the order of ValueType.
    ValueType type() const {
        const std::size_t index = data_.index();
        return index <= static_cast<std::size_t>(ValueType::Date) ? static_cast<ValueType>(index)
                                                                  : ValueType::Null;
    }
    bool isNull() const { return type() == ValueType::Null; }
    bool isNumeric() const;  // Boolean, Integer, Double or Date

    // CStr, except that Null gives "" (what callers get by appending "" to a field).
    // Numbers in the shortest form that reads back exactly with "." as the decimal point;
    // dates as dd.MM.yyyy, with " hh:mm:ss" when the time is not midnight (a time alone, on
    // day 0, as hh:mm:ss); yes/no as -1/0.
    QString toString() const;
    // Val of the text form: Null and non-numeric text give 0; a number past the range of a
    // double is an overflow (kOverflow).
    double toDouble() const;
    // CDbl: text must be a number ("." or ","), Null is an error (kInvalidUseOfNull),
    // a number past the range of a double an overflow (kOverflow), other text a type mismatch
    // (kTypeMismatch).
    double cdbl() const;
    // CLng: CDbl rounded half to even to a 32-bit integer.
    std::int32_t clng() const;
    // Whole number by Val then truncation towards zero; Null gives 0 (lenient, never throws).
    std::int32_t toInt() const;
    // Non-zero number or "True"/"-1" text is true; Null and 0 are false.
    bool toBool() const;
    // The value as a date serial (numbers are taken as serials, text is parsed as a date or
    // else as a number); Null and other text give 0.
    double toDateSerial() const;
    QDate toDate() const;
    QDateTime toDateTime() const;

    // Raw access for the layer.
    std::int64_t integer() const;
    double number() const;
    const QString& text() const;

    // Same type and same content (Null equals Null); for tests and caches.
    bool operator==(const Value& other) const;

private:
    struct DateSerial {
        double serial;
    };
    struct Boolean {
        bool value;
    };
    std::variant<std::monostate, Boolean, std::int64_t, double, QString, DateSerial> data_;
};

// VB's Val: leading blanks skipped, digits read with "." as the decimal point up to the first
// character that does not belong to a number; "&H" hex; no number gives 0. A number past the
// range of a double ("1e309") is an overflow (kOverflow).
double Val(const QString& text);
// Like Val, but "," also counts as the decimal point (numbers typed by a Russian user).
double ValLocal(const QString& text);
// VB's Round and CLng rounding: half to even. The decimal form of the value is rounded, so
// 2.675 becomes 2.68 although its binary value lies just below.
double RoundHalfEven(double value, int digits = 0);

// CStr of a number: the shortest form that reads back exactly, "." as the decimal point,
// an exponent ("1E+15", "1.2E-05") only outside 0.0001 .. 1e15.
QString NumberToText(double value);
// Reads a whole text as a number with "." or "," as the decimal point (blanks around it and
// "&H"/"&O" forms allowed); false when the text is not a number or one past the range of a
// double.
bool ParseNumber(const QString& text, double* number);
// Reads a date text: dd.MM.yyyy, yyyy-MM-dd or MM/dd/yyyy (the engine's # literal order),
// each optionally followed by a time hh:mm[:ss]; or a time alone. False when it is no date.
bool ParseDateText(const QString& text, double* serial);

}  // namespace jet
