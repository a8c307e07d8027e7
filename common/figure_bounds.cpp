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
    // The smallest non-zero figure the program shows: a quantity to 0,001 of its unit, money to
    // the kopeck. A smaller one would show and sum as 0 while it is stored as something else.
    // Zero where the kind is shown as it stands.
    double resolution;
};

// The largest figures a kindergarten's kitchen meets, with room to spare: a lot of 100 tonnes,
// a price of ten million, ten thousand eaters, a portion of 100 kg. In FigureKind's order.
constexpr FigureRange kRanges[] = {
    {0, false, 100000, false, 0.001},  // Amount
    {0, true, 10000000, false, 0.01},  // Price
    {0, true, 10000, true, 0},         // Eaters
    {0, true, 100000, false, 0},       // Grams
    {0, true, 100, false, 0},          // Percent
};

// Below the resolution by more than the binary residue of a typed decimal (0,001 reads as a
// hair less than itself).
bool BelowResolution(const FigureRange& range, double number) {
    return number != 0 && std::abs(number) < range.resolution * (1 - 1e-9);
}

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
    if (BelowResolution(range, number)) {
        return false;
    }
    return !range.whole || number == std::floor(number);
}

QString FigureBoundsText(FigureKind kind) {
    const FigureRange& range = RangeOf(kind);
    const QString high = FigureText(range.high);
    if (range.resolution > 0) {
        const QString from =
            QStringLiteral("от ") + FigureText(range.resolution) + QStringLiteral(" до ") + high;
        return range.lowIncluded ? QStringLiteral("0 или ") + from : from;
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
