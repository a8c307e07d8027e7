#include "requirement/replace_partial.h"

#include "common/list_cell_text.h"
#include "platform/jet/value.h"

std::optional<double> TypedQuantity(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0.0;
    }
    double number = 0;
    if (trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')) ||
        trimmed.startsWith(QLatin1Char('&')) || !jet::ParseNumber(trimmed, &number)) {
        return std::nullopt;
    }
    return number;
}

double LeadingQuantity(const QString& text) {
    return jet::ValLocal(text);
}

QString QuantityText(double value) {
    return CellText(jet::Value(value));
}

double SubstitutePart(double need, double kept, int productFactor, int substituteFactor) {
    return (need * productFactor - kept * productFactor) / substituteFactor;
}

double KeptProduct(double need, double part, int substituteFactor, int productFactor) {
    return need - part * substituteFactor / productFactor;
}

std::optional<double> GramsPerEater(double forAll, int factor, int eaters) {
    if (eaters <= 0) {
        return std::nullopt;
    }
    return jet::RoundHalfEven(forAll * factor / eaters, 2);
}
