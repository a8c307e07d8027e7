#include <gtest/gtest.h>

#include "common/ref_mode.h"
#include "common/table_registry.h"
#include "platform/settings/settings.h"
#include "platform/sheet/workbook.h"
#include "refprint/reference_sheet.h"
#include "tests/calc/calc_fixture.h"

namespace {

using sheet::CellEdge;
using sheet::CellRect;

class ReferenceSheetTest : public CalcTest {
protected:
    // A list of `count` rows "Имя i" / "0i" / "x" / "y" with the key in column 5, the rows
    // given selected.
    static std::vector<PrintedRow> List(int count, std::initializer_list<int> selected) {
        std::vector<PrintedRow> rows;
        for (int i = 1; i <= count; ++i) {
            const QString n = QString::number(i);
            rows.push_back({{QString(), QStringLiteral("Имя ") + n, QStringLiteral("0") + n,
                             QStringLiteral("x"), QStringLiteral("y"), n},
                            std::find(selected.begin(), selected.end(), i) != selected.end()});
        }
        return rows;
    }
    static PrintContext Context(int mode, std::vector<PrintedRow> rows, int columnCount = 4) {
        PrintContext context;
        context.entry = PrintModeOf(mode);
        context.entry.columnCount = columnCount;
        context.rows = std::move(rows);
        context.lastColumn = 5;
        context.selectionCount = CountSelection(context.rows);
        return context;
    }
    static QStringList Column(const sheet::Worksheet& ws, int column, int firstRow, int lastRow) {
        QStringList texts;
        for (int r = firstRow; r <= lastRow; ++r) {
            texts.append(ws.Cells(r, column).text());
        }
        return texts;
    }
};

TEST_F(ReferenceSheetTest, NumberAndTextRules) {
    struct Case {
        const char* text;
        bool numeric;
        sheet::CellValue byNumber;
        sheet::CellValue byText;
    };
    using V = sheet::CellValue;
    const Case cases[] = {
        {"007", true, V::Number(7), V::Text("007")},
        {"1,5", true, V::Number(1.5), V::Number(1.5)},
        {" -2.25 ", true, V::Number(-2.25), V::Number(-2.25)},
        {"1.2.3", false, V::Text("1.2.3"), V::Text("1.2.3")},
        {"12 шт", false, V::Text("12 шт"), V::Text("12 шт")},
        {"5,", false, V::Text("5,"), V::Text("5,")},
        {"01.09.2023", false, V::Text("01.09.2023"), V::Text("01.09.2023")},
        {"строка\r\nвторая", false, V::Text("строка вторая"), V::Text("строка вторая")},
        {" ", false, V(), V()},
    };
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumericText(text), c.numeric);
        ++row;
        WriteByNumberRule(ws.Cells(row, 1), text);
        WriteByTextRule(ws.Cells(row, 2), text);
        EXPECT_EQ(ws.Cells(row, 1).value(), c.byNumber);
        EXPECT_EQ(ws.Cells(row, 2).value(), c.byText);
    }
}

TEST_F(ReferenceSheetTest, OneSelectedRowPrintsTheListSeveralOnlyThemNoneNothing) {
    struct Case {
        std::initializer_list<int> selected;
        QStringList names;
        int copied;
    };
    for (const Case& c : {Case{{2}, {"Имя 1", "Имя 2", "Имя 3"}, 3},
                          Case{{1, 3}, {"Имя 1", "Имя 3", ""}, 2}, Case{{}, {"", "", ""}, 0}}) {
        sheet::Workbook book;
        EXPECT_EQ(FillReferenceSheet(db(), book, Context(ref_mode::Units, List(3, c.selected))),
                  c.copied);
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(Column(ws, 2, 4, 6), c.names);
        // The running number, then the list's columns by the number rule.
        if (c.copied > 0) {
            EXPECT_EQ(ws.Cells(5, 1).value(), sheet::CellValue::Number(2));
            EXPECT_EQ(ws.Cells(4, 3).value(), sheet::CellValue::Number(1));
            EXPECT_EQ(ws.Cells(4, 4).value(), sheet::CellValue::Text("x"));
        }
        // The data block is framed only when rows were copied; the headings always.
        EXPECT_EQ(ws.Cells(4, 2).style().border(CellEdge::Left) != sheet::BorderLine::None,
                  c.copied > 0);
        EXPECT_EQ(ws.Cells(3, 2).style().border(CellEdge::Top), sheet::BorderLine::Medium);
        EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Единицы измерения"));
    }
}

