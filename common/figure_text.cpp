#include "common/figure_text.h"

#include <algorithm>
#include <cmath>

#include "common/program_switches.h"
#include "platform/jet/value.h"

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

QString FigureText(double value, int decimals) {
    return FigureText(jet::RoundHalfEven(value, std::clamp(decimals, 0, kSignificantDigits)));
}

QString FigureText(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    // Sums of stored numbers carry noise past the 15th digit; the user's numbers never do.
    const double rounded = QString::number(value, 'g', kSignificantDigits).toDouble();
    if (rounded == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    // Written out in full, never with an exponent, as a figure reads on a form.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    QString text = QString::number(rounded, 'f', std::max(kSignificantDigits - 1 - magnitude, 0));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString MoneyText(double value) {
    return FigureText(value, StoredRoundingDigits());
}
