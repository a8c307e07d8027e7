/*
 * Checks the goods movement journal of a store in three stages: the computed sections, the filled
 * sheet and the saved file. GoodsMovementSections turns lots, receipts, issues and write-offs into
 * an opening balance, dated lines and a closing balance per product. FillGoodsMovementJournal lays
 * them out, and PrintForm saves the result. The balances are also compared with the lot balance
 * queries, so the journal and the store list have to agree. All tests share the data of SetUp, and
 * its quantities explain every expected number.
 */
#include <gtest/gtest.h>

#include "calc/lot_balance.h"
#include "platform/jet/recordset.h"
#include "printforms/form_frame.h"
#include "printforms/form_sheet.h"
#include "printforms/goods_movement.h"
#include "tests/printforms/printforms_fixture.h"

namespace {

using sheet::BorderLine;
using sheet::CellEdge;
using sheet::CellRect;
using sheet::CellValue;

// The opening is the balance at the end of the day before kStart, so the issue of 28.02 belongs to
// it. The issue document of 16.03 lies one day past kEnd.
const QDate kStart(2026, 3, 1);
const QDate kEnd(2026, 3, 15);

// Store 1 "Основной", store 2 "Запасной". Морковь (кг, code 007): an undated opening lot of 10,
// a lot of 3 received 20.02, a lot of 5 received 05.03 from "Овощебаза", lots of a receipt not
// approved, of a receipt after the period and of the other store; issued 2 on 28.02, 1.5 and 1
// on 05.03, 0.5 written off on 10.03, and documents not approved or after the period. Молоко (л):
// 20 received 05.03.
class GoodsMovementTest : public PrintFormsTest {
protected:
    void SetUp() override {
        PrintFormsTest::SetUp();
        // The stores are cleared first so that ids 1 and 2 stand for the two inserted here. A
        // status of -1 marks an approved document. Lot 1 has no receipt and carries -1 itself,
        // while the other lots count through their receipts. Odd quantities such as 100, 50 and 7
        // sit on rows that must be left out, so counting one by mistake shows at once in the
        // balance.
        Run({"delete from storages",
             "insert into storages (IDSS, name) values (1, 'Основной')",
             "insert into storages (IDSS, name) values (2, 'Запасной')",
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into ed_izmer (id, ename, koef) values (2, 'л', 1000)",
             "insert into products (id, pname, id_ed_izmer, schif) values (1, 'Морковь', 1, '007')",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 2)",
             "insert into supplier (id, sname) values (1, 'Овощебаза')",
             "insert into receipt (id, [№docum], id_supplier, rdate, status) values (1, '12', 1, "
             "#03/05/2026#, -1)",
             "insert into receipt (id, [№docum], id_supplier, rdate, status) values (2, '13', 1, "
             "#03/06/2026#, 0)",
             "insert into receipt (id, [№docum], id_supplier, rdate, status) values (3, '14', 1, "
             "#03/20/2026#, -1)",
             "insert into receipt (id, [№docum], id_supplier, rdate, status) values (4, '15', 1, "
             "#03/02/2026#, -1)",
             "insert into receipt (id, [№docum], id_supplier, rdate, status) values (5, '9', 1, "
             "#02/20/2026#, -1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (1, 1, 10, 0, 1, -1, 1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (2, 1, 5, 1, 1, 0, 1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (3, 1, 100, 2, 1, 0, 1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (4, 1, 7, 3, 1, 0, 1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (5, 2, 20, 1, 2, 0, 1)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (6, 1, 50, 4, 1, 0, 2)",
             "insert into storage (id, id_product, quantity, id_receipt, id_ed_izmer, status, "
             "IDSS) values (7, 1, 3, 5, 1, 0, 1)",
             "insert into expence_docum (id, [№docum], ddate, status) values (1, '1', "
             "#02/28/2026#, -1)",
             "insert into expence_docum (id, [№docum], ddate, status) values (2, '2', "
             "#03/05/2026 10:30:00#, -1)",
             "insert into expence_docum (id, [№docum], ddate, status) values (3, '3', "
             "#03/06/2026#, 0)",
             "insert into expence_docum (id, [№docum], ddate, status) values (4, '4', "
             "#03/16/2026#, -1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum) values (1, 1, 2, 1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum) values (2, 2, 1.5, "
             "2)",
             "insert into expense (id, id_storage, quantity, id_expence_docum) values (3, 1, 1, 2)",
             "insert into expense (id, id_storage, quantity, id_expence_docum) values (4, 1, 4, 3)",
             "insert into expense (id, id_storage, quantity, id_expence_docum) values (5, 1, 1, 4)",
             "insert into spisanie (id, [№docum], wdate, status) values (1, '1', #03/10/2026#, -1)",
             "insert into spisanie_point (id, id_spisanie, id_storage, quantity, why) values (1, "
             "1, "
             "7, 0.5, 'Порча')"});
    }

