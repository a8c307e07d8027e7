#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/sheet/workbook.h"

using sheet::CellRect;
using sheet::Range;

namespace {

// A small printed table: a merged title, numbers in B3:B4, their sum in B5 and a product in
// C5, a merged side caption in D3:E4, and a bold row 3 with its own height.
class SheetStructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws = book.ActiveSheet();
        ws.Cells(1, 1).setValue(QStringLiteral("Заголовок"));
        ws.Range(1, 1, 1, 3).Merge();
        ws.Cells(3, 2).setValue(10);
        ws.Cells(4, 2).setValue(20);
        ASSERT_TRUE(ws.Cells(5, 2).setFormulaLocal(QStringLiteral("=СУММ(R3C2:R4C2)")));
        ASSERT_TRUE(ws.Cells(5, 3).setFormulaLocal(QStringLiteral("=R5C2*2")));
        ws.Range(3, 4, 4, 5).Merge();
        ws.Rows(3).font().setBold(true);
        ws.Rows(3).setRowHeight(20);
    }

    std::vector<CellRect> merges() {
        std::vector<CellRect> found;
        for (int r = 1; r <= 10; ++r) {
            for (int c = 1; c <= 10; ++c) {
                const CellRect area = ws.Cells(r, c).MergeArea().rect();
                if (!area.isSingleCell() && area.top == r && area.left == c) {
                    found.push_back(area);
                }
            }
        }
        return found;
    }

    sheet::Workbook book;
    sheet::Worksheet ws;
};

TEST_F(SheetStructureTest, FormulasComputeWhatThePrintoutsReadBack) {
    EXPECT_DOUBLE_EQ(ws.Cells(5, 2).value().number(), 30.0);
    EXPECT_DOUBLE_EQ(ws.Cells(5, 3).value().number(), 60.0);
    EXPECT_EQ(ws.Cells(5, 2).formulaLocal(), QStringLiteral("=СУММ(R3C2:R4C2)"));
    ws.Cells(6, 2).setFormulaLocal(QStringLiteral("=R18C9 +R21C9 "));  // empty cells count 0
    EXPECT_DOUBLE_EQ(ws.Cells(6, 2).value().number(), 0.0);
    ws.Cells(6, 3).setFormulaLocal(QStringLiteral("=(R3C2*R4C2)/1000"));
    EXPECT_DOUBLE_EQ(ws.Cells(6, 3).value().number(), 0.2);
    ws.Cells(6, 4).setFormulaLocal(QStringLiteral("=R3C2/R9C9"));
    EXPECT_EQ(ws.Cells(6, 4).text(), QStringLiteral("#DIV/0!"));
    // Text among the summed cells is passed over; a formula on itself shows 0.
    ws.Cells(7, 2).setValue(QStringLiteral("итого"));
    ws.Cells(8, 2).setFormulaLocal(QStringLiteral("=СУММ(R3C2:R8C2)"));
    EXPECT_DOUBLE_EQ(ws.Cells(8, 2).value().number(), 0.0);
    ws.Cells(8, 3).setFormulaLocal(QStringLiteral("=СУММ(R3C2:R7C2)"));
    EXPECT_DOUBLE_EQ(ws.Cells(8, 3).value().number(), 60.0);
    // A long sum adds its terms left to right; the first error among them shows.
    ws.Cells(9, 1).setFormulaLocal(QStringLiteral("=R3C2 +R4C2 +R3C2 +R9C9 +R4C2 "));
    EXPECT_DOUBLE_EQ(ws.Cells(9, 1).value().number(), 60.0);
    EXPECT_EQ(ws.Cells(9, 1).formulaLocal(), QStringLiteral("=R3C2+R4C2+R3C2+R9C9+R4C2"));
    ws.Cells(9, 2).setFormulaLocal(QStringLiteral("=R3C2 +R6C4 +R7C2 "));
    EXPECT_EQ(ws.Cells(9, 2).text(), QStringLiteral("#DIV/0!"));
    ws.Cells(9, 3).setFormulaLocal(QStringLiteral("=R3C2 -R4C2 +R3C2 +R7C2 "));
    EXPECT_EQ(ws.Cells(9, 3).text(), QStringLiteral("#VALUE!"));
    ws.Cells(9, 4).setFormulaLocal(QStringLiteral("=R3C2 -R4C2 +R3C2 +R4C2 "));
    EXPECT_DOUBLE_EQ(ws.Cells(9, 4).value().number(), 20.0);
    // A later change shows at once.
    ws.Cells(3, 2).setValue(15);
    EXPECT_DOUBLE_EQ(ws.Cells(5, 3).value().number(), 70.0);
    // "=" alone clears; a plain value needs no "=".
    EXPECT_TRUE(ws.Cells(5, 3).setFormulaLocal(QStringLiteral("0")));
    EXPECT_FALSE(ws.Cells(5, 3).hasFormula());
    EXPECT_FALSE(ws.Cells(5, 2).setFormulaLocal(QStringLiteral("=ЕСЛИ(R3C2;1)")));
    EXPECT_EQ(ws.Cells(5, 2).formulaLocal(), QStringLiteral("=СУММ(R3C2:R4C2)"));
}

