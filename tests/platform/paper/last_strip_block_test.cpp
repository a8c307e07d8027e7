#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

// A table of products in pairs of columns from 3 to `tableRight`, a figure under each heading and
// a dish naming row 2; under it, a signature block in rows 4-5, columns 3-14: a caption over 3-5,
// a line to sign over 6-9 with "(подпись)" under it, `signatory` over 10-14.
void WriteTableAndSignatures(sheet::Worksheet ws, int tableRight, const char* signatory) {
    for (int column = 3; column < tableRight; column += 2) {
        ws.Range(1, column, 1, column + 1).Merge();
        ws.Cells(1, column).setValue(QStringLiteral("Продукт"));
        ws.Cells(2, column).setValue(1.5);
    }
    ws.Cells(2, 1).setValue(QStringLiteral("Каша"));
    ws.Range(4, 3, 4, 5).Merge();
    ws.Cells(4, 3).setValue(QStringLiteral("Бухгалтер"));
    ws.Range(4, 6, 4, 9).Merge();
    ws.Cells(5, 7).setValue(QStringLiteral("(подпись)"));
    ws.Range(4, 10, 4, 14).Merge();
    ws.Cells(4, 10).setValue(QString::fromUtf8(signatory));
}

// A turned A4 page, columns 1-2 repeated on every strip, the strips beginning at `breaks`.
void PrintInStrips(sheet::Worksheet ws, const std::vector<int>& breaks) {
    sheet::PageSetup page;
    page.paperSize = 9;
    page.landscape = true;
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 2};
    page.columnBreaks = breaks;
    ws.setPageSetup(page);
}

// A turned A4 page at its own size, the templates' Arial 10 the standard font, strips of 8 columns
// (12 narrower ones) beside the repeated columns 1-2: the table's headings pair columns 3-4, 5-6,
// …; under the table, a signature block in rows 4-5, columns 3-14 (a caption over 3-5, a line to
// sign over 6-9 with "(подпись)" under it, a name over 10-14). The block moves to the last strip,
// or stays where it cannot.
TEST(LastStripBlockTest, TheBlockEndsTheDocumentOnTheLastStrip) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    struct Case {
        const char* name;
        double width;  // of the table's columns, in characters
        int tableRight;
        std::vector<int> breaks;
        const char* signatory;
        bool obstacle;  // a figure in the block's way on the last strip
        bool moved;
        int start;  // where the block then begins
        std::vector<int> breaksAfter;
        bool narrowed;  // the columns past the table narrow
    };
    const Case cases[] = {
        {"within the last strip's own columns",
         6,
         38,
         {15, 27},
         "Белова А.С.",
         false,
         true,
         27,
         {15, 27},
         false},
        {"past the table, its empty columns narrow",
         10,
         30,
         {11, 19, 27},
         "Белова А.С.",
         false,
         true,
         27,
         {11, 19, 27},
         true},
        {"a full last strip: its last headings start a strip of their own",
         10,
         34,
         {11, 19, 27},
         "Кузнецова-Белова Ольга Петровна",
         false,
         true,
         31,
         {11, 19, 27, 31},
         true},
        {"past the table, its empty columns narrow each to what its texts need",
         10,
         30,
         {11, 19, 27},
         "Кузнецова-Белова Ольга Петровна",
         false,
         true,
         27,
         {11, 19, 27},
         true},
        {"a figure in the way: nothing moves",
         10,
         30,
         {11, 19, 27},
         "Белова А.С.",
         true,
         false,
         3,
         {11, 19, 27},
         false},
        {"one page across: the block stays under the table",
         10,
         10,
         {},
         "Белова А.С.",
         false,
         true,
         3,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 2).setColumnWidth(20);
        ws.Columns(3, 60).setColumnWidth(c.width);
        WriteTableAndSignatures(ws, c.tableRight, c.signatory);
        // Where the block would land moved whole, and under the table on its last strip, where
        // it would land laid onto the strip's own columns.
        if (c.obstacle) {
            ws.Cells(5, 12 + c.breaks.back() - 3).setValue(7);
            ws.Cells(5, c.breaks.back() + 1).setValue(7);
        }
        PrintInStrips(ws, c.breaks);

        EXPECT_EQ(paper::EndWithBlockOnLastStrip(ws, c.tableRight, 1, {4, 3, 5, 14}), c.moved);

        EXPECT_EQ(ws.Cells(4, c.start).text(), QStringLiteral("Бухгалтер"));
        EXPECT_EQ(ws.Cells(4, c.start + 7).text(), QString::fromUtf8(c.signatory));
        EXPECT_EQ(ws.Cells(5, c.start + 4).text(), QStringLiteral("(подпись)"));
        if (c.start != 3) {
            EXPECT_EQ(ws.Cells(4, 3).text(), QString());
        }
        EXPECT_EQ(ws.pageSetup().columnBreaks, c.breaksAfter);
        EXPECT_EQ(ws.Columns(c.tableRight + 1).columnWidth() < c.width, c.narrowed);
        if (c.moved && !c.breaksAfter.empty()) {
            // The last strip holds the repeated columns and the block as the office program
            // prints them.
            const paper::PrintedColumns widths =
                paper::PrintedColumns::AsTheOfficeProgramPrints(ws, c.start + 11);
            EXPECT_LE(widths.sum(1, 2) + widths.sum(c.start, std::max(c.tableRight, c.start + 11)),
                      paper::StripRoom(ws.pageSetup(), 1.0));
        }
    }
}

