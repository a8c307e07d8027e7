#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "tests/support/printout_fit.h"

namespace {

// A4 landscape fitted to `pagesAcross` pages across and as many down as it takes, the first two
// columns repeated on each: the page of a sheet printed in strips.
sheet::PageSetup StripsPage(int pagesAcross) {
    sheet::PageSetup page;
    page.paperSize = 9;
    page.landscape = true;
    page.fitToPages = true;
    page.fitWidth = pagesAcross;
    page.fitHeight = 0;
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
    return page;
}

// Two columns of 10 characters, then five headings "Продукт" in row 1, each merged over two
// columns of `width` characters (to column 12).
void WriteFiveHeadings(sheet::Worksheet ws, double width) {
    ws.Columns(1, 2).setColumnWidth(10);
    ws.Columns(3, 12).setColumnWidth(width);
    for (int column = 3; column <= 12; column += 2) {
        ws.Range(1, column, 1, column + 1).Merge();
        ws.Cells(1, column).setValue(QStringLiteral("Продукт"));
    }
}

// An upright A4 page holds 36 rows of 20,25 points between its margins of 0,75": rows 1-36 print on
// page 1, the next page starts at row 37.
TEST(PageFitTest, KeepRowsOnOnePageStartsAPageBeforeABlockThatWouldBreak) {
    struct Case {
        const char* name;
        int first, last;
        std::vector<int> breaks;  // the page's breaks before and after
        std::vector<int> kept;
        bool repeatHeading = false;  // rows 1-2 repeat on every page
        bool wideColumns = false;    // fitted to a page across at half size
        // Fitted to two pages across, each beginning with columns 1-10: at two thirds of
        // their size, where the columns alone would fit at their own.
        bool repeatedColumns = false;
    };
    const Case cases[] = {
        {"on one page", 30, 35, {}, {}},
        {"across the end of page 1", 34, 38, {}, {34}},
        {"starting page 2 where the rows break", 37, 40, {}, {37}},
        {"on page 2", 41, 44, {}, {}},
        {"on page 2 under the repeated heading", 68, 72, {}, {68}, true},
        {"taller than a page", 10, 60, {}, {}},
        {"after a manual break", 54, 57, {20}, {20, 54}},
        {"at a manual break", 54, 57, {54}, {54}},
        {"rows at half size", 34, 38, {}, {}, false, true},
        {"rows at two thirds of their size", 34, 38, {}, {}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 200).setRowHeight(20.25);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.rowBreaks = c.breaks;
        if (c.repeatHeading) {
            page.repeatRows = sheet::CellRect{1, 1, 2, sheet::kMaxColumns};
        }
        if (c.wideColumns) {
            page.fitToPages = true;
            page.fitWidth = 1;
            page.fitHeight = 0;
            ws.Cells(1, 20).setValue(1);  // 20 columns of the standard width
        }
        if (c.repeatedColumns) {
            page.fitToPages = true;
            page.fitWidth = 2;
            page.fitHeight = 0;
            page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 10};
            ws.Cells(1, 20).setValue(1);
        }
        ws.setPageSetup(page);
        paper::KeepRowsOnOnePage(ws, c.first, c.last);
        EXPECT_EQ(ws.pageSetup().rowBreaks, c.kept);
    }
}

// A table's heading of 20 rows (17-36, repeated on every page) under a head, with the first
// product's two rows: page 1 ends at row 36, so the heading starts the next page, where it
// prints once, not under a copy of itself.
TEST(PageFitTest, KeepRowsOnOnePageCountsARepeatedHeadingItBeginsWithOnce) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Rows(1, 200).setRowHeight(20.25);
    sheet::PageSetup page;
    page.paperSize = 9;
    page.repeatRows = sheet::CellRect{17, 1, 36, sheet::kMaxColumns};
    ws.setPageSetup(page);
    paper::KeepRowsOnOnePage(ws, 17, 38);
    EXPECT_EQ(ws.pageSetup().rowBreaks, std::vector<int>{17});
    // Under the heading, a block of 17 rows is taller than the page holds there.
    paper::KeepRowsOnOnePage(ws, 45, 61);
    EXPECT_EQ(ws.pageSetup().rowBreaks, std::vector<int>{17});
}

// Blocks of rows of 20,25 points on upright A4 (36 rows a page): each block that would run over
// a page's foot starts the next page. A block that begins with the repeated heading has it once,
// where it stands: under a head that leaves no room for it, it starts the next page.
TEST(PageFitTest, KeepRowBlocksOnPagesBreaksOnlyBetweenBlocks) {
    const auto pairs = [](int first, int last) {
        std::vector<int> starts;
        for (int r = first; r < last; r += 2) {
            starts.push_back(r);
        }
        return starts;
    };
    struct Case {
        const char* name;
        std::vector<int> starts;
        int last;
        std::vector<int> breaks;  // written before
        std::vector<int> kept;
        std::pair<int, int> heading = {0, 0};  // the rows repeated on every page
    };
    std::vector<int> underHead = pairs(39, 100);
    underHead.insert(underHead.begin(), 17);
    const Case cases[] = {
        {"pairs under a row of their own", pairs(2, 100), 100, {}, {36, 72}},
        {"pairs after a written break", pairs(20, 100), 100, {20}, {20, 56, 92}},
        {"pairs under the repeated heading", pairs(3, 100), 100, {}, {37, 71}, {1, 2}},
        {"the heading of 20 rows with the first pair under a head of 16",
         underHead,
         100,
         {},
         {17, 53, 69, 85},
         {17, 36}},
        {"a block on one page", {10}, 20, {}, {}},
        {"a block taller than a page", {10}, 60, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 200).setRowHeight(20.25);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.rowBreaks = c.breaks;
        if (c.heading.first > 0) {
            page.repeatRows =
                sheet::CellRect{c.heading.first, 1, c.heading.second, sheet::kMaxColumns};
        }
        ws.setPageSetup(page);
        paper::KeepRowBlocksOnPages(ws, c.starts, c.last);
        EXPECT_EQ(ws.pageSetup().rowBreaks, c.kept);
    }
}

