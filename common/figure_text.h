#pragma once

#include <QString>

// Every money and quantity figure a window, message or printout shows is written here, so no
// figure shows the binary residue of its sums (0,1 + 0,2 shows 0,3): a decimal comma, no
// grouping, no exponent, no trailing zeros and no "-0".

// Money in documents, journals and forms: kopecks.
inline constexpr int kMoneyDecimals = 2;

// Quantities in kilograms or litres (and a product's other units) as printouts show them: to
// the gram, more where a quantity holds more.
inline constexpr int kKilogramDecimals = 3;

// A figure with a rule of its own, rounded half to even to `decimals` (taken as 0 to 15): a
// product's quantity to the decimals of its rule, a calculated value to StoredRoundingDigits.
QString FigureText(double value, int decimals);

// A figure without a rule (a stored value shown as it stands, a quantity RoundByRule already
// rounded): up to 15 significant digits, as the default number-to-text conversion writes it.
QString FigureText(double value);

// Every sum of money shown, in roubles and kopecks: rounded half to even to kMoneyDecimals and
// written with both ("3,30"), whatever the rounding setting, which governs quantities.
QString MoneyText(double value);

// Money a form prints in kopecks where the rounding setting allows `digits` decimals: rounded
// half to even to `digits`, and to kopecks at most, so the cell holds what it shows.
double KopeckAmount(double value, int digits);

// A money total a reader can check: the sum of the amounts printed above it, each taken as it
// prints (rounded half to even to kopecks), added in whole kopecks. Summing the unrounded
// amounts and rounding once may differ from the column by a kopeck.
class KopeckTotal {
public:
    // Adds `amount` as printed and answers the printed amount.
    double Add(double amount);
    double value() const;

private:
    long long kopecks_ = 0;
};
