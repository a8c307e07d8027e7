/*
 * Turns a value and a Format pattern into display text with Russian separators and month names,
 * for C++ through FormatValue and for SQL through the "format" function. A pattern is first read
 * into a PatternPlan that fixes its kind and, for numbers, its parsed sections; FormatWithPlan
 * then applies the plan to the value. The last plan is kept per thread, once by QString for the
 * general road and once by raw bytes for SQL rows. In SQL, FormatRowValue answers the frequent
 * cases straight from SQLite's values and returns false for the rest, which FormatFunction covers.
 */
#include "platform/jet/functions_format.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/functions_sqlite.h"
#include "platform/jet/value_bytes.h"
#include "platform/jet/value_decimal.h"

namespace jet {

namespace {

// Fixed to Russian, so the output does not follow the system's locale; built on first use and then
// shared.
const QLocale& Russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

constexpr QChar kDecimalComma = u',';
// A no-break space, so that a grouped number is not wrapped in the middle.
constexpr QChar kThousandsBlank = u'\u00A0';

QString GeneralNumber(double number) {
    return NumberToText(number).replace(u'.', kDecimalComma);
}

// Splits a pattern at `separator` outside quotes and escapes.
QStringList Sections(const QString& pattern) {
    // Starts with one empty section, so even an empty pattern yields a section and FormatNumber
    // may read sections[0] unchecked.
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            // The backslash stays with its character because TakeLiteral removes it later:
            // `0\;0;-0` splits into `0\;0` and `-0`. Quotes are kept for the same reason.
            sections.last() += c;
            c = pattern[++i];
        } else if (c == u';' && !quoted) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// A literal character of a pattern at `i` (quoted text, an escaped character or a plain
// one): appends it to `out` and advances `i`; false when the character has a meaning.
bool TakeLiteral(const QString& pattern, qsizetype& i, const QString& meaningful, QString* out) {
    QChar c = pattern[i];
    if (c == u'"') {
        qsizetype close = pattern.indexOf(u'"', i + 1);
        if (close < 0) {
            // An unclosed quote runs to the end of the pattern. The index then lands one past the
            // size, so callers must loop on `i < size()` and not test for equality.
            close = pattern.size();
        }
        *out += QStringView(pattern).mid(i + 1, close - i - 1);
        i = close + 1;
        return true;
    }
    if (c == u'\\') {
        if (i + 1 < pattern.size()) {
            *out += pattern[i + 1];
        }
        // A lone backslash at the end adds nothing and also leaves the index one past the size.
        i += 2;
        return true;
    }
    // Checked only after quotes and escapes, which is how a pattern can print a character that
    // otherwise has a meaning.
    if (meaningful.contains(c, Qt::CaseInsensitive)) {
        return false;
    }
    *out += c;
    ++i;
    return true;
}

// ---- numbers ----

// A number section's placeholders and literal texts, as read once for a pattern.
struct NumberSection {
    bool written = false;  // the section's text is not empty
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    // Zeros are decimal places that are always printed; hashes are places dropped again while they
    // end in 0.
    int decimalZeros = 0;
    int decimalHashes = 0;
    bool grouping = false;
    bool point = false;
    bool percent = false;
    bool anyPlaceholder = false;
};

// Reads "#,##0.00" as grouping, one integer zero, a point and two decimal zeros, with no prefix or
// suffix. A "#" before the point is not counted: it only marks that the number is to be printed.
NumberSection ParseNumberSection(const QString& section) {
    const QString kPlaceholders = QStringLiteral("0#.,%");
    NumberSection parsed;
    parsed.written = !section.isEmpty();
    for (qsizetype i = 0; i < section.size();) {
        // Chosen anew on each turn, since the first placeholder moves later text from the prefix
        // to the suffix.
        QString& literal = parsed.anyPlaceholder ? parsed.suffix : parsed.prefix;
        if (TakeLiteral(section, i, kPlaceholders, &literal)) {
            continue;
        }
        // TakeLiteral left the index in place when it returned false, so the character is consumed
        // here.
        QChar c = section[i++];
        // A percent sign both scales the number and is printed where it stands. It is no
        // placeholder, so in "%0" it stays in the prefix; several signs still scale once.
        if (c == u'%') {
            parsed.percent = true;
            literal += c;
            continue;
        }
        parsed.anyPlaceholder = true;
        if (!parsed.suffix.isEmpty()) {
            continue;  // placeholders after text that follows the number are not kept apart
        }
        if (c == u'.') {
            parsed.point = true;
        } else if (c == u',') {
            // A comma groups wherever it stands before the point; after the point it is ignored.
            parsed.grouping = parsed.grouping || !parsed.point;
        } else if (parsed.point) {
            (c == u'0' ? parsed.decimalZeros : parsed.decimalHashes) += 1;
        } else if (c == u'0') {
            ++parsed.integerZeros;
        }
    }
    return parsed;
}

// The digits of `number` (not negative, times 100 for a percent) rounded to `decimals` places,
// halves away from zero, as a whole multiple of 10^-decimals; empty for zero.
std::string RoundedDigits(double number, int decimals, bool percent) {
    // When ScaledWhole gives a result it is used as it is; otherwise the shortest decimal digits
    // are rounded.
    if (const std::optional<double> whole =
            detail::ScaledWhole(number, decimals + (percent ? 2 : 0))) {
        return *whole == 0 ? std::string() : std::to_string(static_cast<std::int64_t>(*whole));
    }
    detail::DecimalDigits decimal = detail::ShortestDigits(number);
    // Shifting the decimal exponent avoids a multiplication in binary, where 0.07 * 100 comes out
    // slightly above 7.
    if (percent && decimal.digits != "0") {
        decimal.exponent += 2;
    }
    return detail::RoundedMultiple(decimal, decimals, detail::HalfRounding::AwayFromZero);
}

// For 1234.5 and "#,##0.00" the digits are "123450" with two decimals: the integer part "1234"
// gets a blank where three digits remain, and the fraction "50" follows the comma, giving "1
// 234,50".
QString FormatNumberSection(double number, const NumberSection& section, bool withMinus) {
    // The names bind in the order of NumberSection's fields. Swapping two fields of the same type
    // there would still compile and silently mix them up here.
    const auto& [written, prefix, suffix, integerZeros, decimalZeros, decimalHashes, grouping,
                 point, percent, anyPlaceholder] = section;
    // A section without placeholders is plain text and replaces the number altogether, sign
    // included.
    if (!anyPlaceholder) {
        return prefix;
    }
    const int decimals = decimalZeros + decimalHashes;
    std::string digits = RoundedDigits(std::fabs(number), decimals, percent);
    // Ensures at least one digit before the decimals: 0.05 with two places arrives as "5" and
    // becomes "005", that is "0" and "05". Without this integerEnd would wrap below zero.
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    // The digits stay ASCII bytes until the text is written once: a list formats every row.
    const std::size_t integerEnd = digits.size() - static_cast<std::size_t>(decimals);
    // Judged after rounding, so -0.001 in "0.00" prints "0,00" without a minus.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::size_t fractionEnd = digits.size();
    // Drops trailing zeros down to the fixed places: 1.5 in "0.0##" goes from "1500" to "1,5".
    while (fractionEnd - integerEnd > static_cast<std::size_t>(decimalZeros) &&
           digits[fractionEnd - 1] == '0') {
        --fractionEnd;
    }
    std::size_t integerStart = 0;
    // Removes the zero put in for padding, so the pattern alone decides on leading zeros: 0.5 in
    // "#.00" prints ",50".
    while (integerStart < integerEnd && digits[integerStart] == '0') {
        ++integerStart;
    }
    std::string integerPart = digits.substr(integerStart, integerEnd - integerStart);
    // These zeros count for grouping too: 7 in "0,000" becomes "0 007".
    if (integerPart.size() < static_cast<std::size_t>(integerZeros)) {
        integerPart.insert(0, integerZeros - integerPart.size(), '0');
    }
    const auto integerLength = static_cast<qsizetype>(integerPart.size());
    QString text;
    // Room for a minus, a blank per three digits and the comma, to write the text in one
    // allocation.
    text.reserve(prefix.size() + 1 + integerLength * 4 / 3 + 1 +
                 static_cast<qsizetype>(fractionEnd - integerEnd) + suffix.size());
    text += prefix;
    if (withMinus && number < 0 && !zero) {
        text += u'-';
    }
    for (qsizetype i = 0; i < integerLength; ++i) {
        if (grouping && i > 0 && (integerLength - i) % 3 == 0) {
            text += kThousandsBlank;
        }
        text += QLatin1Char(integerPart[static_cast<std::size_t>(i)]);
    }
    // The comma follows the pattern and not the digits: 5 in "0.##" prints "5,".
    if (point) {
        text += kDecimalComma;
        text += QLatin1String(digits.data() + integerEnd,
                              static_cast<qsizetype>(fractionEnd - integerEnd));
    }
    text += suffix;
    return text;
}

std::vector<NumberSection> ParseNumberPattern(const QString& pattern) {
    std::vector<NumberSection> sections;
    for (const QString& section : Sections(pattern)) {
        sections.push_back(ParseNumberSection(section));
    }
    return sections;
}

// The section is chosen by the number before rounding. A negative in the second section loses its
// minus, since that section writes its own sign: -5 in "0.00;(0.00)" gives "(5,00)". An empty or
// absent section falls back to the first.
QString FormatNumber(double number, const std::vector<NumberSection>& sections) {
    if (number < 0 && sections.size() > 1 && sections[1].written) {
        return FormatNumberSection(number, sections[1], false);
    }
    if (number == 0 && sections.size() > 2 && sections[2].written) {
        return FormatNumberSection(number, sections[2], false);
    }
    return FormatNumberSection(number, sections[0], true);
}

// ---- dates ----

const QString kDateLetters = QStringLiteral("dmyhnsqwc/:");

// One date letter outside quotes and escapes makes the whole pattern a date pattern, even beside
// "0" or "#". Text in a number pattern must therefore be quoted if it holds such a letter.
bool IsDatePattern(const QString& pattern) {
    for (qsizetype i = 0; i < pattern.size();) {
        QString ignored;
        if (!TakeLiteral(pattern, i, kDateLetters, &ignored)) {
            return true;
        }
    }
    return false;
}

struct DateToken {
    QChar letter;  // lower case; 0 for a literal
    int count = 0;
    QString literal;
};

// Splits a pattern into runs of one letter, whatever the case, and the literals between them:
// "dd/mm/yyyy" becomes d2, "/", m2, "/", y4. A second pass then tells minutes from months, as that
// depends on the tokens on both sides.
std::vector<DateToken> DateTokens(const QString& pattern) {
    std::vector<DateToken> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        QString literal;
        if (TakeLiteral(pattern, i, kDateLetters, &literal)) {
            // Neighbouring literal characters are gathered in one token; a null letter marks it.
            if (tokens.empty() || tokens.back().letter != QChar()) {
                tokens.push_back({});
            }
            tokens.back().literal += literal;
            continue;
        }
        QChar letter = pattern[i].toLower();
        qsizetype run = i;
        while (run < pattern.size() && pattern[run].toLower() == letter) {
            ++run;
        }
        if (letter == u'/' || letter == u':') {
            run = i + 1;  // separators stand one by one
        }
        tokens.push_back({letter, static_cast<int>(run - i), {}});
        i = run;
    }
    // "m" right after an hour or right before seconds means minutes.
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        // Three or more are a month's name, never minutes.
        if (tokens[t].letter != u'm' || tokens[t].count > 2) {
            continue;
        }
        // Finds the nearest letter token in one direction, passing over literals and separators,
        // so "hh:mm" sees the h. The index is signed because a step of -1 runs below zero.
        auto neighbour = [&](std::size_t from, int step) {
            for (auto k = static_cast<std::ptrdiff_t>(from) + step;
                 k >= 0 && k < static_cast<std::ptrdiff_t>(tokens.size()); k += step) {
                QChar letter = tokens[k].letter;
                if (letter != QChar() && letter != u':' && letter != u'/') {
                    return letter;
                }
            }
            return QChar();
        };
        if (neighbour(t, -1) == u'h' || neighbour(t, 1) == u's') {
            // Changed in place, so a later "m" sees "n" here and not "h": in "h:m:m" the second
            // one stays a month.
            tokens[t].letter = u'n';
        }
    }
    return tokens;
}