TEST_F(SheetStructureTest, InsertedRowsMoveCellsMergesAndReferences) {
    // As a store printout adds a table row: select the cell, insert the entire row.
    ASSERT_TRUE(ws.Cells(4, 2).Select());
    ASSERT_TRUE(book.Selection().EntireRow().Insert());
    EXPECT_TRUE(ws.Cells(4, 2).value().isEmpty());
    EXPECT_DOUBLE_EQ(ws.Cells(5, 2).value().number(), 20.0);
    EXPECT_EQ(ws.Cells(6, 2).formulaLocal(), QStringLiteral("=СУММ(R3C2:R5C2)"));
    EXPECT_EQ(ws.Cells(6, 3).formulaLocal(), QStringLiteral("=R6C2*2"));
    ws.Cells(4, 2).setValue(5);
    EXPECT_DOUBLE_EQ(ws.Cells(6, 3).value().number(), 70.0);
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 3}, {3, 4, 5, 5}}));
    // The new row looks like the row above it.
    EXPECT_TRUE(ws.Cells(4, 7).style().bold);
    EXPECT_DOUBLE_EQ(ws.Rows(4).rowHeight(), 20.0);
    EXPECT_FALSE(ws.Cells(5, 2).style().bold);
    // The selection stays on its cell, which has moved down.
    EXPECT_EQ(book.Selection().rect(), CellRect::Cell(5, 2));

    ASSERT_TRUE(ws.Rows(1, 2).Insert());
    EXPECT_EQ(merges(), (std::vector<CellRect>{{3, 1, 3, 3}, {5, 4, 7, 5}}));
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("Заголовок"));

    // Right under the last row that holds anything, the new rows look like it too.
    const int last = ws.LastCell().row();
    ws.Cells(last, 2).setNumberFormat(QStringLiteral("0.000"));
    ASSERT_TRUE(ws.Rows(last + 1, last + 2).Insert());
    EXPECT_EQ(ws.Cells(last + 2, 2).numberFormat(), QStringLiteral("0.000"));
    // So do columns right of the last column that holds anything.
    const int right = ws.LastCell().column();
    ws.Cells(last, right).setNumberFormat(QStringLiteral("0.00"));
    ASSERT_TRUE(ws.Columns(right + 1).Insert());
    EXPECT_EQ(ws.Cells(last, right + 1).numberFormat(), QStringLiteral("0.00"));
}

TEST_F(SheetStructureTest, RowsInsertedRightBelowTheLastRowLookLikeIt) {
    // A template's last row is its styled data row; the rows a printout adds under it keep
    // its look, while rows added further down stay plain.
    ws.Cells(5, 2).setNumberFormat(QStringLiteral("0.00"));
    ASSERT_TRUE(ws.Rows(6, 7).Insert());
    EXPECT_EQ(ws.Cells(7, 2).numberFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(ws.LastCell().row(), 7);
    ASSERT_TRUE(ws.Rows(10).Insert());
    EXPECT_EQ(ws.Cells(10, 2).numberFormat(), QStringLiteral("General"));
    EXPECT_EQ(ws.LastCell().row(), 7);
}

TEST_F(SheetStructureTest, DeletedRowsShrinkMergesAndBreakReferencesIntoThem) {
    ASSERT_TRUE(ws.Rows(3).Delete());
    EXPECT_EQ(ws.Cells(4, 2).formulaLocal(), QStringLiteral("=СУММ(R3C2:R3C2)"));
    EXPECT_DOUBLE_EQ(ws.Cells(4, 2).value().number(), 20.0);
    EXPECT_EQ(ws.Cells(4, 3).formulaLocal(), QStringLiteral("=R4C2*2"));
    // D3:E4 lost a row; one row of two cells stays merged.
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 3}, {3, 4, 3, 5}}));

    ASSERT_TRUE(ws.Rows(3).Delete());
    EXPECT_EQ(ws.Cells(3, 2).formulaLocal(), QStringLiteral("=СУММ(#REF!)"));
    EXPECT_EQ(ws.Cells(3, 2).text(), QStringLiteral("#REF!"));
    EXPECT_EQ(ws.Cells(3, 3).text(), QStringLiteral("#REF!"));
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 3}}));
}

