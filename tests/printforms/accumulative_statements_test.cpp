#include <QRegularExpression>
#include <algorithm>

#include "platform/sheet/text_width.h"
#include "tests/printforms/report_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_pages.h"

namespace {

const QString kIssues = QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)");
const QString kReceipts = QStringLiteral("Накопительная ведомость прихода (ОКУД 0504037)");

// The share of their size the products' columns `first` to `last` (all as wide as the first)
// print at on `strips` pages across of a turned A4 page: each strip begins with the columns
// before them again and takes whole columns, so the widest strip sets the scale.
double StripScale(const sheet::Worksheet& ws, int first, int last, int strips) {
    const sheet::PageSetup page = ws.pageSetup();
    double repeated = 0;
    for (int c = 1; c < first; ++c) {
        repeated += sheet::ColumnPixels(ws.Columns(c).columnWidth());
    }
    const int perStrip = (last - first + strips) / strips;
    const double strip = repeated + perStrip * sheet::ColumnPixels(ws.Columns(first).columnWidth());
    const double across = (11.69 - page.marginLeft - page.marginRight) * 96;
    return std::min(1.0, across / strip);
}

// The strips print at three quarters of their size or more (their smallest text, 8 points, at 6
// or more), and on no more pages across than that takes.
void ExpectStripsReadable(const sheet::Worksheet& ws, int first, int last) {
    const int strips = ws.pageSetup().fitWidth;
    EXPECT_GE(StripScale(ws, first, last, strips), 0.75) << strips << " strips";
    if (strips > 1) {
        EXPECT_LT(StripScale(ws, first, last, strips - 1), 0.75) << strips - 1 << " strips";
    }
}

class AccumulativeStatementsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        InstallTemplate(kIssues);
        InstallTemplate(kReceipts);
        Run({// Expense 1 is the expense of an approved menu-requirement.
             "insert into menutr (IDM, [date], status, id_ex, nom_m) values "
             "(1, #03/05/2024#, -1, 1, '12')",
             "insert into receipt (id, rdate, status, [№docum], id_supplier) values "
             "(4, #04/02/2024#, -1, 'П-4', 1)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (7, 2, 30, 10, 2, 4, 0, 1)"});
        ReportDialogs().askStoreProduct = [] {
            return std::optional<StoreProductAnswer>({QDate(2024, 2, 1), QDate(2024, 4, 30), 1, 0});
        };
    }
};

TEST_F(AccumulativeStatementsTest, IssuesByDocumentAndProductWithPriceSumAndWords) {
    const sheet::Workbook book = PrintAndRead(kIssues);
    ASSERT_EQ(book.sheetCount(), 1);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(ws.name(), QStringLiteral("03.2024"));
    EXPECT_EQ(Text(ws, 1, 1), kIssues);
    EXPECT_EQ(Text(ws, 8, 1), QStringLiteral("за март 2024"));
    EXPECT_EQ(Text(ws, 5, 9), QStringLiteral("0504038"));
    EXPECT_EQ(ws.Cells(6, 9).value().toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(Text(ws, 10, 3), QStringLiteral("Гречка"));
    EXPECT_EQ(Text(ws, 11, 3), QStringLiteral("103"));
    EXPECT_EQ(Text(ws, 12, 3), QStringLiteral("кг"));
    EXPECT_EQ(Text(ws, 10, 4), QStringLiteral("Молоко"));
    EXPECT_EQ(Text(ws, 13, 4), QStringLiteral("Количество"));
    // The requirement's number stands for its expense; the other keeps its own.
    EXPECT_EQ(ws.Cells(14, 1).value().toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Text(ws, 14, 2), QStringLiteral("12"));
    EXPECT_EQ(Text(ws, 15, 2), QStringLiteral("Р-2"));
    EXPECT_DOUBLE_EQ(Num(ws, 14, 3), 2);
    EXPECT_DOUBLE_EQ(Num(ws, 14, 4), 5);
    EXPECT_TRUE(ws.Cells(15, 3).value().isEmpty());
    EXPECT_DOUBLE_EQ(Num(ws, 15, 4), 7);
    EXPECT_EQ(Text(ws, 16, 1), QStringLiteral("Итого"));
    EXPECT_DOUBLE_EQ(Num(ws, 16, 4), 12);
    EXPECT_EQ(Text(ws, 17, 1), QStringLiteral("Цена, руб."));
    EXPECT_DOUBLE_EQ(Num(ws, 17, 4), 83.33);  // 1000 over two lot prices ÷ 12
    EXPECT_EQ(Text(ws, 18, 1), QStringLiteral("Сумма, руб."));
    EXPECT_DOUBLE_EQ(Num(ws, 18, 3), 100);
    EXPECT_DOUBLE_EQ(Num(ws, 18, 4), 1000);
    EXPECT_EQ(Text(ws, 20, 1), QStringLiteral("Всего на сумму"));
    EXPECT_DOUBLE_EQ(Num(ws, 20, 2), 1100);
    EXPECT_TRUE(Text(ws, 20, 3).startsWith(QStringLiteral("Одна тысяча сто руб.")))
        << Text(ws, 20, 3).toStdString();
    EXPECT_EQ(ws.Cells(18, 4).style().border(sheet::CellEdge::Right), sheet::BorderLine::Medium);
    const sheet::PageSetup page = ws.pageSetup();
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.repeatRows, (sheet::CellRect{10, 1, 13, sheet::kMaxColumns}));
    ASSERT_TRUE(page.repeatColumns.has_value());
    EXPECT_EQ(page.repeatColumns->right, 2);
}

