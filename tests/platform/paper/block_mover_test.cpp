#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QGuiApplication>

#include "common/sheet_helpers.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/workbook.h"

namespace {

// A caption merged over two column breaks is merged on each of the three strips, its text and
// look on each; one within a strip, or rows outside those asked for, stay as they are.
TEST(BlockMoverTest, ACaptionOverAStripBreakReadsOnEachStrip) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(1, 2, 1, 9).Merge();
    ws.Cells(1, 2).setValue(QStringLiteral("Наименование блюд"));
    ws.Cells(1, 2).font().setBold(true);
    ws.Range(2, 2, 3, 4).Merge();
    ws.Cells(2, 2).setValue(QStringLiteral("Обед"));
    ws.Range(4, 2, 4, 9).Merge();
    ws.Cells(4, 2).setValue(QStringLiteral("Ниже"));
    sheet::PageSetup page = ws.pageSetup();
    page.columnBreaks = {5, 8};
    ws.setPageSetup(page);

    paper::SplitCaptionsAtColumnBreaks(ws, 1, 3);

    for (const char* address : {"B1:D1", "E1:G1", "H1:I1"}) {
        SCOPED_TRACE(address);
        const sheet::Range area = ws.Range(QString::fromLatin1(address)).MergeArea();
        EXPECT_EQ(area.address(), QString::fromLatin1(address));
        EXPECT_EQ(area.text(), QStringLiteral("Наименование блюд"));
        EXPECT_TRUE(area.style().bold);
    }
    EXPECT_EQ(ws.Cells(2, 2).MergeArea().address(), QStringLiteral("B2:D3"));
    EXPECT_EQ(ws.Cells(4, 2).MergeArea().address(), QStringLiteral("B4:I4"));
    EXPECT_EQ(ws.Cells(4, 5).text(), QString());
}

// A block moved left takes its values, merges and borders along; the merged areas it lands on
// end before it, and the cells it left are empty and plain, even past a gap wider than it; what
// else the gap holds stays.
TEST(BlockMoverTest, ABlockMovedLeftCutsTheAreasItLandsOn) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(1, 2, 1, 6).Merge();
    ws.Range(1, 2, 1, 6).setValue(QStringLiteral("Заголовок"));
    ws.Cells(1, 7).setValue(7);
    ws.Range(2, 1, 3, 5).Merge();
    ws.Cells(2, 1).setValue(QStringLiteral("Учреждение"));
    ws.Range(2, 6, 2, 7).Merge();
    ws.Cells(2, 6).setValue(QStringLiteral("Дата"));
    ws.Cells(2, 8).setValue(QStringLiteral("ОКУД"));
    ws.Cells(2, 8)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);

    // A title, its number past the gap, and a box far right of it.
    ws.Range(4, 1, 4, 2).Merge();
    ws.Cells(4, 1).setValue(QStringLiteral("Требование"));
    ws.Cells(4, 4).setValue(QStringLiteral("№ 5"));
    ws.Cells(4, 7).setValue(QStringLiteral("Коды"));

    paper::MoveBlockLeft(ws, {1, 7, 1, 7}, 3);
    paper::MoveBlockLeft(ws, {2, 6, 3, 8}, 2);
    paper::MoveBlockLeft(ws, {4, 7, 4, 7}, 5);

    EXPECT_EQ(ws.Cells(1, 2).MergeArea().address(), QStringLiteral("B1:C1"));
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Заголовок"));
    EXPECT_EQ(ws.Cells(1, 4).value().number(), 7.0);
    EXPECT_EQ(ws.Cells(2, 1).MergeArea().address(), QStringLiteral("A2:C3"));
    EXPECT_EQ(ws.Cells(2, 4).MergeArea().address(), QStringLiteral("D2:E2"));
    EXPECT_EQ(ws.Cells(2, 4).text(), QStringLiteral("Дата"));
    EXPECT_EQ(ws.Cells(2, 6).text(), QStringLiteral("ОКУД"));
    EXPECT_NE(ws.Cells(2, 6).style().border(sheet::CellEdge::Bottom), sheet::BorderLine{});
    EXPECT_EQ(ws.Cells(4, 1).MergeArea().address(), QStringLiteral("A4"));
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("Коды"));
    EXPECT_EQ(ws.Cells(4, 4).text(), QStringLiteral("№ 5"));
    for (const auto& [row, column] :
         {std::pair{1, 5}, {1, 6}, {1, 7}, {2, 7}, {2, 8}, {4, 3}, {4, 7}}) {
        SCOPED_TRACE(ws.Cells(row, column).address().toStdString());
        EXPECT_EQ(ws.Cells(row, column).text(), QString());
        EXPECT_EQ(ws.Cells(row, column).MergeArea().address(), ws.Cells(row, column).address());
        EXPECT_EQ(ws.Cells(row, column).style().border(sheet::CellEdge::Bottom),
                  sheet::BorderLine{});
    }
}

