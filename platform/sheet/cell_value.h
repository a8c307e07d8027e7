#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

#include "platform/jet/value.h"

namespace sheet {

// Cells keep dates as the database does: day numbers counted from 30 December 1899 with the
// time of day as the fraction. One conversion serves both.
using jet::DateTimeToSerial;
using jet::DateToSerial;
using jet::SerialToDate;
using jet::SerialToDateTime;

// What a cell holds, or what a formula gives: nothing, a number, a text, a yes/no value or
// an error code ("#REF!", "#DIV/0!", "#VALUE!", "#NAME?"). A number read from a cell with a
// date format is marked as a date.
class CellValue {
public:
    enum class Type { Empty, Number, Text, Boolean, Error };

    CellValue() = default;
    static CellValue Number(double number);
    static CellValue Date(double serial);
    static CellValue Text(const QString& text);
    static CellValue Boolean(bool value);
    static CellValue Error(const QString& code);

    Type type() const;
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isError() const { return type() == Type::Error; }
    bool isDate() const { return isNumber() && date_; }

    // The number (a yes/no value as 1 or 0; anything else 0).
    double number() const;
    // The text, or the error code; empty for other types.
    QString text() const;
    bool boolean() const;
    QDate toDate() const { return SerialToDate(number()); }
    QDateTime toDateTime() const { return SerialToDateTime(number()); }

    CellValue withDateMark(bool isDate) const;
    bool operator==(const CellValue& other) const;

private:
    struct ErrorCode {
        QString code;
        bool operator==(const ErrorCode&) const = default;
    };
    std::variant<std::monostate, double, QString, bool, ErrorCode> data_;
    bool date_ = false;
};

}  // namespace sheet