TEST_F(AccumulativeStatementsTest, ReceiptsGoOnASheetPerMonthWithTheirSuppliersAndNoOpeningLots) {
    const sheet::Workbook book = PrintAndRead(kReceipts);
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet march = book.Worksheets(QStringLiteral("03.2024"));
    const sheet::Worksheet april = book.Worksheets(QStringLiteral("04.2024"));
    ASSERT_TRUE(march.isValid() && april.isValid());
    EXPECT_EQ(Text(march, 10, 4), QStringLiteral("Молоко"));
    EXPECT_EQ(Text(march, 10, 5), QStringLiteral("Яйцо"));
    EXPECT_EQ(Text(march, 14, 2), QStringLiteral("П-1"));
    EXPECT_EQ(Text(march, 14, 3), QStringLiteral("Молочный двор"));
    EXPECT_DOUBLE_EQ(Num(march, 14, 4), 20);
    EXPECT_DOUBLE_EQ(Num(march, 14, 5), 100);
    EXPECT_EQ(Text(march, 15, 3), QStringLiteral("Агроторг"));
    EXPECT_DOUBLE_EQ(Num(march, 15, 4), 10);
    EXPECT_DOUBLE_EQ(Num(march, 18, 4), 2500);  // 20 × 80 + 10 × 90
    EXPECT_EQ(Text(april, 8, 1), QStringLiteral("за апрель 2024"));
    EXPECT_EQ(Text(april, 1, 1), kReceipts);
    EXPECT_EQ(Text(april, 14, 2), QStringLiteral("П-4"));
    EXPECT_EQ(Text(april, 10, 4), QStringLiteral("Яйцо"));
    // Each month starts from the template's own sheet, nothing of March carried over.
    EXPECT_TRUE(april.Cells(10, 5).value().isEmpty());
    EXPECT_TRUE(april.Cells(15, 2).value().isEmpty() ||
                Text(april, 15, 1) == QStringLiteral("Итого"));
    EXPECT_EQ(Text(april, 21, 1), QStringLiteral("Кладовщик ________ Кузнецова О. П."));
}

