#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/paper/page_fit.h"
#include "platform/paper/page_rules.h"
#include "platform/sheet/workbook.h"

namespace {

// A caption merged over `area`, its text in the area's first cell.
void WriteCaption(sheet::Worksheet ws, const sheet::CellRect& area, const char* text) {
    ws.Range(area.top, area.left, area.bottom, area.right).Merge();
    ws.Cells(area.top, area.left).setValue(QString::fromUtf8(text));
}

// A head's table of cost blocks: captions in column 1 (rows 1-3), then a block of two columns
// per type of eaters and one for all, which adds their counts; a cell under the table takes the
// count of all. Blocks past the first page's last column wrap into tiers under the others, and
// the sums still add what they added, where the head and the rows under it still share a page.
TEST(HeadTiersTest, BlocksPastThePageWrapIntoTiersAndTheirSumsFollow) {
    struct Case {
        const char* name;
        int lastColumn;
        // Rows 4-5, which must share the first page with the head, 670 points high in all.
        bool tallRowsUnder;
        int added;
        // Where each block's name then stands, (row, column), in the order written.
        std::vector<std::pair<int, int>> places;
    };
    const Case cases[] = {
        {"all on the page", 10, false, 0, {{1, 3}, {1, 5}, {1, 7}, {1, 9}}},
        {"the total past it", 8, false, 3, {{1, 3}, {1, 5}, {1, 7}, {4, 3}}},
        {"two to a tier", 6, false, 3, {{1, 3}, {1, 5}, {4, 3}, {4, 5}}},
        {"one to a tier", 4, false, 9, {{1, 3}, {4, 3}, {7, 3}, {10, 3}}},
        {"not one beside the captions: as written", 2, false, 0, {{1, 3}, {1, 5}, {1, 7}, {1, 9}}},
        {"the tiers would push the row under them off the first page: as written",
         8,
         true,
         0,
         {{1, 3}, {1, 5}, {1, 7}, {1, 9}}},
    };
    const char* names[] = {"ясли", "сад", "сотр", "Всего"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Cells(1, 1).setValue(QStringLiteral("Тип довольствующихся"));
        ws.Cells(2, 1).setValue(QStringLiteral("Количество"));
        ws.Cells(3, 1).setValue(QStringLiteral("Стоимость"));
        for (int k = 0; k < 4; ++k) {
            const int column = 3 + 2 * k;
            ws.Range(1, column, 1, column + 1).Merge();
            ws.Cells(1, column).setValue(QString::fromUtf8(names[k]));
            ws.Range(2, column, 2, column + 1).Merge();
            ws.Range(3, column, 3, column + 1).Merge();
            ws.Cells(3, column).setValue(1.5);
            if (k < 3) {
                ws.Cells(2, column).setValue(10 * (k + 1));
            }
        }
        ws.Cells(2, 9).setFormulaLocal(QStringLiteral("=СУММ(R2C3;R2C5;R2C7)"));
        ws.Cells(5, 1).setFormulaLocal(QStringLiteral("=R2C9"));
        if (c.tallRowsUnder) {
            ws.Rows(4).setRowHeight(270);
            ws.Rows(5).setRowHeight(400);
        }

        EXPECT_EQ(paper::WrapBlocksIntoTiers(ws, {1, 1, 3, 10}, 3, 2, c.lastColumn, 5), c.added);

        for (int k = 0; k < 4; ++k) {
            const auto [row, column] = c.places[std::size_t(k)];
            EXPECT_EQ(ws.Cells(row, column).text(), QString::fromUtf8(names[k])) << names[k];
            EXPECT_EQ(ws.Cells(row, 1).text(), QStringLiteral("Тип довольствующихся"));
            EXPECT_EQ(ws.Cells(row + 2, column).value().number(), 1.5);
        }
        const auto [totalRow, totalColumn] = c.places.back();
        EXPECT_EQ(ws.Cells(totalRow + 1, totalColumn).value().number(), 60.0);
        EXPECT_EQ(ws.Cells(5 + c.added, 1).value().number(), 60.0);
        if (c.added > 0) {
            EXPECT_EQ(ws.Cells(1, 9).text(), QString());
        }
    }
}

// The head's rows taller than the rest of the page holds once the blocks wrap one to a tier (four
// tiers of three 85-point rows): a sheet at its own scale prints as much smaller as holds them
// where the size the user chose still reads, its smaller caption raised to read there; a sheet
// fitted to its pages, a size that would print too small, or no size given leave it as written.
TEST(HeadTiersTest, TiersTallerThanAPageShrinkASheetAtItsOwnScaleWhileTheChosenSizeReads) {
    struct Case {
        const char* name;
        double chosenPoints;
        double rowHeight;
        bool fitted;
        int added;
    };
    const Case cases[] = {
        {"shrunk to hold them", 10.0, 85.0, false, 9},
        {"no size given", 0.0, 85.0, false, 0},
        {"the chosen size would not read", 10.0, 200.0, false, 0},
        {"fitted to its pages", 10.0, 85.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        WriteCaption(ws, {1, 1, 1, 2}, "Тип довольствующихся");
        WriteCaption(ws, {2, 1, 2, 2}, "Количество");
        WriteCaption(ws, {3, 1, 3, 2}, "Стоимость");
        ws.Cells(2, 1).font().setSize(6);
        const char* names[] = {"ясли", "сад", "сотр", "Всего"};
        for (int k = 0; k < 4; ++k) {
            WriteCaption(ws, {1, 3 + 2 * k, 1, 4 + 2 * k}, names[k]);
            ws.Range(1, 3 + 2 * k, 1, 4 + 2 * k).font().setSize(10);
        }
        for (int r = 1; r <= 3; ++r) {
            ws.Rows(r).setRowHeight(c.rowHeight);
        }
        sheet::PageSetup page = ws.pageSetup();
        // Fitted one page across and as many down as it takes, as a program lays strips.
        page.fitToPages = c.fitted;
        page.fitHeight = 0;
        ws.setPageSetup(page);

        EXPECT_EQ(paper::WrapBlocksIntoTiers(ws, {1, 1, 3, 10}, 3, 2, 4, 3, c.chosenPoints),
                  c.added);

        const int scale = ws.pageSetup().scale;
        if (c.added == 0) {
            EXPECT_EQ(scale, 100);
            EXPECT_EQ(ws.Cells(1, 9).text(), QStringLiteral("Всего"));
            continue;
        }
        EXPECT_EQ(ws.Cells(10, 3).text(), QStringLiteral("Всего"));
        EXPECT_LT(scale, 100);
        EXPECT_GE(scale, paper::PercentPrintingReadably(c.chosenPoints));
        EXPECT_EQ(paper::PagesDownAt(ws, scale / 100.0), 1);
        EXPECT_TRUE(paper::PrintsReadably(ws.Cells(2, 1).style().fontSize, scale / 100.0));
    }
}

constexpr const char* kBlockNames[] = {"ясли", "сад", "Всего"};

// The captions merged over columns 1-4 in rows 1-2, then three blocks of two columns from 5
// named by kBlockNames, each merged in both rows; the counts are the test's.
void WriteCaptionsAndThreeBlocks(sheet::Worksheet ws) {
    for (int r = 1; r <= 2; ++r) {
        ws.Range(r, 1, r, 4).Merge();
    }
    ws.Cells(1, 1).setValue(QStringLiteral("Тип довольствующихся"));
    ws.Cells(2, 1).setValue(QStringLiteral("Количество"));
    for (int k = 0; k < 3; ++k) {
        const int column = 5 + 2 * k;
        ws.Range(1, column, 1, column + 1).Merge();
        ws.Range(2, column, 2, column + 1).Merge();
        ws.Cells(1, column).setValue(QString::fromUtf8(kBlockNames[k]));
    }
}

// The captions merged over columns 1-4, blocks of two columns from 5 (the last adds the others'
// counts, a cell under the table takes it): pulled two columns left over the captions, the blocks
// stand from 3, the captions end before them and the sums still add what they added; where the
// captions would keep no column, or a block would land on a caption's text, nothing moves.
TEST(HeadTiersTest, BlocksPulledOverTheCaptionsKeepTheirSums) {
    struct Case {
        const char* name;
        int shift;
        bool textInColumn3;
        bool pulled;
    };
    const Case cases[] = {
        {"pulled", 2, false, true},
        {"the captions would keep no column", 4, false, false},
        {"a caption's text where a block lands", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        WriteCaptionsAndThreeBlocks(ws);
        if (c.textInColumn3) {
            ws.Cells(3, 3).setValue(QStringLiteral("примечание"));
        }
        ws.Cells(2, 5).setValue(10);
        ws.Cells(2, 7).setValue(20);
        ws.Cells(2, 9).setFormulaLocal(QStringLiteral("=СУММ(R2C5;R2C7)"));
        ws.Cells(4, 1).setFormulaLocal(QStringLiteral("=R2C9"));
        const sheet::CellRect table{1, 1, c.textInColumn3 ? 3 : 2, 10};

        EXPECT_EQ(paper::PullBlocksOverCaptions(ws, table, 5, c.shift), c.pulled);

        const int first = c.pulled ? 5 - c.shift : 5;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ws.Cells(1, first + 2 * k).text(), QString::fromUtf8(kBlockNames[k]));
        }
        EXPECT_EQ(ws.Cells(2, first + 4).value().number(), 30.0);
        EXPECT_EQ(ws.Cells(4, 1).value().number(), 30.0);
        EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect().right, first - 1);
        EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Тип довольствующихся"));
        if (c.pulled) {
            EXPECT_EQ(ws.Cells(1, 9).text(), QString());
        }
    }
}

