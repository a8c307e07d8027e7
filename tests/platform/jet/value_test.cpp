#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/jet/error.h"
#include "platform/jet/value.h"

namespace jet {
namespace {

// Blanks inside the number are skipped, so "1 2 3" reads as 123, while the first other character
// ends it: Val stops at the comma of "1,5". An exponent mark without digits is dropped, so "1e" is
// 1. Hexadecimal text of four digits is a signed 16-bit number: &HFFFF is 65535 - 65536 = -1.
TEST(ValTest, ReadsTheLeadingNumberLikeTheRuntime) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},      {" 1.5", 1.5},  {"&H1F", 31}, {"", 0},        {"abc", 0},
        {"-3.25e2x", -325}, {"1 2 3", 123}, {"1,5", 1},   {"&HFFFF", -1}, {"&O17", 15},
        {".5", 0.5},        {"1e", 1},      {"-", 0},     {"+7", 7},      {"\t 42 kg", 42},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    // Unlike Val, ValLocal takes the comma as a decimal mark and still accepts the point.
    EXPECT_DOUBLE_EQ(ValLocal("1,5 кг"), 1.5);
    EXPECT_DOUBLE_EQ(ValLocal("2.25"), 2.25);
    // The largest finite double must still be read; overflow begins only beyond it.
    EXPECT_DOUBLE_EQ(Val("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

TEST(ValTest, ANumberPastTheRangeOfADoubleIsAnOverflow) {
    for (const char* text : {"1e309", "-1e309", " 1e400 кг", "1D999"}) {
        SCOPED_TRACE(text);
        try {
            Val(QString::fromUtf8(text));
            // Reached only if Val returns normally. The failure is not fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), kOverflow);
            EXPECT_EQ(error.description(), QString::fromUtf8("Переполнение."));
        }
        EXPECT_THROW(ValLocal(QString::fromUtf8(text)), Error);
        EXPECT_THROW(Value(QString::fromUtf8(text)).toDouble(), Error);
    }
    // The lenient whole number never throws: it is clamped as a large number is.
    EXPECT_EQ(Value("1e309").toInt(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Value("-1e309").toInt(), std::numeric_limits<std::int32_t>::min());
    // As a whole number it is no number a caller could take: not read, and CDbl overflows.
    double number = 7;
    EXPECT_FALSE(ParseNumber("1e309", &number));
    // A failed parse leaves the output as it was; the starting 7 would reveal a write.
    EXPECT_EQ(number, 7);
    try {
        Value("1e309").cdbl();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), kOverflow);
    }
}

// Under a locale with a decimal comma the C library stops reading "12.5" at the point: the
// layer reads numbers without it, whatever the process's numeric locale is.
TEST(ValTest, ReadsAlikeUnderALocaleWithADecimalComma) {
    // The same reads run once under each locale. Numbers too small for a double are included
    // because they must not count as overflow: 1e-400 becomes 0, while 1e-320 and -4.9e-324
    // survive as subnormals.
    const auto reads = [] {
        std::vector<double> read;
        for (const char* text : {"12.5", "0.046", "-3.25e2", "1e-400", "-4.9e-324", "1e-320",
                                 "0.000000000000000000000000000000000000000000000001"}) {
            read.push_back(Val(QString::fromUtf8(text)));
        }
        read.push_back(ValLocal(QStringLiteral("27,5 г")));
        read.push_back(Value(QStringLiteral("12,5")).cdbl());
        read.push_back(Value(QStringLiteral("0.25")).toDouble());
        double parsed = 0;
        // The -1 marks a refused parse, which cannot be mistaken for the expected 3.27.
        read.push_back(ParseNumber(QStringLiteral("3.27"), &parsed) ? parsed : -1);
        read.push_back(RoundHalfEven(2.675, 2));
        return read;
    };
    const std::vector<double> expected = {12.5,   0.046, -325, 0,    -4.9e-324, 1e-320, 1e-48,
                                          27.5,   12.5,  0.25, 3.27, 2.68};
    EXPECT_EQ(reads(), expected);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr)
        << "the locale ru_RU.UTF-8 is missing (tools/setup makes it)";
    const std::vector<double> underComma = reads();
    // Restored before the comparison, so a mismatch is reported with the old locale already back
    // for later tests.
    std::setlocale(LC_NUMERIC, kept.c_str());
    EXPECT_EQ(underComma, expected);
}

// A half is judged on the shortest decimal digits, not on the binary value: 2.675 is stored
// slightly below the half, yet rounds to 2.68 because 7 is odd, and 1.005 goes to 1.00 because 0
// is even. Negative digits round left of the point: 125 to tens gives 120, 135 gives 140.
TEST(RoundHalfEvenTest, RoundsTheDecimalFormHalvesToEven) {
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.5, 0, 2},        {3.5, 0, 4},      {-2.5, 0, -2},       {0.5, 0, 0},
        {1.5, 0, 2},        {2.345, 2, 2.34}, {2.675, 2, 2.68},    {1.005, 2, 1.0},
        {2.3449, 2, 2.34},  {0.125, 2, 0.12}, {-0.125, 2, -0.12},  {9.995, 2, 10.0},
        {1234.5, -1, 1230}, {1e-20, 3, 0},    {0.1 + 0.2, 1, 0.3}, {12.0, 5, 12.0},
        {-7.0, 0, -7},      {125.0, -1, 120}, {135.0, -1, 140},    {-250.0, -2, -200},
        {1e300, 2, 1e300},  {2.0000000000000004, 3, 2.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.digits), c.expected)
            << c.value << " to " << c.digits;
    }
    // EXPECT_DOUBLE_EQ treats both zeros as equal, so the kept sign needs its own check.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.0, 2)));
}

