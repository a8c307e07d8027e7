#include "store/document_totals.h"
#include "platform/settings/settings.h"
#include "tests/calc/calc_fixture.h"

namespace {

using DocumentTotalsTest = CalcTest;

TEST_F(DocumentTotalsTest, StoreTotalIsRoundedToTheSettingAndTheLabelToTheMoneyDecimals) {
    Run({"insert into receipt (id, rdate, sum) values (1, " + Day(0) + ", 0)",
         "insert into expence_docum (id, ddate, sum) values (1, " + Day(0) + ", 0)"});
    settings::WriteSetting("Settings", "tochOkrugl", 2);
    StoreDocumentTotal(db(), DocumentLayout(24, {}), 1, 10.125);
    StoreDocumentTotal(db(), DocumentLayout(22, {}), 1, 10.135);
    EXPECT_DOUBLE_EQ(Number("select * from receipt where id=1", "sum"), 10.12);
    EXPECT_DOUBLE_EQ(Number("select * from expence_docum where id=1", "sum"), 10.14);
    // The label shows the total to the money decimals in force.
    StoreRoundingDigits(3);
    EXPECT_EQ(TotalLabel(10.125, "руб."), "Итого: 10,125 руб.");
    EXPECT_EQ(TotalLabel(0, ""), "Итого: 0 ");
    EXPECT_EQ(TotalLabel(0.1 + 0.2, "руб."), "Итого: 0,3 руб.");
    EXPECT_EQ(TotalLabel(6744.062000000002, "руб."), "Итого: 6744,062 руб.");
}

TEST_F(DocumentTotalsTest, DayMenuKeepsItsTotalUnroundedWithItsPriceBasis) {
    Run({"insert into day_menu (id, ddate, sum, filtr) values (1, " + Day(0) + ", 5, 0)"});
    StoreDayMenuTotal(db(), 1, 12.3456, 2);
    EXPECT_DOUBLE_EQ(Number("select * from day_menu where id=1", "sum"), 12.3456);
    EXPECT_EQ(Number("select * from day_menu where id=1", "filtr"), 2);
    EXPECT_EQ(TotalLabel(12.3456, "руб.", true),
              "Итого (c учетом округлений по каждому блюду): 12,346 руб.");
}

}  // namespace
