#include <algorithm>
#include <cmath>

#include "platform/sheet/cell_style.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/workbook.h"

namespace sheet {
namespace {

// Past these decimals a figure's digits are the residue of binary sums, not what was stored.
constexpr int kMostFigureDecimals = 6;

// The fewest decimals from `least` that show `number` as it is stored.
int StoredDecimals(double number, int least) {
    int decimals = std::clamp(least, 0, kMostFigureDecimals);
    for (; decimals < kMostFigureDecimals; ++decimals) {
        const double scaled = number * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) <= std::max(1e-6, std::fabs(scaled) * 1e-12)) {
            break;
        }
    }
    return decimals;
}

// The decimals `text`, a number as a format shows it, prints.
int ShownDecimals(const QString& text) {
    const qsizetype comma = text.lastIndexOf(u',');
    int decimals = 0;
    for (qsizetype i = comma + 1; comma >= 0 && i < text.size() && text[i].isDigit(); ++i) {
        ++decimals;
    }
    return decimals;
}

}  // namespace

bool Range::setFigure(double number, int decimals) {
    if (!setValue(number)) {
        return false;
    }
    const int shown = StoredDecimals(number, decimals);
    const QString format = FixedFormat(shown);
    const CellValue value = CellValue::Number(number);
    return restyle([&](CellStyle& style) {
        // A number written under a date's format is a date (a report's time of day).
        if (!FixesDecimals(style.numberFormat) ||
            (!IsDateFormat(style.numberFormat) &&
             ShownDecimals(FormatCellValue(value, style.numberFormat)) < shown)) {
            style.numberFormat = format;
        }
    });
}

bool Range::setFigureFormat(int decimals) {
    const QString format = FixedFormat(decimals);
    return restyle([&format](CellStyle& style) {
        if (!FixesDecimals(style.numberFormat)) {
            style.numberFormat = format;
        }
    });
}

}  // namespace sheet