TEST_F(SheetStructureTest, ColumnsInsertedAndDeletedMoveReferences) {
    ASSERT_TRUE(ws.Columns(2).Insert());
    EXPECT_DOUBLE_EQ(ws.Cells(3, 3).value().number(), 10.0);
    EXPECT_EQ(ws.Cells(5, 3).formulaLocal(), QStringLiteral("=СУММ(R3C3:R4C3)"));
    EXPECT_EQ(ws.Cells(5, 4).formulaLocal(), QStringLiteral("=R5C3*2"));
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 4}, {3, 5, 4, 6}}));

    // As the products printout drops its key column: everything right of it moves left.
    ASSERT_TRUE(ws.Columns(1).Delete());
    EXPECT_EQ(ws.Cells(5, 3).formulaLocal(), QStringLiteral("=R5C2*2"));
    EXPECT_DOUBLE_EQ(ws.Cells(5, 3).value().number(), 60.0);
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 3}, {3, 4, 4, 5}}));
    EXPECT_TRUE(ws.Cells(1, 1).value().isEmpty());  // the title lived in the deleted column

    ASSERT_TRUE(ws.Columns(2).Delete());
    EXPECT_EQ(ws.Cells(5, 2).formulaLocal(), QStringLiteral("=#REF!*2"));
}

// Whole rows stay whole rows when columns go or come, and whole columns when rows do: the
// selected row can still be inserted, the print area and title rows still span the sheet.
TEST_F(SheetStructureTest, ColumnChangesKeepWholeRowsWhole) {
    sheet::PageSetup page = ws.pageSetup();
    page.printArea = CellRect{1, 1, 9, sheet::kMaxColumns};
    page.repeatRows = CellRect{3, 1, 3, sheet::kMaxColumns};
    ws.setPageSetup(page);
    ASSERT_TRUE(ws.Rows(4).Select());
    ASSERT_TRUE(ws.Columns(1).Delete());
    ASSERT_TRUE(ws.Columns(2).Insert());
    EXPECT_EQ(book.Selection().rect(), (CellRect{4, 1, 4, sheet::kMaxColumns}));
    EXPECT_EQ(ws.pageSetup().printArea, (CellRect{1, 1, 9, sheet::kMaxColumns}));
    EXPECT_EQ(ws.pageSetup().repeatRows, (CellRect{3, 1, 3, sheet::kMaxColumns}));
    ASSERT_TRUE(book.Selection().Insert());
    EXPECT_DOUBLE_EQ(ws.Cells(5, 1).value().number(), 20.0);  // row 4 moved down whole

    ASSERT_TRUE(ws.Columns(2).Select());
    ASSERT_TRUE(ws.Rows(1).Delete());
    EXPECT_EQ(book.Selection().rect(), (CellRect{1, 2, sheet::kMaxRows, 2}));
}