// One letter prints the bare number; two or more pad it to two digits, never wider.
QString Padded(int number, int count) {
    return QString::number(number).rightJustified(count >= 2 ? 2 : 1, u'0');
}

QString LongDate(const QDate& date) {
    return QString::number(date.day()) + u' ' + Russian().monthName(date.month()) + u' ' +
           QString::number(date.year()) + QStringLiteral(" г.");
}

QString FormatDate(double serial, const QString& pattern) {
    QDate date;
    QTime exact;
    if (!SplitSerial(serial, &date, &exact)) {
        // A serial that SplitSerial does not accept as a date is shown as a plain number.
        return GeneralNumber(serial);
    }
    // Whole seconds, so that 10:00 stored inexactly does not print as 09:59:59.
    constexpr int kMsecsPerDay = 86400000;
    // Half a second is added here, and the time's getters below drop the remaining milliseconds,
    // which rounds to the nearest second.
    int msecs = exact.msecsSinceStartOfDay() + 500;
    // 23:59:59.7 rounds to midnight and has to take the date along to the next day.
    if (msecs >= kMsecsPerDay) {
        date = date.addDays(1);
        msecs -= kMsecsPerDay;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
    std::vector<DateToken> tokens = DateTokens(pattern);
    // Looked up over the whole pattern before writing, so a day number after the month counts as
    // well. The weekday names "ddd" and "dddd" do not.
    bool dayShown = false;
    for (const DateToken& token : tokens) {
        dayShown = dayShown || (token.letter == u'd' && token.count <= 2);
    }
    QString out;
    for (const DateToken& token : tokens) {
        const int n = token.count;
        switch (token.letter.unicode()) {
            case 0:
                out += token.literal;
                break;
            case u'/':
                // The slash stands for the date separator, which is a point in Russian:
                // "dd/mm/yyyy" gives "05.01.2024".
                out += u'.';
                break;
            case u':':
                out += u':';
                break;
            case u'c':
                // Uses the serial as given, without the rounding above, and is written once
                // however long the run.
                out += Value::Date(serial).toString();
                break;
            case u'd':
                if (n <= 2) {
                    out += Padded(date.day(), n);
                } else if (n <= 4) {
                    out += Russian().dayName(date.dayOfWeek(),
                                             n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                } else {
                    // Five letters give the short date text, six or more the long date.
                    out += n == 5 ? DateText(date) : LongDate(date);
                }
                break;
            case u'm':
                if (n <= 2) {
                    out += Padded(date.month(), n);
                } else {
                    QLocale::FormatType format =
                        n == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
                    // After a day the month is in the genitive ("5 января"), alone it is not.
                    out += dayShown ? Russian().monthName(date.month(), format)
                                    : Russian().standaloneMonthName(date.month(), format);
                }
                break;
            case u'y':
                if (n == 1) {
                    out += QString::number(date.dayOfYear());
                } else if (n <= 3) {
                    // "yyy" reads as "yy" followed by "y": 5 January 2024 gives "24" and then "5".
                    out += Padded(date.year() % 100, 2);
                    if (n == 3) {
                        out += QString::number(date.dayOfYear());
                    }
                } else {
                    out += QString::number(date.year()).rightJustified(4, u'0');
                }
                break;
            case u'h':
                out += Padded(time.hour(), n);
                break;
            case u'n':
                out += Padded(time.minute(), n);
                break;
            case u's':
                out += Padded(time.second(), n);
                break;
            case u'q':
                out += QString::number((date.month() - 1) / 3 + 1);
                break;
            case u'w':
                // "w" counts Sunday as 1. "ww" counts weeks from Sunday, with week 1 holding 1
                // January: in 2024, which began on a Monday, 6 January gives (5 + 1) / 7 + 1 = 1
                // and 7 January gives 2.
                out += n == 1 ? QString::number(date.dayOfWeek() % 7 + 1)
                              : QString::number((date.dayOfYear() - 1 +
                                                 QDate(date.year(), 1, 1).dayOfWeek() % 7) /
                                                    7 +
                                                1);
                break;
        }
    }
    return out;
}

// ---- named patterns ----

QString NamedPattern(const QString& name) {
    // These are written in the pattern language itself and go through the same parsers, so "0.00"
    // still prints with a comma.
    static const struct {
        const char* name;
        const char* pattern;
    } kNamed[] = {
        {"fixed", "0.00"},        {"standard", "#,##0.00"},
        {"percent", "0.00%"},     {"short date", "dd/mm/yyyy"},
        {"long time", "h:nn:ss"}, {"short time", "hh:nn"},
    };
    const QString key = name.toLower();
    for (const auto& entry : kNamed) {
        if (key == QLatin1String(entry.name)) {
            return QString::fromLatin1(entry.pattern);
        }
    }
    // Empty tells MakePlan that the name is not known and the pattern stands for itself.
    return {};
}

// The number a value stands for, when it does.
bool AsNumber(const Value& value, double* number) {
    if (value.isNumeric()) {
        *number = value.number();
        return true;
    }
    // A text that is no number gives false, and the caller then shows the value's own text.
    return ParseNumber(value.text(), number);
}

bool AsDate(const Value& value, double* serial) {
    if (value.isNumeric()) {
        *serial = value.number();
        return true;
    }
    // The date reading comes first, so a text that both parsers accept counts as a date.
    return ParseDateText(value.text(), serial) || ParseNumber(value.text(), serial);
}

}  // namespace

namespace {

// A pattern as FormatValue reads it. A list fill formats every row with the same pattern: it
// is read once.
struct PatternPlan {
    // The two named dates are kinds of their own because they are written without date tokens.
    enum class Kind { General, GeneralDate, LongDate, Date, Number };
    Kind kind = Kind::General;
    QString effective;  // a named pattern's own text, else the pattern
    std::vector<NumberSection> number;
};

// The trimmed lower-case key serves only to recognise names; other patterns keep their spaces and
// case. The names must be tested before IsDatePattern, since "general number" itself contains date
// letters. A blank pattern counts as General.
PatternPlan MakePlan(const QString& pattern) {
    PatternPlan plan;
    const QString key = pattern.trimmed().toLower();
    const QString named = NamedPattern(key);
    plan.effective = named.isEmpty() ? pattern : named;
    if (key.isEmpty() || key == QLatin1String("general number")) {
        plan.kind = PatternPlan::Kind::General;
    } else if (key == QLatin1String("general date")) {
        plan.kind = PatternPlan::Kind::GeneralDate;
    } else if (key == QLatin1String("long date")) {
        plan.kind = PatternPlan::Kind::LongDate;
    } else if (IsDatePattern(plan.effective)) {
        plan.kind = PatternPlan::Kind::Date;
    } else {
        plan.kind = PatternPlan::Kind::Number;
        plan.number = ParseNumberPattern(plan.effective);
    }
    return plan;
}

// The reference holds until the same thread asks for a different pattern, so use it at once and do
// not store it.
const PatternPlan& PlanOf(const QString& pattern) {
    thread_local QString lastPattern;
    thread_local std::optional<PatternPlan> plan;
    if (!plan || pattern != lastPattern) {
        plan = MakePlan(pattern);
        // Set after the plan is made: if MakePlan throws, the old pattern and its plan still
        // belong together.
        lastPattern = pattern;
    }
    return *plan;
}

QString FormatWithPlan(const Value& value, const PatternPlan& plan) {
    double number = 0;
    switch (plan.kind) {
        case PatternPlan::Kind::General:
            // Dates and texts keep their own form here; a text of digits is not read as a number.
            if (value.type() == ValueType::Date || value.type() == ValueType::Text) {
                return value.toString();
            }
            return GeneralNumber(value.number());
        case PatternPlan::Kind::GeneralDate:
            if (!AsDate(value, &number)) {
                return value.toString();
            }
            // A time without a day (a serial between 0 and 1) shows as the time alone.
            if (number > 0 && number < 1) {
                QDate day;
                QTime time;
                SplitSerial(number, &day, &time);
                // The hour has no leading zero and is on the 24-hour clock: 0.5 shows as
                // "12:00:00".
                return time.toString(QStringLiteral("H:mm:ss"));
            }
            return Value::Date(number).toString();
        case PatternPlan::Kind::LongDate:
            return AsDate(value, &number) ? LongDate(SerialToDate(number)) : value.toString();
        case PatternPlan::Kind::Date:
            return AsDate(value, &number) ? FormatDate(number, plan.effective) : value.toString();
        case PatternPlan::Kind::Number:
            return AsNumber(value, &number) ? FormatNumber(number, plan.number) : value.toString();
    }
    return {};
}

}  // namespace

QString FormatValue(const Value& value, const QString& pattern) {
    // Null gives an empty text whatever the pattern, before any plan is read.
    if (value.isNull()) {
        return {};
    }
    return FormatWithPlan(value, PlanOf(pattern));
}

namespace detail {

namespace {

Value FormatFunction(const Value* arguments, int count) {
    // SQL keeps Null as Null, where FormatValue alone would turn it into an empty text.
    if (arguments[0].isNull()) {
        return Value();
    }
    // With one argument the empty pattern selects the General form.
    return Value(FormatValue(arguments[0], count > 1 ? arguments[1].toString() : QString()));
}

// Format(day, "General Date") of a day without a time, as "&" asks it of date fields row by
// row: the date text written straight from the serial.
bool FormatWholeDay(sqlite3_context* context, sqlite3_value** arguments) {
    static constexpr char kGeneralDate[] = "general date";
    constexpr int kLength = sizeof kGeneralDate - 1;
    // Equal byte lengths make the comparison cover the whole pattern. One with blanks around the
    // name fails here and is trimmed later by MakePlan.
    if (sqlite3_value_bytes(arguments[1]) != kLength ||
        sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1])),
                         kGeneralDate, kLength) != 0) {
        return false;
    }
    // Ten characters of date and a closing zero; only the ten are passed on.
    char text[11] = {};
    if (!WholeDayText(sqlite3_value_double(arguments[0]), text)) {
        return false;
    }
    SetTextResult(context, text, 10);
    return true;
}

