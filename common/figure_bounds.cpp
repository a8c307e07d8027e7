#include "common/figure_bounds.h"

#include <cmath>
#include <cstddef>

#include "common/figure_text.h"

namespace {

struct FigureRange {
    double low;
    bool lowIncluded;
    double high;
    bool whole;
};

// The largest figures a kindergarten's kitchen meets, with room to spare: a lot of 100 tonnes,
// a price of ten million, ten thousand eaters, a portion of 100 kg. In FigureKind's order.
constexpr FigureRange kRanges[] = {
    {0, false, 100000, false},   // Amount
    {0, true, 10000000, false},  // Price
    {0, true, 10000, true},      // Eaters
    {0, true, 100000, false},    // Grams
    {0, true, 100, false},       // Percent
};

const FigureRange& RangeOf(FigureKind kind) {
    return kRanges[static_cast<std::size_t>(kind)];
}

const QDate kFirstDate(1990, 1, 1);
const QDate kLastDate(2099, 12, 31);

}  // namespace

bool FigureWithinBounds(FigureKind kind, double number) {
    const FigureRange& range = RangeOf(kind);
    if (!std::isfinite(number) || number > range.high) {
        return false;
    }
    if (range.lowIncluded ? number < range.low : number <= range.low) {
        return false;
    }
    return !range.whole || number == std::floor(number);
}

QString FigureBoundsText(FigureKind kind) {
    const FigureRange& range = RangeOf(kind);
    const QString high = FigureText(range.high);
    if (!range.lowIncluded) {
        return QStringLiteral("больше ") + FigureText(range.low) + QStringLiteral(" и не больше ") +
               high;
    }
    return (range.whole ? QStringLiteral("целое от ") : QStringLiteral("от ")) +
           FigureText(range.low) + QStringLiteral(" до ") + high;
}

bool DateWithinBounds(const QDate& date) {
    return date.isValid() && date >= kFirstDate && date <= kLastDate;
}

QString DateBoundsText() {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("с ") + kFirstDate.toString(format) + QStringLiteral(" по ") +
           kLastDate.toString(format);
}