// The codes box stands right of the products' columns: each form takes the table and the box
// onto the page across, shrunk no further than reads, and a table of many products onto as
// many pages across as it needs, its heading rows and columns repeated on each.
TEST_F(AccumulativeStatementsTest, TheTableAndTheCodesBoxPrintAcrossAtAReadableScale) {
    for (const QString& caption : {kIssues, kReceipts}) {
        SCOPED_TRACE(caption.toStdString());
        const sheet::PageSetup page = PrintAndRead(caption).Worksheets(1).pageSetup();
        EXPECT_TRUE(page.landscape);
        EXPECT_TRUE(page.fitToPages);
        EXPECT_EQ(page.fitWidth, 1);
        EXPECT_EQ(page.fitHeight, 0);
    }
    for (int id = 10; id < 30; ++id) {
        db().Execute(
            QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?, ?, 1)"),
            {id, QStringLiteral("Продукт %1").arg(id)});
        db().Execute(QStringLiteral("insert into storage (id_product, quantity, cost, id_ed_izmer, "
                                    "id_receipt, status, IDSS) values (?, 1, 10, 1, 1, 0, 1)"),
                     {id});
    }
    const sheet::Workbook wideBook = PrintAndRead(kReceipts);
    const sheet::Worksheet wide = wideBook.Worksheets(1);
    const sheet::PageSetup page = wide.pageSetup();
    EXPECT_TRUE(page.fitToPages);
    EXPECT_EQ(page.fitWidth, 3);  // 22 products, 8 to a strip after its three repeated columns
    ExpectStripsReadable(wide, 4, 25);
    EXPECT_EQ(page.repeatRows, (sheet::CellRect{10, 1, 13, sheet::kMaxColumns}));
    ASSERT_TRUE(page.repeatColumns.has_value());
    EXPECT_EQ(page.repeatColumns->right, 3);
}

// Printed in strips of pages across, each repeating the columns of date, number and supplier,
// the head and the lines under the table stand right of those columns, whole: the head on the
// first page, its codes box pulled in to the page's edge where the strips print at full size;
// the sum in words, wrapped within the page, and the signatures on one page. No other page
// repeats a piece of them.
TEST_F(AccumulativeStatementsTest, OverPagesAcrossTheHeadAndTheSumPrintOnceWhole) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 0});
    };
    Run(
        {"update INF set naim='Муниципальное бюджетное дошкольное образовательное учреждение "
         "«Детский сад комбинированного вида № 5 „Солнышко“»'"});
    QStringList files;
    int added = 10;
    for (int products : {10, 40}) {  // two strips at full size; five at 0,85 of it
        for (; added < 10 + products; ++added) {
            db().Execute(
                QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?, ?, 1)"),
                {added, QStringLiteral("Продукт %1").arg(added)});
            db().Execute(QStringLiteral("insert into storage (id_product, quantity, cost, "
                                        "id_ed_izmer, id_receipt, status, IDSS) values "
                                        "(?, 1, 1234.56, 1, 1, 0, 1)"),
                         {added});
        }
        const sheet::Workbook book = PrintAndRead(kReceipts);
        ASSERT_GT(book.Worksheets(1).pageSetup().fitWidth, 1);
        ExpectStripsReadable(book.Worksheets(1), 4, 3 + 2 + products);
        files << scratchPath(QStringLiteral("%1 products.xlsx").arg(products));
        ASSERT_TRUE(QFile::rename(programFolder() + QStringLiteral("/Документы/") + lastFile_,
                                  files.back()));
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    const auto flat = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(file, pdfFolder), &error);
        if (!pdf) {
            GTEST_SKIP() << error.toStdString();
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(file));
        ASSERT_GT(pdf->pages.size(), 1u);
        // The size its text prints at is the week's printouts' check; that the signatures end
        // the document is still open, for the page-fitting model to place them.
        const QStringList faults = PrintoutPageFaults(book, *pdf);
        EXPECT_EQ(faults.filter(QRegularExpression(
                      QStringLiteral("^(?!page \\d+: .* printed at |page \\d+ \\(the last\\): no "
                                     "«.*» of the signatures$)"))),
                  QStringList());
        const sheet::Worksheet ws = book.Worksheets(1);
        QString words;
        for (int r = 14; r <= ws.LastCell().row() && words.isEmpty(); ++r) {
            if (ws.Cells(r, 4).text() == QStringLiteral("Всего на сумму")) {
                words = ws.Cells(r, 6).text();
            }
        }
        ASSERT_TRUE(words.contains(QStringLiteral(" руб. "))) << words.toStdString();
        const QString head = flat(pdf->pages.front().text);
        for (const QString& whole :
             {kReceipts, QStringLiteral("Коды"), QStringLiteral("Форма по ОКУД 0504037"),
              QStringLiteral("по ОКПО 12345678"),
              QStringLiteral("«Детский сад комбинированного вида № 5 „Солнышко“»"),
              QStringLiteral("Материально ответственное лицо"), QStringLiteral("за март 2024")}) {
            EXPECT_TRUE(head.contains(flat(whole))) << whole.toStdString();
        }
        const auto pagesWith = [&](const QString& text) {
            return std::count_if(
                pdf->pages.begin(), pdf->pages.end(),
                [&](const PrintedPage& page) { return flat(page.text).contains(flat(text)); });
        };
        for (const QString& once : {QStringLiteral("Накопительная"), QStringLiteral("Учреждение"),
                                    QStringLiteral("Детский"), QStringLiteral("Всего на сумму"),
                                    words, QStringLiteral("Кладовщик ________ Кузнецова О. П."),
                                    QStringLiteral("Бухгалтер ________ Белова А.")}) {
            EXPECT_EQ(pagesWith(once), 1) << once.toStdString();
        }
    }
}

}  // namespace

