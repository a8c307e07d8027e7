/*
 * Checks which figures and dates are accepted as input and how their ranges are worded for the
 * user. Tables of kind, number and expected verdict go through FigureWithinBounds, mostly in pairs
 * that lie on an edge and just past it. The second table turns to tiny values, where amounts and
 * prices are stricter than grams and percentages.
 */
#include "common/figure_bounds.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The edges of every range, and what no range takes.
TEST(FigureBoundsTest, EachKindTakesItsEdgesAndNothingPastThem) {
    // Comparisons with NaN are false, so a check that only refuses numbers below the minimum or
    // above the maximum would let it through; the table expects a refusal.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        FigureKind kind;
        double number;
        bool within;
    } cases[] = {
        {FigureKind::Amount, 0.001, true},   {FigureKind::Amount, 100000, true},
        {FigureKind::Amount, 0, false},      {FigureKind::Amount, 100000.01, false},
        {FigureKind::Price, 0, true},        {FigureKind::Price, 10000000, true},
        {FigureKind::Price, -0.01, false},   {FigureKind::Price, 1e14, false},
        {FigureKind::Eaters, 0, true},       {FigureKind::Eaters, 10000, true},
        {FigureKind::Eaters, 2.5, false},    {FigureKind::Eaters, -5, false},
        {FigureKind::Grams, 100000, true},   {FigureKind::Grams, -5, false},
        {FigureKind::Percent, 0, true},      {FigureKind::Percent, 100, true},
        {FigureKind::Percent, 100.5, false}, {FigureKind::Percent, -50, false},
        {FigureKind::Percent, nan, false},   {FigureKind::Grams, infinity, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FigureWithinBounds(c.kind, c.number), c.within)
            << static_cast<int>(c.kind) << " " << c.number;
    }
    // The texts must agree with the edges tested above. The price has two parts because 0 is
    // accepted while the smallest price above it is 0,01.
    EXPECT_EQ(FigureBoundsText(FigureKind::Amount), QStringLiteral("от 0,001 до 100000"));
    EXPECT_EQ(FigureBoundsText(FigureKind::Price), QStringLiteral("0 или от 0,01 до 10000000"));
    EXPECT_EQ(FigureBoundsText(FigureKind::Eaters), QStringLiteral("целое от 0 до 10000"));

    // Both end dates belong to the range and the days next to them do not. A null date is refused
    // too.
    EXPECT_TRUE(DateWithinBounds(QDate(1990, 1, 1)));
    EXPECT_TRUE(DateWithinBounds(QDate(2099, 12, 31)));
    EXPECT_FALSE(DateWithinBounds(QDate(1989, 12, 31)));
    EXPECT_FALSE(DateWithinBounds(QDate(2100, 1, 1)));
    EXPECT_FALSE(DateWithinBounds(QDate()));
    EXPECT_EQ(DateBoundsText(), QStringLiteral("с 01.01.1990 по 31.12.2099"));
}

// A quantity or a price that is not zero is never less than the program shows of it (0,001 of a
// unit, one kopeck), whatever its sign; nutrients, vitamins and shares keep their own ranges.
TEST(FigureBoundsTest, QuantitiesAndMoneyRefuseWhatWouldShowAsZero) {
    // The limit is a minimum and not a step: 0.0009 is refused, while 0.001 and 0.0015 pass.
    // Likewise 0.1 + 0.2, which is slightly more than 0.3 in binary, passes as a price. Grams and
    // percentages accept even 1e-20.
    const struct {
        FigureKind kind;
        double number;
        bool within;
    } cases[] = {
        {FigureKind::Amount, 1e-20, false},   {FigureKind::Amount, 0.0009, false},
        {FigureKind::Amount, 0.001, true},    {FigureKind::Amount, 0.0015, true},
        {FigureKind::Price, 1e-20, false},    {FigureKind::Price, 0.009, false},
        {FigureKind::Price, -1e-20, false},   {FigureKind::Price, 0.01, true},
        {FigureKind::Price, 0.1 + 0.2, true}, {FigureKind::Grams, 1e-20, true},
        {FigureKind::Grams, 0.0001, true},    {FigureKind::Percent, 1e-20, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FigureWithinBounds(c.kind, c.number), c.within)
            << static_cast<int>(c.kind) << " " << c.number;
    }
}

}  // namespace