// A table on wide columns whose last strip (columns 27-30) holds the signatures' twelve columns
// neither beside it nor beside its last heading on a strip of its own (a figure past the table
// stands where they would land): the block goes under the table onto the strip's own columns, a
// column for its caption, its line and its name, the strips as they were.
TEST(LastStripBlockTest, AStripTooFullTakesTheBlockOntoItsOwnColumns) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 2).setColumnWidth(20);
    ws.Columns(3, 30).setColumnWidth(20);
    ws.Columns(31, 60).setColumnWidth(6);
    WriteTableAndSignatures(ws, 30, "Белова А.С.");
    ws.Range(4, 6, 4, 9)
        .Borders(sheet::BorderIndex::EdgeBottom)
        .setLineStyle(sheet::LineStyle::Continuous);
    ws.Cells(5, 36).setValue(7);
    PrintInStrips(ws, {11, 19, 27});

    ASSERT_TRUE(paper::EndWithBlockOnLastStrip(ws, 30, 1, {4, 3, 5, 14}));

    EXPECT_EQ(ws.Cells(4, 27).text(), QStringLiteral("Бухгалтер"));
    EXPECT_NE(ws.Cells(4, 28).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::None);
    EXPECT_EQ(ws.Cells(5, 28).text(), QStringLiteral("(подпись)"));
    EXPECT_EQ(ws.Cells(4, 29).text(), QStringLiteral("Белова А.С."));
    EXPECT_EQ(ws.Cells(4, 3).text(), QString());
    EXPECT_EQ(ws.Cells(4, 10).text(), QString());
    EXPECT_EQ(ws.pageSetup().columnBreaks, (std::vector<int>{11, 19, 27}));
    EXPECT_EQ(ws.Columns(30).columnWidth(), 20);
}