namespace {

const QString kCumulative = QStringLiteral("Накопительная ведомость");
const QString kRunning = QStringLiteral("Накопительная ведомость нарастающим итогом");

class CumulativeStatementTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        InstallTemplate(kCumulative);
        ReportDialogs().askStoreProduct = [] {
            return std::optional<StoreProductAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 0});
        };
    }
};

TEST_F(CumulativeStatementTest, IssuesPerProductAndDayPlainOrRunning) {
    struct Case {
        QString caption;
        const char* title;
        double milkOnTheSecondDay;
    };
    // Milk: 5 on 05.03, 7 on 15.03 (at two prices); buckwheat 2 on 05.03.
    for (const Case& c :
         {Case{kCumulative, "Накопительная ведомость расхода продуктов", 7},
          Case{kRunning, "Накопительная ведомость расхода продуктов нарастающим итогом", 12}}) {
        const sheet::Workbook book = PrintAndRead(c.caption, menu_argument::kExpense);
        ASSERT_EQ(book.sheetCount(), 1);
        const sheet::Worksheet ws = book.Worksheets(QStringLiteral("03.2024"));
        ASSERT_TRUE(ws.isValid());
        EXPECT_EQ(Text(ws, 1, 1), QString::fromUtf8(c.title));
        EXPECT_EQ(Text(ws, 5, 4), QStringLiteral("05.03"));
        EXPECT_EQ(Text(ws, 5, 5), QStringLiteral("15.03"));
        EXPECT_EQ(Text(ws, 5, 6), QStringLiteral("Итого"));
        EXPECT_EQ(Text(ws, 6, 2), QStringLiteral("Гречка"));
        EXPECT_DOUBLE_EQ(Num(ws, 6, 4), 2);
        EXPECT_EQ(Text(ws, 7, 2), QStringLiteral("Молоко"));
        EXPECT_DOUBLE_EQ(Num(ws, 7, 4), 5);
        EXPECT_DOUBLE_EQ(Num(ws, 7, 5), c.milkOnTheSecondDay);
        EXPECT_DOUBLE_EQ(Num(ws, 7, 6), 12);
        EXPECT_DOUBLE_EQ(Num(ws, 7, 7), 83.33);
        EXPECT_DOUBLE_EQ(Num(ws, 7, 8), 1000);
        EXPECT_EQ(Text(ws, 8, 2), QStringLiteral("Итого"));
        EXPECT_DOUBLE_EQ(Num(ws, 8, 8), 1100);
        EXPECT_EQ(ws.Cells(7, 5).numberFormat(), QStringLiteral("0.000"));
    }
    // The plain statement leaves a day without the product empty.
    const sheet::Workbook plain = PrintAndRead(kCumulative, menu_argument::kExpense);
    EXPECT_TRUE(plain.Worksheets(1).Cells(6, 5).value().isEmpty());
}

TEST_F(CumulativeStatementTest, ReceiptsCountTheLotsOfApprovedReceiptsOnly) {
    const sheet::Workbook book = PrintAndRead(kCumulative, 0);
    const sheet::Worksheet ws = book.Worksheets(1);
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("Накопительная ведомость прихода продуктов"));
    EXPECT_EQ(Text(ws, 5, 4), QStringLiteral("01.03"));
    EXPECT_EQ(Text(ws, 5, 5), QStringLiteral("10.03"));
    EXPECT_EQ(Text(ws, 6, 2), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(Num(ws, 6, 6), 30);  // not the draft's 100
    EXPECT_EQ(Text(ws, 7, 2), QStringLiteral("Яйцо"));
    EXPECT_EQ(Text(ws, 8, 2), QStringLiteral("Итого"));
}

}  // namespace
