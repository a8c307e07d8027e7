#include "planmenu/picker_output.h"

#include <cmath>
#include <limits>

#include "platform/jet/error.h"
#include "platform/jet/value.h"

OutputTextCheck CheckOutputText(const QString& text) {
    double leading = 0;
    try {
        leading = jet::Val(text);
    } catch (const jet::Error&) {
        return {OutputTextVerdict::NotANumber, QStringLiteral("0")};  // past any number's range
    }
    if (leading < 0) {
        return {OutputTextVerdict::Negative, text};
    }
    QString corrected = text;
    corrected.replace(QLatin1Char('.'), QLatin1Char(','));
    double whole = 0;
    if (jet::ValLocal(corrected) == 0 && !(jet::ParseNumber(corrected, &whole) && whole == 0)) {
        return {OutputTextVerdict::NotANumber, QStringLiteral("0")};
    }
    return {OutputTextVerdict::Accepted, corrected};
}

std::optional<std::int32_t> OutputToApply(const QString& text) {
    double number = 0;
    if (!jet::ParseNumber(text, &number)) {
        return std::nullopt;
    }
    const double rounded = jet::RoundHalfEven(number);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}