// The cases sit on both sides of the switch to exponent form: 0.0001 and a 15-digit whole number
// stay plain, 0.000012 and 1E+15 do not. The exponent has at least two digits, and negative zero
// loses its sign.
TEST(NumberToTextTest, ShortestExactFormWithPoint) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {55.5, "55.5"},     {2, "2"},
        {-3, "-3"},         {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"}, {0.000012, "1.2E-05"},
        {1e15, "1E+15"},    {123456789012345, "123456789012345"},
        {-0.0, "0"},        {1500, "1500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberToText(c.value), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(ValueTest, ConversionsOfEachType) {
    EXPECT_EQ(Value(true).toString(), "-1");
    EXPECT_EQ(Value(false).toString(), "0");
    EXPECT_EQ(Value(true).integer(), -1);
    EXPECT_EQ(Value(42).type(), ValueType::Integer);
    EXPECT_EQ(Value(55.5).toString(), "55.5");
    EXPECT_EQ(Value(2.0).toString(), "2");
    EXPECT_EQ(Value("Молоко").toString(), "Молоко");
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).type(), ValueType::Null);

    EXPECT_DOUBLE_EQ(Value("12abc").toDouble(), 12);
    EXPECT_DOUBLE_EQ(Value().toDouble(), 0);
    // toInt cuts towards zero and clamps what does not fit, whereas clng rounds and throws.
    EXPECT_EQ(Value("7.9").toInt(), 7);
    EXPECT_EQ(Value(-7.9).toInt(), -7);
    EXPECT_EQ(Value(1e12).toInt(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Value().toInt(), 0);

    EXPECT_TRUE(Value("True").toBool());
    EXPECT_TRUE(Value("-1").toBool());
    EXPECT_TRUE(Value(0.5).toBool());
    EXPECT_FALSE(Value("abc").toBool());
    EXPECT_FALSE(Value().toBool());
    EXPECT_FALSE(Value(0).toBool());

    EXPECT_TRUE(Value(1) == Value(1));
    // Equality also compares the type, so an integer 1 and a double 1.0 differ.
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_TRUE(Value() == Value::Null());
    EXPECT_TRUE(Value::Date(5.0).isNumeric());
    EXPECT_FALSE(Value("5").isNumeric());
}

TEST(ValueTest, CdblAndClngFollowTheStrictRules) {
    EXPECT_DOUBLE_EQ(Value("1,5").cdbl(), 1.5);
    EXPECT_DOUBLE_EQ(Value(" 2.25 ").cdbl(), 2.25);
    EXPECT_DOUBLE_EQ(Value("&H10").cdbl(), 16);
    EXPECT_DOUBLE_EQ(Value(true).cdbl(), -1);
    EXPECT_DOUBLE_EQ(Value("31.12.2026").cdbl(), 46387);

    // Halves go to the even neighbour. The upper limit applies after rounding: 2147483647.4 still
    // fits, but 2147483647.5 rounds to 2147483648 and overflows.
    struct Case {
        double value;
        std::int32_t expected;
    } cases[] = {{2.5, 2},   {3.5, 4},    {-2.5, -2},
                 {-3.5, -4}, {2.4999, 2}, {2147483647.4, 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.value).clng(), c.expected) << c.value;
    }
    EXPECT_EQ(Value("2,5").clng(), 2);

    // Gives 0 when nothing is thrown, so a call that wrongly succeeds fails the comparison with
    // the expected error number.
    auto errorNumber = [](auto&& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(errorNumber([] { Value().cdbl(); }), kInvalidUseOfNull);
    EXPECT_EQ(errorNumber([] { Value().clng(); }), kInvalidUseOfNull);
    EXPECT_EQ(errorNumber([] { Value("12abc").cdbl(); }), kTypeMismatch);
    EXPECT_EQ(errorNumber([] { Value("").cdbl(); }), kTypeMismatch);
    EXPECT_EQ(errorNumber([] { Value(2147483647.5).clng(); }), kOverflow);
    EXPECT_EQ(errorNumber([] { Value(-3e9).clng(); }), kOverflow);
}

