/*
 * Checks how money amounts are spelled in Russian words. A table of amounts covers the form that
 * is given a currency name, and a small valuta table covers the form that looks up the main
 * currency itself.
 */
#include "common/amount_in_words.h"

#include <gtest/gtest.h>

#include "tests/common/working_database_fixture.h"

namespace {

struct AmountCase {
    double amount;
    // False leaves out the kopecks only when they are zero: 12 gives no kopecks but keeps the
    // space after the currency, while 12.50 still shows 50.
    bool showKopecks;
    const char* currency;
    const char* expected;
};

const char* const kRub = "руб.";

// The words depend on what is counted: 1 is "Один" but 1000 is "Одна тысяча", and 2 thousand is
// "Две тысячи" but 2 million ends in "два миллиона". Groups ending in 11 to 19 take "тысяч"
// whatever their last digit, as in 11000 and 219000.
const AmountCase kCases[] = {
    {0, true, kRub, "Ноль руб. 00 коп."},
    {0, false, kRub, "Ноль руб. "},
    {1, true, kRub, "Один руб. 00 коп."},
    {21.50, true, kRub, "Двадцать один руб. 50 коп."},
    {101, true, kRub, "Сто один руб. 00 коп."},
    {1000, true, kRub, "Одна тысяча руб. 00 коп."},
    {2022.07, true, kRub, "Две тысячи двадцать два руб. 07 коп."},
    {11000, true, kRub, "Одиннадцать тысяч руб. 00 коп."},
    {19019.19, true, kRub, "Девятнадцать тысяч девятнадцать руб. 19 коп."},
    {45678.90, true, kRub, "Сорок пять тысяч шестьсот семьдесят восемь руб. 90 коп."},
    {110000, true, kRub, "Сто десять тысяч руб. 00 коп."},
    {300000, true, kRub, "Триста тысяч руб. 00 коп."},
    {1001001, true, kRub, "Один миллион одна тысяча один руб. 00 коп."},
    {1234567.89, true, kRub,
     "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь руб. 89 коп."},
    {20999999.99, true, kRub,
     "Двадцать миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять руб. 99 "
     "коп."},
    {12.50, false, kRub, "Двенадцать руб. 50 коп."},
    {12, false, kRub, "Двенадцать руб. "},
    // Thousands groups of whole hundreds and of 11..19.
    {100000, true, kRub, "Сто тысяч руб. 00 коп."},
    {1200000, true, kRub, "Один миллион двести тысяч руб. 00 коп."},
    {219000, true, kRub, "Двести девятнадцать тысяч руб. 00 коп."},
    {25000, true, kRub, "Двадцать пять тысяч руб. 00 коп."},
    // Any number of millions.
    {21000000, true, kRub, "Двадцать один миллион руб. 00 коп."},
    {122000000, false, kRub, "Сто двадцать два миллиона руб. "},
    {5311000000.05, true, kRub, "Пять миллиардов триста одиннадцать миллионов руб. 05 коп."},
    // Rounded to kopecks before splitting, carrying into the whole part.
    {12.995, true, kRub, "Тринадцать руб. 00 коп."},
    {0.995, false, kRub, "Один руб. "},
    {12.994, true, kRub, "Двенадцать руб. 99 коп."},
    // Other currencies: their own name, the kopecks digits without a unit.
    {7.25, true, "EUR", "Семь EUR 25"},
    {3, true, "", "Три  00"},
    {-2.5, true, kRub, "Минус два руб. 50 коп."},
};

TEST(AmountInWordsTest, SpellsAmounts) {
    for (const AmountCase& c : kCases) {
        // The table holds narrow strings, so both the currency and the expected text are decoded
        // as UTF-8 before the comparison.
        EXPECT_EQ(AmountInWords(c.amount, c.showKopecks, QString::fromUtf8(c.currency)),
                  QString::fromUtf8(c.expected))
            << c.amount << (c.showKopecks ? " with kopecks" : "");
    }
}

TEST(AmountInWordsTest, AmountsBeyondTheWordsGiveNoText) {
    // The words end below 1e12, so that amount gives an empty string, as does one that is not a
    // number. The largest amount with kopecks below it is still spelled.
    EXPECT_EQ(AmountInWords(1e12, true, QStringLiteral("руб.")), QString());
    EXPECT_EQ(AmountInWords(std::numeric_limits<double>::quiet_NaN(), true, QString()), QString());
    EXPECT_FALSE(AmountInWords(999999999999.99, true, QStringLiteral("руб.")).isEmpty());
}

using AmountInMainCurrencyTest = WorkingDatabaseTest;

TEST_F(AmountInMainCurrencyTest, TakesTheShortNameOfTheMainCurrency) {
    // The only currency has status 0 and so is not the main one. The name stays empty, which
    // leaves two spaces in a row and kopecks without a unit.
    Run({QStringLiteral("CREATE TABLE valuta (id LONG, shnamev TEXT(10), status LONG)"),
         QStringLiteral("INSERT INTO valuta VALUES (1, 'EUR', 0)")});
    EXPECT_EQ(AmountInWords(5, true), QStringLiteral("Пять  00"));

    // The row with status -1 is taken as the main currency although it is not the first, and its
    // name brings the kopecks unit back.
    Run({QStringLiteral("INSERT INTO valuta VALUES (2, 'руб.', -1)")});
    EXPECT_EQ(AmountInWords(5, true), QStringLiteral("Пять руб. 00 коп."));
}

}  // namespace