// The pattern of the rows before, kept by its bytes so that a row reads no text.
const PatternPlan& RowPlanOf(const char* pattern, int bytes) {
    // A copy of the bytes, since SQLite's own text need not outlive the call. As with PlanOf, the
    // reference holds until another pattern comes on this thread.
    thread_local std::string lastPattern;
    thread_local std::optional<PatternPlan> plan;
    const std::string_view given(pattern, static_cast<std::size_t>(bytes));
    if (!plan || given != lastPattern) {
        plan = MakePlan(QString::fromUtf8(pattern, bytes));
        lastPattern = given;
    }
    return *plan;
}

// Format as list queries call it row after row, on SQLite's own values: a Null value, a whole
// day in "General Date", a number in a number pattern. Any other case takes the general road.
bool FormatRowValue(sqlite3_context* context, int count, sqlite3_value** arguments) {
    // Each return of false comes before a result is set, so the general road starts from an
    // untouched context.
    if (count != 2) {
        return false;
    }
    const int type = sqlite3_value_type(arguments[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return true;
    }
    // Text values need parsing as a date or number first, which is left to the general road.
    if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) ||
        sqlite3_value_type(arguments[1]) != SQLITE_TEXT) {
        return false;
    }
    // Tried before the plan is looked up, as it needs none.
    if (FormatWholeDay(context, arguments)) {
        return true;
    }
    const PatternPlan& plan =
        RowPlanOf(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1])),
                  sqlite3_value_bytes(arguments[1]));
    if (plan.kind != PatternPlan::Kind::Number) {
        return false;
    }
    // The length must be taken from the UTF-8 bytes, because the thousands blank is two bytes but
    // one character.
    const QByteArray text = FormatNumber(sqlite3_value_double(arguments[0]), plan.number).toUtf8();
    SetTextResult(context, text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

const FunctionEntry kFormatFunction[] = {
    {"format", 1, 2, FormatFunction, true, false, FormatRowValue},
};

}  // namespace

// SQLite keeps functions per connection, so each connection whose queries use Format needs this
// call.
void RegisterFormatFunction(sqlite3* connection) {
    RegisterValueFunctions(connection, kFormatFunction);
}

}  // namespace detail

}  // namespace jet
