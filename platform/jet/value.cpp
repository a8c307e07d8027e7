/*
 * Holds one field or expression value and converts it between numbers, texts, dates and truth
 * values. To read a text, ReadDecimal or RadixNumber finds the characters of the number, and
 * ParsedDouble turns the decimal ones into a double, infinite past the range. The callers decide
 * what infinity means: Val and cdbl throw, ParseNumber refuses, toInt clamps. Rounding and writing
 * both work from the shortest decimal digits of a double, so they agree with the number people
 * see.
 */
#include "platform/jet/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/jet/error.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/value_bytes.h"
#include "platform/jet/value_decimal.h"

namespace jet {

namespace {

// The power of ten of the leading digit of "digits[.digits][e[sign]digits]": above 0 the
// number is large, below it small.
long long DecimalOrder(std::string_view digits) {
    const std::size_t mantissaEnd = std::min(digits.find_first_of("eE"), digits.size());
    const std::size_t point = std::min(digits.find('.'), mantissaEnd);
    const std::size_t first = digits.find_first_not_of("0.");
    long long order = 0;
    if (first < mantissaEnd) {
        // "12.5" has its point at 2 and its first digit at 0, so the order is 1; "0.001" has them
        // at 1 and 4, which gives -3.
        order = first < point ? static_cast<long long>(point - first - 1)
                              : -static_cast<long long>(first - point);
    }
    if (mantissaEnd < digits.size()) {
        std::size_t i = mantissaEnd + 1;
        const bool negative = i < digits.size() && digits[i] == '-';
        if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
            ++i;
        }
        long long exponent = 0;
        // The bound keeps a long run of exponent digits from overflowing.
        for (; i < digits.size() && exponent < 1'000'000'000; ++i) {
            exponent = exponent * 10 + (digits[i] - '0');
        }
        order += negative ? -exponent : exponent;
    }
    return order;
}

// Reads a number that ReadDecimal or the rounding wrote ("-12.5e3") without the C library's
// locale: under a locale with a decimal comma strtod stops at the point. Past the range of a
// double the result is infinite, below it zero, each with the number's sign, as strtod gives.
double ParsedDouble(std::string_view text) {
    const bool negative = text.starts_with('-');
    // from_chars takes no leading plus, and a range error carries no sign, so the sign is set
    // aside here and put back at the end.
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec ==
        std::errc::result_out_of_range) {
        // On a range error from_chars leaves the number as it was, so the text decides: "1e309"
        // has order 309 and becomes infinity, "1e-400" has order -400 and becomes zero.
        number = DecimalOrder(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -number : number;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// "&H1F" or "&O17" (also "&17"): the value with VB's sign rule (4 hex digits make a 16-bit,
// 8 a 32-bit whole number). `end` receives the position after the digits.
double RadixNumber(QStringView text, qsizetype* end) {
    int radix = 8;
    qsizetype i = 1;
    if (i < text.size() && (text[i] == u'H' || text[i] == u'h')) {
        radix = 16;
        ++i;
    } else if (i < text.size() && (text[i] == u'O' || text[i] == u'o')) {
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if ((c | 0x20) >= u'a' && (c | 0x20) <= u'f') {
            digit = (c | 0x20) - u'a' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        // Another hex digit would push the value past 64 bits. It stays unread, so `end` falls
        // short of the text and ReadWholeNumber refuses it, while Val keeps the value so far.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            break;
        }
        value = value * radix + digit;
    }
    *end = i;
    // The width follows the value, not the count of digits typed: &H7FFF is 32767, &HFFFF is -1,
    // &H10000 is 65536 and &HFFFFFFFF is -1 again.
    if (value <= 0xFFFF) {
        return static_cast<std::int16_t>(value);
    }
    if (value <= 0xFFFFFFFF) {
        return static_cast<std::int32_t>(value);
    }
    return static_cast<double>(value);
}

// Reads a decimal number at the start of `text` (no blanks inside); returns the number of
// characters used, 0 when there is no digit.
qsizetype ReadDecimal(QStringView text, bool allowComma, double* number) {
    std::string ascii;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ascii += static_cast<char>(text[i].unicode());
        ++i;
    }
    bool anyDigit = false;
    auto readDigits = [&] {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ascii += static_cast<char>(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    };
    readDigits();
    if (i < text.size() && (text[i] == u'.' || (allowComma && text[i] == u','))) {
        ascii += '.';
        ++i;
        readDigits();
    }
    if (!anyDigit) {
        *number = 0;
        return 0;
    }
    if (i < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
            ++j;
        }
        // The exponent letter counts only with a digit behind it: "12e" and "12e+" both end after
        // "12", and the rest is left to the caller as unread text.
        if (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
            ascii += 'e';
            ascii += static_cast<char>(text[i + 1].unicode());
            for (j = i + 2; j < text.size() && text[j] >= u'0' && text[j] <= u'9'; ++j) {
                ascii += static_cast<char>(text[j].unicode());
            }
            i = j;
        }
    }
    *number = ParsedDouble(ascii);
    return i;
}

// Val's reading, infinite past the range of a double.
double ReadLeadingNumber(const QString& text, bool allowComma) {
    QString compact;
    compact.reserve(text.size());
    // Blanks go from the whole text, not only its front, so "1 234" reads as 1234 here, whereas
    // ReadWholeNumber trims just the ends and refuses it.
    for (QChar c : text) {
        if (!IsBlank(c)) {
            compact += c;
        }
    }
    if (compact.startsWith(u'&')) {
        qsizetype end = 0;
        return RadixNumber(compact, &end);
    }
    double number = 0;
    ReadDecimal(compact, allowComma, &number);
    return number;
}

double ValImpl(const QString& text, bool allowComma) {
    const double number = ReadLeadingNumber(text, allowComma);
    if (std::isinf(number)) {
        throw detail::MakeError(kOverflow);
    }
    return number;
}

// The whole of `text` as a number; the number may be infinite when its digits lie past the
// range of a double.
bool ReadWholeNumber(const QString& text, double* number) {
    QStringView view = QStringView(text).trimmed();
    if (view.isEmpty()) {
        return false;
    }
    qsizetype used = 0;
    if (view.startsWith(u'&')) {
        *number = RadixNumber(view, &used);
        return used == view.size() && used > 1;
    }
    used = ReadDecimal(view, true, number);
    return used > 0 && used == view.size();
}

[[noreturn]] void ThrowTypeMismatch() {
    throw detail::MakeError(kTypeMismatch);
}

}  // namespace

double Val(const QString& text) {
    return ValImpl(text, false);
}

double ValLocal(const QString& text) {
    return ValImpl(text, true);
}

// Whole values return at once, ScaledWhole settles those clearly away from a half, and the rest
// are rounded on their decimal digits. 2.675 to 2 places scales to about 267.5, too close to a
// half, so its digits "2675" are cut to "267", raised to the even "268" and read back from
// "268e-2".
double RoundHalfEven(double value, int digits) {
    // A whole number has no decimals to round, and most rounded quantities are whole.
    if (!std::isfinite(value) || value == 0 || (digits >= 0 && value == std::floor(value))) {
        return value;
    }
    // 3.14159 to 2 places scales to 314.159, so 314 / 100 gives 3.14. Negative `digits` get no
    // result here and go on to the decimal route.
    if (const std::optional<double> whole = detail::ScaledWhole(value, digits)) {
        // A quotient of two exact numbers reads back as the rounded digits' text does; a
        // result of zero has no sign, as the text "0" has none.
        return *whole == 0 ? 0.0 : *whole / detail::PowerOfTen(digits);
    }
    detail::DecimalDigits decimal = detail::ShortestDigits(value);
    // The left side is the count of digits kept. When it covers them all there is nothing to cut:
    // 0.25 to 2 places keeps 2 of 2.
    if (decimal.exponent + 1 + digits >= static_cast<int>(decimal.digits.size())) {
        return value;
    }
    std::string multiple = detail::RoundedMultiple(decimal, digits, detail::HalfRounding::ToEven);
    // Everything was rounded away, as when 4 is rounded to tens; without this the text below would
    // be "e1", with no digits to read.
    if (multiple.empty()) {
        return 0.0;
    }
    return ParsedDouble((decimal.negative ? "-" : "") + multiple + "e" + std::to_string(-digits));
}

QString NumberToText(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    const std::string text = FiniteNumberText(value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FiniteNumberText(double value) {
    // Also catches negative zero, which would otherwise be written "-0".
    if (value == 0) {
        return "0";
    }
    detail::DecimalDigits decimal = detail::ShortestDigits(value);
    const std::string& digits = decimal.digits;
    const int count = static_cast<int>(digits.size());
    const int exponent = decimal.exponent;
    std::string out = decimal.negative ? "-" : "";
    // The exponent places the point: digits "12" with -4 give 0.00012, "15" with 3 give 1500,
    // "125" with 1 give 12.5. At 15 the E form takes over.
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(-exponent - 1, '0');
            out += digits;
        } else if (exponent + 1 >= count) {
            out += digits;
            out.append(exponent + 1 - count, '0');
        } else {
            out += digits.substr(0, exponent + 1);
            out += '.';
            out += digits.substr(exponent + 1);
        }
    } else {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        std::string power = std::to_string(std::abs(exponent));
        if (power.size() < 2) {
            power.insert(power.begin(), '0');
        }
        out += power;
    }
    return out;
}

bool ParseNumber(const QString& text, double* number) {
    // ReadWholeNumber writes to its target even when it refuses the text, so a local takes the
    // result and the caller's number stays as it was on failure.
    double read = 0;
    if (!ReadWholeNumber(text, &read) || std::isinf(read)) {
        return false;
    }
    *number = read;
    return true;
}

Value::Value(bool value) : data_(Boolean{value}) {}
Value::Value(int value) : data_(static_cast<std::int64_t>(value)) {}
Value::Value(std::int64_t value) : data_(value) {}
Value::Value(double value) : data_(value) {}
Value::Value(const QString& text) : data_(text) {}
Value::Value(QString&& text) : data_(std::move(text)) {}
// Without this overload a string literal would become a bool, a built-in conversion that C++
// prefers to making a QString. A null pointer leaves the value Null.
Value::Value(const char* utf8Text) {
    if (utf8Text != nullptr) {
        data_ = QString::fromUtf8(utf8Text);
    }
}

Value Value::Date(double serial) {
    Value value;
    value.data_ = DateSerial{serial};
    return value;
}

Value Value::Date(const QDate& date) {
    return date.isValid() ? Date(DateToSerial(date)) : Value();
}

Value Value::Date(const QDateTime& dateTime) {
    return dateTime.isValid() ? Date(DateTimeToSerial(dateTime)) : Value();
}

bool Value::isNumeric() const {
    ValueType t = type();
    return t != ValueType::Null && t != ValueType::Text;
}

QString Value::toString() const {
    switch (type()) {
        case ValueType::Null:
            return {};
        case ValueType::Boolean:
            return std::get<Boolean>(data_).value ? QStringLiteral("-1") : QStringLiteral("0");
        case ValueType::Integer:
            return QString::number(std::get<std::int64_t>(data_));
        case ValueType::Double:
            return NumberToText(std::get<double>(data_));
        case ValueType::Text:
            return std::get<QString>(data_);
        case ValueType::Date: {
            const double serial = std::get<DateSerial>(data_).serial;
            QDate date;
            QTime time;
            if (!SplitSerial(serial, &date, &time)) {
                return NumberToText(serial);
            }
            // The text shows no less than a second, so a shorter time counts as midnight and the
            // date stands alone.
            const bool hasTime = time.msecsSinceStartOfDay() >= 1000;
            if (!hasTime) {
                return DateText(date);
            }
            // Day 0 with a time is a time alone: 0.5 gives "12:00:00", while 1.5 gives the date as
            // well.
            if (std::floor(serial) == 0) {
                return TimeText(time);
            }
            return DateText(date) + u' ' + TimeText(time);
        }
    }
    return {};
}

double Value::toDouble() const {
    if (type() == ValueType::Text) {
        return Val(std::get<QString>(data_));
    }
    return number();
}

// Text is tried as a number, then as a date, then as True or False. "01.02.2024" reads as a number
// only up to "01.02", so it is not a whole number and goes on to the date forms.
double Value::cdbl() const {
    switch (type()) {
        case ValueType::Null:
            throw detail::MakeError(kInvalidUseOfNull);
        case ValueType::Text: {
            const QString& text = std::get<QString>(data_);
            double result = 0;
            if (ReadWholeNumber(text, &result)) {
                if (std::isinf(result)) {
                    throw detail::MakeError(kOverflow);
                }
                return result;
            }
            if (ParseDateText(text, &result)) {
                return result;
            }
            QString word = text.trimmed();
            if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                return -1;
            }
            if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                return 0;
            }
            ThrowTypeMismatch();
        }
        default:
            return number();
    }
}

