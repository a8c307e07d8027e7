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

// A name is found among a page's words as poppler reads them: in its order, though a
// neighbouring name's wrapped lines come between its own, its words broken at a line's end,
// or read as one word with a number beside it.
TEST(PrintoutPagesWordsTest, FindsANameAmongAPagesWords) {
    struct Case {
        const char* page;
        const char* name;
        bool held;
    };
    const Case cases[] = {
        {"1 Каша манная молочная 15 140", "Каша манная молочная", true},
        {"Масло сливочное Смесь сухофруктов несоленое для компота", "Масло сливочное несоленое",
         true},
        {"Молоко пастеризо 1,25 ванное 3,2%", "Молоко пастеризованное 3,2%", true},
        {"Кура- 0,5 бройлер", "Кура-бройлер", true},
        {"1 кг 2л 3 шт", "л", true},
        {"Хлеб ржаной0,60", "Хлеб ржаной", true},
        {"сливочное Масло", "Масло сливочное", false},
        {"Масло растительное", "Масло сливочное", false},
        {"Продукт номер 10", "Продукт номер 1", false},
        {"Продукт номер 12", "Продукт номер 2", false},
        {"Продукт номер 3 4,25", "Продукт номер 4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printout_pages::HoldsWords(printout_pages::Words(QString::fromUtf8(c.page)),
                                             printout_pages::Words(QString::fromUtf8(c.name))),
                  c.held);
    }
}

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
// table, is missing from that sheet's first page, the workbook's second, and its signature, on
// the first of its two strips, from its last page.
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
              (QStringList{QStringLiteral("«сад» page 2: no «Ведомостьвыдачипродуктов»"),
                           QStringLiteral("«сад» page 3 (the last): no «Кладовщик» of the "
                                          "signatures")}));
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