// The captions merged over columns 1-4, three blocks of two columns from 5, a page whose last
// column is `lastColumn`: where the tiers fit beside the captions they are laid out so; where
// not one block fits there, the blocks are pulled over the captions' last column first, as far
// as the captions' longest word still fits the columns left them, else the table stays whole.
TEST(HeadTiersTest, BlocksTakeTheCaptionsRoomOnlyWhereTheTiersNeedItAndTheWordsFit) {
    struct Case {
        const char* name;
        int lastColumn;
        double captionWidth;
        int added;
        // Where the last block's name then stands, (row, column).
        std::pair<int, int> last;
    };
    const Case cases[] = {
        {"two to a tier beside the captions", 8, 12.0, 2, {3, 5}},
        {"not one beside them: pulled a column", 5, 12.0, 4, {5, 4}},
        {"a pull would cut the captions' word: as written", 5, 2.0, 0, {1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 4).setColumnWidth(c.captionWidth);
        WriteCaptionsAndThreeBlocks(ws);
        for (int k = 0; k < 3; ++k) {
            ws.Cells(2, 5 + 2 * k).setValue(10 * (k + 1));
        }

        EXPECT_EQ(paper::WrapBlocksIntoTiersOverCaptions(ws, {1, 1, 2, 10}, 5, 2, c.lastColumn, 2),
                  c.added);

        EXPECT_EQ(ws.Cells(c.last.first, c.last.second).text(), QStringLiteral("Всего"));
        EXPECT_EQ(ws.Cells(c.last.first + 1, c.last.second).value().number(), 30.0);
        EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Тип довольствующихся"));
    }
}

}  // namespace

