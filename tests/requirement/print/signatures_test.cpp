#include <gtest/gtest.h>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/signatures.h"
#include "tests/requirement/print/print_fixture.h"

namespace {

using sheet::CellRect;

TEST(ShortNameTest, OnlyNullCountsAsMissing) {
    const jet::Value null;
    struct Case {
        jet::Value surname, given, patronymic;
        QString expected;
    };
    const Case cases[] = {
        {null, "Анна", "Ивановна", ""},
        {"Петрова", null, "Ивановна", "Петрова "},
        {"Петрова", "анна", null, "Петрова А."},
        {"Петрова", "анна", "ивановна", "Петрова А.И."},
        {"Петрова", "", "ивановна", "Петрова .И."},
        {" фон Шток ", "анна", "", " фон Шток  А.."},
        {"", "анна", "ивановна", " А.И."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortName(c.surname, c.given, c.patronymic), c.expected)
            << c.surname.toString().toStdString();
    }
}

class SignaturesTest : public PrintTest {
protected:
    // The block written at `firstRow` into a fresh workbook with the templates' standard font,
    // saved and read back.
    sheet::Worksheet Put(int firstRow) {
        sheet::Workbook book;
        EXPECT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        PutSignatures(db(), book, firstRow);
        const QString path = scratchPath(QStringLiteral("signatures.xlsx"));
        EXPECT_TRUE(book.SaveAs(path));
        book_ = Reopen(path);
        return book_.ActiveSheet();
    }
    sheet::Workbook book_;
};

TEST_F(SignaturesTest, WritesTheFiveSignatoriesBesideEachOther) {
    SetUserSetting("Schrif", QStringLiteral("9,5"));
    const int r = 40;
    const sheet::Worksheet ws = Put(r);
    struct Area {
        CellRect rect;
        QString text;
    };
    const Area areas[] = {
        {{r, 2, r + 1, 4}, "Бухгалтер"},
        {{r + 3, 2, r + 4, 4}, "Врач (диетсестра)"},
        {{r + 6, 2, r + 8, 4}, "Ответственный исполнитель"},
        {{r, 15, r + 1, 17}, "Повар"},
        {{r + 3, 15, r + 4, 17}, "Кладовщик"},
        {{r, 9, r + 1, 13}, "Петрова .И."},
        {{r + 3, 9, r + 4, 13}, ""},
        {{r + 6, 9, r + 8, 13}, "Сидоров П.С."},
        {{r, 22, r + 1, 26}, "Кузнецова А."},
        {{r + 3, 22, r + 4, 26}, "Орлов "},
        {{r, 5, r + 1, 8}, ""},
        {{r + 6, 5, r + 8, 8}, ""},
        {{r + 3, 18, r + 4, 21}, ""},
        {{r + 2, 6, r + 2, 7}, "(подпись)"},
        {{r + 9, 6, r + 9, 7}, "(подпись)"},
        {{r + 5, 19, r + 5, 20}, "(подпись)"},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.text.toStdString() + " " + std::to_string(area.rect.top));
        const sheet::Range cell = ws.Cells(area.rect.top, area.rect.left);
        EXPECT_EQ(cell.MergeArea().rect(), area.rect);
        EXPECT_EQ(cell.text(), area.text);
    }
    for (int row : {r + 2, r + 5, r + 9}) {
        EXPECT_EQ(ws.Cells(row, 10).text(), QStringLiteral("(расшифровка подписи)"));
        EXPECT_EQ(ws.Cells(row, 10).MergeArea().rect(), (CellRect{row, 10, row, 10}));
    }
    EXPECT_EQ(ws.Cells(r + 5, 23).text(), QStringLiteral("(расшифровка подписи)"));
    // The right group ends with the storekeeper.
    EXPECT_EQ(ws.Cells(r + 9, 19).text(), QString());
    EXPECT_EQ(ws.Cells(r + 9, 23).text(), QString());

    // Captions right and bottom, taken also by the lower ones merged after; names left.
    const sheet::CellStyle caption = ws.Cells(r + 6, 2).style();
    EXPECT_EQ(caption.horizontal, sheet::HAlign::Right);
    EXPECT_EQ(caption.vertical, sheet::VAlign::Bottom);
    EXPECT_TRUE(caption.wrapText);
    EXPECT_DOUBLE_EQ(caption.fontSize, 9.5);
    EXPECT_EQ(ws.Cells(r + 3, 16).style().horizontal, sheet::HAlign::Right);
    const sheet::CellStyle name = ws.Cells(r + 6, 9).style();
    EXPECT_EQ(name.horizontal, sheet::HAlign::Left);
    EXPECT_DOUBLE_EQ(name.fontSize, 9.5);
    EXPECT_FALSE(ws.Cells(r + 9, 10).style().wrapText);
    // Places to sign and names underlined at their foot, not boxed.
    for (const auto& [row, column] :
         {std::pair{r + 8, 5}, std::pair{r + 8, 13}, std::pair{r + 4, 21}, std::pair{r + 1, 26}}) {
        const sheet::CellStyle style = ws.Cells(row, column).style();
        EXPECT_EQ(style.border(sheet::CellEdge::Bottom), sheet::BorderLine::Thin);
        EXPECT_EQ(style.border(sheet::CellEdge::Top), sheet::BorderLine::None);
    }
}

