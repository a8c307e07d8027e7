#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr double kWidth = 10.0;  // every column's width, in characters

// A sheet of `columns` columns of kWidth on an upright A4 page.
sheet::PageSetup Columns(sheet::Worksheet& ws, int columns) {
    ws.Columns(1, columns).setColumnWidth(kWidth);
    ws.Cells(1, columns).setValue(1);
    sheet::PageSetup page;
    page.paperSize = 9;
    return page;
}

// Columns 1 to `columns` of kWidth at `scale` per cent in strips begun by `breaks`, columns 1-2
// repeated on each.
sheet::PageSetup WrittenStrips(sheet::Worksheet& ws, int columns, int scale,
                               std::vector<int> breaks) {
    sheet::PageSetup page = Columns(ws, columns);
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
    page.scale = scale;
    page.columnBreaks = std::move(breaks);
    ws.setPageSetup(page);
    return page;
}

TEST(OwnScaleTest, APageAcrossPrintsAtTheLargestScaleItsColumnsFitAt) {
    struct Case {
        const char* name;
        int columns;
        int fitWidth;  // 0: at its own scale of 100
        bool ownScale;
    };
    const Case cases[] = {
        {"wider than the page", 30, 1, true},
        {"narrower than the page", 5, 1, true},
        {"in strips", 30, 2, false},
        {"at its own scale already", 30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, c.columns);
        page.fitToPages = c.fitWidth > 0;
        page.fitWidth = c.fitWidth;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        paper::PrintOnePageAcrossAtOwnScale(ws, c.columns);
        const sheet::PageSetup set = ws.pageSetup();
        EXPECT_EQ(!set.fitToPages, c.ownScale || c.fitWidth == 0);
        if (!c.ownScale) {
            EXPECT_EQ(set.fitWidth, c.fitWidth);
            EXPECT_EQ(set.scale, page.scale);
            continue;
        }
        // As the office program prints them the columns fit; a per cent more and they would not.
        const double pixels =
            c.columns * paper::OfficeColumnPixels(kWidth, paper::StandardStyle(ws));
        const double room = paper::StripRoom(set, 1.0);
        EXPECT_LE(pixels * set.scale / 100.0, room);
        EXPECT_TRUE(set.scale == 100 || pixels * (set.scale + 1) / 100.0 > room) << set.scale;
        EXPECT_TRUE(paper::PrintsOnePageAcross(ws, c.columns));
    }
}

// A sheet fitted to pages prints at its own scale where strips are to be written over it: fitted
// to one page across as PrintOnePageAcrossAtOwnScale has it, to several at the whole per cent
// below the scale the fit prints at, so its strips hold no more than the fit's; one at its own
// scale stays.
TEST(OwnScaleTest, ASheetFittedToPagesPrintsAtTheScaleItsFitTakes) {
    struct Case {
        const char* name;
        int fitWidth;  // 0: at its own scale of 100
    };
    const Case cases[] = {{"one page across", 1}, {"three pages across", 3}, {"own scale", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, 30);
        page.fitToPages = c.fitWidth > 0;
        page.fitWidth = c.fitWidth;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        const double fitted = paper::PrintScale(ws, page, 30) * 100.0;
        paper::PrintAtFittedScale(ws, 30);
        const sheet::PageSetup set = ws.pageSetup();
        EXPECT_FALSE(set.fitToPages);
        if (c.fitWidth == 0) {
            EXPECT_EQ(set.scale, page.scale);
            continue;
        }
        EXPECT_LE(set.scale, fitted);
        EXPECT_GT(set.scale + 1, fitted);
        if (c.fitWidth == 1) {
            EXPECT_TRUE(paper::PrintsOnePageAcross(ws, 30));
        }
    }
}

// 20 columns at their own size, columns 1-2 repeated on every strip: row 3 merges the columns a
// figure spans, which no strip parts; strips of single columns would end within both.
TEST(OwnScaleTest, StripsAtOwnScaleAreWrittenBetweenTheColumnsAFigureSpans) {
    constexpr int kColumns = 20;
    constexpr int kGroupRow = 3;
    for (const bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "fitted to pages" : "at its own scale");
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, kColumns);
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
        page.fitToPages = fitted;
        page.fitWidth = fitted ? 3 : 0;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        for (const int left : {8, 13}) {
            ws.Range(kGroupRow, left, kGroupRow, left + 1).Merge();
        }
        paper::WriteStripsAtOwnScale(ws, kColumns, kGroupRow);
        const std::vector<int> breaks = ws.pageSetup().columnBreaks;
        if (fitted) {
            EXPECT_TRUE(breaks.empty());
            continue;
        }
        ASSERT_FALSE(breaks.empty());
        // Each strip, its repeated columns with it, fits the page as the office program prints
        // the columns.
        const double column = paper::OfficeColumnPixels(kWidth, paper::StandardStyle(ws));
        const double room = paper::StripRoom(page, 1.0);
        int left = 1;
        for (std::size_t k = 0; k <= breaks.size(); ++k) {
            const int right = k < breaks.size() ? breaks[k] - 1 : kColumns;
            const int repeated = k == 0 ? 0 : 2;
            EXPECT_LE((right - left + 1 + repeated) * column, room) << left;
            left = right + 1;
        }
        for (const int start : breaks) {
            EXPECT_TRUE(start != 9 && start != 14) << start;
        }
        EXPECT_EQ(paper::FirstColumnOfLastStrip(ws, kColumns), breaks.back());
    }
}