TEST_F(SheetStructureTest, CellsInsertedWithinRowsMoveOnlyThoseRowsRight) {
    // The title merge A1:C1 would be torn apart by moving column 2 of rows 1-4.
    EXPECT_FALSE(ws.Range(1, 2, 4, 2).Insert());
    EXPECT_DOUBLE_EQ(ws.Cells(3, 2).value().number(), 10.0);

    // Room for a header block: rows 3-4 from column 2 on move right twice; row 5 stays.
    ASSERT_TRUE(ws.Range(3, 2, 4, 2).Insert());
    ASSERT_TRUE(ws.Range(4, 2, 3, 2).Insert());  // corners in any order
    EXPECT_TRUE(ws.Cells(3, 2).value().isEmpty());
    EXPECT_DOUBLE_EQ(ws.Cells(3, 4).value().number(), 10.0);
    EXPECT_DOUBLE_EQ(ws.Cells(4, 4).value().number(), 20.0);
    EXPECT_EQ(ws.Cells(5, 2).formulaLocal(), QStringLiteral("=СУММ(R3C4:R4C4)"));
    EXPECT_DOUBLE_EQ(ws.Cells(5, 2).value().number(), 30.0);
    EXPECT_EQ(merges(), (std::vector<CellRect>{{1, 1, 1, 3}, {3, 6, 4, 7}}));
}

// An insertion changes only the references it moves: the unmoved part of a formula stays as
// written beside the part that follows its cells.
TEST_F(SheetStructureTest, AFormulaFollowsTheCellsAnInsertionMovesAndKeepsTheRest) {
    ASSERT_TRUE(ws.Cells(6, 2).setFormulaLocal(QStringLiteral("=R1C7+СУММ(R5C3;R3C2:R4C2)")));
    ASSERT_TRUE(ws.Cells(7, 2).setFormulaLocal(QStringLiteral("=R1C7*2")));
    ASSERT_TRUE(ws.Rows(2).Insert());
    EXPECT_EQ(ws.Cells(7, 2).formulaLocal(), QStringLiteral("=R1C7+СУММ(R6C3;R4C2:R5C2)"));
    EXPECT_EQ(ws.Cells(8, 2).formulaLocal(), QStringLiteral("=R1C7*2"));
    ASSERT_TRUE(ws.Range(4, 2, 5, 2).Insert());
    EXPECT_EQ(ws.Cells(7, 2).formulaLocal(), QStringLiteral("=R1C7+СУММ(R6C3;R4C3:R5C3)"));
    ws.Cells(1, 7).setValue(1);
    EXPECT_DOUBLE_EQ(ws.Cells(7, 2).value().number(), 1.0 + 60.0 + 30.0);
}