// Pairs of rows of 20,25 points under a repeated heading of two on upright A4 (34 rows a page under
// it): a page down that a written break gives the last block alone shares the page before it
// from its middle, or as near after it as the rows to the end fit one page.
TEST(PageFitTest, ShareTheLastPageTakesTheRowsBeforeALoneBlock) {
    struct Case {
        const char* name;
        int last;
        std::vector<int> breaks;  // written before
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"a lone pair", 72, {37, 71}, {37, 55}},
        {"a tall last block", 100, {37, 71}, {37, 67}},
        {"a last page of several blocks", 72, {37, 69}, {37, 69}},
        {"a last block taller than a page", 120, {37, 71}, {37, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 200).setRowHeight(20.25);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.repeatRows = sheet::CellRect{1, 1, 2, sheet::kMaxColumns};
        page.rowBreaks = c.breaks;
        ws.setPageSetup(page);
        std::vector<int> starts;
        for (int r = 3; r <= 71; r += 2) {
            starts.push_back(r);
        }
        paper::ShareTheLastPage(ws, starts, c.last);
        EXPECT_EQ(ws.pageSetup().rowBreaks, c.kept);
    }
}

// A sheet fitted to one page across prints at the scale that fits its columns as the office
// program prints them (the templates' Arial 10 digit is wider than the 7 pixels the stored widths
// count in), a narrow one at its own size, one at its own scale at that scale.
TEST(PageFitTest, PrintScaleFitsTheColumnsAsTheOfficeProgramPrintsThem) {
    struct Case {
        const char* name;
        int columns;  // of 10 characters
        bool fitted;
    };
    const Case cases[] = {
        {"wider than the page", 12, true},
        {"narrower than the page", 4, true},
        {"at its own scale of 80", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, c.columns).setColumnWidth(10);
        ws.Cells(1, c.columns).setValue(1);  // the office program prints as far as this
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = c.fitted;
        page.scale = 80;
        const sheet::CellStyle standard = paper::StandardStyle(ws);
        const double printed = c.columns * paper::OfficeColumnPixels(10, standard);
        ASSERT_GT(printed, c.columns * sheet::ColumnPixels(10) * 1.05);
        const double expected =
            !c.fitted ? 0.8 : std::min(1.0, paper::PagePixelsAcross(page) / printed);
        EXPECT_NEAR(paper::PrintScale(ws, page, c.columns), expected, 1e-9);
    }
}

// Twelve columns of 20 characters on upright A4, the templates' Arial 10 the standard font, the
// first two repeated on each page across: the first page holds as many columns, as the office
// program prints them, as leave no more strips than asked for, the repeated ones starting every
// other strip (two pages: 7 and 2 + 5; three: 6, 2 + 4 and 2 + 2). Rows print at that scale, and
// a block of rows that fits there keeps its place.
TEST(PageFitTest, FirstPagePixelsAcrossCountsTheRepeatedColumnsOnEveryStrip) {
    const auto stripped = [](sheet::Workbook& book, int pagesAcross) {
        EXPECT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 12).setColumnWidth(20);
        ws.Rows(1, 100).setRowHeight(20.25);
        ws.Cells(100, 12).setValue(1);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = true;
        page.fitWidth = pagesAcross;
        page.fitHeight = 0;
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
        ws.setPageSetup(page);
        return ws;
    };
    for (const auto& [pagesAcross, firstStripColumns] : {std::pair{2, 7}, std::pair{3, 6}}) {
        SCOPED_TRACE(pagesAcross);
        sheet::Workbook book;
        const sheet::Worksheet ws = stripped(book, pagesAcross);
        const sheet::CellStyle standard = paper::StandardStyle(ws);
        EXPECT_NEAR(paper::FirstPagePixelsAcross(ws, 12),
                    firstStripColumns * paper::OfficeColumnPixels(20, standard), 1.0);
    }
    // At two pages across the rows print at 0.61 of their size, 59 of them on a page (at the
    // 0.72 that would leave out the repeated columns, 51): rows 49 to 54 keep their place.
    sheet::Workbook book;
    sheet::Worksheet ws = stripped(book, 2);
    paper::KeepRowsOnOnePage(ws, 49, 54);
    EXPECT_EQ(ws.pageSetup().rowBreaks, std::vector<int>{});
}

// Twelve columns of 40 characters, each headed by a text of `fontSize` points, fitted to
// `pagesAcross` turned A4 pages, the first two columns repeated on each where `repeated`.
sheet::Worksheet TwelveWideColumns(sheet::Workbook& book, int pagesAcross, double fontSize,
                                   bool repeated) {
    EXPECT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 12).setColumnWidth(40);
    for (int column = 1; column <= 12; ++column) {
        ws.Cells(1, column).setValue(QStringLiteral("Текст"));
    }
    ws.Range(1, 1, 1, 12).font().setSize(fontSize);
    sheet::PageSetup page = StripsPage(pagesAcross);
    if (!repeated) {
        page.repeatColumns.reset();
    }
    ws.setPageSetup(page);
    return ws;
}

// Rows of 20,25 points on upright A4 (734 points a page) in strips set by written column breaks,
// at their own size: a block taller than the page prints the sheet at the scale that holds it,
// with 5 % to spare, while its text reads there; a block that fits changes nothing.
TEST(PageFitTest, ScaleToKeepRowsOnOnePageShrinksOnlyWhatStaysReadable) {
    struct Case {
        const char* name;
        int rows;
        bool fitted;  // fitted to pages rather than at its own scale
        bool fits;
        int scale;
    };
    const Case cases[] = {
        {"a block that fits", 30, false, true, 100},
        {"a block of 810 points", 40, false, true, 86},
        {"a block that would print at 58 %", 60, false, false, 100},
        {"a sheet fitted to pages", 40, true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 100).setRowHeight(20.25);
        ws.Cells(1, 1).setValue(QStringLiteral("Текст"));
        ws.Cells(1, 1).font().setSize(8.0);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.scale = 100;
        page.fitToPages = c.fitted;
        page.columnBreaks = {3};
        ws.setPageSetup(page);
        EXPECT_EQ(paper::ScaleToKeepRowsOnOnePage(ws, 10, 9 + c.rows, 5), c.fits);
        EXPECT_EQ(ws.pageSetup().scale, c.scale);
    }
}