// A block moved down and across takes its values and merges along and leaves its cells empty
// and plain.
TEST(BlockMoverTest, ABlockMovedElsewhereLeavesItsPlaceEmpty) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(1, 5, 2, 6).Merge();
    ws.Cells(1, 5).setValue(QStringLiteral("Повар"));
    ws.Cells(2, 7).setValue(QStringLiteral("(подпись)"));

    paper::MoveBlock(ws, {1, 5, 2, 7}, 5, 2);

    EXPECT_EQ(ws.Cells(5, 2).MergeArea().address(), QStringLiteral("B5:C6"));
    EXPECT_EQ(ws.Cells(5, 2).text(), QStringLiteral("Повар"));
    EXPECT_EQ(ws.Cells(6, 4).text(), QStringLiteral("(подпись)"));
    EXPECT_EQ(ws.Cells(1, 5).MergeArea().address(), QStringLiteral("E1"));
    EXPECT_EQ(ws.Cells(1, 5).text(), QString());
    EXPECT_EQ(ws.Cells(2, 7).text(), QString());
}

// A block moved across part of itself lands whole; the part it left is empty and unmerged.
TEST(BlockMoverTest, ABlockMovedOverItselfLeavesItsOldPlaceEmpty) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Range(4, 2, 4, 8).Merge();
    ws.Cells(4, 2).setValue(QStringLiteral("«____» ______________ 20___ г."));

    paper::MoveBlock(ws, {4, 2, 4, 8}, 4, 6);

    EXPECT_EQ(ws.Cells(4, 6).MergeArea().address(), QStringLiteral("F4:L4"));
    EXPECT_EQ(ws.Cells(4, 6).text(), QStringLiteral("«____» ______________ 20___ г."));
    for (int c = 2; c <= 5; ++c) {
        EXPECT_EQ(ws.Cells(4, c).text(), QString());
        EXPECT_EQ(ws.Cells(4, c).MergeArea().address(), ws.Cells(4, c).address());
    }
}