    // The store list's balance of a product on a date, as the store window computes it.
    static double StoreListBalance(std::int32_t product, const QDate& date) {
        LotBalanceQueries queries;
        // The suffix ends the name of the query that the SELECT below reads, so the two must
        // change together.
        queries.suffix = QStringLiteral("FormCheck");
        queries.date = date;
        queries.form = LotBalanceQueries::Form::StoreRestricted;
        queries.storeId = 1;
        // Build has to come before the SELECT, which reads the query it sets up for this date and
        // store.
        queries.Build(db());
        // The balance is summed over the product's lots and rounded to three decimals.
        return Number(
            QStringLiteral("SELECT round(sum(ostatok),3) as ost FROM ostatokStorFormCheck "
                           "AS o, storage AS s Where o.id = s.id and s.id_product=") +
                QString::number(product),
            QStringLiteral("ost"));
    }
};

TEST_F(GoodsMovementTest, CountsApprovedMovementsOfTheStoreAndClosesOnTheStoreListsBalance) {
    // An empty product list means every product with something to show in the store.
    const std::vector<ProductMovements> products = GoodsMovementSections(db(), 1, {}, kStart, kEnd);
    ASSERT_EQ(products.size(), 2u);
    // Sections are ordered by name, not by id: Молоко has id 2 but comes before Морковь.
    const ProductMovements& milk = products[0];
    const ProductMovements& carrot = products[1];
    EXPECT_EQ(milk.name, QStringLiteral("Молоко"));
    EXPECT_EQ(carrot.code, QStringLiteral("007"));
    EXPECT_DOUBLE_EQ(carrot.opening, 11);  // 10 + 3 - 2
    QStringList lines;
    // Each line is flattened into one string, so a single comparison covers date, document, party,
    // quantity and order.
    for (const GoodsMovement& m : carrot.movements) {
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(FormDate(m.date), m.document, m.party)
                         .arg(m.quantity));
    }
    // On the same day the receipt comes before the issues. The party is the supplier for a
    // receipt, the kitchen for an issue and the reason for a write-off. Quantities are positive in
    // both directions, and the issue stamped 10:30 appears under its plain date.
    EXPECT_EQ(
        lines,
        QStringList({"05.03.2026 Приход № 12 Овощебаза 5", "05.03.2026 Расход № 2 Пищеблок 1.5",
                     "05.03.2026 Расход № 2 Пищеблок 1", "10.03.2026 Списание № 1 Порча 0.5"}));
    // 11 + 5 - 1.5 - 1 - 0.5 = 13.
    EXPECT_DOUBLE_EQ(carrot.closing, 13);
    EXPECT_DOUBLE_EQ(carrot.closing, StoreListBalance(1, kEnd));
    // A balance is taken at the end of its date, so the opening of 1 March matches the store list
    // on 28 February.
    EXPECT_DOUBLE_EQ(carrot.opening, StoreListBalance(1, kStart.addDays(-1)));
    EXPECT_DOUBLE_EQ(milk.closing, StoreListBalance(2, kEnd));

    // An opening lot dated inside the period is a line of its own; what was issued from it
    // before that date is a line too, so the closing still agrees.
    Run({"update storage set rddate=#03/03/2026# where id=1"});
    // Asking for product 1 alone makes it the first section, and at() throws if there is none.
    const ProductMovements dated = GoodsMovementSections(db(), 1, {1}, kStart, kEnd).at(0);
    // The four earlier lines are joined by the opening lot of 3 March and the issue of 28
    // February.
    ASSERT_EQ(dated.movements.size(), 6u);
    EXPECT_EQ(dated.movements[0].date, QDate(2026, 2, 28));
    EXPECT_EQ(dated.movements[1].document, QStringLiteral("Ввод остатков"));
    EXPECT_EQ(dated.movements[1].date, QDate(2026, 3, 3));
    // Only the February lot of 3 is left in the opening. The lines then give 3 - 2 + 10 + 5 - 1.5
    // - 1 - 0.5 = 13, the same closing as before.
    EXPECT_DOUBLE_EQ(dated.opening, 3);
    EXPECT_DOUBLE_EQ(dated.closing, StoreListBalance(1, kEnd));
}