// The walk over the filled cells sees values and formulas up to its last column, row by row,
// with their look, and passes over cells that only have a look (the bold row 3).
TEST_F(SheetStructureTest, TheFilledCellsAreWalkedInOrderUpToTheLastColumn) {
    std::vector<std::pair<int, int>> seen;
    std::vector<bool> bold;
    ws.ForEachFilledCell(2, [&](int row, int column, const sheet::CellStyle& style) {
        seen.emplace_back(row, column);
        bold.push_back(style.bold);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {4, 2}, {5, 2}}));
    EXPECT_EQ(bold, (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(ws.Cells(5, 3).hasContent());
    EXPECT_FALSE(ws.Cells(3, 3).hasContent());
}

TEST_F(SheetStructureTest, MergeTakesInTheAreasItTouchesAndKeepsTheTopLeftValue) {
    ws.Cells(7, 1).setValue(QStringLiteral("верх"));
    ws.Cells(8, 2).setValue(QStringLiteral("низ"));
    ASSERT_TRUE(ws.Range(7, 1, 8, 2).Merge());
    ASSERT_TRUE(ws.Range(8, 2, 9, 3).Merge());
    EXPECT_EQ(ws.Cells(9, 3).MergeArea().rect(), (CellRect{7, 1, 9, 3}));
    EXPECT_EQ(ws.Cells(7, 1).text(), QStringLiteral("верх"));
    EXPECT_TRUE(ws.Cells(8, 2).value().isEmpty());
    // A growing merge (each block widens the title area) stays one area.
    ASSERT_TRUE(ws.Range(1, 1, 1, 5).Merge());
    EXPECT_EQ(merges().front(), (CellRect{1, 1, 1, 5}));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Заголовок"));
    // Corners in any order name the same range.
    EXPECT_EQ(ws.Range(5, 4, 2, 1).rect(), (CellRect{2, 1, 5, 4}));
    EXPECT_EQ(ws.Range(ws.Cells(5, 1), ws.Cells(2, 4)).rect(), (CellRect{2, 1, 5, 4}));
}

TEST_F(SheetStructureTest, CopyBringsEverythingToTheSameAddressOnAnotherSheet) {
    sheet::Worksheet second = book.AddSheet(QStringLiteral("Лист2"));
    ASSERT_TRUE(ws.Rows(1, 5).CopyTo(second.Rows(1, 6)));
    EXPECT_EQ(second.Cells(1, 1).text(), QStringLiteral("Заголовок"));
    EXPECT_EQ(second.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 3}));
    EXPECT_EQ(second.Cells(3, 4).MergeArea().rect(), (CellRect{3, 4, 4, 5}));
    EXPECT_TRUE(second.Cells(3, 2).style().bold);
    EXPECT_DOUBLE_EQ(second.Rows(3).rowHeight(), 20.0);
    // The copied formulas sum the copied cells of their own sheet.
    ws.Cells(3, 2).setValue(100);
    EXPECT_DOUBLE_EQ(second.Cells(5, 2).value().number(), 30.0);
    EXPECT_TRUE(second.Cells(6, 2).value().isEmpty());

    // A block copied elsewhere: absolute references stay, relative ones follow.
    ws.Cells(7, 1).setFormulaLocal(QStringLiteral("=R[-4]C[1]+R3C2"));
    ASSERT_TRUE(ws.Range(5, 1, 7, 3).CopyTo(second.Cells(10, 1)));
    EXPECT_EQ(second.Cells(12, 1).formulaLocal(), QStringLiteral("=R[-4]C[1]+R3C2"));
    EXPECT_EQ(second.Cells(10, 2).formulaLocal(), QStringLiteral("=СУММ(R3C2:R4C2)"));

    // The empty cells of a block empty what they land on and bring their own look.
    second.Cells(20, 2).setValue(QStringLiteral("старое"));
    second.Cells(20, 3).font().setBold(true);
    ws.Cells(9, 1).setValue(7);
    ASSERT_TRUE(ws.Range(9, 1, 9, 3).CopyTo(second.Cells(20, 1)));
    EXPECT_DOUBLE_EQ(second.Cells(20, 1).value().number(), 7.0);
    EXPECT_TRUE(second.Cells(20, 2).value().isEmpty());
    EXPECT_FALSE(second.Cells(20, 3).style().bold);
}

// A block copied onto rows that hold cells on both sides of it: those stay where they are, the
// block's replace the ones under it, and every cell is found at its column after.
TEST_F(SheetStructureTest, CopyOntoFilledRowsKeepsTheCellsBesideTheBlock) {
    sheet::Worksheet second = book.AddSheet(QStringLiteral("Лист2"));
    for (const int column : {1, 3, 5, 8}) {
        second.Cells(30, column).setValue(column);
    }
    ws.Cells(30, 4).setValue(QStringLiteral("четыре"));
    ws.Cells(30, 5).setValue(QStringLiteral("пять"));
    ws.Cells(30, 6).font().setBold(true);
    ASSERT_TRUE(ws.Range(30, 4, 30, 6).CopyTo(second.Cells(30, 4)));
    EXPECT_DOUBLE_EQ(second.Cells(30, 1).value().number(), 1.0);
    EXPECT_DOUBLE_EQ(second.Cells(30, 3).value().number(), 3.0);
    EXPECT_EQ(second.Cells(30, 4).text(), QStringLiteral("четыре"));
    EXPECT_EQ(second.Cells(30, 5).text(), QStringLiteral("пять"));
    EXPECT_TRUE(second.Cells(30, 6).style().bold);
    EXPECT_DOUBLE_EQ(second.Cells(30, 8).value().number(), 8.0);
    EXPECT_EQ(second.LastCell().column(), 8);
}