std::int32_t Value::clng() const {
    double rounded = RoundHalfEven(cdbl());
    // The range is checked after rounding: 2147483647.4 fits, while 2147483647.5 rounds to the
    // even 2147483648 and overflows. The negated test also catches NaN, which fails both
    // comparisons.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw detail::MakeError(kOverflow);
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t Value::toInt() const {
    // Text past the range of a double is clamped as a number past the range of an int is.
    double number = std::trunc(type() == ValueType::Text
                                   ? ReadLeadingNumber(std::get<QString>(data_), false)
                                   : this->number());
    // Clamping comes before the cast, which is undefined for a double outside the int range. The
    // negated test lets NaN in here too, where it becomes 0.
    if (!(number >= std::numeric_limits<std::int32_t>::min())) {
        return std::isnan(number) ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    if (number > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(number);
}

bool Value::toBool() const {
    switch (type()) {
        case ValueType::Null:
            return false;
        case ValueType::Boolean:
            return std::get<Boolean>(data_).value;
        case ValueType::Text: {
            QString word = std::get<QString>(data_).trimmed();
            if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                return true;
            }
            // Other text must be a number as a whole: "12 apples" is false, though Val would read
            // 12 from it.
            double number = 0;
            return ParseNumber(word, &number) && number != 0;
        }
        default:
            return number() != 0;
    }
}

double Value::toDateSerial() const {
    if (type() != ValueType::Text) {
        return number();
    }
    const QString& text = std::get<QString>(data_);
    double serial = 0;
    // The order is the reverse of cdbl's: date forms come first, and a plain number such as
    // "45000" is the fallback.
    if (ParseDateText(text, &serial) || ParseNumber(text, &serial)) {
        return serial;
    }
    return 0;
}

QDate Value::toDate() const {
    // Null is caught here because its serial would be 0, which names a real day, 30 December 1899.
    return isNull() ? QDate() : SerialToDate(toDateSerial());
}

QDateTime Value::toDateTime() const {
    return isNull() ? QDateTime() : SerialToDateTime(toDateSerial());
}

std::int64_t Value::integer() const {
    switch (type()) {
        case ValueType::Integer:
            return std::get<std::int64_t>(data_);
        case ValueType::Boolean:
            return std::get<Boolean>(data_).value ? -1 : 0;
        case ValueType::Text:
            return toInt();
        case ValueType::Null:
            return 0;
        default: {
            double value = std::trunc(number());
            // 9.2e18 lies just under 2^63, from which on the cast is undefined; numbers that large
            // and NaN give 0.
            if (!(std::fabs(value) < 9.2e18)) {
                return 0;
            }
            return static_cast<std::int64_t>(value);
        }
    }
}

// Null gives 0, but Text goes through Val and can throw kOverflow, so toInt and integer deal with
// text before they come here.
double Value::number() const {
    switch (type()) {
        case ValueType::Boolean:
            return std::get<Boolean>(data_).value ? -1.0 : 0.0;
        case ValueType::Integer:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case ValueType::Double:
            return std::get<double>(data_);
        case ValueType::Date:
            return std::get<DateSerial>(data_).serial;
        case ValueType::Text:
            return Val(std::get<QString>(data_));
        default:
            return 0.0;
    }
}

const QString& Value::text() const {
    // Gives the returned reference something lasting to point at when the value holds no text.
    static const QString kEmpty;
    const QString* text = std::get_if<QString>(&data_);
    return text != nullptr ? *text : kEmpty;
}

// Types are compared before content, so Integer 1 and Double 1.0 differ, although number() gives
// the same for both.
bool Value::operator==(const Value& other) const {
    if (type() != other.type()) {
        return false;
    }
    switch (type()) {
        case ValueType::Null:
            return true;
        case ValueType::Text:
            return text() == other.text();
        default:
            return number() == other.number();
    }
}

}  // namespace jet