// The same page, a head over the table's five repeated heading rows, the first `rows` rows in
// all: taller than the page, they print at the scale that holds them while their text reads,
// else the table begins the next page with its heading, the head alone on the first, so that no
// row prints past the first page's foot; so too where a break written further down leaves the
// first page more rows than it holds at that scale. A head that a written break already parts
// from the heading needs only to fit its own page.
TEST(PageFitTest, BeginTableRowsUnderTheHeadKeepsTheFirstRowsOffThePagesFoot) {
    struct Case {
        const char* name;
        int rows;
        bool fitted;
        int scale;
        std::vector<int> rowBreaks;
        std::vector<int> written = {};  // row breaks written before
    };
    const Case cases[] = {
        {"a head and heading that fit", 30, false, 100, {}},
        {"810 points: a smaller scale", 40, false, 86, {}},
        {"1215 points: the table begins page 2", 60, false, 100, {56}},
        {"a sheet fitted to pages", 60, true, 100, {}},
        {"810 points, the heading on page 2: as it is", 40, false, 100, {36}, {36}},
        {"810 points and a break written 10 rows under them: smaller, the table on page 2",
         40,
         false,
         86,
         {36, 51},
         {51}},
        {"1215 points, the heading on page 3: as it is", 60, false, 100, {56}, {56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 100).setRowHeight(20.25);
        ws.Cells(1, 1).setValue(QStringLiteral("Текст"));
        ws.Cells(1, 1).font().setSize(8.0);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.scale = 100;
        page.fitToPages = c.fitted;
        page.columnBreaks = {3};
        page.repeatRows = sheet::CellRect{c.rows - 4, 1, c.rows, sheet::kMaxColumns};
        page.rowBreaks = c.written;
        ws.setPageSetup(page);
        paper::BeginTableRowsUnderTheHead(ws, 5);
        EXPECT_EQ(ws.pageSetup().scale, c.scale);
        EXPECT_EQ(ws.pageSetup().rowBreaks, c.rowBreaks);
    }
}

// Ten columns of 8-point text a quarter wider than a turned page as the office program prints
// them, fitted to it at 78 % with a strip's slack (the text at 6,3 points): where the user chose
// 6 points for some of it, which would print at 4,7, the sheet takes two pages across instead;
// 7 points would print at 5,5, just short of reading.
TEST(PageFitTest, FitPagesAcrossReadablyHonoursTheSizeTheUserChose) {
    for (const auto& [chosen, pagesAcross] : {std::pair{0.0, 1}, {8.0, 1}, {7.0, 2}, {6.0, 2}}) {
        SCOPED_TRACE(chosen);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page;
        page.paperSize = 9;
        page.landscape = true;
        page.fitToPages = true;
        page.fitWidth = 1;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        double width = 1.0;
        const sheet::CellStyle standard = paper::StandardStyle(ws);
        while (paper::OfficeColumnPixels(width, standard) * 10 <
               paper::PagePixelsAcross(page, true) * 1.25) {
            width += 0.25;
        }
        ws.Columns(1, 10).setColumnWidth(width);
        for (int column = 1; column <= 10; ++column) {
            ws.Cells(1, column).setValue(QStringLiteral("Текст"));
        }
        ws.Range(1, 1, 1, 10).font().setSize(8.0);
        paper::FitPagesAcrossReadably(ws, 10, chosen);
        EXPECT_EQ(ws.pageSetup().fitWidth, pagesAcross);
    }
}

// Ten columns of text that the office program prints a little under three quarters of their size
// on a turned page, with a strip's slack (at their stored widths they would still fit at three
// quarters): 8-point text would print below 6 points there, so the sheet takes two pages across;
// 9-point text reads on one. PrintsOnePageAcrossReadably says the same beforehand.
TEST(PageFitTest, FitPagesAcrossReadablyReckonsTheColumnsAsTheOfficeProgramPrintsThem) {
    for (const auto& [points, pagesAcross] : {std::pair{8.0, 2}, {9.0, 1}}) {
        SCOPED_TRACE(points);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = true;
        page.fitWidth = 1;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        page.landscape = true;
        const sheet::CellStyle standard = paper::StandardStyle(ws);
        const auto scaleAt = [&](double width) {
            return paper::StripRoom(page, 1.0) / (paper::OfficeColumnPixels(width, standard) * 10);
        };
        double width = 1.0;
        while (scaleAt(width) > 0.745) {
            width += 0.25;
        }
        ASSERT_GT(scaleAt(width), 0.7);
        ws.Columns(1, 10).setColumnWidth(width);
        ASSERT_GE(paper::PagePixelsAcross(page, true) / paper::PrintedColumns(ws, 10).sum(1, 10),
                  0.75);
        for (int column = 1; column <= 10; ++column) {
            ws.Cells(1, column).setValue(QStringLiteral("Текст"));
        }
        ws.Range(1, 1, 1, 10).font().setSize(points);
        EXPECT_EQ(paper::PrintsOnePageAcrossReadably(ws, 10), pagesAcross == 1);
        paper::FitPagesAcrossReadably(ws, 10);
        EXPECT_TRUE(ws.pageSetup().landscape);
        EXPECT_EQ(ws.pageSetup().fitWidth, pagesAcross);
    }
}

// Twelve columns of 40 characters, the first two repeated on every strip: strips are added
// until the rest print at three quarters of their size, or larger text at 6 points or more.
TEST(PageFitTest, KeepStripsReadableAddsPagesAcrossForTheRepeatedColumns) {
    struct Case {
        const char* name;
        int pagesAcross;
        double fontSize;
        bool repeated;
        int pagesAfter;
    };
    const Case cases[] = {
        {"8 points, repeated", 2, 8, true, 5},
        {"8 points, nothing repeated", 2, 8, false, 3},
        {"12 points, readable at half size", 2, 12, true, 3},
        {"one page across is left to its own rule", 1, 8, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = TwelveWideColumns(book, c.pagesAcross, c.fontSize, c.repeated);
        paper::KeepStripsReadable(ws, 12);
        EXPECT_EQ(ws.pageSetup().fitWidth, c.pagesAfter);
    }
}

// The same twelve columns, the first two repeated, fitted to two pages across: unreadable there,
// they print at the smallest scale that reads instead of on more pages across.
TEST(PageFitTest, PrintStripsAtReadableScaleSetsTheSmallestScaleThatReads) {
    struct Case {
        const char* name;
        int pagesAcross;
        double fontSize;
        bool fitted;  // afterwards
        int scale;    // when not
    };
    const Case cases[] = {
        {"8 points: three quarters", 2, 8, false, 75},
        {"10 points: 6 points at 60 %", 2, 10, false, 60},
        {"12 points: 6 points at half size", 2, 12, false, 50},
        {"readable on five pages across", 5, 8, true, 0},
        {"one page across is left to its own rule", 1, 8, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = TwelveWideColumns(book, c.pagesAcross, c.fontSize, true);
        paper::PrintStripsAtReadableScale(ws, 12);
        EXPECT_EQ(ws.pageSetup().fitToPages, c.fitted);
        EXPECT_EQ(ws.pageSetup().fitWidth, c.pagesAcross);
        if (!c.fitted) {
            EXPECT_EQ(ws.pageSetup().scale, c.scale);
        }
    }
}

// A sheet of 8-point text in strips set by written breaks prints as small as that text reads
// (three quarters), but never so small that the size the user chose prints below about 6 points;
// a scale already lower stays.
TEST(PageFitTest, PrintWrittenStripsAtReadableScaleKeepsTheChosenSizeReadable) {
    struct Case {
        const char* name;
        int scale;
        double chosenPoints;
        int expected;
    };
    const Case cases[] = {
        {"no chosen size: three quarters", 100, 0, 75},
        {"8 points chosen read at three quarters", 100, 8, 75},
        {"6 points chosen need 92 %", 100, 6, 92},
        {"a lower scale is not raised", 80, 6, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        for (int column = 1; column <= 8; ++column) {
            ws.Cells(1, column).setValue(QStringLiteral("Текст"));
        }
        ws.Range(1, 1, 1, 8).font().setSize(8);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = false;
        page.scale = c.scale;
        page.columnBreaks = {5};
        ws.setPageSetup(page);
        paper::PrintWrittenStripsAtReadableScale(ws, 8, c.chosenPoints);
        EXPECT_EQ(ws.pageSetup().scale, c.expected);
    }
}

// Columns 1 and 2 (290 pixels) repeated on every strip, then blocks of three columns from column
// 3 on, the last of two: strips end only between blocks, as even as they can be, and the sheet
// prints at the scale of its widest strip (with a twentieth to spare); while its 8-point text
// would print below three quarters of its size, strips are added, unless a later step is known
// to shrink the sheet further.
TEST(PageFitTest, BreakStripsBetweenBlocksEndsStripsWhereBlocksEnd) {
    struct Case {
        const char* name;
        int pagesAcross;
        double blockColumnWidth;
        std::vector<int> breaks;
        int scale;  // 0: still fitted to its pages across
        int shrinksTo = 100;
    };
    const Case cases[] = {
        // As the office program prints the columns (the standard font's digit wider than the 7
        // pixels the stored widths count), two strips would print too small to read: three
        // print at 81 %.
        {"two strips of narrow columns", 2, 10, {9, 15}, 81},
        // Two blocks of these to a strip print below three quarters however many strips they
        // take: one to a strip prints at full size.
        {"wide columns, more strips", 2, 20, {6, 9, 12, 15, 18, 21}, 100},
        {"one page across is left to its own rule", 1, 10, {}, 0},
        // A sheet a later step shrinks to 60 % anyway: two strips print at that scale.
        {"two strips of narrow columns, known to shrink to 60 %", 2, 10, {12}, 65, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 2).setColumnWidth(20);
        ws.Columns(3, 22).setColumnWidth(c.blockColumnWidth);
        for (int column = 1; column <= 22; ++column) {
            ws.Cells(1, column).setValue(QStringLiteral("Текст"));
        }
        ws.Range(1, 1, 1, 22).font().setSize(8);
        sheet::PageSetup page = StripsPage(c.pagesAcross);
        ws.setPageSetup(page);
        // A start among the repeated columns or past the last is no place for a strip to begin.
        paper::BreakStripsBetweenBlocks(ws, 22, {2, 3, 6, 9, 12, 15, 18, 21, 30}, 0.0, c.shrinksTo);
        const sheet::PageSetup after = ws.pageSetup();
        EXPECT_EQ(after.columnBreaks, c.breaks);
        EXPECT_EQ(after.fitToPages, c.scale == 0);
        if (c.scale != 0) {
            EXPECT_EQ(after.scale, c.scale);
        }
    }
}

// At 75 % a caption of 6 or 7 points prints below 5,5 points: it is raised, a merged one over
// its whole area, to the 8 points that print at 6; larger text and a sheet at full size stay.
// Text of the size the user chose is the user's: it stays, where a template's caption smaller
// than the user's sizes is raised.
TEST(PageFitTest, RaiseTextBelowReadableRaisesOnlyTheTextThatPrintsTooSmall) {
    struct Case {
        const char* name;
        int scale;
        double size;
        double after;
        double chosen = 0.0;
    };
    const Case cases[] = {
        {"6 points at 75 %", 75, 6, 8},
        {"7 points at 75 %", 75, 7, 8},
        {"7,5 points at 75 %", 75, 7.5, 7.5},
        {"8 points at 75 %", 75, 8, 8},
        {"10 points at 75 %", 75, 10, 10},
        {"6 points at 50 %", 50, 6, 12},
        {"6 points at full size", 100, 6, 6},
        {"the user's 6 points at 75 %", 75, 6, 6, 6.0},
        {"the user's 3 points at 75 %", 75, 3, 3, 3.0},
        {"a caption of 8 points under the user's 14 at 50 %", 50, 8, 12, 14.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Range(2, 2, 2, 4).Merge();
        ws.Cells(2, 2).setValue(QStringLiteral("(подпись)"));
        ws.Range(2, 2, 2, 4).font().setSize(c.size);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = false;
        page.scale = c.scale;
        ws.setPageSetup(page);
        paper::RaiseTextBelowReadable(ws, 4, c.chosen);
        EXPECT_EQ(ws.Cells(2, 2).style().fontSize, c.after);
        EXPECT_EQ(ws.Cells(2, 4).style().fontSize, c.after);
        EXPECT_EQ(ws.Cells(1, 1).style().fontSize, ws.Cells(3, 3).style().fontSize);
    }
}

// A figure of 10 points that fits its column at its size is raised to 12 at 50 %: its column
// widens to it, or the office program would print "###" or drop its decimals; a text raised
// with it (it runs over) and a figure large enough not to be raised leave their columns.
TEST(PageFitTest, AFigureRaisedToReadStillShowsWhole) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 4).setColumnWidth(3);
    ws.Cells(1, 1).setValue(1.725);
    ws.Cells(1, 2).setValue(QStringLiteral("ультрапастеризованное"));
    ws.Cells(1, 3).setValue(1.725);
    for (const int column : {1, 3}) {
        ws.Cells(1, column).setNumberFormat(QStringLiteral("0.000"));
    }
    ws.Range(1, 1, 1, 3).font().setSize(10);
    ws.Cells(1, 3).font().setSize(14);
    paper::WidenColumnsToFigures(ws.Range(1, 1, 1, 3));
    const double fitted = ws.Columns(1).columnWidth();
    const double large = ws.Columns(3).columnWidth();
    ASSERT_TRUE(PrintoutFitFaults(book).filter(QStringLiteral("###")).isEmpty());
    sheet::PageSetup page;
    page.paperSize = 9;
    page.fitToPages = false;
    page.scale = 50;
    ws.setPageSetup(page);

    paper::RaiseTextBelowReadable(ws, 3);
    ASSERT_EQ(ws.Cells(1, 1).style().fontSize, 12);
    EXPECT_TRUE(PrintoutFitFaults(book).filter(QStringLiteral("###")).isEmpty())
        << PrintoutFitFaults(book).join(u'\n').toStdString();
    EXPECT_GT(ws.Columns(1).columnWidth(), fitted);
    EXPECT_EQ(ws.Columns(2).columnWidth(), 3);
    EXPECT_EQ(ws.Columns(3).columnWidth(), large);
}

// Two strips set by a written break before column 12 (columns 1 and 2 repeated, 3 to 22 of 75
// pixels, at 0.84): the first page ends at the break, though its width would hold column 13,
// and a column there widens only by the room its strip leaves; the last strip begins at the
// break, where drawing the columns wider would not move it.
TEST(PageFitTest, AWrittenColumnBreakEndsTheFirstPage) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 2).setColumnWidth(20);
    ws.Columns(3, 22).setColumnWidth(10);
    ws.Range(1, 1, 1, 22).setValue(QStringLiteral("Текст"));
    // Large enough to read at the scale the widened strip prints at as the office program draws
    // the columns.
    ws.Range(1, 1, 1, 22).font().setSize(12);
    sheet::PageSetup page = StripsPage(2);
    ws.setPageSetup(page);
    paper::BreakStripsBetweenBlocks(ws, 22, {3, 6, 9, 12, 15, 18, 21});
    ASSERT_EQ(ws.pageSetup().columnBreaks, std::vector<int>{12});
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22), 11);
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22, 8), 8);
    EXPECT_EQ(paper::FirstColumnOfLastStrip(ws, 22), 12);
    // The strip's 965 pixels leave some 140 of the page: a column widened to 20 characters
    // (145 pixels) still fits, one of 60 (425) nowhere.
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22, 0, 20), 11);
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22, 0, 60), 1);
    // Without the break the same scale's first page runs on to column 13.
    page = ws.pageSetup();
    page.columnBreaks.clear();
    ws.setPageSetup(page);
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22), 13);
    // With it, column 11 widened so: the scale falls until the strip fits again.
    page.columnBreaks = {12};
    ws.setPageSetup(page);
    ws.Columns(11).setColumnWidth(60);
    paper::FitWrittenStripsToPage(ws, 22);
    EXPECT_LT(ws.pageSetup().scale, 84);
    EXPECT_EQ(paper::LastColumnOnFirstPage(ws, 22, 0, 60), 11);
    EXPECT_EQ(paper::FirstColumnOfLastStrip(ws, 22), 12);
}

