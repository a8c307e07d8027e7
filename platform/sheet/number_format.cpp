/*
 * Turns a cell value into the text a Russian spreadsheet shows for a given number format.
 * FormatCellValue splits the format into sections, picks one by the value's type and sign, and
 * sends it down the date path or the number path. For numbers, ReadPattern reduces the section to
 * a DigitPattern, FormatDigits writes the digits by it, and FormatNumber adds the sign and the
 * literals. Rounding is done on decimal text in FixedHalfUp, not on the double. The predicates at
 * the end answer questions about a format without a value and share the same section splitting.
 */
#include "platform/sheet/number_format.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace sheet {
namespace {

const QChar kDecimalComma(u',');
const QChar kGroupSeparator(u'\u00a0');

// Splits a format at ";" outside quotes, escapes and brackets.
QStringList Sections(const QString& format) {
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The backslash is copied along with its character, because the readers of the section
        // still need to see the escape. So "\;" neither splits the format nor loses its mark.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < format.size()) {
            current += c;
            current += format[++i];
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('[')) {
            bracket = true;
        } else if (!quoted && c == QLatin1Char(']')) {
            bracket = false;
        } else if (!quoted && !bracket && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is added even when empty, so the list has at least one entry and callers
    // may take first() without a check.
    sections << current;
    return sections;
}

// The format's own characters with literals and brackets taken out.
QString Bare(const QString& section) {
    // Callers search the result for format letters, and a letter inside a literal must not count:
    // for 0" d" only the 0 and what stands outside the quotes remain.
    QString bare;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // Each of these marks governs the character after it, which is therefore no format
            // code either.
            ++i;
        } else {
            bare += c;
        }
    }
    return bare;
}

bool IsGeneral(const QString& section) {
    return section.trimmed().isEmpty() ||
           section.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

QString GeneralText(double value) {
    // This also catches negative zero. Without it, zero would fall below 1e-9 and be written with
    // an exponent.
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    QString text;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e11 || magnitude < 1e-9) {
        text = QString::number(value, 'E', 5);
        // "1.50000E+11" -> "1.5E+11"
        const int e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        while (mantissa.endsWith(QLatin1Char('0'))) {
            mantissa.chop(1);
        }
        // A mantissa of zeros only leaves a bare point: "2.00000E+12" becomes "2." and then "2".
        if (mantissa.endsWith(QLatin1Char('.'))) {
            mantissa.chop(1);
        }
        text = mantissa + text.mid(e);
    } else {
        // Ten significant digits hide binary noise: 0.1 + 0.2 reads "0,3".
        text = QString::number(value, 'g', 10);
    }
    return text.replace(QLatin1Char('.'), kDecimalComma);
}

// A digit pattern such as "#,##0.00" with the literals around it.
struct DigitPattern {
    QString prefix;
    QString suffix;
    // The least number of integer digits; shorter numbers are filled with zeros on the left.
    int integerZeros = 0;
    bool grouping = false;
    bool decimalPoint = false;
    // Decimals that stay even when zero, while fractionDigits is the most that are shown: "0.0##"
    // gives 1 and 3.
    int fractionZeros = 0;
    int fractionDigits = 0;
    bool percent = false;
    int exponentDigits = -1;  // -1: no exponent
    bool exponentPlus = false;
};