// A table's lines drawn at once are the lines drawn one by one: medium around, thin within, no
// diagonals; the cells around it keep none, and the cells' other looks stay.
TEST_F(SheetStructureTest, TableLinesAreTheLinesDrawnOneByOne) {
    using sheet::BorderIndex;
    struct Case {
        const char* name;
        CellRect area;
    };
    const Case cases[] = {
        {"rows and columns within", {3, 2, 7, 6}},
        {"two by two", {3, 2, 4, 3}},
        {"one column", {3, 2, 7, 2}},
        {"one row", {3, 2, 3, 6}},
        {"one cell", {3, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook drawn;
        sheet::Worksheet byLine = drawn.ActiveSheet();
        sheet::Worksheet atOnce = drawn.AddSheet(QStringLiteral("Лист2"));
        for (sheet::Worksheet sheet : {byLine, atOnce}) {
            sheet.Range(1, 1, 9, 8).font().setBold(true);
            sheet.Range(c.area.top, c.area.left, c.area.bottom, c.area.right)
                .Borders(BorderIndex::DiagonalUp)
                .setLineStyle(sheet::LineStyle::Continuous);
        }
        const sheet::Range lined =
            byLine.Range(c.area.top, c.area.left, c.area.bottom, c.area.right);
        for (BorderIndex diagonal : {BorderIndex::DiagonalDown, BorderIndex::DiagonalUp}) {
            lined.Borders(diagonal).setLineStyle(sheet::LineStyle::None);
        }
        for (BorderIndex edge : {BorderIndex::EdgeLeft, BorderIndex::EdgeTop,
                                 BorderIndex::EdgeBottom, BorderIndex::EdgeRight}) {
            lined.Borders(edge).setWeight(sheet::BorderWeight::Medium);
        }
        for (BorderIndex inside : {BorderIndex::InsideVertical, BorderIndex::InsideHorizontal}) {
            lined.Borders(inside).setWeight(sheet::BorderWeight::Thin);
        }
        ASSERT_TRUE(atOnce.Range(c.area.top, c.area.left, c.area.bottom, c.area.right)
                        .setTableLines(sheet::BorderLine::Medium, sheet::BorderLine::Thin));
        for (int r = 1; r <= 9; ++r) {
            for (int column = 1; column <= 8; ++column) {
                const sheet::CellStyle expected = byLine.Cells(r, column).style();
                const sheet::CellStyle got = atOnce.Cells(r, column).style();
                EXPECT_TRUE(got.bold);
                for (int edge = 0; edge < sheet::kCellEdgeCount; ++edge) {
                    const auto side = static_cast<sheet::CellEdge>(edge);
                    EXPECT_EQ(got.border(side), expected.border(side))
                        << "row " << r << ", column " << column << ", edge " << edge;
                }
            }
        }
    }
}

TEST_F(SheetStructureTest, BordersDrawEdgesAndInsideLines) {
    sheet::Range table = ws.Range(3, 2, 5, 4);
    for (auto index : {sheet::BorderIndex::EdgeLeft, sheet::BorderIndex::EdgeTop,
                       sheet::BorderIndex::EdgeBottom, sheet::BorderIndex::EdgeRight}) {
        ASSERT_TRUE(table.Borders(index).setLineStyle(sheet::LineStyle::Continuous));
        ASSERT_TRUE(table.Borders(index).setWeight(sheet::BorderWeight::Medium));
    }
    ASSERT_TRUE(
        table.Borders(sheet::BorderIndex::InsideHorizontal).setWeight(sheet::BorderWeight::Thin));
    EXPECT_TRUE(
        table.Borders(sheet::BorderIndex::EdgeTop).setColorIndex(sheet::kAutomaticColorIndex));
    EXPECT_FALSE(table.Borders(sheet::BorderIndex::EdgeTop).setColorIndex(3));
    using sheet::BorderLine;
    using sheet::CellEdge;
    const sheet::CellStyle corner = ws.Cells(3, 2).style();
    EXPECT_EQ(corner.border(CellEdge::Left), BorderLine::Medium);
    EXPECT_EQ(corner.border(CellEdge::Top), BorderLine::Medium);
    EXPECT_EQ(corner.border(CellEdge::Bottom), BorderLine::Thin);
    EXPECT_EQ(corner.border(CellEdge::Right), BorderLine::None);
    const sheet::CellStyle middle = ws.Cells(4, 3).style();
    EXPECT_EQ(middle.border(CellEdge::Top), BorderLine::Thin);
    EXPECT_EQ(middle.border(CellEdge::Left), BorderLine::None);
    EXPECT_EQ(ws.Cells(5, 4).style().border(CellEdge::Right), BorderLine::Medium);
    EXPECT_EQ(ws.Cells(6, 4).style().border(CellEdge::Top), BorderLine::None);
    // Bold set on row 3 before stays; only the lines changed.
    EXPECT_TRUE(corner.bold);
}

TEST_F(SheetStructureTest, AutoFitWidensColumnsToTheirLongestText) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no font measuring without a GUI application";
    }
    ws.Cells(6, 2).setValue(QStringLiteral("Масло сливочное крестьянское 72,5%"));
    ws.Cells(7, 2).setValue(QStringLiteral("Соль"));
    const double before = ws.Columns(2).columnWidth();
    ws.Cells(1, 6).setValue(QStringLiteral("Очень длинный заголовок в объединенной ячейке"));
    ws.Range(1, 6, 1, 8).Merge();
    ASSERT_TRUE(ws.Columns(2, 8).AutoFit());
    const double fitted = ws.Columns(2).columnWidth();
    EXPECT_GT(fitted, before + 10);
    EXPECT_LT(fitted, 60);
    EXPECT_DOUBLE_EQ(ws.Columns(6).columnWidth(), before);  // merged text does not count
    EXPECT_DOUBLE_EQ(ws.Columns(7).columnWidth(), before);  // nothing to fit
    // A larger font needs a wider column.
    ws.Cells(6, 2).font().setSize(16);
    ws.Columns(2).AutoFit();
    EXPECT_GT(ws.Columns(2).columnWidth(), fitted);
}

