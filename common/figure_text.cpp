#include "common/figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/jet/value.h"

namespace {

constexpr int kSignificantDigits = 15;

// The 15 significant digits of `value` and the power of ten of the first, rounded half away
// from zero as figures were always shown; the standard conversion rounds an exact half (a float
// stored as a double often ends in one: 6247.978759765625) to even.
int SignificantDigits(double value, char (&digits)[kSignificantDigits]) {
    // "[-]d.dddddddddddddddde±x": two digits more than shown, to see a half.
    char near[40];
    const char* end = std::to_chars(near, near + sizeof near, value, std::chars_format::scientific,
                                    kSignificantDigits + 1)
                          .ptr;
    const char* p = near + (near[0] == '-' ? 1 : 0);
    const char* mantissa = p;
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.' && count < kSignificantDigits) {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    const char sixteenth = mantissa[kSignificantDigits + 1];
    const char seventeenth = mantissa[kSignificantDigits + 2];
    bool up = sixteenth > '5' || (sixteenth == '5' && seventeenth != '0');
    if (sixteenth == '5' && seventeenth == '0') {
        // Only the exact expansion (at most 767 digits) tells a half from a little less or more.
        char exact[800];
        std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 780);
        const char* digit = exact + (exact[0] == '-' ? 1 : 0) + kSignificantDigits + 1;
        up = *digit >= '5';
    }
    if (up) {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    return exponent;
}

}  // namespace

QString FigureText(double value, int decimals) {
    return FigureText(jet::RoundHalfEven(value, std::clamp(decimals, 0, kSignificantDigits)));
}

QString FigureText(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    if (value == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    // Sums of stored numbers carry noise past the 15th digit; the user's numbers never do. The
    // 15 significant digits are written out in full, never with an exponent, as a figure reads
    // on a form. Lists show thousands of figures: the digits come from the standard library's
    // conversion, which neither allocates nor follows the locale.
    const bool negative = value < 0;
    char digits[kSignificantDigits];
    const int exponent = SignificantDigits(value, digits);
    int count = kSignificantDigits;
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    QString text;
    text.reserve(count + std::abs(exponent) + 3);
    if (negative) {
        text += QLatin1Char('-');
    }
    if (exponent < 0) {
        text += QStringLiteral("0,");
        text += QString(-exponent - 1, QLatin1Char('0'));
        text += QLatin1String(digits, count);
    } else if (exponent + 1 >= count) {
        text += QLatin1String(digits, count);
        text += QString(exponent + 1 - count, QLatin1Char('0'));
    } else {
        text += QLatin1String(digits, exponent + 1);
        text += QLatin1Char(',');
        text += QLatin1String(digits + exponent + 1, count - exponent - 1);
    }
    return text;
}

QString MoneyText(double value) {
    QString text = FigureText(value, kMoneyDecimals);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) {
        text += QStringLiteral(",00");
    } else if (text.size() - comma == 2) {
        text += QLatin1Char('0');
    }
    return text;
}

double KopeckAmount(double value, int digits) {
    return jet::RoundHalfEven(value, std::min(digits, kMoneyDecimals));
}

double KopeckTotal::Add(double amount) {
    const double printed = jet::RoundHalfEven(amount, kMoneyDecimals);
    kopecks_ += std::llround(printed * 100);
    return printed;
}

double KopeckTotal::value() const {
    return static_cast<double>(kopecks_) / 100;
}