// A table whose left columns repeat on every strip moves right of them and below the texts and
// lines beside it, which keep their rows and heights; its sums still add its own cells, and its
// wrapped heading still breaks between words in the narrower columns it lands on.
TEST(BlockMoverTest, AHeadTableMovesBelowWhatStandsBesideIt) {
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 3).setColumnWidth(12);
    ws.Columns(4, 12).setColumnWidth(3);
    ws.Cells(2, 1).setValue(QStringLiteral("Категория довольствующихся"));
    ws.Cells(2, 1).setWrapText(true);
    ws.Cells(3, 1).setValue(QStringLiteral("ясли"));
    ws.Cells(3, 2).setValue(15);
    ws.Cells(4, 2).setValue(20);
    ws.Cells(5, 2).setFormulaLocal(QStringLiteral("=сумм(R3C2:R4C2)"));
    ws.Range(2, 5, 2, 8).Merge();
    ws.Cells(2, 5).setValue(QStringLiteral("Учреждение"));
    ws.Rows(2).setRowHeight(40);
    ws.Range(3, 5, 3, 8).Merge();
    ws.Cells(3, 5)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);
    ws.Cells(8, 1).setValue(QStringLiteral("Продукты"));

    EXPECT_EQ(paper::MoveHeadTableBelowItsSide(ws, {2, 1, 5, 3}, 7, 4), 2);

    EXPECT_EQ(ws.Cells(2, 5).MergeArea().address(), QStringLiteral("E2:H2"));
    EXPECT_EQ(ws.Cells(2, 5).text(), QStringLiteral("Учреждение"));
    EXPECT_EQ(ws.Rows(2).rowHeight(), 40.0);
    EXPECT_EQ(ws.Cells(3, 5).MergeArea().address(), QStringLiteral("E3:H3"));
    EXPECT_EQ(ws.Cells(4, 4).text(), QStringLiteral("Категория довольствующихся"));
    EXPECT_EQ(ws.Cells(5, 4).text(), QStringLiteral("ясли"));
    EXPECT_EQ(ws.Cells(7, 5).formulaLocal(), QStringLiteral("=СУММ(R5C5:R6C5)"));
    EXPECT_EQ(ws.Cells(7, 5).value().number(), 35.0);
    EXPECT_EQ(ws.Cells(10, 1).text(), QStringLiteral("Продукты"));
    EXPECT_GT(ws.Columns(4).columnWidth(), 3.0);
    for (int r = 2; r <= 7; ++r) {
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(ws.Cells(r, c).address().toStdString());
            EXPECT_EQ(ws.Cells(r, c).text(), QString());
        }
    }
    for (int r = 4; r <= 5; ++r) {
        EXPECT_EQ(ws.Cells(r, 5).MergeArea().address(), ws.Cells(r, 5).address());
    }
}