// A signature block at a large size: a wrapping caption over columns 1-2 whose longest word is
// wider than they are, a merged name over 3-4 and a lone "(расшифровка подписи)" in column 5 with
// the empty columns 6-7 of the block beside it. Each text's last column widens as far as it shows
// whole; a text that already does widens nothing, nor does a column past the block.
TEST(LastStripBlockTest, ABlockWidensToTheTextsItHolds) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 9).setColumnWidth(4);
    ws.Columns(8).setColumnWidth(40);
    const auto put = [&](int left, int right, const char* text, bool wrap) {
        sheet::Range area = ws.Range(1, left, 2, right);
        if (left != right) {
            area.Merge();
        }
        area.setWrapText(wrap);
        area.font().setSize(20);
        ws.Cells(1, left).setValue(QString::fromUtf8(text));
    };
    put(1, 2, "Ответственный исполнитель", true);
    put(3, 4, "Кузнецова О.П.", false);
    put(5, 5, "(расшифровка подписи)", false);
    put(8, 8, "Врач", false);  // wide enough already

    ASSERT_TRUE(paper::WidenBlockToTexts(ws, {1, 1, 2, 8}));

    const paper::PrintedColumns widths(ws, 9);
    const auto room = [&](int left, int right) { return sheet::TextRoom(widths.sum(left, right)); };
    const auto style = ws.Cells(1, 1).style();
    EXPECT_LE(*sheet::LongestWordPixels(QStringLiteral("Ответственный"), style), room(1, 2));
    EXPECT_LE(*sheet::TextPixels(QStringLiteral("Кузнецова О.П."), style), room(3, 4));
    EXPECT_LE(*sheet::TextPixels(QStringLiteral("(расшифровка подписи)"), style), room(5, 7));
    // The last column of each text's room took the widening.
    for (int c : {1, 3, 5, 6}) {
        EXPECT_EQ(ws.Columns(c).columnWidth(), 4) << "column " << c;
    }
    for (int c : {2, 4, 7}) {
        EXPECT_GT(ws.Columns(c).columnWidth(), 4) << "column " << c;
    }
    EXPECT_EQ(ws.Columns(8).columnWidth(), 40);
    EXPECT_EQ(ws.Columns(9).columnWidth(), 4);
}

// A table of columns 1-6 with a block under it reaching to column 12 (a caption, a line to sign,
// a name in columns 9-12): the columns past the table narrow until the block takes the pixels
// given, no text cut; a block whose texts need more, or a column past the table holding something
// else, leaves the widths as they were.
TEST(LastStripBlockTest, ABlockPastItsTableNarrowsToTheRoomGiven) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    struct Case {
        const char* name;
        double roomColumns;  // the room given, in columns of 10 characters
        bool somethingElse;  // column 11 holds a figure above the block
        bool narrowed;
    };
    const Case cases[] = {
        {"room for the texts", 8.0, false, true},
        {"room left as it is", 12.0, false, true},
        {"too little room", 6.5, false, false},
        {"a column holds something else", 8.0, true, false},
    };
    constexpr int kTable = 6;
    constexpr int kRight = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, kRight).setColumnWidth(10);
        ws.Cells(1, kTable).setValue(1);
        if (c.somethingElse) {
            ws.Cells(1, 11).setValue(2);
        }
        ws.Range(3, 2, 3, 3).Merge();
        ws.Cells(3, 2).setValue(QStringLiteral("Повар"));
        ws.Range(3, 9, 3, kRight).Merge();
        ws.Cells(3, 9).setValue(QStringLiteral("Петров И.Н."));
        ws.Cells(4, 9).setValue(QStringLiteral("(расшифровка подписи)"));
        const paper::PrintedColumns before =
            paper::PrintedColumns::AsTheOfficeProgramPrints(ws, kRight);
        const double pixels = c.roomColumns * before.at(1);

        const bool narrowed = paper::NarrowBlockPastTable(ws, kTable, {3, 2, 4, kRight}, pixels);

        EXPECT_EQ(narrowed, c.narrowed);
        const paper::PrintedColumns after =
            paper::PrintedColumns::AsTheOfficeProgramPrints(ws, kRight);
        for (int col = 1; col <= kTable; ++col) {
            EXPECT_EQ(ws.Columns(col).columnWidth(), 10) << "column " << col;
        }
        if (!c.narrowed || c.roomColumns >= kRight - 1) {
            for (int col = kTable + 1; col <= kRight; ++col) {
                EXPECT_EQ(ws.Columns(col).columnWidth(), 10) << "column " << col;
            }
            continue;
        }
        EXPECT_LE(after.sum(2, kRight), pixels);
        const auto style = ws.Cells(3, 9).style();
        const paper::PrintedColumns drawn(ws, kRight);
        EXPECT_LE(*sheet::TextPixels(QStringLiteral("Петров И.Н."), style),
                  sheet::TextRoom(drawn.sum(9, kRight)));
        EXPECT_LE(*sheet::TextPixels(QStringLiteral("(расшифровка подписи)"), style),
                  sheet::TextRoom(drawn.sum(9, kRight)));
    }
}

}  // namespace