// What a reader misses, each shown on a small workbook beside its sound twin, all printed in one
// run of the office suite: the fault is told on the faulty one alone.
TEST_F(PrintoutPagesTest, FindsWhatAReaderMisses) {
    // A heading row, then `pairs` products of two rows each (grams above kilograms), their
    // names merged over both rows, in column 1; `blocks` blocks of two columns to the right,
    // a name over each.
    const auto products = [](sheet::Workbook& book, int pairs, int blocks) {
        sheet::Worksheet ws = book.Worksheets(1);
        ws.Cells(1, 1).setValue(QStringLiteral("Наименование"));
        ws.Columns(1).setColumnWidth(30);
        for (int b = 0; b < blocks; ++b) {
            const int c = 2 + 2 * b;
            ws.Range(1, c, 1, c + 1).Merge();
            ws.Cells(1, c).setValue(QStringLiteral("Изделие номер %1").arg(b + 1));
            ws.Cells(1, c).setHorizontalAlignment(sheet::HAlign::Center);
            ws.Columns(c, c + 1).setColumnWidth(18);
        }
        for (int k = 0; k < pairs; ++k) {
            const int r = 2 + 2 * k;
            ws.Range(r, 1, r + 1, 1).Merge();
            ws.Cells(r, 1).setValue(QStringLiteral("Продукт номер %1").arg(k + 1));
            for (int c = 2; c < 2 + 2 * blocks; ++c) {
                ws.Cells(r, c).setValue(k + 0.25);
                ws.Cells(r + 1, c).setValue(k + 0.75);
            }
            ws.Rows(r).setRowHeight(20);
            ws.Rows(r + 1).setRowHeight(20);
        }
        sheet::PageSetup page = ws.pageSetup();
        page.paperSize = 9;
        page.repeatRows = sheet::CellRect{1, 1, 1, sheet::kMaxColumns};
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 1};
        EXPECT_TRUE(ws.setPageSetup(page));
        return ws;
    };
    const auto breaks = [](sheet::Worksheet ws, std::vector<int> rows, std::vector<int> columns) {
        sheet::PageSetup page = ws.pageSetup();
        page.rowBreaks = std::move(rows);
        page.columnBreaks = std::move(columns);
        EXPECT_TRUE(ws.setPageSetup(page));
    };
    struct Case {
        const char* name;
        const char* fault;  // what the faulty workbook is told, a pattern
        std::function<void(sheet::Workbook&, bool faulty)> make;
    };
    const std::vector<Case> cases = {
        {"a figure too wide for its column", "^page 1: «###»",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Cells(5, 2).setValue(faulty ? 1234567890.25 : 5.25);
             ws.Cells(5, 2).setNumberFormat(QStringLiteral("0.00"));
         }},
        // A page ends between the 18th product's rows, or before them.
        {"a product's rows on two pages", "^page 1: the name «Продуктномер18» prints on another",
         [&](sheet::Workbook& book, bool faulty) {
             breaks(products(book, 30, 1), {faulty ? 37 : 36}, {});
         }},
        // A strip ends between the second product's columns, or before them.
        {"a block's columns on two strips", "^page [12]: «Изделиеномер2» parted between two strips",
         [&](sheet::Workbook& book, bool faulty) {
             breaks(products(book, 5, 4), {}, faulty ? std::vector{5, 7, 9} : std::vector{4, 6, 8});
         }},
        {"signatures on the first strip only", "^page 4 \\(the last\\): no «Кладовщик» of the",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = products(book, 5, 4);
             breaks(ws, {}, {4, 6, 8});
             ws.Cells(13, faulty ? 2 : 8).setValue(QStringLiteral("Кладовщик"));
         }},
        // A tall head and a heading of two rows repeated on every page, together taller than
        // a page: the office suite lays page 1's last rows past the paper's foot, and the next
        // page starts after them.
        {"a row printed on no page", "^no page holds the row «Продукт номер 4»$",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Rows(3).Insert();
             ws.Rows(1).setRowHeight(300);
             ws.Rows(2, 3).setRowHeight(faulty ? 220 : 100);
             sheet::PageSetup page = ws.pageSetup();
             page.paperSize = 9;
             page.repeatRows = sheet::CellRect{2, 1, 3, sheet::kMaxColumns};
             EXPECT_TRUE(ws.setPageSetup(page));
         }},
        // A name longer than its cell, the figure beside it: the cell's edge clips it.
        {"a name cut short at its cell's edge",
         "^page 1: cut «Масло сливочное [^»]+» of the row «Масло сливочное несоленое высшего "
         "сорта 72,5% жирности»$",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Cells(5, 1).setValue(
                 faulty ? QStringLiteral("Масло сливочное несоленое высшего сорта 72,5% жирности")
                        : QStringLiteral("Масло сливочное"));
         }},
        // Figures under the general format in a column narrower than they are: the office
        // suite rounds them to fit, and nothing on the page tells it.
        {"a figure printed shorter than the sheet shows it",
         "^figures printed shorter than the sheet shows them: «3,25» \\(B3\\) as «3,?\\d?»",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Cells(2, 2).setValue(QStringLiteral("Кол."));
             ws.Columns(2).setColumnWidth(faulty ? 3 : 12);
         }},
        // A signature's caption longer than its cell, the next cell holding text: the cell's
        // edge clips it where it would run on into an empty one.
        {"a signature's caption cut by its cell",
         "^page 1: the signatures' «[^»]+» cut by its cell$",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Columns(2).setColumnWidth(24);
             ws.Cells(14, 1).setValue(
                 QStringLiteral("Кладовщик продовольственного склада Иванова"));
             if (faulty) {
                 ws.Cells(14, 2).setValue(QStringLiteral("подпись"));
             }
         }},
        // A product's name over its two columns, longer than they are wide, the next block's
        // name beside it: the cell's edge clips it.
        {"a column's name cut short at its cell's edge",
         "^page 1: cut «Масло сливочное[^»]*» of the column «Масло сливочное несоленое высшего "
         "сорта 72,5% жирности»$",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = products(book, 5, 2);
             ws.Cells(1, 2).setHorizontalAlignment(sheet::HAlign::Left);
             ws.Cells(1, 2).setValue(
                 faulty ? QStringLiteral("Масло сливочное несоленое высшего сорта 72,5% жирности")
                        : QStringLiteral("Масло сливочное"));
         }},
        // A meal's name merged upright over the rows of its products, a page break among them
        // or none, on a landscape page that holds the columns: the office suite draws it on
        // both pages, each clipped at the page's foot or head, so that neither reads whole.
        {"a name cut at a page's foot", "^page 1: cut «",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = products(book, 10, 1);
             ws.Columns(1).Insert();
             ws.Columns(1).setColumnWidth(6);
             ws.Range(2, 1, 21, 1).Merge();
             ws.Cells(2, 1).setValue(QStringLiteral("Полдник"));
             ws.Cells(2, 1).setOrientation(90);
             ws.Cells(2, 1).setHorizontalAlignment(sheet::HAlign::Center);
             ws.Cells(2, 1).setVerticalAlignment(sheet::VAlign::Center);
             sheet::PageSetup page = ws.pageSetup();
             page.landscape = true;
             page.rowBreaks = faulty ? std::vector{12} : std::vector<int>{};
             EXPECT_TRUE(ws.setPageSetup(page));
         }},
        {"the institution and its ИНН right of page 1",
         "^page 1: no (institution «МБДОУ|ИНН «5401234567)",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Rows(1).Insert();
             ws.Rows(1).Insert();
             ws.Columns(3).setColumnWidth(14);
             ws.Columns(4).setColumnWidth(40);
             const int c = faulty ? 4 : 2;
             ws.Cells(1, 1).setValue(QStringLiteral("Учреждение"));
             ws.Cells(1, c).setValue(QStringLiteral("МБДОУ детский сад № 5"));
             ws.Cells(2, 1).setValue(QStringLiteral("ИНН"));
             ws.Cells(2, c).setValue(QStringLiteral("5401234567"));
             sheet::PageSetup page = ws.pageSetup();
             page.repeatRows = sheet::CellRect{4, 1, 4, sheet::kMaxColumns};
             page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, 1};
             EXPECT_TRUE(ws.setPageSetup(page));
         }},
        // Page 1 holds the head alone, its costs beside the names of their own rows; or a
        // strip of pages holds the products' figures without their names.
        {"figures without the names of their rows", "^page \\d: figures without the names",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = AddTable(book, QStringLiteral("Лист1"));
             ws.Rows(2, 3).Insert();
             ws.Cells(2, 1).setValue(QStringLiteral("Стоимость на всех, руб."));
             ws.Cells(3, 1).setValue(QStringLiteral("ясли"));
             ws.Cells(3, 2).setValue(2257.5);
             ws.Cells(3, 2).setNumberFormat(QStringLiteral("0.00"));
             sheet::PageSetup page = ws.pageSetup();
             page.repeatRows = sheet::CellRect{4, 1, 4, sheet::kMaxColumns};
             page.rowBreaks = {4};
             if (faulty) {
                 page.columnBreaks = {2};
             }
             EXPECT_TRUE(ws.setPageSetup(page));
         }},
        // The day's totals on a page of their own, each named by a caption merged over the
        // meal's and the names' columns, or left without one; the signatures under them end
        // the table on that page.
        {"totals without the names of their rows", "^page 2: figures without the names",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = book.Worksheets(1);
             ws.Cells(1, 1).setValue(QStringLiteral("Приём"));
             ws.Cells(1, 2).setValue(QStringLiteral("Наименование"));
             ws.Cells(1, 3).setValue(QStringLiteral("Кол."));
             ws.Columns(2).setColumnWidth(24);
             ws.Range(2, 1, 11, 1).Merge();
             ws.Cells(2, 1).setValue(QStringLiteral("Завтрак"));
             for (int k = 0; k < 10; ++k) {
                 ws.Cells(2 + k, 2).setValue(QStringLiteral("Продукт номер %1").arg(k + 1));
                 ws.Cells(2 + k, 3).setValue(k + 0.25);
             }
             for (int r = 12; r <= 13; ++r) {
                 ws.Range(r, 1, r, 2).Merge();
                 ws.Cells(r, 3).setValue(r + 0.5);
             }
             ws.Cells(15, 2).setValue(QStringLiteral("Кладовщик"));
             if (!faulty) {
                 ws.Cells(12, 1).setValue(QStringLiteral("ясли"));
                 ws.Cells(13, 1).setValue(QStringLiteral("Всего"));
             }
             sheet::PageSetup page = ws.pageSetup();
             page.paperSize = 9;
             page.repeatRows = sheet::CellRect{1, 1, 1, sheet::kMaxColumns};
             page.rowBreaks = {12};
             EXPECT_TRUE(ws.setPageSetup(page));
         }},
        // Thirty products over two pages, the second's without the heading where the sheet
        // repeats none.
        {"figures without their columns' headings",
         "^page 2: figures without their columns' headings$",
         [&](sheet::Workbook& book, bool faulty) {
             sheet::Worksheet ws = products(book, 30, 1);
             breaks(ws, {36}, {});
             if (faulty) {
                 sheet::PageSetup page = ws.pageSetup();
                 page.repeatRows.reset();
                 EXPECT_TRUE(ws.setPageSetup(page));
             }
         }},
    };
    QStringList files;
    std::vector<sheet::Workbook> books(cases.size() * 2);
    for (std::size_t i = 0; i < books.size(); ++i) {
        cases[i / 2].make(books[i], i % 2 == 0);
        files << scratchPath(QStringLiteral("книга%1.xlsx").arg(i));
        ASSERT_TRUE(books[i].SaveAs(files.back()));
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(
        ConvertToPdf(OfficeProgram(), files, pdfFolder, scratchPath(QStringLiteral("office"))),
        QString());
    for (std::size_t i = 0; i < books.size(); ++i) {
        const Case& c = cases[i / 2];
        const bool faulty = i % 2 == 0;
        SCOPED_TRACE(std::string(c.name) + (faulty ? ", faulty" : ", sound"));
        QString error;
        const std::optional<PrintedPdf> pdf =
            ReadPrintedPdf(PdfOf(files[qsizetype(i)], pdfFolder), &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        const QStringList faults = PrintoutPageFaults(books[i], *pdf);
        const QStringList told = faults.filter(QRegularExpression(QString::fromUtf8(c.fault)));
        EXPECT_EQ(told.isEmpty(), !faulty) << faults.join(u'\n').toStdString();
        if (!faulty) {
            EXPECT_EQ(faults.join(u'\n'), QString());
        }
    }
}

}  // namespace