// A move that would land a block on a cell holding a value or a formula (the head's date line,
// the institution's name beside a code box) is refused and leaves every cell as it was; landing
// on the empty part of a merged area, or on the block's own cells, is not refused.
TEST(BlockMoverTest, ABlockIsNeverMovedOntoWhatACellHolds) {
    struct Case {
        const char* name;
        bool left;  // MoveBlockLeft by `shift`, else MoveBlock to row 4, column `shift`
        int shift;
        bool formula;  // the cell in the way holds a formula rather than a text
        bool moved;
    };
    const Case cases[] = {
        {"left onto the date line", true, 5, false, false},
        {"left onto a sum", true, 5, true, false},
        {"left over the merged area's empty cells", true, 4, false, true},
        {"left over part of itself", true, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        // The head's left side: "на <date>" in C4, merged C4:E4; the code box in H4:I5.
        ws.Range(4, 3, 4, 5).Merge();
        if (c.formula) {
            ws.Cells(4, 3).setFormulaLocal(QStringLiteral("=1+1"));
        } else {
            ws.Cells(4, 3).setValue(QStringLiteral("на 15.12.2026"));
        }
        ws.Cells(4, 8).setValue(QStringLiteral("Дата"));
        ws.Cells(4, 9).setValue(QStringLiteral("15.12.2026"));
        ws.Cells(5, 9).setValue(QStringLiteral("ОКУД 0504202"));
        const QString before = ws.Cells(4, 3).formulaLocal();

        const sheet::CellRect box{4, 8, 5, 9};
        const bool moved =
            c.left ? paper::MoveBlockLeft(ws, box, c.shift) : paper::MoveBlock(ws, box, 4, c.shift);

        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(ws.Cells(4, 3).formulaLocal(), before);
        if (!c.moved) {
            EXPECT_EQ(ws.Cells(4, 3).MergeArea().address(), QStringLiteral("C4:E4"));
            EXPECT_EQ(ws.Cells(4, 8).text(), QStringLiteral("Дата"));
            EXPECT_EQ(ws.Cells(5, 9).text(), QStringLiteral("ОКУД 0504202"));
        } else {
            const int left = c.left ? 8 - c.shift : c.shift;
            EXPECT_EQ(ws.Cells(4, left).text(), QStringLiteral("Дата"));
            EXPECT_EQ(ws.Cells(5, left + 1).text(), QStringLiteral("ОКУД 0504202"));
        }
    }
}

// 30 columns of 10 characters at their own size on an upright page, columns 1-2 repeated on
// every strip, the code box's codes in a wider column: the strips are laid with the column that
// ends the first strip as wide as the codes, so that strip still fits the page; no other column
// widens. Where the first strip reaches the codes, nothing widens.
TEST(BlockMoverTest, StripsAreLaidWithRoomForTheCodesOnTheFirst) {
    constexpr int kColumns = 30;
    constexpr double kWidth = 10.0;
    struct Case {
        const char* name;
        int codes;
        double codesWidth;
    };
    const Case cases[] = {
        {"a little wider", 25, 12.0},
        {"half as wide again", 25, 15.0},
        {"two and a half columns", 25, 25.0},
        {"within the first strip", 4, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, kColumns).setColumnWidth(kWidth);
        ws.Columns(c.codes).setColumnWidth(c.codesWidth);
        ws.Cells(1, kColumns).setValue(1);
        sheet::PageSetup page;
        page.paperSize = 9;
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
        ws.setPageSetup(page);

        const int codes = paper::LayStripsWithRoomForCodes(
            ws, c.codes, [&] { paper::WriteStripsAtOwnScale(ws, kColumns, 1); });

        const std::vector<int> breaks = ws.pageSetup().columnBreaks;
        ASSERT_FALSE(breaks.empty());
        EXPECT_EQ(codes, std::min(c.codes, breaks.front() - 1));
        EXPECT_GE(ws.Columns(codes).columnWidth(), c.codesWidth);
        for (int col = 1; col <= kColumns; ++col) {
            if (col != codes && col != c.codes) {
                EXPECT_EQ(ws.Columns(col).columnWidth(), kWidth) << col;
            }
        }
        const paper::PrintedColumns widths =
            paper::PrintedColumns::AsTheOfficeProgramPrints(ws, kColumns);
        EXPECT_LE(paper::WidestWrittenStrip(widths, ws.pageSetup()),
                  paper::StripRoom(ws.pageSetup(), 1.0));
    }
}

// A table on columns 3-30 ten characters wide in strips from 11, 19 and 27, columns 1-2 repeated,
// the narrow columns past it `pastWidth` wide; under it, a signature block in rows 4-5, columns
// 3-14, whose lone "(расшифровка подписи)" stands in column 10 with the block's empty columns
// 11-14 beside it. Moved to the last strip, the text would take columns 34-38. Where nothing
// widens the columns to the block's texts after, the block moves only where the text shows whole
// there; else it moves where the strip holds its columns.
TEST(BlockMoverTest, ABlockMovesToTheLastStripOnlyWhereItsTextsShowWholeThere) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    struct Case {
        double pastWidth;
        bool textsShowWhole;
        bool moved;
    };
    for (const auto& [pastWidth, textsShowWhole, moved] :
         {Case{5.0, true, true}, Case{3.0, true, false}, Case{3.0, false, true}}) {
        SCOPED_TRACE(testing::Message() << pastWidth << (textsShowWhole ? " whole" : ""));
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 2).setColumnWidth(20);
        ws.Columns(3, 30).setColumnWidth(10);
        ws.Columns(31, 60).setColumnWidth(pastWidth);
        ws.Cells(1, 30).setValue(1.5);
        ws.Cells(4, 3).setValue(QStringLiteral("Бухгалтер"));
        ws.Cells(5, 10).setValue(QStringLiteral("(расшифровка подписи)"));
        sheet::PageSetup page;
        page.paperSize = 9;
        page.landscape = true;
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
        page.columnBreaks = {11, 19, 27};
        ws.setPageSetup(page);

        EXPECT_EQ(paper::MoveBlockToLastStrip(ws, 30, {4, 3, 5, 14}, textsShowWhole), moved);

        EXPECT_EQ(ws.Cells(5, moved ? 34 : 10).text(), QStringLiteral("(расшифровка подписи)"));
        EXPECT_EQ(ws.Cells(4, moved ? 27 : 3).text(), QStringLiteral("Бухгалтер"));
    }
}