TEST(DateSerialTest, DaysFromTheEpochWithTimeAsFraction) {
    struct Case {
        QDate date;
        double serial;
    } cases[] = {
        {QDate(1899, 12, 30), 0},
        {QDate(1899, 12, 31), 1},
        {QDate(1900, 1, 1), 2},
        {QDate(1899, 12, 29), -1},
        {QDate(2026, 12, 31), 46387},
        {QDate(1990, 1, 1), 32874},
        // 1800-01-01 is 36523 days before 1899-12-30 (100 years of 365 days, 24 leap days,
        // minus the 2 December days).
        {QDate(1800, 1, 1), -36522},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DateToSerial(c.date), c.serial)
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(SerialToDate(c.serial), c.date) << c.serial;
    }

    QDateTime noon(QDate(1899, 12, 28), QTime(12, 0));
    // The time is added forward even before the epoch: 28 December is day -2, and noon makes it -2
    // + 0.5 = -1.5.
    EXPECT_DOUBLE_EQ(DateTimeToSerial(noon), -1.5);
    EXPECT_EQ(SerialToDateTime(-1.5), noon);
    EXPECT_EQ(SerialToDateTime(46387.75), QDateTime(QDate(2026, 12, 31), QTime(18, 0)));
    // Ten o'clock is not exact in binary; reading it back must not give 09:59:59.
    EXPECT_EQ(SerialToDateTime(46000 + 10.0 / 24).time(), QTime(10, 0));
    // Less than a microsecond short of midnight, so rounding the time must carry into the next
    // day.
    EXPECT_EQ(SerialToDateTime(0.99999999999).date(), QDate(1899, 12, 31));
    EXPECT_FALSE(SerialToDate(std::nan("")).isValid());
}

TEST(DateSerialTest, DateValuesAndTexts) {
    EXPECT_EQ(Value::Date(QDate(2026, 3, 5)).toString(), "05.03.2026");
    // A whole serial prints as a date alone, one with a fraction adds the time, and one on day
    // zero prints only the time: 0.375 * 24 = 9 hours.
    EXPECT_EQ(Value::Date(46086.5).toString(), "05.03.2026 12:00:00");
    EXPECT_EQ(Value::Date(0.375).toString(), "09:00:00");
    EXPECT_EQ(Value::Date(QDate()).type(), ValueType::Null);

    // Points mean day first, slashes month first. Two-digit years fall in either century: 90 is
    // 1990, 29 is 2029.
    struct Case {
        const char* text;
        double serial;
    } cases[] = {
        {"31.12.2026", 46387}, {"2026-12-31", 46387}, {"12/31/2026", 46387},
        {"1.1.90", 32874},     {"01.01.29", 47119},   {"31.12.2026 18:00", 46387.75},
        {"06:00:00", 0.25},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a parser that returns true without storing a result is caught.
        double serial = -1;
        EXPECT_TRUE(ParseDateText(QString::fromUtf8(c.text), &serial)) << c.text;
        EXPECT_DOUBLE_EQ(serial, c.serial) << c.text;
    }
    for (const char* bad : {"", "31.02.2026", "12abc", "1.5", "25:00", "2026-13-01"}) {
        double serial = 0;
        EXPECT_FALSE(ParseDateText(QString::fromUtf8(bad), &serial)) << bad;
    }
    EXPECT_EQ(Value("31.12.2026").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(Value(46387).toDate(), QDate(2026, 12, 31));
    // Null gives serial 0 but an invalid date, not the epoch day that serial 0 stands for.
    EXPECT_DOUBLE_EQ(Value().toDateSerial(), 0);
    EXPECT_FALSE(Value().toDate().isValid());
}

}  // namespace
}  // namespace jet