TEST_F(ReferenceSheetTest, TheColumnChoiceRemovesColumnsInTheListsOwnNumbering) {
    struct Case {
        const char* stored;
        QStringList row4;  // columns 2..5
        int titleWidth;
    };
    const Case cases[] = {
        {"", {"Имя 1", "1", "x", "y"}, 5},
        {"10111", {"Имя 1", "x", "y", ""}, 4},  // cut to the list's four columns
        {" 0 ", {"1", "x", "y", ""}, 4},        // trimmed "0", then "1"s added
        {"1x10", {"Имя 1", "x", "", ""}, 3},    // a non-digit leaves out as "0" does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings::WriteSetting(settings::kUserSection, QStringLiteral("30Spr"),
                               QString::fromUtf8(c.stored));
        sheet::Workbook book;
        FillReferenceSheet(db(), book, Context(ref_mode::Units, List(1, {1})));
        const sheet::Worksheet ws = book.ActiveSheet();
        QStringList row4;
        for (int column = 2; column <= 5; ++column) {
            row4.append(ws.Cells(4, column).text());
        }
        EXPECT_EQ(row4, c.row4);
        EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, c.titleWidth}));
    }
    // A list of fewer than five columns keeps them all, whatever is stored.
    sheet::Workbook book;
    PrintContext narrow = Context(ref_mode::Units, List(1, {1}), 3);
    narrow.lastColumn = 3;
    FillReferenceSheet(db(), book, narrow);
    EXPECT_EQ(book.ActiveSheet().Cells(4, 2).text(), QStringLiteral("Имя 1"));
}

TEST_F(ReferenceSheetTest, JournalTotalsSumTheCopiedRowsInKopecksWhateverThePrecision) {
    struct Case {
        int mode;
        int rows;
        const char* digits;
        const char* formula;
        const char* format;
    };
    const Case cases[] = {
        {ref_mode::Expenses, 12, "2", "=СУММ(R4C5:R15C5)", "#0.00"},
        {ref_mode::Orders, 1, "3", "=СУММ(R4C6:R4C6)", "#0.00"},
        {ref_mode::WriteOffs, 2, "1", "=СУММ(R4C5:R5C5)", "#0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"),
                               QString::fromUtf8(c.digits));
        sheet::Workbook book;
        FillReferenceSheet(db(), book, Context(c.mode, List(c.rows, {1}), 6));
        const sheet::Worksheet ws = book.ActiveSheet();
        const int total = c.rows + 4;
        const int sum = c.mode == ref_mode::Orders ? 6 : 5;
        EXPECT_EQ(ws.Cells(total, 1).text(), QStringLiteral("ИТОГО"));
        EXPECT_EQ(ws.Cells(total, 1).MergeArea().rect(), (CellRect{total, 1, total, sum - 1}));
        EXPECT_EQ(ws.Cells(total, sum).formulaLocal(), QString::fromUtf8(c.formula));
        EXPECT_EQ(ws.Cells(total, sum).numberFormat(), QString::fromUtf8(c.format));
        EXPECT_EQ(ws.Cells(4, sum).numberFormat(), QString::fromUtf8(c.format));
        // Journals keep the header lines the command wrote: no title of their own.
        EXPECT_EQ(ws.Cells(1, 1).text(), QString());
    }
    // No copied row: the total is 0, not a formula over its own cell.
    sheet::Workbook book;
    FillReferenceSheet(db(), book, Context(ref_mode::Expenses, List(2, {}), 6));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("ИТОГО"));
    EXPECT_FALSE(ws.Cells(4, 5).hasFormula());
    EXPECT_EQ(ws.Cells(4, 5).value(), sheet::CellValue::Number(0));
}