// Four narrow columns in two strips at full size, rows of 20,25 points: 24 rows fit a turned A4
// page. Strips a little taller than the page print on one
// page down; ones that would shrink below 6 points for their smallest text do not.
TEST(PageFitTest, FitStripsOnOnePageDownShrinksOnlyWhatStaysReadable) {
    struct Case {
        const char* name;
        int rows;
        double fontSize;
        int pagesAcross;
        std::vector<int> breaks;
        bool onePage;
        int fitHeight;  // after
    };
    const Case cases[] = {
        {"on one page down already", 20, 10, 2, {}, true, 0},
        {"a little taller than a page", 30, 10, 2, {}, true, 1},
        {"10 points at 0,59 of their size", 45, 10, 2, {}, false, 0},
        {"12 points at 0,59 of their size", 45, 12, 2, {}, true, 1},
        {"on one page across", 30, 10, 1, {}, false, 0},
        {"with a written break", 30, 10, 2, {20}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 4).setColumnWidth(10);
        ws.Rows(1, c.rows).setRowHeight(20.25);
        ws.Cells(1, 1).setValue(QStringLiteral("Текст"));
        ws.Cells(c.rows, 4).setValue(1);
        ws.Range(1, 1, c.rows, 4).font().setSize(c.fontSize);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.landscape = true;
        page.fitToPages = true;
        page.fitWidth = c.pagesAcross;
        page.fitHeight = 0;
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 1};
        page.rowBreaks = c.breaks;
        ws.setPageSetup(page);
        EXPECT_EQ(paper::FitStripsOnOnePageDown(ws, 4), c.onePage);
        EXPECT_EQ(ws.pageSetup().fitHeight, c.fitHeight);
        EXPECT_EQ(ws.pageSetup().fitWidth, c.pagesAcross);
    }
}

