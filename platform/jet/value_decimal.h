#pragma once

#include <optional>
#include <string>

// Decimal digits of a double, for rounding and writing numbers as people read them rather
// than by their binary value.
namespace jet::detail {

// value = 0.d1d2d3... * 10^(exponent + 1), with the shortest digits that read back exactly.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros; "0" for zero
    int exponent = 0;    // power of ten of the first digit
};

DecimalDigits ShortestDigits(double value);

enum class HalfRounding { ToEven, AwayFromZero };

// The decimal form of `value` rounded to `digits` places after the point (a negative count
// rounds to tens, hundreds, ...), as digits of the whole multiple of 10^-digits: 2.675 to 2
// places gives "268". Empty when the result is zero.
std::string RoundedMultiple(const DecimalDigits& value, int digits, HalfRounding rounding);

// The whole number RoundedMultiple gives for ShortestDigits(value) (signed like `value`),
// worked out in binary where that cannot differ: 0 <= places <= 15, |value| * 10^places below
// 2^40 and clearly away from a half, so that neither the digits nor the way halves round
// matter. None otherwise, when only the decimal digits tell.
std::optional<double> ScaledWhole(double value, int places);

// 10^places for 0 <= places <= 15, exact in a double.
double PowerOfTen(int places);

}  // namespace jet::detail