TEST_F(ReferenceSheetTest, SpecialLayoutsOfNormsDistributionAndDeepFryingFats) {
    // The norms: one heading per vitamin of the calculations from column 7, under one merged
    // heading in row 2; without vitamins the template's vitamin column goes.
    Run({"delete from vitamin",
         "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (2, 'Железо', 'Fe', -1)"});
    const auto norms = [](int vitamins) {
        PrintContext c = Context(ref_mode::PhysiologicalNorms, {}, 5);
        PrintedRow row{{"", "Ясли", "1", "2", "3", "4"}, true};
        for (int v = 0; v < vitamins; ++v) {
            row.cells.append(QString::number(10 + v));
        }
        row.cells.append(QStringLiteral("77"));
        c.rows = {row};
        c.selectionCount = 1;
        c.lastColumn = static_cast<int>(row.cells.size()) - 1;
        return c;
    };
    sheet::Workbook book;
    // The template's one vitamin heading is bold and centred: so is every other.
    book.ActiveSheet().Cells(3, 7).font().setBold(true);
    book.ActiveSheet().Cells(3, 7).setHorizontalAlignment(sheet::HAlign::Center);
    FillReferenceSheet(db(), book, norms(2));
    sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Column(ws, 7, 3, 4), QStringList({"C, мг", "10"}));
    EXPECT_EQ(Column(ws, 8, 3, 4), QStringList({"Fe, мг", "11"}));
    EXPECT_TRUE(ws.Cells(3, 8).style().bold);
    EXPECT_EQ(ws.Cells(3, 8).style().horizontal, sheet::HAlign::Center);
    EXPECT_EQ(ws.Cells(2, 7).MergeArea().rect(), (CellRect{2, 7, 2, 8}));

    Run({"update vitamin set ispCard=0"});
    sheet::Workbook bare;
    bare.ActiveSheet().Cells(3, 7).setValue(QStringLiteral("Витамин"));
    bare.ActiveSheet().Cells(3, 8).setValue(QStringLiteral("после"));
    FillReferenceSheet(db(), bare, norms(0));
    ws = bare.ActiveSheet();
    EXPECT_EQ(Column(ws, 7, 3, 3), QStringList({"после"}));
    EXPECT_EQ(ws.Cells(2, 7).MergeArea().rect(), (CellRect{2, 7, 2, 7}));

    // The distribution: every column over two merged cells, written by the text rule.
    PrintContext distribution = Context(ref_mode::EnergyDistribution, {}, 2);
    distribution.rows = {{{"", "Завтрак", "007"}, true},
                         {{"", "Обед", "20-25"}, true},
                         {{"", "Полдник", "5"}, true}};
    distribution.selectionCount = CountSelection(distribution.rows);
    distribution.lastColumn = 3;
    sheet::Workbook shared;
    FillReferenceSheet(db(), shared, distribution);
    ws = shared.ActiveSheet();
    EXPECT_EQ(ws.Cells(4, 2).MergeArea().rect(), (CellRect{4, 2, 4, 3}));
    EXPECT_EQ(ws.Cells(4, 4).MergeArea().rect(), (CellRect{4, 4, 4, 5}));
    EXPECT_EQ(ws.Cells(4, 4).value(), sheet::CellValue::Text("007"));
    // A range stands where the numbers of its column stand.
    EXPECT_EQ(ws.Cells(5, 4).value(), sheet::CellValue::Text("20-25"));
    EXPECT_EQ(ws.Cells(6, 4).value(), sheet::CellValue::Number(5));
    for (int r = 4; r <= 6; ++r) {
        EXPECT_EQ(ws.Cells(r, 4).style().horizontal, sheet::HAlign::Right) << r;
    }
    EXPECT_TRUE(ws.Cells(4, 5).style().border(CellEdge::Right) != sheet::BorderLine::None);

    // The deep-frying fats: below the template's column numbers in row 5, as text; without the
    // template the ordinary layout.
    for (const bool withoutTemplate : {false, true}) {
        SCOPED_TRACE(withoutTemplate);
        PrintContext fats = Context(ref_mode::FryingFatUse, List(1, {1}), 4);
        fats.withoutTemplate = withoutTemplate;
        sheet::Workbook fried;
        FillReferenceSheet(db(), fried, fats);
        ws = fried.ActiveSheet();
        if (withoutTemplate) {
            EXPECT_EQ(ws.Cells(4, 2).value(), sheet::CellValue::Number(1));
            EXPECT_EQ(ws.Cells(5, 1).text(), QString());
        } else {
            EXPECT_EQ(Column(ws, 1, 5, 6), QStringList({"1", "Имя 1"}));
            EXPECT_EQ(ws.Cells(5, 4).value(), sheet::CellValue::Number(4));
            EXPECT_EQ(ws.Cells(6, 2).value(), sheet::CellValue::Text("01"));
        }
    }
}

TEST_F(ReferenceSheetTest, TitlesOfTheNarrowReferencesStandLeftOverFiveColumns) {
    struct Case {
        int mode;
        double size;
        sheet::HAlign alignment;
        int width;
    };
    for (const Case& c : {Case{ref_mode::CulinaryKinds, 14, sheet::HAlign::Left, 5},
                          Case{ref_mode::PlanCosts, 11, sheet::HAlign::Left, 5},
                          Case{ref_mode::Units, 14, sheet::HAlign::Center, 3}}) {
        SCOPED_TRACE(c.mode);
        sheet::Workbook book;
        FillReferenceSheet(db(), book, Context(c.mode, List(1, {1}), 2));
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(ws.Cells(1, 1).text(),
                  QString(ProgramTables().windowCaption[c.mode]).remove(u':'));
        EXPECT_EQ(ws.Cells(1, 1).style().fontSize, c.size);
        EXPECT_EQ(ws.Cells(1, 1).style().horizontal, c.alignment);
        EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, c.width}));
        EXPECT_EQ(ws.Rows(1).rowHeight(), 50);
    }
}

}  // namespace