DigitPattern ReadPattern(const QString& section) {
    DigitPattern pattern;
    bool seenDigit = false;
    bool inFraction = false;
    bool inExponent = false;
    // Literals go to the prefix until the first digit place or the point, and to the suffix from
    // then on.
    QString* literal = &pattern.prefix;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            // A quote left open takes the rest of the section as its literal. Otherwise i lands on
            // the closing quote and the loop steps past it.
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            *literal += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            *literal += section[++i];
        } else if (c == QLatin1Char('_') && i + 1 < section.size()) {
            *literal += QLatin1Char(' ');
            // "_x" stands for a gap as wide as x; one blank takes its place, and x itself must not
            // be read as a format code.
            ++i;
        } else if (c == QLatin1Char('*') && i + 1 < section.size()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i);
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            seenDigit = true;
            literal = &pattern.suffix;
            if (inExponent) {
                ++pattern.exponentDigits;
            } else if (inFraction) {
                ++pattern.fractionDigits;
                if (c == QLatin1Char('0')) {
                    // This is the place of the last 0, not a count of zeros: "0.#0" must keep two
                    // decimals.
                    pattern.fractionZeros = pattern.fractionDigits;
                }
            } else if (c == QLatin1Char('0')) {
                ++pattern.integerZeros;
            }
        } else if (c == QLatin1Char('.') && !inFraction && !inExponent) {
            inFraction = true;
            pattern.decimalPoint = true;
            literal = &pattern.suffix;
        } else if (c == QLatin1Char(',') && seenDigit && !inFraction) {
            // A comma groups only after a digit place and before the point; elsewhere it is taken
            // as a literal.
            pattern.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && seenDigit &&
                   i + 1 < section.size() &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            inExponent = true;
            // Counting starts from 0 here, replacing the -1 that stands for no exponent; each
            // digit place that follows adds one.
            pattern.exponentDigits = 0;
            pattern.exponentPlus = section[i + 1] == QLatin1Char('+');
            ++i;
        } else {
            // The sign is both an instruction and a literal, so it sets the flag and is copied to
            // the text as well.
            if (c == QLatin1Char('%')) {
                pattern.percent = true;
            }
            *literal += c;
        }
    }
    return pattern;
}

QString Grouped(const QString& digits) {
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // Counted from the right: for "1234567" the digits left are 6 and 3 at positions 1 and 4,
        // so separators go before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += kGroupSeparator;
        }
        grouped += digits[i];
    }
    return grouped;
}