// A head's table on columns a large font widened: its names over columns 1-2, its code in 3 and
// its remark over 4-5, then two blocks of two columns from 6 (planned and actual costs, the
// second summing the first), on a page that ends at column 4. The captions stand alone, each
// block in a tier of its own under them beside the names, one column to each part that prints;
// the sums follow their blocks. A page too narrow for the captions leaves the table as it was.
TEST(HeadTiersTest, BlocksPastCaptionsTooWideForThePageStandInTiersBesideTheNames) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    for (const int lastColumn : {4, 2}) {
        SCOPED_TRACE(lastColumn);
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        ws.Columns(1, 12).setColumnWidth(14);
        WriteCaption(ws, {1, 1, 2, 2}, "Категория");
        WriteCaption(ws, {1, 3, 2, 3}, "Код");
        WriteCaption(ws, {1, 4, 2, 5}, "Примечание");
        WriteCaption(ws, {3, 1, 3, 2}, "ясли");
        WriteCaption(ws, {4, 1, 4, 2}, "сад");
        ws.Range(3, 4, 3, 5).Merge();
        ws.Range(4, 4, 4, 5).Merge();
        WriteCaption(ws, {1, 6, 1, 7}, "Плановая");
        WriteCaption(ws, {1, 8, 1, 9}, "Фактическая");
        for (int c = 6; c <= 9; c += 2) {
            ws.Cells(2, c).setValue(QStringLiteral("на 1"));
            ws.Cells(2, c + 1).setValue(QStringLiteral("на всех"));
        }
        ws.Range(1, 1, 4, 9).setTableLines(sheet::BorderLine::Thin, sheet::BorderLine::Thin);
        ws.Cells(3, 6).setValue(150.5);
        ws.Cells(3, 8).setFormulaLocal(QStringLiteral("=R3C6+1"));
        ws.Cells(1, 12).setFormulaLocal(QStringLiteral("=R3C8"));

        const int added = paper::StackBlocksUnderNames(ws, {1, 1, 4, 9}, 6, 2, 2, lastColumn, 4);

        if (lastColumn == 2) {
            EXPECT_EQ(added, 0);
            EXPECT_EQ(ws.Cells(1, 6).text(), QStringLiteral("Плановая"));
            EXPECT_EQ(ws.Cells(1, 4).MergeArea().address(), QStringLiteral("D1:E2"));
            continue;
        }
        EXPECT_EQ(added, 8);
        EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Категория"));
        EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Код"));
        EXPECT_EQ(ws.Cells(1, 3).text(), QStringLiteral("Примечание"));
        for (int tier = 1; tier <= 2; ++tier) {
            const int top = 1 + 4 * tier;
            EXPECT_EQ(ws.Cells(top, 1).text(), QStringLiteral("Категория"));
            EXPECT_EQ(ws.Cells(top, 2).MergeArea().rect(), (sheet::CellRect{top, 2, top, 3}));
            EXPECT_EQ(ws.Cells(top, 2).text(),
                      tier == 1 ? QStringLiteral("Плановая") : QStringLiteral("Фактическая"));
            EXPECT_EQ(ws.Cells(top + 1, 3).text(), QStringLiteral("на всех"));
            EXPECT_EQ(ws.Cells(top + 3, 1).text(), QStringLiteral("сад"));
        }
        EXPECT_EQ(ws.Cells(11, 2).value().number(), 151.5);
        EXPECT_EQ(ws.Cells(1, 12).value().number(), 151.5);
        for (int r = 1; r <= 12; ++r) {
            for (int c = 5; c <= 9; ++c) {
                EXPECT_FALSE(paper::HoldsSomething(ws.Cells(r, c))) << r << ", " << c;
            }
        }
    }
}

