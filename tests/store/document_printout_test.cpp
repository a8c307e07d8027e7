/*
 * Checks store document printouts from database rows to the saved workbook. SetUp fills the
 * reference tables and builds the four templates; a test then adds a document, calls Print and
 * reads the file back from the returned path, so the checks see what reached the disk. Grouping of
 * listed lots into printed rows is also tested directly through GroupListRows. Printed rows are
 * inserted under the template's row of column numbers and push everything below down, so an
 * expected row there is the template's row plus the count of printed rows. The presenter, the
 * status line and the open watcher record what a user would see.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "common/main_window_port.h"
#include "common/printout_files.h"
#include "common/program_switches.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "store/document_printout.h"
#include "store/document_printout_rows.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_fit.h"
#include "tests/support/printout_pages.h"

namespace {

using sheet::BorderLine;
using sheet::CellEdge;
using sheet::CellRect;

// The status line of the main window, as the printout leaves it.
class StatusLine : public MainWindowPort {
public:
    // Only the latest text is kept, so a check after printing sees the final status and none of
    // the steps before it.
    void SetStatusText(const QString& text) override { text_ = text; }
    // Progress is dropped, so the tests do not depend on how a printout divides its work into
    // steps.
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QString text_;
};

// Store documents on a database made as the program makes one, with the shipped templates
// built from their descriptions into the program folder.
class DocumentPrintoutTest : public CalcTest {
protected:
    // A fatal assertion here keeps the test body from running, so no test goes on without the two
    // folders or the currency row.
    void SetUp() override {
        CalcTest::SetUp();
        StoreRoundingDigits(2);
        SetMainWindowPort(&status_);
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Шаблоны")));
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Документы")));
        for (const char* name :
             {"Документ Расход", "Документ Приход", "Документ Списание", "Документ Заказ"}) {
            InstallTemplate(QString::fromUtf8(name));
        }
        // Records each file handed over for opening, in order. The lambda holds this fixture's
        // address, so TearDown has to take it out again.
        shell::SetOpenWatcher([this](const QString& target) {
            shown_ << target;
            return true;
        });
        // The name carries a line break that the forms must print as a space. The given name is in
        // lower case and the patronymic is null, which makes the director "Петрова А." unless a
        // test changes the row.
        db().Execute(QStringLiteral("update INF set naim=?, famdir=?, imdir=?, otchdir=?"),
                     {QStringLiteral("Детский сад №5\r\n«Ромашка»"), QStringLiteral("Петрова"),
                      QStringLiteral("анна"), jet::Value()});
        // A precondition, not a result: the amounts checked below end in "руб.", so a database
        // without exactly one such currency stops here instead of failing later on a printed text.
        ASSERT_EQ(Count("select * from valuta where status=-1 and shnamev='руб.'"), 1);
        // The three products differ in their rounding rule: rule 2 shows at least tenths, rule 1
        // whole units, and no rule at least three decimals. Their units differ too, which lets a
        // test choose between documents with and without a quantity total.
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
             // 12 and 13 letters: one line and two.
             "insert into products (id, pname, id_ed_izmer, rule_okr) values "
             "(1, 'Молоко 3,2 %', 1, 2)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values "
             "(2, 'Яйцо куриное', 2, 1)",
             "insert into products (id, pname, id_ed_izmer) values (3, 'Сыр сливочный', 1)",
             "insert into supplier (id, sname) values (1, 'ООО \"Молочный двор\"')"});
    }
    // The watcher goes first, while the fixture it points to is still whole.
    void TearDown() override {
        shell::SetOpenWatcher({});
        CalcTest::TearDown();
    }

    // Builds the template from the description in the source tree, so a change to a form's layout
    // reaches these tests without a prepared workbook. The function returns void because the
    // ASSERT macros need that.
    void InstallTemplate(const QString& name) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly));
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
            << error.toStdString();
        ASSERT_TRUE(book.SaveAs(TemplatePath(name)));
    }

    // A receipt of lots listed in this order (by name, then as stored).
    static void AddReceipt(int id, const QString& number) {
        // The date literal is month first: #03/05/2024# is 5 March, expected back as "05.03.2024".
        // Every receipt made here has that date and supplier 1, so only the number tells their
        // file names apart.
        db().Execute(QStringLiteral("insert into receipt (id, rdate, status, [№docum], "
                                    "id_supplier) values (?, #03/05/2024#, 0, ?, 1)"),
                     {id, number});
    }
    // The product is bound twice, once for the lot itself and once for the subselect that copies
    // the product's unit. A lot therefore cannot disagree with its product about the unit, but the
    // product has to be inserted before it.
    static void AddLot(int lot, int receipt, int product, double quantity, double cost) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, quantity, cost, "
                                    "id_ed_izmer, id_receipt, status, IDSS) values "
                                    "(?, ?, ?, ?, (select id_ed_izmer from products where "
                                    "id=?), ?, 0, 1)"),
                     {lot, product, quantity, cost, product, receipt});
    }

    // Questions are answered from the presenter's queue, so a test that expects one queues its
    // answer before this call.
    StorePrintResult Print(int kind, int id) {
        return PrintStoreDocument(db(), kind, id, presenter());
    }

    // EXPECT is used because ASSERT cannot return from a function with a result. After a failed
    // open the caller still gets a workbook, and its own cell checks fail as well.
    static sheet::Workbook Read(const QString& path) {
        sheet::Workbook book;
        EXPECT_TRUE(book.open(path)) << path.toStdString();
        return book;
    }

    // Names of the saved printouts, without the folder; an empty list shows that nothing was
    // written.
    QStringList Files() const {
        return QDir(programFolder() + QStringLiteral("/Документы")).entryList(QDir::Files);
    }

    StatusLine status_;
    QStringList shown_;
};

// Reads the templates themselves, with no document printed. The printout writes to fixed cells, so
// moving a caption or the table in a description breaks the agreement that this test holds in
// place.
TEST_F(DocumentPrintoutTest, TemplatesPrintOnA4OnePageWideWithTheirCaptionsAtTheFilledCells) {
    struct Case {
        const char* name;
        int top;  // the last row above the table
        const char* title;
        int titleRow;
        int numberRow;
        bool approval;  // "УТВЕРЖДАЮ" above the director's cell
    };
    // The order form is the expense form moved up by five rows: title 11 against 16, number 13
    // against 18, table 29 against 34. The write-off keeps the header rows of the others but
    // starts its table seven rows lower.
    const Case cases[] = {
        {"Документ Расход", 34, "Расход продуктов питания", 16, 18, false},
        {"Документ Приход", 34, "Приход продуктов питания", 16, 18, true},
        {"Документ Списание", 41, "Списание продуктов питания", 16, 18, true},
        {"Документ Заказ", 29, "Заказ поставщику", 11, 13, false},
    };
    // Margins are compared in inches, so 20 mm becomes about 0.787.
    constexpr double kTwentyMillimetres = 20 / 25.4;
    for (const Case& c : cases) {
        const sheet::Workbook book = Read(TemplatePath(QString::fromUtf8(c.name)));
        const sheet::Worksheet ws = book.ActiveSheet();
        const sheet::PageSetup page = ws.pageSetup();
        // 9 is the spreadsheet format's code for A4.
        EXPECT_EQ(page.paperSize, 9) << c.name;
        // One page wide with a height of 0 means that the width is squeezed onto the sheet while
        // the length may run over as many pages as it needs.
        EXPECT_TRUE(page.fitToPages && page.fitWidth == 1 && page.fitHeight == 0) << c.name;
        EXPECT_GE(page.marginLeft, kTwentyMillimetres);
        EXPECT_GE(page.marginTop, kTwentyMillimetres);
        EXPECT_GE(page.marginBottom, kTwentyMillimetres);
        // The footer codes centre the text and fill in the page number and the page count at
        // printing.
        EXPECT_EQ(page.footer, QStringLiteral("&CЛист &P из &N"));
        // The repeated rows are the table's head: two caption rows and the row of column numbers,
        // for example 32 to 34 for an expense. Column numbers up to the maximum make them whole
        // rows.
        EXPECT_EQ(page.repeatRows, (CellRect{c.top - 2, 1, c.top, sheet::kMaxColumns})) << c.name;
        EXPECT_EQ(ws.Cells(c.top, 2).style().fontName, QStringLiteral("Arial"));
        EXPECT_EQ(ws.Cells(c.titleRow, 2).text(), QString::fromUtf8(c.title));
        // The title spans columns 2 to 49, the same width as the table, whose last merged block
        // ends in column 49.
        EXPECT_EQ(ws.Cells(c.titleRow, 2).MergeArea().rect(),
                  (CellRect{c.titleRow, 2, c.titleRow, 49}));
        EXPECT_EQ(ws.Cells(c.numberRow, 19).text(), QStringLiteral("№"));
        EXPECT_EQ(ws.Cells(c.numberRow, 27).text(), QStringLiteral("от"));
        // Comparing two truth values checks both directions: the caption must be there for
        // receipts and write-offs and must be absent from the other two forms.
        EXPECT_EQ(ws.Cells(1, 30).text() == QStringLiteral("УТВЕРЖДАЮ"), c.approval) << c.name;
        EXPECT_EQ(ws.Cells(c.top - 2, 2).text(), QStringLiteral("Наименование"));
        EXPECT_EQ(ws.Cells(c.top, 2).value(), sheet::CellValue::Number(1));
        // The rows the printout inserts take the look of the numbers' row: a bordered grid.
        EXPECT_EQ(ws.Cells(c.top, 20).style().border(CellEdge::Left), BorderLine::Thin);
        EXPECT_EQ(ws.Cells(c.top, 20).style().border(CellEdge::Bottom), BorderLine::Thin);
        // Wrapping is needed in the pattern row because a long product name can only make its row
        // taller when its text wraps.
        EXPECT_TRUE(ws.Cells(c.top, 2).style().wrapText);
    }
}

// A row prints the quantity the document moved, so that quantity times price gives the sum:
// the rule gives the decimals it shows, and a quantity with more shows them rather than a
// rounded figure beside a sum reckoned from the unrounded one.
TEST_F(DocumentPrintoutTest, QuantitiesShowTheirRulesDecimalsAndAreNeverRoundedAway) {
    // Rules 0 and 4 join the rules 1, 2 and none from SetUp, so each of these is met in the cases
    // below.
    Run({"insert into products (id, pname, rule_okr) values (4, 'Соль', 0)",
         "insert into products (id, pname, rule_okr) values (5, 'Мука', 4)"});
    struct Case {
        const char* product;
        const char* quantity;
        double printed;
        int decimals;
    };
    // The decimals shown are the larger of the rule's and the quantity's own, up to six. "1,26"
    // under tenths gives max(1, 2) = 2, "1,2" under thousandths gives max(3, 1) = 3, and
    // "0,00000012" would need eight, so it is cut to six and becomes 0.
    const Case cases[] = {
        {"Яйцо куриное", "80", 80, 0},          // whole units
        {"Яйцо куриное", "79,5", 79.5, 1},      // not 80 beside a sum of 79.5
        {"Молоко 3,2 %", "1,3", 1.3, 1},        // tenths
        {"Молоко 3,2 %", "1,26", 1.26, 2},      // more than tenths
        {"Мука", "1,2", 1.2, 3},                // thousandths
        {"Соль", "1,23449", 1.23449, 5},        // rule 0: three decimals at least
        {"Сыр сливочный", "2", 2, 3},           // no rule: three decimals
        {"Нет такого", "1,5", 1.5, 3},          // an unknown product too
        {"яйцо КУРИНОЕ", "2", 2, 0},            // the rule's product found whatever the case
        {"Сыр сливочный", "0,00000012", 0, 6},  // no more than six decimals
    };
    for (const Case& c : cases) {
        // Each case is a list of one row, so grouping has nothing to add up and only the reading
        // of the quantity and its rule is tested.
        const std::vector<DocumentPrintedRow> rows =
            GroupListRows(db(),
                          {{QString::fromUtf8(c.product), QString::fromUtf8(c.quantity), "кг",
                            "100", "7950,004"}},
                          5);
        ASSERT_EQ(rows.size(), 1u);
        // The tolerance is far below the smallest case: an unrounded 0.00000012 would differ from
        // the expected 0 by 1.2e-7 and fail.
        EXPECT_NEAR(rows[0].quantity, c.printed, 1e-12) << c.product << " " << c.quantity;
        EXPECT_EQ(rows[0].quantityDecimals, c.decimals) << c.product << " " << c.quantity;
        // The sum comes from the list's own column and is not reckoned again: 80 at a price of 100
        // would be 8000, yet 7950 is expected, which is "7950,004" rounded to two decimals.
        EXPECT_DOUBLE_EQ(rows[0].sum, 7950);  // kopecks
    }
}

// Rows merge only with the row directly above, and only when name, unit and price all agree. The
// list's order thus decides the result, and the printed rows keep that order.
TEST_F(DocumentPrintoutTest, ConsecutiveRowsOfOneProductUnitAndPriceMakeOnePrintedRow) {
    using Rows = std::vector<QStringList>;
    // The list holds display texts with a decimal comma, in the order name, quantity, unit, price,
    // sum. Grouping has to turn them into numbers before it can add them.
    const auto row = [](const char* name, const char* quantity, const char* unit, const char* price,
                        const char* sum) {
        return QStringList{QString::fromUtf8(name), QString::fromUtf8(quantity),
                           QString::fromUtf8(unit), QString::fromUtf8(price),
                           QString::fromUtf8(sum)};
    };
    struct Case {
        const char* what;
        Rows list;
        std::vector<std::pair<double, double>> printed;  // quantity and sum per printed row
    };
    // In the first case 1.04 + 2.04 + 3 = 6.08 and 83.2 + 163.2 + 240 = 486.4. The third keeps two
    // milk rows because cheese stands between them. In the last, letter case alone separates two
    // names, although the lookup of a product's rounding rule ignores case.
    const Case cases[] = {
        {"three lots at one price",
         {row("Молоко 3,2 %", "1,04", "кг", "80", "83,2"),
          row("Молоко 3,2 %", "2,04", "кг", "80", "163,2"),
          row("Молоко 3,2 %", "3", "кг", "80", "240")},
         {{6.08, 486.4}}},
        {"two of three lots share the price",
         {row("Молоко 3,2 %", "1", "кг", "80", "80"), row("Молоко 3,2 %", "2", "кг", "80", "160"),
          row("Молоко 3,2 %", "1", "кг", "81,5", "81,5")},
         {{3, 240}, {1, 81.5}}},
        {"one product apart from itself",
         {row("Молоко 3,2 %", "1", "кг", "80", "80"),
          row("Сыр сливочный", "2", "кг", "500", "1000"),
          row("Молоко 3,2 %", "1", "кг", "80", "80")},
         {{1, 80}, {2, 1000}, {1, 80}}},
        {"names differing in letter case, units differing",
         {row("Молоко 3,2 %", "1", "кг", "80", "80"), row("молоко 3,2 %", "1", "кг", "80", "80"),
          row("молоко 3,2 %", "1", "л", "80", "80")},
         {{1, 80}, {1, 80}, {1, 80}}},
    };
    for (const Case& c : cases) {
        const std::vector<DocumentPrintedRow> rows = GroupListRows(db(), c.list, 5);
        // A wrong count has to stop the test here, since the loop indexes the expected pairs by
        // the position of the actual rows.
        ASSERT_EQ(rows.size(), c.printed.size()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(rows[i].quantity, c.printed[i].first, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(rows[i].sum, c.printed[i].second, 1e-9) << c.what << " " << i;
        }
    }
}

TEST_F(DocumentPrintoutTest, ReceiptPrintsHeaderRowsBordersAndTotalsIntoItsTemplate) {
    AddReceipt(1, QStringLiteral("007"));
    // Lots 1 and 2 share product, unit and price, so three lots print as two rows: 3.04 × 80 =
    // 243.20 and 30 × 7.5 = 225.00, together 468.20.
    AddLot(1, 1, 1, 1.04, 80);  // more decimals than the rule's tenths
    AddLot(2, 1, 1, 2.0, 80);
    AddLot(3, 1, 2, 30, 7.5);
    const StorePrintResult result = Print(24, 1);
    ASSERT_EQ(result.outcome, StorePrintOutcome::Saved) << messages().join("|").toStdString();
    EXPECT_EQ(QFileInfo(result.path).fileName(),
              QStringLiteral("Документ Приход №007 от 05.03.2024.xlsx"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Печатная форма документа выполнена и "
                                                     "сохранена в файле \"Документ Приход №007 "
                                                     "от 05.03.2024.xlsx\".")});
    EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Information);
    EXPECT_EQ(status_.text_, QStringLiteral("Печатная форма документа выполнена."));
    // The saved file is handed over for opening exactly once, under the same path that the caller
    // gets back.
    EXPECT_EQ(shown_, QStringList{result.path});

    const sheet::Workbook book = Read(result.path);
    const sheet::Worksheet ws = book.ActiveSheet();
    // The line break stored in the institution's name has become a single space.
    EXPECT_EQ(ws.Cells(10, 2).text(), QStringLiteral("Детский сад №5 «Ромашка»"));
    // The faults are joined into the compared text, so a failure names each of them and not merely
    // their number.
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    EXPECT_EQ(ws.Cells(3, 30).text(), QStringLiteral("Петрова А."));
    // The number must be stored as text: as a numeric cell "007" would lose its zeros, and a
    // number such as "С-1" could not be stored at all.
    EXPECT_EQ(ws.Cells(18, 21).value(), sheet::CellValue::Text(QStringLiteral("007")));
    // The date is a real date value that its cell format shows as day, month and year, not a text
    // that only looks like a date.
    EXPECT_EQ(ws.Cells(18, 31).value().toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ws.Cells(18, 31).text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(ws.Cells(20, 9).text(), QStringLiteral("ООО \"Молочный двор\""));

    // Two printed rows under the column numbers of row 34.
    EXPECT_EQ(ws.Cells(34, 2).value(), sheet::CellValue::Number(1));
    struct Row {
        const char* name;
        const char* unit;
        double quantity, price, sum, height;
        const char* quantityFormat;
    };
    // The first quantity needs two decimals because 3.04 has more than its rule's tenths, hence
    // "0.00". Eggs count in whole units, hence "0".
    const Row rows[] = {{"Молоко 3,2 %", "кг", 3.04, 80, 243.2, 12, "0.00"},
                        {"Яйцо куриное", "шт", 30, 7.5, 225, 12, "0"}};
    for (int i = 0; i < 2; ++i) {
        // The first printed row comes directly under the column numbers in row 34.
        const int r = 35 + i;
        EXPECT_EQ(ws.Cells(r, 2).text(), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(ws.Cells(r, 19).text(), QString::fromUtf8(rows[i].unit));
        EXPECT_EQ(ws.Cells(r, 34).value(), sheet::CellValue::Number(rows[i].quantity)) << r;
        EXPECT_EQ(ws.Cells(r, 42).value(), sheet::CellValue::Number(rows[i].price)) << r;
        // The sum is compared with a tolerance because it is the result of binary arithmetic,
        // while quantity and price are expected exactly.
        EXPECT_NEAR(ws.Cells(r, 46).value().number(), rows[i].sum, 1e-9) << r;
        // The quantity by its rule, money in kopecks.
        EXPECT_EQ(ws.Cells(r, 34).numberFormat(), QString::fromUtf8(rows[i].quantityFormat));
        EXPECT_EQ(ws.Cells(r, 42).numberFormat(), QStringLiteral("0.00"));
        EXPECT_EQ(ws.Cells(r, 46).numberFormat(), QStringLiteral("0.00"));
        // At least the template's height: a row grows where its text needs more at the font.
        EXPECT_GE(ws.Rows(r).rowHeight(), rows[i].height) << r;
        EXPECT_EQ(ws.Cells(r, 2).style().horizontal, sheet::HAlign::Left);
        EXPECT_EQ(ws.Cells(r, 2).style().vertical, sheet::VAlign::Center);
        // "@" is the spreadsheet's text format: content is shown as entered and not read as a
        // number or a date.
        EXPECT_EQ(ws.Cells(r, 30).numberFormat(), QStringLiteral("@"));
        // Inserted rows have to repeat the merged blocks of the form. A merged block keeps its
        // value in its leftmost cell, which is why the checks read columns 2, 34 and 46.
        EXPECT_EQ(ws.Cells(r, 2).MergeArea().rect(), (CellRect{r, 2, r, 13}));
        EXPECT_EQ(ws.Cells(r, 34).MergeArea().rect(), (CellRect{r, 34, r, 37}));
        EXPECT_EQ(ws.Cells(r, 38).MergeArea().rect(), (CellRect{r, 38, r, 41}));
        EXPECT_EQ(ws.Cells(r, 46).MergeArea().rect(), (CellRect{r, 46, r, 49}));
    }
    // A medium outline round the printed rows and thin lines between them.
    EXPECT_EQ(ws.Cells(35, 2).style().border(CellEdge::Top), BorderLine::Medium);
    EXPECT_EQ(ws.Cells(35, 2).style().border(CellEdge::Left), BorderLine::Medium);
    EXPECT_EQ(ws.Cells(36, 49).style().border(CellEdge::Bottom), BorderLine::Medium);
    EXPECT_EQ(ws.Cells(36, 49).style().border(CellEdge::Right), BorderLine::Medium);
    // Column 20 of the first printed row lies inside the table, so its lower edge is the line
    // between the two rows and not part of the outline.
    EXPECT_EQ(ws.Cells(35, 20).style().border(CellEdge::Bottom), BorderLine::Thin);
    EXPECT_EQ(ws.Cells(35, 20).style().border(CellEdge::Left), BorderLine::Thin);

    // The format code is written with a point, but the shown text has a decimal comma.
    EXPECT_EQ(ws.Cells(35, 42).text(), QStringLiteral("80,00"));
    EXPECT_EQ(ws.Cells(36, 42).text(), QStringLiteral("7,50"));
    EXPECT_EQ(ws.Cells(35, 34).text(), QStringLiteral("3,04"));
    // One-line names, one height.
    EXPECT_EQ(ws.Rows(35).rowHeight(), ws.Rows(36).rowHeight());

    // The template's totals rows, pushed down by the two rows; kilograms and pieces make no
    // quantity total.
    for (int r : {37, 38}) {
        // With two printed rows the totals stand in rows 37 and 38, and both carry the same sum,
        // 243.2 + 225 = 468.2.
        EXPECT_NEAR(ws.Cells(r, 46).value().number(), 468.2, 1e-9) << r;
        EXPECT_EQ(ws.Cells(r, 46).text(), QStringLiteral("468,20")) << r;
        EXPECT_EQ(ws.Cells(r, 34).text(), QString()) << r;
    }
    EXPECT_EQ(ws.Cells(37, 2).text(), QStringLiteral("Итого"));
    EXPECT_EQ(ws.Cells(38, 2).text(), QStringLiteral("Всего"));
    // Row 43 of the template, moved down by the two printed rows.
    EXPECT_EQ(ws.Cells(45, 2).text(), QStringLiteral("Сумма прописью:"));
    // Roubles are written out with a capital first letter, while kopecks stay as two digits.
    EXPECT_EQ(ws.Cells(45, 7).text(), QStringLiteral("Четыреста шестьдесят восемь руб. 20 коп."));
    EXPECT_EQ(ws.Cells(45, 7).MergeArea().rect(), (CellRect{45, 7, 45, 49}));

    // A second and third printout of the same document.
    EXPECT_EQ(QFileInfo(Print(24, 1).path).fileName(),
              QStringLiteral("Документ Приход №007 от 05.03.2024 (1).xlsx"));
    // A name already taken gets the next number in brackets, so printing again leaves the earlier
    // files as they were.
    EXPECT_EQ(QFileInfo(Print(24, 1).path).fileName(),
              QStringLiteral("Документ Приход №007 от 05.03.2024 (2).xlsx"));
}

// A reader checks the totals against the rows above them: the sum to the kopeck, the quantity
// only where every row counts in one unit.
TEST_F(DocumentPrintoutTest, TotalsAddTheRowsAsPrintedAndQuantitiesOnlyInOneUnit) {
    struct Lot {
        int product;
        double quantity, cost;
    };
    // Kilograms alone: 1.5 × 80.02 = 120.03 and 0.25 × 500.4 = 125.10 make 245.13, and 1.5 + 0.25
    // = 1.75. The mixed case has 15 × 80 + 200 × 7.5 = 2700 and no quantity, since 215 of
    // kilograms and pieces together would mean nothing.
    const struct {
        const char* what;
        std::vector<Lot> lots;
        const char* quantity;  // the total as printed, empty for none
        const char* sum;
    } cases[] = {
        {"kilograms alone", {{1, 1.5, 80.02}, {3, 0.25, 500.4}}, "1,75", "245,13"},
        {"kilograms and pieces", {{1, 15, 80}, {2, 200, 7.5}}, "", "2700,00"},
        {"one row", {{2, 3, 7.5}}, "3", "22,50"},
    };
    // The counter runs on through all cases because the lots of every case stay in the one storage
    // table and each needs an id of its own.
    int lot = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const int receipt = static_cast<int>(i) + 1;
        AddReceipt(receipt, QString::number(receipt));
        for (const Lot& l : c.lots) {
            AddLot(++lot, receipt, l.product, l.quantity, l.cost);
        }
        const StorePrintResult result = Print(24, receipt);
        ASSERT_EQ(result.outcome, StorePrintOutcome::Saved);
        const sheet::Workbook book = Read(result.path);
        const sheet::Worksheet ws = book.ActiveSheet();
        // This holds only while no two lots of one case share product, unit and price; such lots
        // would print as one row and the totals would stand higher.
        const int last = 34 + static_cast<int>(c.lots.size());
        for (int r : {last + 1, last + 2}) {
            EXPECT_EQ(ws.Cells(r, 34).text(), QString::fromUtf8(c.quantity)) << r;
            EXPECT_EQ(ws.Cells(r, 46).text(), QString::fromUtf8(c.sum)) << r;
        }
    }
}

TEST_F(DocumentPrintoutTest, DirectorShowsTheInitialsThereAre) {
    AddReceipt(1, QStringLiteral("1"));
    AddLot(1, 1, 1, 1, 80);
    struct Case {
        jet::Value surname, given, patronymic;
        const char* printed;
    };
    // Initials are put in upper case, so "анна" gives "А.". A patronymic without a given name is
    // left out, with the space after the surname still printed, and without a surname the cell
    // stays empty whatever the other names are.
    const Case cases[] = {
        {QStringLiteral("Петрова"), QStringLiteral("анна"), QStringLiteral("сергеевна"),
         "Петрова А.С."},
        {QStringLiteral("Петрова"), QStringLiteral("Анна"), jet::Value(), "Петрова А."},
        {QStringLiteral("Петрова"), jet::Value(), QStringLiteral("Сергеевна"), "Петрова "},
        {jet::Value(), QStringLiteral("Анна"), QStringLiteral("Сергеевна"), ""},
    };
    for (const Case& c : cases) {
        db().Execute(QStringLiteral("update INF set famdir=?, imdir=?, otchdir=?"),
                     {c.surname, c.given, c.patronymic});
        // The same receipt is printed for each case and gets a new file name each time, so the
        // workbook is opened by the returned path and not by a fixed name.
        const sheet::Workbook book = Read(Print(24, 1).path);
        EXPECT_EQ(book.ActiveSheet().Cells(3, 30).text(), QString::fromUtf8(c.printed));
    }
}

TEST_F(DocumentPrintoutTest, WriteOffGroupsItsLinesByProductUnitPriceAndReason) {
    Run(
        {"insert into spisanie (id, wdate, [№docum], status) values (1, #12/01/2023#, "
         "'С-1', 0)",
         // Another write-off of the same number and date: the rows are the document's own.
         "insert into spisanie (id, wdate, [№docum], status) values (2, #12/01/2023#, "
         "'С-1', 0)"});
    AddReceipt(1, QStringLiteral("1"));
    AddLot(1, 1, 3, 10, 500.1);  // Сыр, no rule
    AddLot(2, 1, 3, 10, 500.1);
    // All three lots belong to one receipt, whose only purpose here is to supply lots for the
    // write-offs.
    AddLot(3, 1, 2, 100, 8);  // Яйцо, whole units
    const auto line = [](int writeOff, int lot, double quantity, const char* why) {
        db().Execute(QStringLiteral("insert into spisanie_point (id_spisanie, id_storage, "
                                    "quantity, why) values (?, ?, ?, ?)"),
                     {writeOff, lot, quantity, QString::fromUtf8(why)});
    };
    // Cheese: 0.1234 + 0.2 = 0.3234, and × 500.1 = 161.73234, printed as 161.73. Eggs: 2.5 × 8 =
    // 20 and 1 × 8 = 8 in two rows. The total is 189.73; the 7 eggs of the other write-off would
    // add 56 if they slipped in.
    line(1, 1, 0.1234, "Истек срок");
    line(1, 2, 0.2, "Истек срок");  // another lot: added to the line above
    line(1, 3, 2.5, "Разбито");
    line(1, 3, 1, "Истек срок");  // another reason: a row of its own
    line(2, 3, 7, "Разбито");

    const StorePrintResult result = Print(25, 1);
    ASSERT_EQ(result.outcome, StorePrintOutcome::Saved) << messages().join("|").toStdString();
    EXPECT_EQ(QFileInfo(result.path).fileName(),
              QStringLiteral("Документ Списание №С-1 от 01.12.2023.xlsx"));
    const sheet::Workbook book = Read(result.path);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 30).text(), QStringLiteral("Петрова А."));
    EXPECT_EQ(ws.Cells(18, 21).text(), QStringLiteral("С-1"));
    const int top = 41;
    EXPECT_EQ(ws.Cells(top + 1, 2).text(), QStringLiteral("Сыр сливочный"));
    // A name of one line, however many letters, as high as every other one-line row.
    EXPECT_EQ(ws.Rows(top + 1).rowHeight(), ws.Rows(top + 2).rowHeight());
    // By product name; the reasons of one product in either order.
    std::map<QString, std::pair<double, double>> eggs;
    // Three printed rows come from four lines. Cheese has to be first, but the two egg rows may
    // come in either order, so they are collected by reason and compared after the loop.
    for (int r = top + 1; r <= top + 3; ++r) {
        // Comparing two truth values requires eggs in the second and third row and also forbids
        // them in the first.
        EXPECT_EQ(ws.Cells(r, 2).text() == QStringLiteral("Яйцо куриное"), r > top + 1) << r;
        EXPECT_EQ(ws.Cells(r, 46).numberFormat(), QStringLiteral("0.00"));
        // In this form the wide block from column 34 to 41 holds the reason, and the quantity
        // stands in column 30 instead.
        EXPECT_EQ(ws.Cells(r, 34).MergeArea().rect(), (CellRect{r, 34, r, 41}));
        if (r > top + 1) {
            EXPECT_EQ(ws.Cells(r, 42).value(), sheet::CellValue::Number(8));
            EXPECT_GE(ws.Rows(r).rowHeight(), 12);
            eggs[ws.Cells(r, 34).text()] = {ws.Cells(r, 30).value().number(),
                                            ws.Cells(r, 46).value().number()};
        }
    }
    // Two lots of one product, unit, price and reason add up; the sum is rounded to kopecks.
    EXPECT_EQ(ws.Cells(top + 1, 34).text(), QStringLiteral("Истек срок"));
    EXPECT_NEAR(ws.Cells(top + 1, 30).value().number(), 0.3234, 1e-9);
    // Without a rule at least three decimals are shown; this quantity has four, and all four are
    // printed.
    EXPECT_EQ(ws.Cells(top + 1, 30).text(), QStringLiteral("0,3234"));
    EXPECT_EQ(ws.Cells(top + 1, 42).value(), sheet::CellValue::Number(500.1));
    EXPECT_NEAR(ws.Cells(top + 1, 46).value().number(), 161.73, 1e-9);
    using Eggs = std::map<QString, std::pair<double, double>>;
    EXPECT_EQ(eggs, (Eggs{{QStringLiteral("Истек срок"), {1, 8}},
                          {QStringLiteral("Разбито"), {2.5, 20}}}));  // as written off
    const int last = top + 3;
    EXPECT_EQ(ws.Cells(last, 2).style().border(CellEdge::Bottom), BorderLine::Medium);
    // The total adds the sums as printed: 161.73 + 20 + 8.
    EXPECT_NEAR(ws.Cells(last + 1, 46).value().number(), 189.73, 1e-9);
    // Kilograms and pieces: no quantity total.
    EXPECT_EQ(ws.Cells(last + 2, 34).text(), QString());
    EXPECT_EQ(ws.Cells(last + 5, 2).text(), QStringLiteral("Всего на сумму:"));
    // This form gives its total twice on one row: in figures with the currency in column 18, and
    // in words in column 29.
    EXPECT_EQ(ws.Cells(last + 5, 18).text(), QStringLiteral("189,73 руб."));
    EXPECT_EQ(ws.Cells(last + 5, 29).text(), QStringLiteral("Сто восемьдесят девять руб. 73 коп."));

    // Sums that add up with a binary remainder still print as the user counts them.
    Run({"insert into spisanie (id, wdate, [№docum], status) values (3, #12/02/2023#, 'С-2', 0)"});
    // In binary 0.1 + 0.2 gives slightly more than 0.3; the total has to print as 0,30 without
    // that remainder. Two different products keep the lots in separate rows, so the addition
    // happens in the total.
    AddLot(4, 1, 1, 1, 0.1);
    AddLot(5, 1, 2, 1, 0.2);
    line(3, 4, 1, "Истек срок");
    line(3, 5, 1, "Истек срок");
    const sheet::Workbook small = Read(Print(25, 3).path);
    // Two printed rows follow row 41, and the line with the total is the fifth row below the last
    // of them.
    EXPECT_EQ(small.ActiveSheet().Cells(top + 2 + 5, 18).text(), QStringLiteral("0,30 руб."));
}

// A document whose table ends near the foot of a page starts the next page with its last row, so
// the totals and every signature print under it; on paper too.
TEST_F(DocumentPrintoutTest, SignaturesPrintOnThePageOfTheTablesLastRow) {
    AddReceipt(1, QStringLiteral("1"));
    Run({"insert into spisanie (id, wdate, [№docum], status) values (1, #12/01/2023#, 'С-1', 0)"});
    struct Case {
        int kind;
        int lines;
        int top;            // the last row above the table
        int lastSignature;  // its caption's row in the template
        std::vector<int> breaks;
    };
    // A break is given as the first row of the new page, and it is the table's last row: 41 + 18 =
    // 59 for the write-off and 34 + 20 = 54 for the receipt. One line fewer needs no break in
    // either form. At 46 and 47 lines the table runs over by itself, so none is set.
    const Case cases[] = {
        {25, 17, 41, 59, {}},  // the last that fits on the first page with everything under it
        {25, 18, 41, 59, {59}}, {25, 46, 41, 59, {}},
        {25, 47, 41, 59, {}},  // the table goes on to the next page with the signatures after it
        {24, 19, 34, 50, {}},   {24, 20, 34, 50, {54}},
    };
    // The counter is not reset when the tables are emptied, so an id is never used twice in this
    // test.
    int lot = 0;
    QStringList files;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " of " << c.lines);
        // Each case starts without lots or write-off lines, so its count of printed rows is
        // exactly the one in the table above.
        Run({"delete from spisanie_point", "delete from storage"});
        // Every lot belongs to receipt 1 and is also written off by write-off 1, so the same rows
        // serve both kinds of document.
        for (int n = 1; n <= c.lines; ++n) {
            AddLot(++lot, 1, 3, 1, 100 + n);  // a price of its own: a printed row each
            db().Execute(QStringLiteral("insert into spisanie_point (id_spisanie, id_storage, "
                                        "quantity, why) values (1, ?, 1, 'Истек срок')"),
                         {lot});
        }
        const QString printed = Print(c.kind, 1).path;
        const sheet::Workbook book = Read(printed);
        const sheet::Worksheet ws = book.ActiveSheet();
        const int last = c.top + c.lines;
        EXPECT_EQ(ws.Cells(last, 2).text(), QStringLiteral("Сыр сливочный"));
        // The signature's caption moves down by the number of printed rows: with 17 lines, from
        // row 59 to row 76.
        EXPECT_EQ(ws.Cells(c.lastSignature + c.lines, 38).text(),
                  QStringLiteral("(расшифровка подписи)"));
        EXPECT_EQ(ws.pageSetup().rowBreaks, c.breaks);
        // The copies are named after kind and line count, for example "25-18.xlsx", which keeps
        // them and the PDFs made from them apart and says which case failed.
        files << scratchPath(QStringLiteral("%1-%2.xlsx").arg(c.kind).arg(c.lines));
        ASSERT_TRUE(QFile::copy(printed, files.back()));
    }
    // On paper: the boundaries above hold at the scale the office program prints at.
    const QString office = OfficeProgram();
    // Without an office program the test ends here without failing; the row breaks have been
    // checked by then.
    if (office.isEmpty()) {
        return;
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    // One file was added per case in the same order, so files[i] belongs to cases[i].
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        QString error;
        const std::optional<PrintedPdf> pdf = ReadPrintedPdf(PdfOf(files[i], pdfFolder), &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        EXPECT_EQ(PrintoutPageFaults(Read(files[i]), *pdf), QStringList());
        // Below 20 lines the whole document fits on one page unless a break was set: 17 lines give
        // 1 page, 18 give 1 + 1 = 2. From 20 lines on each of these cases takes two pages, with a
        // set break or with a table that runs over.
        EXPECT_EQ(pdf->pages.size(), cases[i].lines < 20 ? 1U + cases[i].breaks.size() : 2U);
    }
}

// A document of a few lines prints on one page with its signatures, under a long institution
// name: the templates' rows between the header and the table take no room.
TEST_F(DocumentPrintoutTest, AShortDocumentPrintsOnOnePage) {
    // The long name needs more height in the header than the one from SetUp, so it takes room away
    // from the table and the signatures.
    db().Execute(QStringLiteral("update INF set naim=?"),
                 {QStringLiteral("Муниципальное бюджетное дошкольное образовательное учреждение "
                                 "«Детский сад общеразвивающего вида №5 «Ромашка»» городского "
                                 "округа")});
    AddReceipt(1, QStringLiteral("1"));
    // Three products with prices 21, 22 and 23 make three separate printed rows in each form that
    // draws on these lots.
    for (int product = 1; product <= 3; ++product) {
        AddLot(product, 1, product, 10, 20 + product);
    }
    Run({"insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into expence_docum (id, ddate, status, [№docum]) values (1, #02/10/2024#, 0, "
         "'1')",
         "insert into spisanie (id, wdate, [№docum], status) values (1, #02/10/2024#, '1', 0)",
         "insert into orders (id, odate, [№docum], id_supplier, status) values (1, "
         "#02/10/2024#, '1', 1, 0)"});
    // The same three numbers serve as lot ids for the expense and the write-off and as product ids
    // for the order, which refers to products and not to lots.
    for (int lot = 1; lot <= 3; ++lot) {
        db().Execute(QStringLiteral("insert into expense (id_storage, quantity, id_expence_docum, "
                                    "id_type_eating) values (?, 2, 1, 1)"),
                     {lot});
        db().Execute(QStringLiteral("insert into spisanie_point (id_spisanie, id_storage, "
                                    "quantity, why) values (1, ?, 1, 'Истек срок годности')"),
                     {lot});
        db().Execute(QStringLiteral("insert into order_point (id_orders, id_product, quantity, "
                                    "cost, id_ed_izmer, IDSS) values (1, ?, 5, 30, (select "
                                    "id_ed_izmer from products where id=?), 1)"),
                     {lot, lot});
    }
    QStringList files;
    // Each kind has its own document with id 1 in its own table, so only the kind decides what is
    // printed.
    for (const int kind : {22, 24, 25, 28}) {
        SCOPED_TRACE(kind);
        const StorePrintResult result = Print(kind, 1);
        ASSERT_EQ(result.outcome, StorePrintOutcome::Saved) << messages().join("|").toStdString();
        files << result.path;
        const sheet::Workbook book = Read(result.path);
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
        // Every row down to the last signature at full size, though the sheet is fitted to
        // the page's width and prints no larger.
        double height = 0;
        // Hidden rows count as nothing, although they still report a height; that is how unused
        // template rows can take no room.
        for (int r = 1; r <= ws.LastCell().row(); ++r) {
            height += ws.Rows(r).hidden() ? 0 : ws.Rows(r).rowHeight();
        }
        const sheet::PageSetup page = ws.pageSetup();
        constexpr double kA4Inches = 11.69;
        // Row heights are in points, 72 to the inch. With margins of 20 mm above and below, the
        // limit is about (11.69 - 1.57) × 72 = 728 points.
        EXPECT_LE(height, (kA4Inches - page.marginTop - page.marginBottom) * 72);
        // A document that fits must not get a forced break either, since that alone would make a
        // second page.
        EXPECT_EQ(page.rowBreaks, std::vector<int>{});
    }
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        return;  // the layout above is all a machine without LibreOffice can check
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    for (const QString& file : files) {
        EXPECT_EQ(PdfPageCount(PdfOf(file, pdfFolder)), 1) << file.toStdString();
    }
}

TEST_F(DocumentPrintoutTest, OrderPrintsItsSupplierAfterTheCaptionAndItsTableFromRow30) {
    Run(
        {"insert into orders (id, odate, [№docum], id_supplier, status) values "
         "(1, #01/09/2023#, '12/3', 1, 0)",
         "insert into order_point (id_orders, id_product, quantity, cost, id_ed_izmer, IDSS) "
         "values (1, 2, 10, 25, 2, 1)"});
    const StorePrintResult result = Print(28, 1);
    ASSERT_EQ(result.outcome, StorePrintOutcome::Saved) << messages().join("|").toStdString();
    // A slash cannot stand in a file name, so "12/3" becomes "12 3" there, while the number's cell
    // in the sheet keeps the slash.
    EXPECT_EQ(QFileInfo(result.path).fileName(),
              QStringLiteral("Документ Заказ №12 3 от 09.01.2023.xlsx"));
    const sheet::Workbook book = Read(result.path);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(5, 2).text(), QStringLiteral("Детский сад №5 «Ромашка»"));
    EXPECT_EQ(ws.Cells(3, 30).text(), QString());  // an order names no director
    EXPECT_EQ(ws.Cells(13, 21).text(), QStringLiteral("12/3"));
    EXPECT_EQ(ws.Cells(13, 31).value().toDate(), QDate(2023, 1, 9));
    // The order writes caption and supplier into one cell, unlike the receipt, which puts the name
    // alone into a cell of its own.
    EXPECT_EQ(ws.Cells(15, 2).text(), QStringLiteral("Поставщик: ООО \"Молочный двор\""));
    EXPECT_EQ(ws.Cells(30, 2).text(), QStringLiteral("Яйцо куриное"));
    EXPECT_EQ(ws.Cells(30, 34).value(), sheet::CellValue::Number(10));
    // One row of 10 × 25 = 250 stands in row 30, so the first totals row is 31.
    EXPECT_EQ(ws.Cells(31, 46).value(), sheet::CellValue::Number(250));
    EXPECT_EQ(ws.Cells(39, 7).text(), QStringLiteral("Двести пятьдесят руб. 00 коп."));
}

TEST_F(DocumentPrintoutTest, WithoutItsTemplateTheFormPrintsIntoAnEmptyWorkbookWhenTheUserAgrees) {
    Run({"insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into expence_docum (id, ddate, status, [№docum]) values (1, #02/10/2024#, "
         "0, 'Р-1')",
         "insert into expense (id_storage, quantity, id_expence_docum, id_type_eating) "
         "values (1, 2, 1, 1)"});
    AddReceipt(1, QStringLiteral("П-1"));
    // The lot holds 10 but the expense takes 2, so a form that printed the lot instead of the
    // expense would show 800 and not 160.
    AddLot(1, 1, 1, 10, 80);
    const QString templateFile = TemplatePath(QStringLiteral("Документ Расход"));
    const QString question = QStringLiteral(
        "Шаблон документа не найден! Он должен находиться в файле \"Документ Расход.xltx\" в "
        "папке \"Шаблоны\". Выполнить печать без шаблона?");

    // A template that cannot be read counts as missing; No prints nothing.
    QFile broken(templateFile);
    // The file stays in place but its content is replaced, which tests a template that exists and
    // cannot be opened. Removing it further down tests the other way to have none.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a workbook");
    broken.close();
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(Print(22, 1).outcome, StorePrintOutcome::NotPrinted);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(presenter().messages()[0].buttons, ui::Buttons::YesNo);
    // The second button of a Yes/No question is No, so pressing Enter does not print without the
    // template.
    EXPECT_EQ(presenter().messages()[0].defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(Files(), QStringList());

    ASSERT_TRUE(QFile::remove(templateFile));
    presenter().QueueAnswer(ui::Answer::Yes);
    const StorePrintResult result = Print(22, 1);
    ASSERT_EQ(result.outcome, StorePrintOutcome::Saved);
    // Only the second message is compared: the first is the question already answered No, and a
    // message about the finished printout may follow this one.
    EXPECT_EQ(messages().mid(1, 1), QStringList{question});
    const sheet::Workbook book = Read(result.path);
    const sheet::Worksheet ws = book.ActiveSheet();
    // The cells are the same as with the template, so the rows pushed down by the table have to be
    // reckoned alike in an empty workbook.
    EXPECT_EQ(ws.Cells(10, 2).text(), QStringLiteral("Детский сад №5 «Ромашка»"));
    EXPECT_EQ(ws.Cells(3, 30).text(), QString());  // an expense names no director
    EXPECT_EQ(ws.Cells(18, 21).text(), QStringLiteral("Р-1"));
    EXPECT_EQ(ws.Cells(35, 2).text(), QStringLiteral("Молоко 3,2 %"));
    EXPECT_EQ(ws.Cells(35, 34).value(), sheet::CellValue::Number(2));
    // 2 × 80 = 160 in the first totals row, directly under the single printed row 35.
    EXPECT_EQ(ws.Cells(36, 46).value(), sheet::CellValue::Number(160));
    EXPECT_EQ(ws.Cells(44, 7).text(), QStringLiteral("Сто шестьдесят руб. 00 коп."));
}

TEST_F(DocumentPrintoutTest, EmptyDocumentsAndDayMenusPrintNoForm) {
    // The whole text is compared letter for letter, so any change to the program's message has to
    // be made here too.
    const QString empty = QStringLiteral(
        "Печать невозможна, так как не заполнен документ. Сначала заполните документ "
        "информацией, а потом повторите оперцию.");
    AddReceipt(1, QStringLiteral("1"));
    Run({"insert into spisanie (id, wdate, [№docum], status) values (1, #12/01/2023#, '1', 0)",
         "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
         "insert into day_menu (id, ddate, id_type_menu, nom) values (1, #12/01/2023#, 1, "
         "'1')"});
    // Each of these documents exists with its header but has no lines: a receipt without lots, a
    // write-off without points and a day menu without dishes.
    for (int kind : {24, 25, 11}) {
        EXPECT_EQ(Print(kind, 1).outcome, StorePrintOutcome::NotPrinted) << kind;
        EXPECT_EQ(messages().back(), empty) << kind;
        EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Warning);
    }
    EXPECT_EQ(Print(8, 1).outcome, StorePrintOutcome::NotPrinted);  // norms print nothing
    // The three messages are those of the loop above; kind 8 ends without telling the user
    // anything.
    EXPECT_EQ(messages().size(), 3);

    // A day menu with dishes asks which parents' menu the caller prints.
    Run(
        {"insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(1, 'Ясли', 'Я', -1, 1)",
         "insert into card_recipes (id, cname) values (40, 'Суп')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (40, 1, 200)",
         "insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
         "(1, 40, 1, 1)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(1, 1, 20)"});
    // For a day menu both Yes and No lead to a printout and differ only in the calculation; Cancel
    // alone means that nothing is printed.
    const std::pair<ui::Answer, StorePrintOutcome> answers[] = {
        {ui::Answer::Yes, StorePrintOutcome::ParentsMenuWithCalculation},
        {ui::Answer::No, StorePrintOutcome::ParentsMenuWithoutCalculation},
        {ui::Answer::Cancel, StorePrintOutcome::NotPrinted}};
    // Every round needs its own queued answer, because the question is asked again at each call.
    for (const auto& [answer, outcome] : answers) {
        presenter().QueueAnswer(answer);
        EXPECT_EQ(Print(11, 1).outcome, outcome);
        EXPECT_TRUE(messages().back().startsWith("Печатать меню для родителей в Excel?"));
        EXPECT_EQ(presenter().messages().back().buttons, ui::Buttons::YesNoCancel);
    }
    // Even after Yes or No no file is written or opened here: the outcome only tells the caller
    // which menu to print.
    EXPECT_EQ(Files(), QStringList());
    EXPECT_EQ(shown_, QStringList());
}

}  // namespace