// `magnitude` (not negative) with `decimals` digits after the point, rounded half up from its
// decimal form of 15 significant digits, as spreadsheet programs show numbers: 722.925 is
// stored as 722.92499999… yet reads "722,93", and 2.675 reads "2,68".
QString FixedHalfUp(double magnitude, int decimals) {
    // Infinity and NaN have no digits to take apart below.
    if (!std::isfinite(magnitude)) {
        return QString::number(magnitude, 'f', decimals);
    }
    char buffer[48];
    // One digit before the point and 14 after it make the 15 significant digits; the longest such
    // text is far shorter than the buffer.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string scientific(buffer, written.ptr);  // "d.dddddddddddddde±XX"
    const std::size_t e = scientific.find('e');
    std::string significant = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    // The number of digits before the point: 7.22925…e+02 gives 3. It is 0 or less for numbers
    // below 1: 0.05 gives -1, hence one zero ahead of its digits in the fraction.
    const int integerDigits = std::stoi(scientific.substr(e + 1)) + 1;
    const int count = int(significant.size());
    std::string integer;
    std::string fraction;
    if (integerDigits <= 0) {
        integer = "0";
        fraction = std::string(std::size_t(-integerDigits), '0') + significant;
    } else if (integerDigits >= count) {
        integer = significant + std::string(std::size_t(integerDigits - count), '0');
    } else {
        integer = significant.substr(0, std::size_t(integerDigits));
        fraction = significant.substr(std::size_t(integerDigits));
    }
    // One digit more than asked for is kept, and it alone decides the rounding. For 722.925 with 2
    // decimals the fraction is "925": the 5 rounds up, and "72292" becomes "72293".
    fraction.resize(std::size_t(decimals) + 1, '0');
    const bool up = fraction.back() >= '5';
    fraction.pop_back();
    std::string digits = integer + fraction;
    if (up) {
        int i = int(digits.size()) - 1;
        // The carry runs through nines across the point. For 9.995 with 2 decimals, "999" turns
        // into "000", gets a 1 in front, and reads "10.00".
        for (; i >= 0 && digits[std::size_t(i)] == '9'; --i) {
            digits[std::size_t(i)] = '0';
        }
        if (i >= 0) {
            ++digits[std::size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
        }
    }
    std::string whole = digits.substr(0, digits.size() - std::size_t(decimals));
    // For "0" the search finds nothing, and the smaller bound keeps that one digit from being
    // erased.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    QString text = QString::fromStdString(whole);
    if (decimals > 0) {
        text += QLatin1Char('.') +
                QString::fromStdString(digits.substr(digits.size() - std::size_t(decimals)));
    }
    return text;
}

QString FormatDigits(double magnitude, const DigitPattern& pattern) {
    QString exponentText;
    if (pattern.exponentDigits >= 0) {
        // Zero has no logarithm, so its exponent is set to 0.
        int exponent = magnitude == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
        magnitude /= std::pow(10.0, exponent);
        // Rounding can lift the mantissa to 10. With two decimals 9996 gives 9.996, shown as
        // "10.00"; dividing once more and raising the exponent gives "1,00E+04".
        if (FixedHalfUp(magnitude, pattern.fractionDigits).startsWith(QStringLiteral("10"))) {
            magnitude /= 10.0;
            ++exponent;
        }
        exponentText = QStringLiteral("E") +
                       (exponent < 0 ? QStringLiteral("-")
                                     : (pattern.exponentPlus ? QStringLiteral("+") : QString())) +
                       QStringLiteral("%1").arg(std::abs(exponent), pattern.exponentDigits, 10,
                                                QLatin1Char('0'));
    }
    const QString fixed = FixedHalfUp(magnitude, pattern.fractionDigits);
    const int point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // FixedHalfUp wrote the most decimals allowed; zeros beyond the required ones go. With
    // "0.0##", 2.5 comes as "2.500" and leaves as "2.5".
    while (fraction.size() > pattern.fractionZeros && fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    // Without a 0 before the point the lone zero is not shown: 0.5 in "#.00" reads ",50".
    if (integer == QLatin1String("0") && pattern.integerZeros == 0) {
        integer.clear();
    }
    while (integer.size() < pattern.integerZeros) {
        integer.prepend(QLatin1Char('0'));
    }
    // Grouping follows the filling so that added zeros are grouped too: 7 in "0,000" becomes
    // "0007" and then "0 007".
    if (pattern.grouping) {
        integer = Grouped(integer);
    }
    QString text = integer;
    // The comma stays even if every decimal was dropped: 2 in "0.##" reads "2,".
    if (pattern.decimalPoint) {
        text += kDecimalComma + fraction;
    }
    return text + exponentText;
}

QString FormatNumber(double value, const QString& section, bool signFromSection) {
    if (IsGeneral(section)) {
        // A section chosen for the value's sign shows that sign in its own way, so only the
        // magnitude is written.
        return GeneralText(signFromSection ? std::fabs(value) : value);
    }
    const DigitPattern pattern = ReadPattern(section);
    double magnitude = std::fabs(value) * (pattern.percent ? 100.0 : 1.0);
    QString digits = FormatDigits(magnitude, pattern);
    // A negative number that rounds to zero loses its minus: -0.004 in "0.00" reads "0,00".
    const bool showsNonZero = std::any_of(
        digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
    const QString sign =
        (value < 0 && !signFromSection && showsNonZero) ? QStringLiteral("-") : QString();
    return sign + pattern.prefix + digits + pattern.suffix;
}

QString FormatDate(double serial, const QString& section) {
    const QDateTime moment = SerialToDateTime(serial);
    const QDate date = moment.date();
    const QTime time = moment.time();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Month names take the genitive form next to a day ("1 сентября"), as in Russian.
    const bool withDay = Bare(section).contains(QLatin1Char('d'), Qt::CaseInsensitive);
    QString text;
    bool afterHour = false;
    for (int i = 0; i < section.size();) {
        const QChar c = section[i];
        const QChar lower = c.toLower();
        // Equal letters in either case form one run, and its length selects the form: "d" gives 5,
        // "dd" 05, "ddd" the short weekday and "dddd" the full one.
        int run = 1;
        while (i + run < section.size() && section[i + run].toLower() == lower) {
            ++run;
        }
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            text += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            // Literals move i past themselves and continue, so the step by run at the end of the
            // loop does not apply to them.
            i = end < 0 ? section.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            text += section[i + 1];
            i += 2;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i);
            i = end < 0 ? section.size() : end + 1;
            continue;
        }
        if (lower == QLatin1Char('y')) {
            text += run <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                             : QString::number(date.year());
        } else if (lower == QLatin1Char('d')) {
            text += run == 1   ? QString::number(date.day())
                    : run == 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'))
                    : run == 3 ? russian.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                               : russian.dayName(date.dayOfWeek());
        } else if (lower == QLatin1Char('h')) {
            text += run == 1 ? QString::number(time.hour())
                             : QStringLiteral("%1").arg(time.hour(), 2, 10, QLatin1Char('0'));
            afterHour = true;
        } else if (lower == QLatin1Char('s')) {
            text += run == 1 ? QString::number(time.second())
                             : QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0'));
        } else if (lower == QLatin1Char('m')) {
            // Minutes right after hours or right before seconds; months otherwise.
            int next = i + run;
            // Separators are skipped to find the next letter, so in "mm:ss" the s is seen behind
            // the colon.
            while (next < section.size() && !section[next].isLetter()) {
                ++next;
            }
            // In "dd.mm.yyyy hh:mm" the first "mm" is followed by y and gives the month; the
            // second comes after the hours and gives minutes. Three or more letters always mean a
            // month.
            const bool minutes =
                run <= 2 && (afterHour || (next < section.size() &&
                                           section[next].toLower() == QLatin1Char('s')));
            if (minutes) {
                text += run == 1 ? QString::number(time.minute())
                                 : QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
            } else {
                text += run == 1   ? QString::number(date.month())
                        : run == 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))
                        : run == 3 ? russian.monthName(date.month(), QLocale::ShortFormat)
                        : withDay  ? russian.monthName(date.month())
                                   : russian.standaloneMonthName(date.month());
            }
            // The hours claim only the first m after them: in "hh:mm dd.mm" the last "mm" is a
            // month again.
            afterHour = false;
        } else if (c == QLatin1Char('/')) {
            text += QString(QLatin1Char('.')).repeated(run);  // the Russian date separator
        } else {
            text += QString(c).repeated(run);
        }
        i += run;
    }
    return text;
}

}  // namespace

