/*
 * Runs two calculations against the fixture's database: the total written into a document's own
 * row, and the date and time a batch must be sold by. Each test inserts the rows it needs first.
 * Document totals are read back from the table afterwards, while the sale date is compared as
 * returned.
 */
#include "calc/document_sum.h"
#include "tests/calc/calc_fixture.h"

namespace {

using StoreDocumentsTest = CalcTest;

TEST_F(StoreDocumentsTest, DocumentSumsPriceLinesByTheirLotsOrThemselves) {
    StoreRoundingDigits(2);
    // Expense, receipt and write-off lines take their price from the storage lots; only the order
    // line carries its own cost. Documents 4 and 7 start with a sum of 1, so a stale value would
    // show.
    Run({"insert into storage (id, quantity, cost, id_receipt) values (1, 3, 40, 9)",
         "insert into storage (id, quantity, cost, id_receipt) values (2, 2, 20.25, 9)",
         "insert into receipt (id, status) values (9, 0)",
         "insert into expence_docum (id, sum) values (4, 1)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (1, 2.5, 4)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (2, 0.5, 4)",
         "insert into spisanie (id) values (5)",
         "insert into spisanie_point (id_storage, quantity, id_spisanie) values (2, 1, 5)",
         "insert into orders (id) values (6)",
         "insert into order_point (id_orders, quantity, cost) values (6, 4, 2.5)",
         "insert into expence_docum (id, sum) values (7, 1)"});
    // Expense 4 is 2.5 * 40 + 0.5 * 20.25 = 110.125, receipt 9 is 3 * 40 + 2 * 20.25 = 160.5.
    const struct {
        int kind, id;
        QString table;
        double sum;
    } cases[] = {
        {22, 4, "expence_docum", 110.12},  // 110.125 rounds half to even
        {24, 9, "receipt", 160.5},
        {25, 5, "spisanie", 20.25},
        {28, 6, "orders", 10},
    };
    for (const auto& c : cases) {
        UpdateDocumentSum(db(), c.kind, c.id, true);
        EXPECT_DOUBLE_EQ(
            Number("select * from " + c.table + " where id=" + QString::number(c.id), "sum"), c.sum)
            << c.kind;
    }
    UpdateDocumentSum(db(), 22, 7, false);  // no lines: empty sum
    EXPECT_TRUE(Value("select * from expence_docum where id=7", "sum").isNull());
}

TEST_F(StoreDocumentsTest, SaleByDateFollowsTheShelfLife) {
    const QDateTime march10(QDate(2024, 3, 10), QTime(0, 0));
    const QDateTime january31(QDate(2023, 1, 31), QTime(0, 0));
    // Storage and period are SQL text so that null can be a case. Hours keep the time of day here,
    // 12 from midnight giving noon, and a missing amount or a null or zero unit returns the start
    // unchanged.
    const struct {
        const char* storage;
        const char* period;
        QDateTime start, expected;
    } cases[] = {
        {"12", "1", march10, QDateTime(QDate(2024, 3, 10), QTime(12, 0))},
        {"3", "2", march10, QDateTime(QDate(2024, 3, 13), QTime(0, 0))},
        {"2", "3", march10, QDateTime(QDate(2024, 3, 24), QTime(0, 0))},
        {"1", "4", january31, QDateTime(QDate(2023, 2, 28), QTime(0, 0))},
        {"1", "5", QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
         QDateTime(QDate(2025, 2, 28), QTime(0, 0))},
        {"5", "0", march10, march10},
        {"5", "null", march10, march10},
        {"null", "2", march10, march10},
    };
    Run({"insert into products (id, pname) values (1, 'Кефир')"});
    for (const auto& c : cases) {
        Run({QStringLiteral("update products set time_storage=%1, time_period=%2")
                 .arg(QLatin1String(c.storage), QLatin1String(c.period))});
        EXPECT_EQ(BatchSaleByDate(db(), 1, c.start), c.expected) << c.storage << " " << c.period;
    }
    // A product that does not exist also gives back the start.
    EXPECT_EQ(BatchSaleByDate(db(), 99, march10), march10);
}

}  // namespace