// Two repeated columns of 10 characters, then five headings each merged over two columns: the
// sheet fitted to pages across prints at a fixed scale with written breaks, each strip ending
// after a heading, at the largest readable scale that keeps the fit's strips as the office
// program prints the columns (a few per cent wider), else at the readable one on more.
TEST(PageFitTest, EndStripsBetweenHeadingsBreaksOnlyBeforeAHeading) {
    struct Case {
        const char* name;
        double width;  // of each heading's columns
        double fontSize;
        int pagesAcross;
        int scale;  // after
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"two strips, larger than three quarters", 18, 8, 2, 79, {9}},
        {"wide headings, one to a strip at three quarters", 40, 8, 2, 75, {5, 7, 9, 11}},
        {"12 points read at half size", 40, 12, 2, 50, {7, 11}},
        {"the table's 6 points print at about 6, on more strips", 40, 6, 2, 92, {5, 7, 9, 11}},
        {"one page across is left as it is", 20, 8, 1, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        WriteFiveHeadings(ws, c.width);
        ws.Range(1, 1, 2, 12).font().setSize(c.fontSize);
        ws.Cells(2, 12).setValue(1);
        ws.setPageSetup(StripsPage(c.pagesAcross));
        paper::EndStripsBetweenHeadings(ws, 12, 1, 2);
        const sheet::PageSetup after = ws.pageSetup();
        EXPECT_EQ(after.fitToPages, c.pagesAcross == 1);
        EXPECT_EQ(after.scale, c.scale);
        EXPECT_EQ(after.columnBreaks, c.breaks);
    }
}