TEST(SheetTest, SheetsAreAddedCopiedRenamedAndDeleted) {
    sheet::Workbook book;
    EXPECT_EQ(book.ActiveSheet().name(), QStringLiteral("Лист1"));
    sheet::Worksheet second = book.AddSheet();
    EXPECT_EQ(second.name(), QStringLiteral("Лист2"));
    EXPECT_FALSE(book.AddSheet(QStringLiteral("лист2")).isValid());  // names ignore case
    EXPECT_FALSE(second.setName(QStringLiteral("Итог: день")));
    EXPECT_FALSE(second.setName(QString(32, QLatin1Char('x'))));
    EXPECT_TRUE(second.setName(QString(31, QChar(u'ж'))));
    second.Cells(2, 2).setValue(5);
    second.Range(1, 1, 1, 2).Merge();
    sheet::Worksheet copy = book.CopySheet(second, QStringLiteral("Копия"));
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(copy.index(), 3);
    EXPECT_DOUBLE_EQ(copy.Cells(2, 2).value().number(), 5.0);
    copy.Cells(2, 2).setValue(6);
    EXPECT_DOUBLE_EQ(second.Cells(2, 2).value().number(), 5.0);  // a copy, not the same sheet

    ASSERT_TRUE(second.Select());
    EXPECT_EQ(book.ActiveSheet(), second);
    ASSERT_TRUE(book.Worksheets(QStringLiteral("лист1")).Delete());
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.ActiveSheet(), second);
    // Everything on a deleted sheet fails quietly.
    sheet::Range orphan = second.Cells(2, 2);
    ASSERT_TRUE(second.Delete());
    EXPECT_FALSE(orphan.setValue(1));
    EXPECT_TRUE(orphan.value().isEmpty());
    EXPECT_FALSE(orphan.Merge());
    EXPECT_FALSE(book.Worksheets(1).Delete());  // the last sheet stays
}

TEST(SheetTest, RefusedOperationsChangeNothing) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_FALSE(ws.Cells(0, 1).setValue(1));
    EXPECT_FALSE(ws.Cells(1, sheet::kMaxColumns + 1).setValue(1));
    EXPECT_FALSE(sheet::Range().Select());
    EXPECT_FALSE(ws.Cells(1, 1).font().setSize(QString()));  // an empty size setting
    EXPECT_FALSE(ws.Cells(1, 1).font().setSize(QStringLiteral("восемь")));
    EXPECT_TRUE(ws.Cells(1, 1).font().setSize(QStringLiteral("8,5")));
    EXPECT_DOUBLE_EQ(ws.Cells(1, 1).style().fontSize, 8.5);
    EXPECT_FALSE(ws.Range(1, 1, 1, 3).Delete());  // only whole rows or columns
    EXPECT_FALSE(ws.Cells(1, 1).setOrientation(120));
    EXPECT_FALSE(book.Worksheets(QStringLiteral("Лист9")).isValid());
}

}  // namespace