// The like table whose blocks differ in width: a price in column 3, the eaters over 4-6, the sum
// (price by eaters) over 7-8, on a page that ends at column 2. The names and the price take a
// column each; the eaters and the sum each stand in a tier of their own beside the names, laid
// onto one column; the sum still multiplies what it did.
TEST(HeadTiersTest, BlocksOfDifferentWidthsStandInTiersBesideTheNames) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "no fonts to measure with";
    }
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Columns(1, 10).setColumnWidth(14);
    WriteCaption(ws, {1, 1, 2, 2}, "Категория");
    WriteCaption(ws, {3, 1, 3, 2}, "ясли");
    WriteCaption(ws, {1, 3, 2, 3}, "Цена");
    WriteCaption(ws, {1, 4, 2, 6}, "Количество");
    WriteCaption(ws, {1, 7, 2, 8}, "Сумма");
    ws.Range(3, 4, 3, 6).Merge();
    ws.Range(3, 7, 3, 8).Merge();
    ws.Range(1, 1, 3, 8).setTableLines(sheet::BorderLine::Thin, sheet::BorderLine::Thin);
    ws.Cells(3, 3).setValue(150.5);
    ws.Cells(3, 4).setValue(15);
    ws.Cells(3, 7).setFormulaLocal(QStringLiteral("=R3C3*R3C4"));

    EXPECT_EQ(paper::StackBlocksUnderNames(ws, {1, 1, 3, 8}, {3, 4, 7}, 2, 2, 3), 6);

    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Цена"));
    EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("Категория"));
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("Количество"));
    EXPECT_EQ(ws.Cells(6, 1).text(), QStringLiteral("ясли"));
    EXPECT_EQ(ws.Cells(6, 2).value().number(), 15);
    EXPECT_EQ(ws.Cells(7, 2).text(), QStringLiteral("Сумма"));
    EXPECT_EQ(ws.Cells(9, 2).value().number(), 2257.5);
    for (int r = 1; r <= 9; ++r) {
        for (int c = 3; c <= 8; ++c) {
            EXPECT_FALSE(paper::HoldsSomething(ws.Cells(r, c))) << r << ", " << c;
        }
    }
}