QString FixedFormat(int decimals) {
    // 2 gives "0.00"; zero and negative counts give "0".
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                        : QStringLiteral("0");
}

bool FixesDecimals(const QString& format) {
    const QString first = Sections(format).first();
    // Only the first section is judged, and date formats pass as well, since just General and "@"
    // are ruled out.
    return !IsGeneral(first) && first.trimmed() != QLatin1String("@");
}

bool ShowsEveryNumber(const QString& format) {
    const QStringList sections = Sections(format);
    if (sections.size() != 1 || IsDateFormat(format)) {
        return false;
    }
    const QString& section = sections.first();
    // A 0 place writes a digit for any number, whereas "#" alone leaves zero blank. Bare keeps a 0
    // inside quotes from counting.
    return IsGeneral(section) || section.trimmed() == QLatin1String("@") ||
           Bare(section).contains(QLatin1Char('0'));
}

bool IsDateFormat(const QString& format) {
    const QString section = Sections(format).first();
    if (IsGeneral(section)) {
        return false;
    }
    // Quoted, escaped and bracketed letters are gone by now, so a unit name in quotes does not
    // turn a number into a date.
    const QString bare = Bare(section).toLower();
    for (QChar c : bare) {
        if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') ||
            c == QLatin1Char('h') || c == QLatin1Char('s')) {
            return true;
        }
    }
    return false;
}

QString FormatCellValue(const CellValue& value, const QString& format) {
    const QStringList sections = Sections(format);
    switch (value.type()) {
        case CellValue::Type::Empty:
            return QString();
        case CellValue::Type::Text:
            if (sections.size() >= 4 && Bare(sections[3]).contains(QLatin1Char('@'))) {
                // Quotes are removed before the text goes in, so that quotes within the value
                // itself survive.
                return QString(sections[3])
                    .remove(QLatin1Char('"'))
                    .replace(QLatin1Char('@'), value.text());
            }
            return value.text();
        case CellValue::Type::Error:
            return value.text();
        case CellValue::Type::Boolean:
            return value.boolean() ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
        case CellValue::Type::Number:
            break;
    }
    const double number = value.number();
    // Dates are settled before the sections for negative numbers and zero, so they use the first
    // section whatever the value.
    if (IsDateFormat(format)) {
        return FormatDate(number, sections.first());
    }
    if (sections.first().trimmed() == QLatin1String("@")) {
        return GeneralText(number);
    }
    // -5 in "0;(0)" takes the second section without a minus and reads "(5)". With a single
    // section it falls through to the end and gets its minus there.
    if (number < 0 && sections.size() >= 2) {
        return FormatNumber(number, sections[1], true);
    }
    // The choice goes by the exact value: 0.001 stays with the first section even if it is shown
    // as "0,00". With only two sections, zero uses the first.
    if (number == 0.0 && sections.size() >= 3) {
        return FormatNumber(number, sections[2], true);
    }
    return FormatNumber(number, sections.first(), false);
}

}  // namespace sheet