// The like strips, one heading to a strip at three quarters, printed at half size since: laid
// again at that scale, each strip holds as many headings as then fit, still ending after one; a
// sheet fitted to pages or on one page across is left as it is.
TEST(PageFitTest, StripsPrintedSmallerAreLaidAgainAtTheirScale) {
    const auto sheetInStrips = [](sheet::Workbook& book) {
        sheet::Worksheet ws = book.ActiveSheet();
        WriteFiveHeadings(ws, 40);
        ws.Range(1, 1, 2, 12).font().setSize(8);
        ws.Cells(2, 12).setValue(1);
        ws.setPageSetup(StripsPage(2));
        return ws;
    };
    sheet::Workbook book;
    sheet::Worksheet ws = sheetInStrips(book);
    EXPECT_FALSE(paper::LayStripsAgainAtScale(ws, 12, 1));
    paper::EndStripsBetweenHeadings(ws, 12, 1, 2);
    ASSERT_EQ(ws.pageSetup().columnBreaks, (std::vector<int>{5, 7, 9, 11}));
    sheet::PageSetup page = ws.pageSetup();
    page.scale = 50;
    ws.setPageSetup(page);

    EXPECT_TRUE(paper::LayStripsAgainAtScale(ws, 12, 1));

    EXPECT_EQ(ws.pageSetup().columnBreaks, (std::vector<int>{7, 11}));
    EXPECT_EQ(ws.pageSetup().scale, 50);
    page.columnBreaks.clear();
    ws.setPageSetup(page);
    EXPECT_FALSE(paper::LayStripsAgainAtScale(ws, 12, 1));
}

// Two strips of 8-point text at about 92 %, the templates' Arial 10 the standard font: rows that
// run just past a page down there print on one page at a smaller readable scale, still in two
// strips; rows that fit stay at the larger scale; rows on two pages down at every readable scale
// print at the smallest, whose pages hold the most where rows run shorter.
TEST(PageFitTest, EndStripsBetweenHeadingsTakesASmallerScaleThatSavesPagesDown) {
    int largest = 0;  // the scale the rows that fit print at
    for (const int rows : {20, 37, 60}) {
        SCOPED_TRACE(rows);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        WriteFiveHeadings(ws, 20);
        ws.Range(1, 1, rows, 12).font().setSize(8);
        ws.Rows(1, rows).setRowHeight(15);
        ws.Cells(rows, 12).setValue(1);
        ws.setPageSetup(StripsPage(2));
        ASSERT_EQ(paper::PagesDownAt(ws, 0.92), rows < 30 ? 1 : 2);
        paper::EndStripsBetweenHeadings(ws, 12, 1, rows);
        const sheet::PageSetup after = ws.pageSetup();
        EXPECT_EQ(after.columnBreaks.size(), 1U);
        if (rows > 40) {
            ASSERT_EQ(paper::PagesDownAt(ws, 0.75), 2);
            EXPECT_EQ(after.scale, 75);
            continue;
        }
        EXPECT_EQ(paper::PagesDownAt(ws, after.scale / 100.0), 1);
        if (rows < 30) {
            EXPECT_GE(after.scale, 90);
            largest = after.scale;
        } else {
            EXPECT_LT(after.scale, largest);
            EXPECT_GE(after.scale, 75);
            EXPECT_EQ(paper::PagesDownAt(ws, (after.scale + 1) / 100.0), 2);
        }
    }
}

// Rows of one line of 8 points shorten to what it needs; a row without text keeps its height, one
// with wrapped or larger text grows to what that needs.
TEST(PageFitTest, ShortenRowsToTextLeavesEachRowWhatItsTextNeeds) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no font measuring without a GUI application";
    }
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 2).setColumnWidth(8);
    ws.Range(1, 1, 5, 2).font().setSize(8);
    ws.Cells(1, 1).setValue(QStringLiteral("Текст"));
    ws.Cells(3, 1).setValue(QStringLiteral("Текст, что переносится на несколько строк"));
    ws.Cells(3, 1).setWrapText(true);
    ws.Cells(3, 2).setValue(QStringLiteral("Текст"));
    ws.Cells(4, 1).setValue(QStringLiteral("Текст"));
    ws.Cells(4, 2).setValue(QStringLiteral("Текст"));
    ws.Cells(4, 2).font().setSize(14);
    ws.Cells(5, 1).setValue(QStringLiteral("Текст"));
    ASSERT_TRUE(paper::ShortenRowsToText(ws, 1, 4));
    const double line = *sheet::RowHeightForLines(ws.Cells(1, 1).style(), 1);
    ASSERT_LT(line, 15.0);
    EXPECT_DOUBLE_EQ(ws.Rows(1).rowHeight(), line);
    EXPECT_DOUBLE_EQ(ws.Rows(2).rowHeight(), 15.0);
    EXPECT_GE(ws.Rows(3).rowHeight(), *sheet::RowHeightForLines(ws.Cells(3, 1).style(), 3));
    EXPECT_GE(ws.Rows(4).rowHeight(), *sheet::RowHeightForLines(ws.Cells(4, 2).style(), 1));
    EXPECT_DOUBLE_EQ(ws.Rows(5).rowHeight(), 15.0);  // past the rows asked for
}

