#include "common/figure_text.h"

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

namespace {

TEST(FigureTextTest, AFigureWithoutARuleShowsNoBinaryResidue) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12,5"},
        {0.1 + 0.2, "0,3"},
        {-3.25, "-3,25"},
        {100, "100"},
        {0.00001, "0,00001"},
        {1234567.891, "1234567,891"},
        {1e20, "100000000000000000000"},
        {2.0 / 3.0, "0,666666666666667"},
        {1711.3200000000002, "1711,32"},
        {8054.5199999999995, "8054,52"},
        {16.416999999999998, "16,417"},
        {10.799999999999999, "10,8"},
        // A stored float's exact value often ends in a half past the 15th digit: it rounds up.
        {6247.978759765625, "6247,97875976563"},
        {-45064.28662109375, "-45064,2866210938"},
        {999999999999999.9, "1000000000000000"},
        {0.000123456789012345678, "0,000123456789012346"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FigureText(value), QString::fromUtf8(text)) << value;
    }
}

TEST(FigureTextTest, AFigureWithARuleKeepsOnlyItsDecimals) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {6744.062000000002, 2, "6744,06"},
        {6744.062000000002, 3, "6744,062"},
        {2.675, 2, "2,68"},  // the decimal form is rounded, not the binary one below it
        {2.5, 0, "2"},       // halves to the even neighbour
        {3.5, 0, "4"},
        {0.0004, 3, "0"},
        {-0.0004, 3, "0"},
        {10.799999, 1, "10,8"},
        {1.25, -2, "1"},  // a rule below 0 keeps no decimals
        {0.1 + 0.2, 40, "0,3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FigureText(c.value, c.decimals), QString::fromUtf8(c.text))
            << c.value << " to " << c.decimals;
    }
}

using FigureTextSettingTest = ProgramFolderTest;

// Money shows roubles and kopecks whatever the rounding setting, which governs quantities.
TEST_F(FigureTextSettingTest, MoneyShowsKopecksWhateverTheRoundingSetting) {
    for (const int digits : {0, 2, 3, 5}) {
        StoreRoundingDigits(digits);
        EXPECT_EQ(MoneyText(8055.0620000001), "8055,06") << digits;
        EXPECT_EQ(MoneyText(8461.5), "8461,50") << digits;
        EXPECT_EQ(MoneyText(8471.516), "8471,52") << digits;
    }
}

}  // namespace