// A sheet of `rows` rows of `height` points, a mark in column 2 of each, and an upright label in
// column 1 merged over each of `labels` (first and last row) with its text: the pages it prints on
// begin at the rows answered.
std::vector<int> SheetOfLabelledRows(sheet::Worksheet ws, int rows, double height,
                                     const std::vector<std::pair<int, int>>& labels,
                                     const char* text) {
    ws.Rows(1, rows).setRowHeight(height);
    for (int r = 1; r <= rows; ++r) {
        ws.Cells(r, 2).setValue(QStringLiteral("x"));
    }
    for (const auto& [first, last] : labels) {
        ws.Range(first, 1, last, 1).Merge();
        ws.Cells(first, 1).setValue(QString::fromUtf8(text));
        ws.Cells(first, 1).restyle([](sheet::CellStyle& style) { style.rotation = 90; });
    }
    return paper::PagesDown(ws).pageStarts(rows);
}

// The rows that begin the pages of a sheet of `rows` rows of `height` points, without labels.
std::vector<int> PlainPageStarts(int rows, double height) {
    sheet::Workbook plain;
    return SheetOfLabelledRows(plain.ActiveSheet(), rows, height, {}, "");
}

// A meal's name over rows a page begins among: over many rows, each page's part shows it whole;
// over too few for half of them to hold it, its rows are kept on one page instead; where no part
// would hold it and its rows are not kept, the part on a page with room grows to hold it, and
// where no page has the room, it stays as it was.
TEST(BlockMoverTest, ARowLabelAPageCutsReadsWholeOnEachPageOrKeepsItsRowsTogether) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    constexpr int kRows = 120;
    const std::vector<int> starts = PlainPageStarts(kRows, 15);
    ASSERT_GE(starts.size(), 3U);
    const int s1 = starts[1];
    const int s2 = starts[2];
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    // "Обед" over sixteen rows across the first page's foot, "Полдник" over four across the
    // second's.
    SheetOfLabelledRows(ws, kRows, 15, {{s1 - 8, s1 + 7}}, "Обед");
    ws.Range(s2 - 2, 1, s2 + 1, 1).Merge();
    ws.Cells(s2 - 2, 1).setValue(QStringLiteral("Полдник"));
    ws.Cells(s2 - 2, 1).restyle([](sheet::CellStyle& style) { style.rotation = 90; });
    paper::KeepRowLabelsWhole(ws, 1, 1, kRows, 1, 1);
    const std::vector<int> after = paper::PagesDown(ws).pageStarts(kRows);
    EXPECT_EQ(std::count(after.begin(), after.end(), s2 - 2), 1);
    EXPECT_EQ(
        std::count_if(after.begin(), after.end(), [&](int r) { return r > s2 - 2 && r <= s2 + 1; }),
        0);
    EXPECT_EQ(std::count(after.begin(), after.end(), s1), 1);

    paper::SplitRowLabelsAtPageStarts(ws, 1, kRows, 1, 2);

    for (const auto& [first, last] : {std::pair{s1 - 8, s1 - 1}, std::pair{s1, s1 + 7}}) {
        const sheet::Range part = ws.Cells(first, 1).MergeArea();
        EXPECT_EQ(part.rect(), (sheet::CellRect{first, 1, last, 1}));
        EXPECT_EQ(part.text(), QStringLiteral("Обед"));
        EXPECT_EQ(part.style().rotation, 90);
    }
    EXPECT_EQ(ws.Cells(s2 - 2, 1).MergeArea().rect(), (sheet::CellRect{s2 - 2, 1, s2 + 1, 1}));

    // Rows of 20 points: the label holds in both, not in one.
    sheet::Workbook tight;
    sheet::Worksheet few = tight.ActiveSheet();
    const std::vector<int> tallStarts = SheetOfLabelledRows(few, kRows, 20, {}, "");
    const int start = tallStarts[1];
    few.Range(start - 1, 1, start, 1).Merge();
    few.Cells(start - 1, 1).setValue(QStringLiteral("Полдник"));
    few.Cells(start - 1, 1).restyle([](sheet::CellStyle& style) { style.rotation = 90; });
    paper::SplitRowLabelsAtPageStarts(few, 1, kRows, 1, 1);
    EXPECT_EQ(few.Cells(start - 1, 1).MergeArea().rect(),
              (sheet::CellRect{start - 1, 1, start, 1}));
    EXPECT_EQ(few.Cells(start - 1, 1).text(), QStringLiteral("Полдник"));

    // The same label where a written break ends its first page early: that part grows to hold
    // it, the pages beginning where they did.
    sheet::Workbook roomy;
    sheet::Worksheet broken = roomy.ActiveSheet();
    SheetOfLabelledRows(broken, kRows, 20, {{10, 11}}, "Полдник");
    sheet::PageSetup page = broken.pageSetup();
    page.rowBreaks = {11};
    broken.setPageSetup(page);
    const std::vector<int> before = paper::PagesDown(broken).pageStarts(kRows);
    paper::SplitRowLabelsAtPageStarts(broken, 1, kRows, 1, 1);
    EXPECT_EQ(paper::PagesDown(broken).pageStarts(kRows), before);
    EXPECT_EQ(broken.Cells(10, 1).text(), QStringLiteral("Полдник"));
    EXPECT_GE(broken.Rows(10).rowHeight(), *broken.TextHeight({10, 1, 10, 1}));
    EXPECT_EQ(broken.Cells(11, 1).MergeArea().rect(), (sheet::CellRect{11, 1, 11, 1}));
    EXPECT_EQ(broken.Cells(11, 1).text(), QString());
}