// Rows of 15 points that hold only areas merged over two of them: a pair with one line of 14
// points takes that line's height, a pair whose wrapped caption takes more lines than its figure
// what the caption needs; a row with a text of its own, and rows past those asked for, keep theirs.
TEST(PageFitTest, ShortenMergedRowsToTextGivesEachPairWhatItsTallestTextNeeds) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no font measuring without a GUI application";
    }
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 2).setColumnWidth(10);
    ws.Range(1, 1, 8, 2).font().setSize(14);
    ws.Range(1, 1, 2, 2).Merge();
    ws.Cells(1, 1).setValue(QStringLiteral("ясли"));
    ws.Range(3, 1, 4, 1).Merge();
    ws.Cells(3, 1).setValue(QStringLiteral("Количество довольствующихся"));
    ws.Cells(3, 1).setWrapText(true);
    ws.Cells(3, 1).font().setSize(8);
    ws.Range(3, 2, 4, 2).Merge();
    ws.Cells(3, 2).setValue(15);
    ws.Range(5, 1, 6, 1).Merge();
    ws.Cells(5, 1).setValue(QStringLiteral("сад"));
    ws.Cells(5, 2).setValue(QStringLiteral("15"));
    ws.Cells(5, 2).font().setSize(8);
    ws.Range(7, 1, 8, 1).Merge();
    ws.Cells(7, 1).setValue(QStringLiteral("ГКП"));
    ASSERT_TRUE(paper::ShortenMergedRowsToText(ws, 1, 7));
    const double line = *sheet::RowHeightForLines(ws.Cells(1, 1).style(), 1);
    ASSERT_LT(line, 30.0);
    EXPECT_NEAR(ws.Rows(1).rowHeight() + ws.Rows(2).rowHeight(), line, 0.5);
    const int captionLines = *paper::WrappedLines(ws.Cells(3, 1).MergeArea());
    ASSERT_GT(captionLines, 1);
    const double caption = *sheet::RowHeightForLines(ws.Cells(3, 1).style(), captionLines);
    EXPECT_NEAR(ws.Rows(3).rowHeight() + ws.Rows(4).rowHeight(), std::max(caption, line), 0.5);
    EXPECT_DOUBLE_EQ(ws.Rows(5).rowHeight(), 15.0);
    EXPECT_LE(ws.Rows(6).rowHeight(), 15.0);
    EXPECT_DOUBLE_EQ(ws.Rows(7).rowHeight(), 15.0);
    EXPECT_DOUBLE_EQ(ws.Rows(8).rowHeight(), 15.0);
}

// Rows of 20,25 points, 36 of which an upright A4 page holds (39 of another program's shorter
// rows): a sheet a little taller than the page prints on one page, one whose text would print
// below about 6 points there (three quarters of its size or less) does not, whatever scale the
// sheet is fitted across at; text that reads at the scale it prints at, which nothing raises
// after, goes on reading.
TEST(PageFitTest, FitOnOnePageReadablyShrinksOnlyWhatStaysReadable) {
    struct Case {
        const char* name;
        int rows;
        double fontSize;
        bool fitToWidth;
        int pagesAcross;
        std::vector<int> breaks;
        int columns;  // of the standard width: 13 print at about 77 %, 20 at half size
        bool onePage;
        int fitHeight;  // after
    };
    const Case cases[] = {
        {"on one page already", 30, 10, true, 1, {}, 1, true, 0},
        {"a little taller than a page", 40, 10, true, 1, {}, 1, true, 1},
        {"taller, 10 points at about 70 %", 52, 10, true, 1, {}, 1, true, 1},
        {"much taller than a page", 80, 10, true, 1, {}, 1, false, 0},
        {"12 points at two thirds of their size", 60, 12, true, 1, {}, 1, true, 1},
        {"7 points at 88 %, about 6 points", 41, 7, true, 1, {}, 1, true, 1},
        {"7 points at 69 %, below what reads", 52, 7, true, 1, {}, 1, false, 0},
        {"at 77 % across, 8 points at 0,6 of their size", 66, 8, true, 1, {}, 13, false, 0},
        {"at half size, on one page already", 70, 10, true, 1, {}, 20, true, 0},
        {"at half size, a little taller, 14 points", 84, 14, true, 1, {}, 20, true, 1},
        {"at half size, a little taller, 10 points", 84, 10, true, 1, {}, 20, false, 0},
        {"at its own scale", 40, 10, false, 1, {}, 1, false, 0},
        {"in strips", 40, 10, true, 2, {}, 1, false, 0},
        {"with a written break", 40, 10, true, 1, {20}, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, c.rows).setRowHeight(20.25);
        ws.Cells(c.rows, c.columns).setValue(1);
        ws.Cells(c.rows, c.columns).font().setSize(c.fontSize);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = c.fitToWidth;
        page.fitWidth = c.pagesAcross;
        page.fitHeight = 0;
        page.rowBreaks = c.breaks;
        ws.setPageSetup(page);
        EXPECT_EQ(paper::FitOnOnePageReadably(ws, c.columns), c.onePage);
        EXPECT_EQ(ws.pageSetup().fitHeight, c.fitHeight);
        EXPECT_EQ(ws.pageSetup().fitWidth, c.pagesAcross);
    }
}

// A figure or date wider than its column widens it to what its text needs; text that wraps,
// a cell merged across columns and a column already wide enough keep their widths.
TEST(PageFitTest, WidenToContentWidensOnlyWhereAFigureDoesNotFit) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no font measuring without a GUI application";
    }
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 6).setColumnWidth(3);
    ws.Columns(2).setColumnWidth(20);
    ws.Cells(2, 1).setValue(QDate(2024, 12, 2));
    ws.Cells(2, 1).setNumberFormat(QStringLiteral("dd.mm.yyyy"));
    ws.Cells(2, 1).font().setBold(true);
    ws.Cells(3, 2).setValue(1.5);
    ws.Cells(2, 3).setValue("Наименование продуктов");
    ws.Cells(2, 3).setWrapText(true);
    ws.Range(2, 4, 2, 5).Merge();
    ws.Cells(2, 4).setValue(123456.789);
    ws.Cells(3, 6).setValue(123456.789);
    ws.Cells(3, 6).setWrapText(true);
    ws.Cells(9, 1).setValue(QDate(2024, 12, 2));  // below the area: not measured
    ws.Cells(9, 1).setNumberFormat(QStringLiteral("dd.mm.yyyy"));
    ws.Cells(9, 1).font().setSize(20);

    ASSERT_TRUE(paper::WidenToContent(ws.Range(1, 1, 8, 6)));

    const auto fits = [&](int row, int column) {
        const sheet::Range cell = ws.Cells(row, column);
        return *sheet::TextPixels(cell.text(), cell.style()) <=
               sheet::TextRoom(sheet::ColumnPixels(ws.Columns(column).columnWidth()));
    };
    EXPECT_TRUE(fits(2, 1));
    EXPECT_FALSE(fits(9, 1));
    EXPECT_TRUE(fits(3, 6));
    EXPECT_EQ(ws.Columns(2).columnWidth(), 20);
    for (int column : {3, 4, 5}) {
        EXPECT_EQ(ws.Columns(column).columnWidth(), 3) << column;
    }
}

