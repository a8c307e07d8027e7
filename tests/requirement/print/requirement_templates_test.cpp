/*
 * Checks two blank requirement templates as installed, before any printout fills them. Each test
 * loads its workbook through the fixture, then compares fixed cells, merged areas and column
 * widths with the positions it expects. Both finish with the same check of page setup, given the
 * heading rows that repeat on each page.
 */
#include <gtest/gtest.h>

#include "tests/requirement/print/print_fixture.h"

namespace {

using sheet::CellRect;

class RequirementTemplatesTest : public PrintTest {
protected:
    sheet::Workbook Load(const QString& name) {
        InstallTemplate(name);
        return Reopen(programFolder() + QStringLiteral("/Шаблоны/") + name +
                      QStringLiteral(".xltx"));
    }

    // A4 landscape in Arial, margins to file the sheet by, every page numbered.
    static void ExpectPrintable(const sheet::Worksheet& ws, CellRect repeatRows) {
        const sheet::PageSetup page = ws.pageSetup();
        EXPECT_TRUE(page.landscape);
        EXPECT_EQ(page.paperSize, 9);
        for (double margin : {page.marginLeft, page.marginTop, page.marginBottom}) {
            // Margins are in inches: 20 mm is about 0.79. The right margin is not checked.
            EXPECT_GE(margin * 25.4, 20);
        }
        EXPECT_EQ(page.footer, QStringLiteral("&CЛист &P из &N"));
        // A failed ASSERT here leaves only this helper, before the optional is dereferenced; the
        // calling test goes on.
        ASSERT_TRUE(page.repeatRows.has_value());
        EXPECT_EQ(page.repeatRows->top, repeatRows.top);
        EXPECT_EQ(page.repeatRows->bottom, repeatRows.bottom);
        // A cell far outside the form shows the font that untouched cells get.
        EXPECT_EQ(ws.Cells(200, 200).style().fontName, QStringLiteral("Arial"));
    }
};

TEST_F(RequirementTemplatesTest, TheProductsTemplateLeavesTheHeaderFreeForTheBlocks) {
    const sheet::Workbook book = Load(QStringLiteral("Меню-требованиеПродукты"));
    const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
    ASSERT_TRUE(ws.isValid());
    EXPECT_FALSE(ws.Cells(4, 3).text().isEmpty());
    EXPECT_EQ(ws.Cells(4, 3).MergeArea().rect(), (CellRect{4, 3, 4, 3}));
    EXPECT_EQ(ws.Cells(4, 20).text(), QStringLiteral("№"));
    EXPECT_EQ(ws.Cells(13, 18).text(), QStringLiteral("ИНН"));
    // Text is read through the merged area, so these positions need not be its top left cell, the
    // one that holds the value.
    for (const auto& [row, column] : {std::pair{1, 24}, std::pair{8, 14}, std::pair{12, 18}}) {
        EXPECT_FALSE(ws.Cells(row, column).MergeArea().text().isEmpty()) << row << "," << column;
    }
    for (const CellRect label :
         {CellRect{6, 3, 7, 5}, CellRect{8, 3, 9, 5}, CellRect{10, 3, 10, 5},
          CellRect{11, 3, 12, 5}, CellRect{13, 3, 13, 5}, CellRect{14, 3, 14, 5}}) {
        EXPECT_EQ(ws.Cells(label.top, 3).MergeArea().rect(), label);
        EXPECT_FALSE(ws.Cells(label.top, 3).text().isEmpty());
    }
    EXPECT_EQ(ws.Cells(6, 6).text(), QString());
    EXPECT_EQ(ws.Cells(5, 32).style().border(sheet::CellEdge::Top), sheet::BorderLine::Medium);
    // The band inserts before column 13 refuse a merge they would tear.
    for (int r = 1; r <= 15; ++r) {
        for (int c = 1; c <= 40; ++c) {
            const CellRect area = ws.Cells(r, c).MergeArea().rect();
            // A merge over columns 12 to 13 fails, while one ending at 12 or starting at 13
            // passes.
            EXPECT_FALSE(area.left <= 12 && area.right >= 13) << r << "," << c;
            // Likewise no merge may join row 14 to row 15, where the repeated heading begins.
            EXPECT_FALSE(area.top <= 14 && area.bottom >= 15) << r << "," << c;
        }
    }
    EXPECT_LT(ws.Columns(1).columnWidth(), 3);
    EXPECT_LT(ws.Columns(2).columnWidth(), 3);
    EXPECT_GT(ws.Columns(6).columnWidth(), 20);
    // Columns far right of the form must stay wide enough too, unlike the narrow first two.
    EXPECT_GT(ws.Columns(300).columnWidth(), 5);
    ExpectPrintable(ws, CellRect{15, 1, 17, 1});
    ASSERT_TRUE(ws.pageSetup().repeatColumns.has_value());
    EXPECT_EQ(ws.pageSetup().repeatColumns->right, 8);
}

TEST_F(RequirementTemplatesTest, TheCooksTemplateNumbersItsColumnsUpToJ) {
    const sheet::Workbook book = Load(QStringLiteral("Меню-требование"));
    const sheet::Worksheet first = book.Worksheets(QStringLiteral("Лист1"));
    const sheet::Worksheet second = book.Worksheets(QStringLiteral("Лист2"));
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_FALSE(first.Cells(15, 10).text().isEmpty());
    EXPECT_EQ(first.Cells(15, 10).MergeArea().rect(), (CellRect{15, 10, 15, 10}));
    EXPECT_EQ(first.Cells(15, 2).MergeArea().rect(), (CellRect{15, 2, 22, 7}));
    EXPECT_EQ(first.Cells(23, 8).value().number(), 2);
    // Number 2 spans columns 8 and 9, so column 9 must be truly empty, not zero or blank text.
    EXPECT_EQ(first.Cells(23, 9).MergeArea().rect(), (CellRect{23, 8, 23, 9}));
    EXPECT_EQ(first.Cells(23, 9).value().type(), sheet::CellValue::Type::Empty);
    EXPECT_EQ(second.Cells(12, 3).text(), QString());
    EXPECT_FALSE(second.Cells(11, 2).text().isEmpty());
    EXPECT_GT(second.Columns(40).columnWidth(), 5);
    ExpectPrintable(second, CellRect{15, 1, 25, 1});
}

}  // namespace