TEST_F(SignaturesTest, WithoutTheInfRowTheBlockStandsWithEmptyNames) {
    Run({"delete from INF"});
    const sheet::Worksheet ws = Put(1);
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Бухгалтер"));
    EXPECT_EQ(ws.Cells(1, 9).text(), QString());
    EXPECT_EQ(ws.Cells(1, 9).MergeArea().rect(), (CellRect{1, 9, 2, 13}));
    EXPECT_EQ(ws.Cells(2, 9).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::Thin);
    EXPECT_EQ(ws.Cells(1, 22).text(), QString());
}

// A table of 60 columns printed at its own size in strips that each begin with columns 1 to 7,
// the block moved right of them on the first strip: the whole block ends the document on the
// last strip, in the same rows, side by side where that strip holds it so, else stacked; where
// the last strip holds neither, it stays whole on the first strip, stacked.
TEST_F(SignaturesTest, TheWholeBlockSignsOnTheLastStrip) {
    struct Case {
        const char* name;
        double width;  // of the columns right of the repeated ones
        int lastColumn;
        bool onLastStrip;
        int rows;  // 0: none, the block not on the last strip
    };
    const Case cases[] = {
        {"narrow columns: side by side on the last strip", 2, 63, true, kSignatureRows},
        {"wider columns: stacked on the last strip", 4, 60, true, kStackedSignatureRows},
        {"too wide for either: stacked on the first strip", 7, 60, false, 0},
    };
    const int r = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Worksheet ws = Put(r);
        ws.Columns(1, 7).setColumnWidth(8);
        ws.Columns(8, 90).setColumnWidth(c.width);
        sheet::PageSetup page = ws.pageSetup();
        page.landscape = true;
        page.fitToPages = true;
        page.fitWidth = 3;
        ws.setPageSetup(page);
        paper::RepeatRowNamesAcross(ws, 7, r);
        page = ws.pageSetup();
        page.fitToPages = false;
        page.scale = 100;
        ws.setPageSetup(page);
        const int start = paper::FirstColumnOfLastStrip(ws, c.lastColumn);
        ASSERT_GT(start, 20);
        EXPECT_EQ(EndWithSignatures(ws, r, 6, c.lastColumn).value_or(0), c.rows);
        const int left = c.onLastStrip ? start : 8;
        // Once: nothing of it is left where it stood.
        if (c.onLastStrip) {
            EXPECT_EQ(ws.Cells(r, 8).text(), QString());
        }
        EXPECT_EQ(ws.Cells(r, 21).text(), QString());
        EXPECT_EQ(ws.Cells(r, left).text(), QStringLiteral("Бухгалтер"));
        EXPECT_EQ(ws.Cells(r + 6, left).text(), QStringLiteral("Ответственный исполнитель"));
        const bool stacked = c.rows != kSignatureRows;
        const int cookRow = stacked ? r + kSignatureRows + 1 : r;
        const int cookColumn = stacked ? left : left + 13;
        EXPECT_EQ(ws.Cells(cookRow, cookColumn).text(), QStringLiteral("Повар"));
        EXPECT_EQ(ws.Cells(cookRow + 3, cookColumn).text(), QStringLiteral("Кладовщик"));
    }
}

// The same table in strips set by written column breaks, its headings pairing columns in row 1,
// its last strip holding two of them: given the heading row, a block the last strip does not hold
// as it stands, or holds only stacked too tall for a page with the table's last three rows, ends
// the document side by side, the empty columns past the table narrowed for it.
TEST_F(SignaturesTest, WithTheHeadingRowTheBlockSignsSideBySideWhereStackedIsTooTall) {
    struct Case {
        const char* name;
        double rowHeight;  // of the last rows and the block's, points
        int rows;
    };
    const Case cases[] = {
        {"short rows: stacked as it stands", 15, kStackedSignatureRows},
        {"tall rows: side by side, narrowed", 32, kSignatureRows},
    };
    const int r = 40;
    constexpr int kLastColumn = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Worksheet ws = Put(r);
        ws.Columns(1, 7).setColumnWidth(1);
        ws.Columns(8, 90).setColumnWidth(6);
        for (int column = 8; column < kLastColumn; column += 2) {
            ws.Range(1, column, 1, column + 1).Merge();
            ws.Cells(1, column).setValue(QStringLiteral("Продукт"));
            ws.Cells(2, column).setValue(1.5);
        }
        sheet::PageSetup page = ws.pageSetup();
        page.landscape = true;
        page.fitToPages = true;
        page.fitWidth = 3;
        ws.setPageSetup(page);
        paper::RepeatRowNamesAcross(ws, 7, r);
        page = ws.pageSetup();
        page.fitToPages = false;
        page.scale = 80;
        page.columnBreaks = {24, 40};
        ws.setPageSetup(page);
        ws.Rows(r - 3, r + kStackedSignatureRows).setRowHeight(c.rowHeight);

        EXPECT_EQ(EndWithSignatures(ws, r, 6, kLastColumn, 1, 3).value_or(0), c.rows);

        EXPECT_EQ(ws.Cells(r, 8).text(), QString());
        EXPECT_EQ(ws.Cells(r, 40).text(), QStringLiteral("Бухгалтер"));
        const bool stacked = c.rows == kStackedSignatureRows;
        EXPECT_EQ(ws.Cells(stacked ? r + kSignatureRows + 1 : r, stacked ? 40 : 53).text(),
                  QStringLiteral("Повар"));
        EXPECT_EQ(ws.pageSetup().columnBreaks, (std::vector<int>{24, 40}));
        EXPECT_EQ(ws.Columns(kLastColumn + 1).columnWidth() < 6, !stacked);
        EXPECT_TRUE(paper::RowsFitOnOnePage(ws, r - 3, r + c.rows - 1));
    }
}

}  // namespace