// The totals and the signatures kept on one page from the first of their starts they fit from:
// moved up to the first row of the name merged over that start where its rows fit too, not where
// they do not; a start they do not fit from is passed over.
TEST(BlockMoverTest, RowsKeptFromTheFirstStartTheyFitFromWithTheNameOverIt) {
    constexpr int kRows = 120;
    const std::vector<int> starts = PlainPageStarts(kRows, 15);
    ASSERT_GE(starts.size(), 2U);
    const int s1 = starts[1];
    const int last = s1 + 5;
    struct Case {
        const char* name;
        std::pair<int, int> label;
        std::vector<int> keepFrom;
        int pageStart;
    };
    const Case cases[] = {
        {"the first start too far up, the next inside a name",
         {s1 - 12, s1 - 9},
         {1, s1 - 10},
         s1 - 12},
        {"a name too tall to keep with them", {3, s1 - 9}, {s1 - 10}, s1 - 10},
        {"a start outside any name", {s1 - 12, s1 - 9}, {s1 - 8}, s1 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        SheetOfLabelledRows(ws, kRows, 15, {c.label}, "Итого");
        paper::KeepRowsOnOnePageFromFirstFitting(ws, c.keepFrom, last, 1, 2);
        const std::vector<int> after = paper::PagesDown(ws).pageStarts(last);
        EXPECT_EQ(after, (std::vector<int>{1, c.pageStart}));
    }
}

}  // namespace