TEST_F(GoodsMovementTest, PrintsASectionPerProductOnItsOwnPage) {
    sheet::Workbook book = Template(kGoodsMovementJournal);
    Run({"update INF set Naim='Детский сад № 5', famK='Петрова', ImK='анна', OtchK=Null"});
    // The empty product list prints both products in one sheet, which the page break and heading
    // checks below rely on.
    const FormFill fill = FillGoodsMovementJournal(db(), book, 1, {}, kStart, kEnd);
    EXPECT_EQ(fill.refusal, QString());
    // The file name takes the store's name and the last day of the period, not the first.
    EXPECT_EQ(fill.baseName,
              QStringLiteral("Журнал учета движения товаров Основной на 15.03.2026"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.Cells(2, 1).text(), QStringLiteral("Детский сад № 5"));
    EXPECT_EQ(ws.Cells(3, 1).text(),
              QStringLiteral("Склад «Основной», период с 01.03.2026 по 15.03.2026"));
    // Молоко: rows 4-9, opening, one line, the total.
    EXPECT_EQ(ws.Cells(4, 3).text(), QStringLiteral("Молоко"));
    EXPECT_EQ(ws.Cells(5, 3).text(), QStringLiteral("л"));
    // The opening row has no line number, and a zero balance is printed as 0,000 rather than left
    // blank.
    EXPECT_EQ(Texts(ws, 7, 7),
              QStringList({"", "01.03.2026", "Остаток на 01.03.2026", "", "", "", "0,000"}));
    EXPECT_EQ(ws.Cells(8, 5).value(), CellValue::Number(20));
    EXPECT_EQ(Texts(ws, 9, 7).mid(2),
              QStringList({"Итого за период", "", "20,000", "0,000", "20,000"}));
    EXPECT_TRUE(ws.Cells(9, 3).style().bold);
    // Морковь: its own header and headings after a blank row, on a new page.
    EXPECT_EQ(ws.Cells(11, 3).text(), QStringLiteral("Морковь"));
    // The code must stay text, since a number would lose the leading zeros of 007.
    EXPECT_EQ(ws.Cells(12, 5).value(), CellValue::Text("007"));
    EXPECT_EQ(ws.Cells(11, 3).MergeArea().rect(), (CellRect{11, 3, 11, 7}));
    EXPECT_EQ(ws.Cells(13, 7).text(), QStringLiteral("Остаток"));
    // The break sits at the first row of the second section, so the blank row 10 stays on the page
    // before.
    EXPECT_EQ(ws.pageSetup().rowBreaks, std::vector<int>{11});
    // Repeated rows apply to the whole sheet, so with two products the headings of the first would
    // also appear on the pages of the second. Each section brings its own instead.
    EXPECT_FALSE(ws.pageSetup().repeatRows.has_value());
    EXPECT_EQ(ws.Cells(14, 7).value(), CellValue::Number(11));
    // The last column is a running balance: 11 + 5 - 1.5 = 14.5.
    EXPECT_EQ(Texts(ws, 16, 7),
              QStringList({"2", "05.03.2026", "Расход № 2", "Пищеблок", "", "1,500", "14,500"}));
    EXPECT_EQ(ws.Cells(19, 7).value(), CellValue::Number(13));
    // The issued total takes in the write-off: 1.5 + 1 + 0.5 = 3.
    EXPECT_EQ(ws.Cells(19, 6).value(), CellValue::Number(3));
    // Framed: medium outline, thin inside; nothing below the table.
    EXPECT_EQ(Edge(ws, 19, 7, CellEdge::Bottom), BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 19, 1, CellEdge::Left), BorderLine::Medium);
    EXPECT_EQ(Edge(ws, 16, 4, CellEdge::Right), BorderLine::Thin);
    // Row 20 is the gap between the table and the signature, and the frame must not reach it.
    EXPECT_EQ(Edge(ws, 20, 1, CellEdge::Left), BorderLine::None);
    // The null patronymic drops the second initial, and the given name stored as "анна" still
    // yields a capital.
    EXPECT_EQ(ws.Cells(21, 1).text(), QStringLiteral("Кладовщик ________ Петрова А."));
}

