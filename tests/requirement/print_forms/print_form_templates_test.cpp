#include <gtest/gtest.h>

#include "tests/requirement/print_forms/print_forms_fixture.h"

namespace {

using PrintFormTemplatesTest = PrintFormsTest;

// What the layouts take from their templates: the numbers their dish columns go on from, the
// cells they fill under a date format, an empty id column beside the official table header,
// a landscape A4 page numbered at its foot, and №299's dish columns all alike.
TEST_F(PrintFormTemplatesTest, OfferTheCellsTheLayoutsFill) {
    const struct {
        const char* name;
        int numberRow;
        std::vector<std::pair<int, int>> dates;
    } cases[] = {
        {"Меню-требование№299", 20, {{3, 19}, {4, 35}}},
        {"Меню-требование (ОКУД 0504202)", 16, {{5, 21}, {6, 32}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sheet::Workbook book = Template(QString::fromUtf8(c.name));
        const sheet::Worksheet ws = book.Worksheets(QStringLiteral("Лист1"));
        ASSERT_TRUE(ws.isValid());
        EXPECT_EQ(ws.Cells(c.numberRow, 8).value().number(), 3);
        for (const auto& [row, column] : c.dates) {
            EXPECT_EQ(ws.Cells(row, column).numberFormat(), QStringLiteral("dd.mm.yyyy"));
        }
        const sheet::PageSetup page = ws.pageSetup();
        EXPECT_TRUE(page.landscape);
        EXPECT_EQ(page.paperSize, 9);
        for (double margin : {page.marginLeft, page.marginTop, page.marginBottom}) {
            EXPECT_GE(margin * 25.4, 20);
        }
        EXPECT_EQ(page.footer, QStringLiteral("&CЛист &P из &N"));
        EXPECT_EQ(ws.Cells(20, 1).style().fontName, QStringLiteral("Arial"));
    }
    // A large day's dish columns run far past the seventieth: each is as narrow as the first
    // dish's, not at the sheet's standard width.
    const sheet::Workbook numbered = Template(QStringLiteral("Меню-требование№299"));
    const sheet::Worksheet dishes = numbered.Worksheets(QStringLiteral("Лист1"));
    for (const int column : {79, 152, 256}) {
        EXPECT_EQ(dishes.Columns(column).columnWidth(), dishes.Columns(9).columnWidth()) << column;
    }
    const sheet::Workbook form = Template(QStringLiteral("Меню-требование (ОКУД 0504202)"));
    const sheet::Worksheet ws = form.ActiveSheet();
    EXPECT_EQ(ws.Cells(5, 32).text(), QStringLiteral("0504202"));
    EXPECT_FALSE(ws.Cells(12, 9).text().isEmpty());
    double height = 0;
    for (int row = 1; row <= 33; ++row) {
        EXPECT_EQ(ws.Cells(row, 1).text(), QString()) << row;
        height += ws.Rows(row).rowHeight();
    }
    // The first page's 33 rows fit between the margins of a landscape A4 page.
    EXPECT_LE(height, (210 - 2 * 20) / 25.4 * 72);
}

}  // namespace
