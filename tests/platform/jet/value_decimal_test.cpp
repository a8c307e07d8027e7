#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/jet/value.h"
#include "platform/jet/value_decimal.h"

namespace jet::detail {
namespace {

// Awkward numbers for rounding: halves of either sign at several places, values a binary
// step beside a half, signed zeros, the edge of the scaled range, large and tiny numbers.
std::vector<double> AwkwardValues() {
    std::vector<double> values = {
        0.0,     -0.0,      0.5,       -0.5,      1.5,        -1.5,      2.5,
        -2.5,    0.125,     -0.125,    2.675,     -2.675,     1.005,     -1.005,
        9.995,   -9.995,    0.0005,    -0.0005,   -0.0004,    2.0005,    -2.0005,
        0.1 + 0.2, 1e-20,   -1e-20,    1e300,     -1e300,     4.9e-324,  123456.7895,
        1099511627775.5, -1099511627775.5, 1099511627776.0, 109951162.77755, 1e15 + 0.5,
        4503599627370495.5, 100.0 + 1.0 / 7.0, -100.0 - 1.0 / 7.0, 0.045, 0.0045, -0.045,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
    };
    for (const double half : {0.5, 2.5, 0.25, 0.125, 1.005, 1234.5678}) {
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 10.0));
        values.push_back(-std::nextafter(half, 10.0));
    }
    // Decimals as typed (k / 10^m, halves among them) and doubles of every magnitude.
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 20000; ++i) {
        const auto whole = static_cast<double>(random() % 2000001) - 1000000.0;
        const double scale = std::pow(10.0, static_cast<double>(random() % 7));
        values.push_back(whole / scale);
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 30) - 12.0);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * magnitude *
                         (random() % 2 == 0 ? 1 : -1));
    }
    return values;
}

// Rounding the shortest decimal digits, as a signed whole number of 10^-places.
double DecimalWhole(double value, int places, HalfRounding rounding) {
    const DecimalDigits digits = ShortestDigits(value);
    const std::string multiple = RoundedMultiple(digits, places, rounding);
    if (multiple.empty()) {
        return 0;
    }
    const double whole = std::strtod(multiple.c_str(), nullptr);
    return digits.negative ? -whole : whole;
}

// The rounding of the decimal text, bit for bit: the text of the rounded digits read back.
double DecimalRound(double value, int digits) {
    if (!std::isfinite(value) || value == 0 || (digits >= 0 && value == std::floor(value))) {
        return value;
    }
    const DecimalDigits decimal = ShortestDigits(value);
    if (decimal.exponent + 1 + digits >= static_cast<int>(decimal.digits.size())) {
        return value;
    }
    const std::string multiple = RoundedMultiple(decimal, digits, HalfRounding::ToEven);
    if (multiple.empty()) {
        return 0.0;
    }
    return std::strtod(((decimal.negative ? "-" : "") + multiple + "e" + std::to_string(-digits))
                           .c_str(),
                       nullptr);
}

bool SameBits(double a, double b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

TEST(ScaledWholeTest, AnswersOnlyWhereTheDecimalDigitsAgree) {
    int answered = 0;
    for (const double value : AwkwardValues()) {
        for (int places = -2; places <= 17; ++places) {
            const std::optional<double> whole = ScaledWhole(value, places);
            if (!whole) {
                continue;
            }
            ++answered;
            ASSERT_GE(places, 0);
            ASSERT_LE(places, 15);
            ASSERT_EQ(*whole, DecimalWhole(value, places, HalfRounding::ToEven))
                << value << " to " << places;
            ASSERT_EQ(*whole, DecimalWhole(value, places, HalfRounding::AwayFromZero))
                << value << " to " << places;
        }
    }
    // Exact decimal halves round differently by the two rules, so the loop also shows that
    // they are always left to the digits; still it must have answered for the rest.
    EXPECT_GT(answered, 0);
}

TEST(RoundHalfEvenTest, EqualsRoundingTheDecimalTextBitForBit) {
    for (const double value : AwkwardValues()) {
        for (int digits = -3; digits <= 17; ++digits) {
            const double rounded = RoundHalfEven(value, digits);
            ASSERT_TRUE(SameBits(rounded, DecimalRound(value, digits)))
                << value << " to " << digits << ": " << rounded << " against "
                << DecimalRound(value, digits);
        }
    }
    // A negative number rounding to zero gives a zero without a sign, as the text "0" reads.
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0004, 3)));
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
}

}  // namespace
}  // namespace jet::detail