TEST_F(GoodsMovementTest, SelectedProductsOnlyAndAnEmptyChoiceMakesNothing) {
    InstallTemplate(kGoodsMovementJournal);
    EXPECT_TRUE(PrintForm(kGoodsMovementJournal, [](sheet::Workbook& book) {
        return FillGoodsMovementJournal(db(), book, 1, {2}, kStart, kEnd);
    }));
    // The name is used as an index result below, so the test must stop if the file was not saved.
    ASSERT_EQ(SavedFiles(),
              QStringList({"Журнал учета движения товаров Основной на 15.03.2026.xlsx"}));
    sheet::Workbook saved;
    // The file is opened again from disk, so the page setup checked below has also survived
    // saving.
    ASSERT_TRUE(saved.open(settings::ProgramPath(QStringLiteral("Документы/") + SavedFiles()[0])));
    const sheet::Worksheet ws = saved.ActiveSheet();
    EXPECT_EQ(ws.Cells(4, 3).text(), QStringLiteral("Молоко"));
    // A second section would start on row 11, as it does when both products are printed.
    EXPECT_EQ(ws.Cells(11, 3).text(), QString());
    // With a single product its headings fit every page, so here they are repeated.
    EXPECT_TRUE(ws.pageSetup().repeatRows.has_value());
    EXPECT_EQ(ws.pageSetup().paperSize, 9);
    // Margins are held in inches: 20 mm divided by 25.4 is about 0.787.
    EXPECT_GE(ws.pageSetup().marginLeft, 20 / 25.4);

    // Again: a second file beside the first.
    EXPECT_TRUE(PrintForm(kGoodsMovementJournal, [](sheet::Workbook& book) {
        return FillGoodsMovementJournal(db(), book, 1, {2}, kStart, kEnd);
    }));
    // Printing the same form again must keep the earlier file, so the new one gets a number before
    // its extension.
    EXPECT_EQ(SavedFiles().size(), 2u);
    EXPECT_TRUE(SavedFiles().contains(
        QStringLiteral("Журнал учета движения товаров Основной на 15.03.2026 (1).xlsx")));

    // No lot of the product in the store, or a store without lots: nothing is made.
    for (const auto& [store, products] :
         std::vector<std::pair<int, std::vector<std::int32_t>>>{{2, {2}}, {3, {}}}) {
        // Store 2 holds only a lot of Морковь, so asking it for product 2 finds nothing. Store 3
        // has no lots at all, so even the choice of all products stays empty.
        EXPECT_FALSE(PrintForm(kGoodsMovementJournal, [&](sheet::Workbook& book) {
            return FillGoodsMovementJournal(db(), book, store, products, kStart, kEnd);
        }));
        EXPECT_EQ(messages().last(), kNoDataToPrint);
    }
    // The count still stands at the two files saved earlier, so the refused attempts left none
    // behind.
    EXPECT_EQ(SavedFiles().size(), 2u);
}

}  // namespace
