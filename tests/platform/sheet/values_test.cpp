/*
 * Runs a workbook cell and the number formatter through tables of inputs and checks the resulting
 * type, stored number, number format and shown text. The cell tests set a format before they
 * write, because the format already in the cell affects how a write is taken and shown. The last
 * two tests call FormatCellValue directly, with no workbook between. Expected texts use a decimal
 * comma and a no-break space between thousands. Every table row runs under a trace, so a failure
 * names its row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sheet/number_format.h"
#include "platform/sheet/workbook.h"

using sheet::CellValue;

namespace {

struct TypedCase {
    const char* typed;
    const char* format;  // of the cell before the text is written
    CellValue::Type type;
    const char* shown;
};

// A text written into a cell is read as the spreadsheet program reads typed input.
TEST(SheetValuesTest, TextsAreReadAsTheSpreadsheetProgramReadsThem) {
    // Comma and point both work as the decimal mark, and blanks around a number are dropped. An
    // unfinished exponent or a second sign makes the entry text. A leading apostrophe forces text
    // and is not shown, and the "@" format has the same effect: "007" stays "007" there but
    // becomes 7 under General. 31.02.2023 has the form of a date, but February has no such day, so
    // it stays text.
    const TypedCase cases[] = {
        {"1,5", "General", CellValue::Type::Number, "1,5"},
        {"1.5", "General", CellValue::Type::Number, "1,5"},
        {" -2 ", "General", CellValue::Type::Number, "-2"},
        {"007", "General", CellValue::Type::Number, "7"},
        {",5", "General", CellValue::Type::Number, "0,5"},
        {"+5,", "General", CellValue::Type::Number, "5"},
        {"2e3", "General", CellValue::Type::Number, "2000"},
        {"1E-1", "General", CellValue::Type::Number, "0,1"},
        {"1e", "General", CellValue::Type::Text, "1e"},
        {".", "General", CellValue::Type::Text, "."},
        {"+-1", "General", CellValue::Type::Text, "+-1"},
        {"1,5,6", "General", CellValue::Type::Text, "1,5,6"},
        {"١٢", "General", CellValue::Type::Text, "١٢"},
        {"'007", "General", CellValue::Type::Text, "007"},
        {"'", "General", CellValue::Type::Text, ""},
        {"007", "@", CellValue::Type::Text, "007"},
        {"12-3", "@", CellValue::Type::Text, "12-3"},
        {"12.09.2023", "General", CellValue::Type::Number, "12.09.2023"},
        {"31.02.2023", "General", CellValue::Type::Text, "31.02.2023"},
        {"Молоко 3,2%", "General", CellValue::Type::Text, "Молоко 3,2%"},
        {"=R1C1", "General", CellValue::Type::Text, "=R1C1"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh workbook for each row keeps a format or value left by one row from affecting the
        // next.
        sheet::Workbook book;
        sheet::Range cell = book.ActiveSheet().Cells(2, 3);
        // The format must come before the text: under General "007" would already have been read
        // as the number 7.
        ASSERT_TRUE(cell.setNumberFormat(QString::fromUtf8(c.format)));
        ASSERT_TRUE(cell.setValue(QString::fromUtf8(c.typed)));
        EXPECT_EQ(cell.value().type(), c.type);
        EXPECT_EQ(cell.text(), QString::fromUtf8(c.shown));
        // This matters for "=R1C1", which must be stored as text and not become a formula.
        EXPECT_FALSE(cell.hasFormula());
    }
}

// One call of setFigure: `written` is the format expected on the cell afterwards, which may differ
// from the one it had before.
struct FigureCase {
    double number;
    int decimals;
    const char* format;  // of the cell before the figure is written
    const char* written;
    const char* shown;
};

// A figure carries its decimals in its cell's format, so the office program cannot round it to
// fit its column; a template's own fixed format stays where it shows the figure whole.
TEST(SheetValuesTest, FiguresCarryTheirFixedDecimals) {
    // The decimals asked for are a minimum: 0.00025 at 3 would show as 0,000, so its format grows
    // to five places, and 1/3 gets six. The binary tail of 0.1 + 0.2 does not count, so two places
    // are enough. "0.0" is replaced because it would show 0.262 as 0,3, while "#0.00" shows 4.5
    // whole and stays. A date format stays too: the fraction 0.354167 of a day is 08:30.
    const FigureCase cases[] = {
        {0.262, 3, "General", "0.000", "0,262"},
        {16.417, 3, "General", "0.000", "16,417"},
        {0.5, 3, "General", "0.000", "0,500"},
        {3.3, 2, "General", "0.00", "3,30"},
        {12, 0, "General", "0", "12"},
        {0.00025, 3, "General", "0.00000", "0,00025"},
        {0.1 + 0.2, 2, "General", "0.00", "0,30"},
        {1.0 / 3.0, 3, "General", "0.000000", "0,333333"},
        {0.262, 3, "@", "0.000", "0,262"},
        {4.5, 2, "#0.00", "#0.00", "4,50"},
        {1234.5, 2, "#,##0.00", "#,##0.00", "1\u00a0234,50"},
        {0.262, 3, "0.0", "0.000", "0,262"},
        {45356.354167, 0, "dd.mm.yyyy hh:mm", "dd.mm.yyyy hh:mm", "05.03.2024 08:30"},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.number << " at " << c.decimals << " under " << c.format);
        sheet::Workbook book;
        sheet::Range cell = book.ActiveSheet().Cells(2, 3);
        ASSERT_TRUE(cell.setNumberFormat(QString::fromUtf8(c.format)));
        ASSERT_TRUE(cell.setFigure(c.number, c.decimals));
        // The number is stored unrounded; only the format carries the decimals.
        EXPECT_DOUBLE_EQ(cell.value().number(), c.number);
        EXPECT_EQ(cell.numberFormat(), QString::fromUtf8(c.written));
        EXPECT_EQ(cell.text(), QString::fromUtf8(c.shown));
    }
    // A total's formula takes the format the same way, and a number that is not finite is
    // refused with the cell left as it was.
    sheet::Workbook book;
    // The sheet is const, yet writes made through its cells reach the book, and later Cells calls
    // see them.
    const sheet::Worksheet ws = book.ActiveSheet();
    ASSERT_TRUE(ws.Cells(1, 1).setFigure(0.022, 3));
    ASSERT_TRUE(ws.Cells(2, 1).setFigure(0.041, 3));
    ASSERT_TRUE(ws.Cells(3, 1).setSumOf({{1, 1}, {2, 1}}));
    // Only the format is set here, so the cell goes on showing its sum, 0.022 + 0.041, at three
    // decimals.
    ASSERT_TRUE(ws.Cells(3, 1).setFigureFormat(3));
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("0,063"));
    EXPECT_FALSE(ws.Cells(1, 1).setFigure(std::nan(""), 3));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("0,022"));
}

TEST(SheetValuesTest, DatesAreSerialsWithADateFormat) {
    sheet::Workbook book;
    sheet::Range cell = book.ActiveSheet().Cells(1, 1);
    // The cell has no date format yet, so the write itself has to supply the one that shows
    // 01.09.2023.
    ASSERT_TRUE(cell.setValue(QDate(2023, 9, 1)));
    EXPECT_TRUE(cell.value().isDate());
    EXPECT_DOUBLE_EQ(cell.value().number(), 45170.0);
    EXPECT_EQ(cell.value().toDate(), QDate(2023, 9, 1));
    EXPECT_EQ(cell.text(), QStringLiteral("01.09.2023"));
    // A cell that already shows dates keeps its own form.
    ASSERT_TRUE(cell.setNumberFormat(QStringLiteral("dd.mm.yy")));
    ASSERT_TRUE(cell.setValue(QDate(2015, 9, 1)));
    EXPECT_EQ(cell.text(), QStringLiteral("01.09.15"));
    // A plain number in a date cell reads back as a date.
    ASSERT_TRUE(cell.setValue(45170.5));
    // A serial counts days, so the half in 45170.5 is noon.
    EXPECT_EQ(cell.value().toDateTime(), QDateTime(QDate(2023, 9, 1), QTime(12, 0)));
}

struct FormatCase {
    double value;
    const char* format;
    const char* shown;
};

TEST(SheetValuesTest, ShownTextFollowsTheNumberFormat) {
    // Semicolons part the sections for positive, negative and zero values. A negative section
    // brings its own sign, so -1.5 shows as (1,50) without a minus. A value that rounds to zero
    // loses its minus, as -0.001 does at two places. "#" prints no leading zero, and "%"
    // multiplies by 100 before rounding: 0.256 gives 25.6, then 26%. The month name changes its
    // case when a day stands before it.
    const FormatCase cases[] = {
        {3, "General", "3"},
        {1.0 / 3, "General", "0,3333333333"},
        {2.5, "#0.000", "2,500"},
        {2.5, "#0.00", "2,50"},
        {1234567.891, "#,##0.00", "1\u00a0234\u00a0567,89"},
        {0.256, "0%", "26%"},
        {0.5, "#.##", ",5"},
        {-1.5, "0.00;(0.00)", "(1,50)"},
        {0, "0.00;-0.00;\"нет\"", "нет"},
        {-0.001, "0.00", "0,00"},
        {250.5, "0.00\" руб.\"", "250,50 руб."},
        {12345.678, "0.00E+00", "1,23E+04"},
        {45170.75, "dd.mm.yyyy hh:mm", "01.09.2023 18:00"},
        {45170, "d mmmm yyyy", "1 сентября 2023"},
        {45170, "mmmm yyyy", "сентябрь 2023"},
        {7, "@", "7"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(sheet::FormatCellValue(CellValue::Number(c.value), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.shown));
    }
    // The fourth section applies to text, and its "@" is replaced by the text itself.
    EXPECT_EQ(sheet::FormatCellValue(CellValue::Text(QStringLiteral("кг")),
                                     QStringLiteral("0;0;0;\"[\"@\"]\"")),
              QStringLiteral("[кг]"));
}

// Rounding works on the decimal number the user sees, half up, not on its binary neighbour.
TEST(SheetValuesTest, ShownDigitsRoundTheDecimalFormHalfUp) {
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. Negative halves round away from zero. A carry may add a digit, as 9.995 becomes 10,00,
    // and in exponent form it moves the exponent to give 1,00E+01. 1e20 is beyond a 64-bit integer
    // and must still print in full.
    const FormatCase cases[] = {
        {722.925, "0.00", "722,93"},
        {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},
        {0.125, "0.00", "0,13"},
        {-2.675, "0.00", "-2,68"},
        {0.1 + 0.2, "0.00000000000000", "0,30000000000000"},
        {9.995, "0.00", "10,00"},
        {999999.5, "#,##0", "1\u00a0000\u00a0000"},
        {0.0005, "0.000", "0,001"},
        {0.00049, "0.000", "0,000"},
        {2.5, "0", "3"},
        {1e20, "0", "100000000000000000000"},
        {9.995, "0.00E+00", "1,00E+01"},
        {0.0725, "0.0%", "7,3%"},
    };
    for (const FormatCase& c : cases) {
        // The trace shows the expected text because many rows share the format "0.00".
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(sheet::FormatCellValue(CellValue::Number(c.value), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.shown));
    }
}

}  // namespace
