#include <gtest/gtest.h>

#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_pages.h"
#include "tests/support/test_environment.h"

// The paper check on small workbooks whose faults are known: printed by the office suite and
// read back as a reader finds them.
namespace {

class PrintoutPagesTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (OfficeProgram().isEmpty()) {
            GTEST_SKIP() << "LibreOffice is not installed";
        }
    }

    // A sheet named `name` holding a title, a heading and ten rows of products with their
    // quantities, a signature below.
    static sheet::Worksheet AddTable(sheet::Workbook& book, const QString& name) {
        sheet::Worksheet ws = book.sheetCount() == 1 && book.Worksheets(1).LastCell().row() == 1 &&
                                      book.Worksheets(1).Cells(1, 1).text().isEmpty()
                                  ? book.Worksheets(1)
                                  : book.AddSheet();
        EXPECT_TRUE(ws.setName(name));
        ws.Cells(1, 1).setValue(QStringLiteral("Ведомость выдачи продуктов"));
        ws.Cells(2, 1).setValue(QStringLiteral("Наименование"));
        ws.Cells(2, 2).setValue(QStringLiteral("Количество"));
        for (int r = 3; r <= 12; ++r) {
            ws.Cells(r, 1).setValue(QStringLiteral("Продукт номер %1").arg(r - 2));
            ws.Cells(r, 2).setValue(r + 0.25);
        }
        ws.Cells(14, 1).setValue(QStringLiteral("Кладовщик"));
        ws.Columns(1).setColumnWidth(30);
        ws.Columns(2).setColumnWidth(12);
        return ws;
    }

    // `book` as the office suite prints it, or none (with a failure).
    std::optional<PrintedPdf> Print(sheet::Workbook& book) {
        const QString file = scratchPath(QStringLiteral("книга.xlsx"));
        EXPECT_TRUE(book.SaveAs(file));
        const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
        EXPECT_EQ(
            ConvertToPdf(OfficeProgram(), {file}, pdfFolder, scratchPath(QStringLiteral("office"))),
            QString());
        QString error;
        std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(file, pdfFolder), &error);
        EXPECT_TRUE(pdf) << error.toStdString();
        return pdf;
    }
};

// 8 pt text reads at 8 pt printed whole; printed at 64 % it reads at 5,1 pt, too small.
TEST_F(PrintoutPagesTest, TellsTheSizeTextPrintsAt) {
    struct Case {
        int scale;
        double size;
        bool tooSmall;
    };
    for (const Case& c : {Case{100, 8.0, false}, Case{64, 5.12, true}}) {
        SCOPED_TRACE(c.scale);
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 8));
        sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
        sheet::PageSetup page = ws.pageSetup();
        page.scale = c.scale;
        ASSERT_TRUE(ws.setPageSetup(page));
        const std::optional<PrintedPdf> pdf = Print(book);
        ASSERT_TRUE(pdf);
        ASSERT_EQ(pdf->pages.size(), 1u);
        double smallest = 100;
        for (const PdfWord& word : pdf->pages.front().words) {
            smallest = std::min(smallest, printout_pages::PrintedSize(word));
        }
        EXPECT_NEAR(smallest, c.size, 0.1);
        const QStringList faults = PrintoutPageFaults(book, *pdf);
        const QRegularExpression tooSmall(QStringLiteral("^page 1: «[^»]+» printed at 5\\.1 pt$"));
        EXPECT_EQ(faults.filter(tooSmall).size(), c.tooSmall ? 1 : 0)
            << faults.join(u'\n').toStdString();
        EXPECT_EQ(faults.size(), c.tooSmall ? 1 : 0) << faults.join(u'\n').toStdString();
    }
}

// Each sheet is checked against its own pages: the second sheet's title, far right of its
// table, is missing from that sheet's first page, the workbook's second.
TEST_F(PrintoutPagesTest, ChecksEachSheetOnItsOwnPages) {
    sheet::Workbook book;
    AddTable(book, QStringLiteral("ясли"));
    sheet::Worksheet garden = AddTable(book, QStringLiteral("сад"));
    garden.Cells(1, 1).setValue(QString());
    garden.Columns(3, 6).setColumnWidth(40);
    garden.Cells(1, 6).setValue(QStringLiteral("Ведомость выдачи продуктов"));
    const std::optional<PrintedPdf> pdf = Print(book);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pages.size(), 3u);
    EXPECT_EQ(pdf->sheetStarts, (std::vector<std::pair<QString, int>>{{QStringLiteral("ясли"), 0},
                                                                      {QStringLiteral("сад"), 1}}));
    EXPECT_EQ(PrintoutPageFaults(book, *pdf),
              QStringList{QStringLiteral("«сад» page 2: no «Ведомостьвыдачипродуктов»")});
}

// A merged cell's text that the edge of a strip crosses prints in two pieces, each cut.
TEST_F(PrintoutPagesTest, FindsAMergedCellsTextCutAtAStripsEdge) {
    sheet::Workbook book;
    sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
    ws.Columns(3, 5).setColumnWidth(25);
    ws.Range(14, 3, 14, 4).Merge();
    ws.Cells(14, 3).setValue(QStringLiteral("Ответственный исполнитель Кузнецова Ольга Петровна"));
    ws.Cells(14, 3).setHorizontalAlignment(sheet::HAlign::Center);
    sheet::PageSetup page = ws.pageSetup();
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 1};
    ASSERT_TRUE(ws.setPageSetup(page));
    const std::optional<PrintedPdf> pdf = Print(book);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pages.size(), 2u);
    const QStringList faults = PrintoutPageFaults(book, *pdf);
    EXPECT_EQ(faults.filter(QRegularExpression(QStringLiteral("^page [12]: cut «"))).size(), 2)
        << faults.join(u'\n').toStdString();
}

}  // namespace
