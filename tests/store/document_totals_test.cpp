/*
 * Checks that receipt and expense totals are rounded to two decimals when written, that a day
 * menu's total is written unrounded, and that the label shows two decimals for both.
 */
#include "store/document_totals.h"
#include "tests/calc/calc_fixture.h"

namespace {

using DocumentTotalsTest = CalcTest;

// A store document's total is kept and shown in kopecks, whatever the precision of
// calculations.
TEST_F(DocumentTotalsTest, StoreTotalIsKeptAndShownInKopecks) {
    Run({"insert into receipt (id, rdate, sum) values (1, " + Day(0) + ", 0)",
         "insert into expence_docum (id, ddate, sum) values (1, " + Day(0) + ", 0)"});
    // With three digits set for calculations, 10.125 and 5366.691 would come back whole if the
    // stored total followed this setting.
    StoreRoundingDigits(3);
    StoreDocumentTotal(db(), DocumentLayout(24, {}), 1, 10.125);
    StoreDocumentTotal(db(), DocumentLayout(22, {}), 1, 5366.691);
    // 10.125 is exact in binary, so it is a true tie: 10.12 proves half to even, as half up would
    // give 10.13.
    EXPECT_DOUBLE_EQ(Number("select * from receipt where id=1", "sum"), 10.12);
    EXPECT_DOUBLE_EQ(Number("select * from expence_docum where id=1", "sum"), 5366.69);
    EXPECT_EQ(TotalLabel(13079.25, "руб."), "Итого: 13079,25 руб.");
    EXPECT_EQ(TotalLabel(0, ""), "Итого: 0,00 ");
    EXPECT_EQ(TotalLabel(0.1 + 0.2, "руб."), "Итого: 0,30 руб.");
    EXPECT_EQ(TotalLabel(6744.062000000002, "руб."), "Итого: 6744,06 руб.");
    EXPECT_EQ(TotalLabel(-2.5, "руб."), "Итого: -2,50 руб.");
    EXPECT_EQ(TotalLabel(8461.5, "руб."), "Итого: 8461,50 руб.");
}

TEST_F(DocumentTotalsTest, DayMenuKeepsItsTotalUnroundedWithItsPriceBasis) {
    Run({"insert into day_menu (id, ddate, sum, filtr) values (1, " + Day(0) + ", 5, 0)"});
    StoreDayMenuTotal(db(), 1, 12.3456, 2);
    EXPECT_DOUBLE_EQ(Number("select * from day_menu where id=1", "sum"), 12.3456);
    EXPECT_EQ(Number("select * from day_menu where id=1", "filtr"), 2);
    // Rounding happens in the text alone here, 12.3456 to 12,35; the flag picks the longer
    // caption.
    EXPECT_EQ(TotalLabel(12.3456, "руб.", true),
              "Итого (c учетом округлений по каждому блюду): 12,35 руб.");
}

}  // namespace