// Two strips at 90 % (columns 1-2 repeated), each as many columns as fit the page; column 3 of
// the first widens after by three columns' width: the scale is lowered until that strip fits the
// page again as the office program prints it, unless the table's text would no longer read there.
TEST(OwnScaleTest, AStripWidenedAfterItsBreaksShrinksToThePageWhileItReads) {
    struct Case {
        const char* name;
        double widened;  // column 3's width, characters
        double points;   // the text's size
        bool lowered;
    };
    const Case cases[] = {
        {"still fits", kWidth, 10.0, false},
        {"wider than the page", 4 * kWidth, 10.0, true},
        {"7 pt would print below 5,5", 4 * kWidth, 7.0, false},
    };
    constexpr int kScale = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, 1);
        const double column = paper::OfficeColumnPixels(kWidth, paper::StandardStyle(ws));
        const double room = paper::StripRoom(page, 1.0);
        const int strip = static_cast<int>(room * 100.0 / kScale / column);
        const int columns = 2 * strip - 2;
        page = WrittenStrips(ws, columns, kScale, {strip + 1});
        ws.Range(1, 1, 1, columns).font().setSize(c.points);
        ws.Columns(3).setColumnWidth(c.widened);
        paper::FitWrittenStripsToPage(ws, columns);
        const sheet::PageSetup set = ws.pageSetup();
        EXPECT_EQ(set.columnBreaks, page.columnBreaks);
        if (!c.lowered) {
            EXPECT_EQ(set.scale, page.scale);
            continue;
        }
        EXPECT_LT(set.scale, page.scale);
        const double first =
            (strip - 1) * column + paper::OfficeColumnPixels(c.widened, paper::StandardStyle(ws));
        EXPECT_LE(first * set.scale / 100.0, room);
        EXPECT_GT(first * (set.scale + 1) / 100.0, room) << set.scale;
    }
}

// The like where the text the user chose may not shrink to the widened strip (7 points at 80 %
// prints at 5,6): the breaks are written again at the sheet's scale, each between two of the
// pairs of columns merged in the block row, and every strip then fits its page. Where the sheet
// may shrink, it does, its breaks as they were.
TEST(OwnScaleTest, AWidenedStripThatMayNotShrinkIsLaidAgainBetweenItsBlocks) {
    struct Case {
        const char* name;
        double chosen;  // points
        bool laidAgain;
    };
    const Case cases[] = {
        {"7 pt chosen", 7.0, true},
        {"10 pt chosen", 10.0, false},
    };
    constexpr int kScale = 80;
    constexpr int kBlockRow = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, 1);
        const double column = paper::OfficeColumnPixels(kWidth, paper::StandardStyle(ws));
        const double room = paper::StripRoom(page, kScale / 100.0);
        // Even strips of whole pairs after the two repeated columns.
        const int pairs = static_cast<int>((room / column - 2.0) / 2.0);
        const int strip = 2 + 2 * pairs;
        const int columns = 2 + 3 * 2 * pairs;
        page = WrittenStrips(ws, columns, kScale, {strip + 1, strip + 2 * pairs + 1});
        for (int left = 3; left < columns; left += 2) {
            ws.Range(kBlockRow, left, kBlockRow, left + 1).Merge();
        }
        ws.Range(1, 1, kBlockRow, columns).font().setSize(c.chosen);
        ws.Columns(4).setColumnWidth(4 * kWidth);
        EXPECT_EQ(paper::LayWrittenStripsAgainWhereTheyRunOver(ws, columns, kBlockRow, c.chosen),
                  c.laidAgain);
        const sheet::PageSetup set = ws.pageSetup();
        const double widest = paper::WidestWrittenStrip(
            paper::PrintedColumns::AsTheOfficeProgramPrints(ws, columns), set);
        EXPECT_LE(widest, paper::StripRoom(set, set.scale / 100.0));
        if (!c.laidAgain) {
            EXPECT_LT(set.scale, kScale);
            EXPECT_EQ(set.columnBreaks, page.columnBreaks);
            continue;
        }
        EXPECT_EQ(set.scale, kScale);
        EXPECT_GT(set.columnBreaks.size(), page.columnBreaks.size());
        for (const int start : set.columnBreaks) {
            EXPECT_EQ(start % 2, 1) << "a strip begins within a block at column " << start;
        }
    }
}

// Printed at 46 %, a footer without a size of its own prints at 4,6 points: each section takes
// the size that prints at about 6.
TEST(OwnScaleTest, AHeaderOrFooterPrintsReadablyAtTheSheetsScale) {
    struct Case {
        const char* footer;
        int scale;
        const char* printed;
    };
    const Case cases[] = {
        {"&CЛист &P из &N", 46, "&C&14Лист &P из &N"},
        {"&LНутрикон&RЛист &P", 46, "&L&14Нутрикон&R&14Лист &P"},
        {"Лист &P", 46, "&14Лист &P"},
        {"&CЛист &P из &N", 100, "&CЛист &P из &N"},
        {"&C&8Лист &P", 46, "&C&8Лист &P"},
        {"&L2024&RЛист &P", 46, "&L2024&R&14Лист &P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page = Columns(ws, 5);
        page.scale = c.scale;
        page.footer = QString::fromUtf8(c.footer);
        page.header = QString::fromUtf8(c.footer);
        ws.setPageSetup(page);
        paper::RaiseHeaderFooterBelowReadable(ws, 5);
        EXPECT_EQ(ws.pageSetup().footer, QString::fromUtf8(c.printed));
        EXPECT_EQ(ws.pageSetup().header, QString::fromUtf8(c.printed));
    }
}

}  // namespace