// A figure wider than its column would show "###": its column, or a merged area's last, widens
// until it shows whole, a formula's result too; text and columns wide enough keep their widths.
TEST(PageFitTest, WidenColumnsToFiguresShowsEachFigureWhole) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 7).setColumnWidth(3);
    ws.Columns(5).setColumnWidth(20);
    ws.Cells(1, 1).setValue(100.008);
    ws.Cells(1, 2).setValue(QStringLiteral("ультрапастеризованное"));
    ws.Range(1, 3, 1, 4).Merge();
    ws.Cells(1, 3).setValue(123456.789);
    ws.Cells(1, 5).setValue(100.008);
    ws.Cells(2, 6).setFormulaLocal(QStringLiteral("=R1C1*1000"));
    ws.Cells(3, 7).setValue(100.008);  // outside the area
    const QStringList before = PrintoutFitFaults(book).filter(QStringLiteral("###"));
    ASSERT_EQ(before.size(), 4) << before.join(u'\n').toStdString();

    paper::WidenColumnsToFigures(ws.Range(1, 1, 2, 6));
    EXPECT_EQ(PrintoutFitFaults(book).filter(QStringLiteral("###")),
              QStringList{before.filter(QStringLiteral("!G3 ")).value(0)});
    for (const auto& [column, width] : {std::pair{2, 3.0}, {3, 3.0}, {5, 20.0}}) {
        EXPECT_EQ(ws.Columns(column).columnWidth(), width) << column;
    }
    EXPECT_GT(ws.Columns(4).columnWidth(), 3);
}

// A4 landscape fitted to one page across and as many down as it takes, its pages ending at the
// written `breaks`.
sheet::PageSetup BrokenPage(const std::vector<int>& breaks) {
    sheet::PageSetup page;
    page.paperSize = 9;
    page.landscape = true;
    page.fitToPages = true;
    page.fitHeight = 0;
    page.rowBreaks = breaks;
    return page;
}

// A landscape A4 page holds 487 points between its margins of 0,75": 24 rows of 20,25 points.
TEST(PageFitTest, FitBrokenPagesToHeightShrinksToTheTallestWrittenPage) {
    struct Case {
        const char* name;
        std::vector<int> breaks;
        int lastRow;
        int scale;                   // 0: the page set-up stays as it was
        bool repeatHeading = false;  // rows 1-2 repeat on every page
        bool wideColumns = false;    // fitted to a page across at half size
    };
    const Case cases[] = {
        {"pages of 20 rows", {21, 41}, 60, 0},
        {"a first page of 30 rows", {31}, 40, 80},
        {"a last page of 36 rows", {5}, 40, 66},
        {"no written break", {}, 200, 0},
        {"23 rows under the repeated heading", {24}, 46, 96, true},
        {"30 rows at half size", {31}, 40, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, c.lastRow).setRowHeight(20.25);
        ws.Cells(c.lastRow, 1).setValue(1);
        sheet::PageSetup page = BrokenPage(c.breaks);
        if (c.repeatHeading) {
            page.repeatRows = sheet::CellRect{1, 1, 2, sheet::kMaxColumns};
        }
        if (c.wideColumns) {
            ws.Cells(1, 29).setValue(1);  // 29 columns of the standard width
        }
        ws.setPageSetup(page);
        paper::FitBrokenPagesToHeight(ws, ws.LastCell().column());
        EXPECT_EQ(ws.pageSetup().fitToPages, c.scale == 0);
        EXPECT_EQ(ws.pageSetup().scale, c.scale == 0 ? 100 : c.scale);
    }
}

// A first page of 60 rows prints at 40 %, where captions of 8 points would print at 3,2: they
// are raised to the 15 points that print at 6, a merged one over its area; text printing
// readably at 40 % stays.
TEST(PageFitTest, FitBrokenPagesToHeightRaisesWhatItsScalePrintsTooSmall) {
    struct Case {
        const char* name;
        double caption;  // size of the captions in A1 and A2:B2
        int scale;
        double raised;  // their size after
    };
    const Case cases[] = {
        {"small captions", 8.0, 40, 15.0},
        {"captions that read at 40 %", 16.0, 40, 16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 70).setRowHeight(20.25);
        ws.Cells(1, 1).setValue(QStringLiteral("Подпись"));
        ws.Range(2, 1, 2, 2).Merge();
        ws.Cells(2, 1).setValue(QStringLiteral("Расшифровка"));
        ws.Range(1, 1, 2, 2).font().setSize(c.caption);
        ws.Cells(70, 1).setValue(1);
        ws.setPageSetup(BrokenPage({61}));
        paper::FitBrokenPagesToHeight(ws, ws.LastCell().column());
        EXPECT_FALSE(ws.pageSetup().fitToPages);
        EXPECT_EQ(ws.pageSetup().scale, c.scale);
        EXPECT_EQ(ws.Cells(1, 1).style().fontSize, c.raised);
        EXPECT_EQ(ws.Cells(2, 2).style().fontSize, c.raised);
    }
}

}  // namespace

// 60 rows of 20,25 points on landscape A4 pages take three pages down (24, 24 and 12 rows) at
// their own size: the sheet prints on that many times its strips across.
TEST(PageFitTest, PrintedPagesAreStripsTimesPagesDown) {
    struct Case {
        const char* name;
        std::vector<int> columnBreaks;
        int fitWidth;   // 0: at its own scale
        int fitHeight;  // with fitWidth
        int pages;
    };
    const Case cases[] = {
        {"one strip", {}, 0, 0, 3},
        {"three written strips", {3, 5}, 0, 0, 9},
        {"fitted to one page across", {}, 1, 0, 3},
        {"fitted to one page", {}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Rows(1, 60).setRowHeight(20.25);
        ws.Cells(60, 6).setValue(1);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.landscape = true;
        page.columnBreaks = c.columnBreaks;
        page.fitToPages = c.fitWidth > 0;
        page.fitWidth = c.fitWidth;
        page.fitHeight = c.fitHeight;
        ws.setPageSetup(page);
        EXPECT_EQ(paper::PrintedPages(ws), c.pages);
    }
}
