#pragma once

#include <QString>
#include <optional>

// Numbers of the replacement dialog's quantity boxes and the arithmetic of a partial
// replacement, where part of a line's need stays with its product and the rest is taken
// from the substitute.

// A typed quantity: the whole text as a number, "," or "." as the decimal point; an empty text
// is 0. Nothing for anything else (letters, a second separator, a minus sign: quantities
// are never negative).
std::optional<double> TypedQuantity(const QString& text);

// The leading number of a text, "," read as "."; 0 when it starts with none.
double LeadingQuantity(const QString& text);

// A number as the dialog shows it: unrounded, with a decimal comma.
QString QuantityText(double value);

// The substitute's part for all eaters, in its unit, when `kept` of the product's `need` (both
// in the product's unit) stays with the product; negative when more is kept than needed.
double SubstitutePart(double need, double kept, int productFactor, int substituteFactor);

// What stays of the product's `need` when the substitute takes `part` (in its unit).
double KeptProduct(double need, double part, int substituteFactor, int productFactor);

// Grams for one of `eaters` of a quantity for all of them in a unit of `factor` grams, to two
// decimals; nothing without eaters.
std::optional<double> GramsPerEater(double forAll, int factor, int eaters);
