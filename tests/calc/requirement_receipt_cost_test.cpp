#include <gtest/gtest.h>

#include "calc/requirement_receipt_cost.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Card 10 at 150 g: 60 g potato, 7.5 g butter (through card 11) and 15 g carrot (through card
// 12 inside card 11); its comment and variant lines cost nothing.
class ReceiptCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
    }

    // A lot of `product` in kg priced `cost` per kg, in receipt `receipt`.
    static void AddLot(int id, int product, double cost, int receipt, int store = 1) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, cost, "
                                    "quantity, id_receipt, status, IDSS) values (?,?,1,?,10,?,0,?)"),
                     {jet::Value(id), jet::Value(product), jet::Value(cost), jet::Value(receipt),
                      jet::Value(store)});
    }
    static void AddReceipt(int id, int days, int status) {
        Run({"insert into receipt (id, rdate, status) values (" + QString::number(id) + ", " +
             Day(days) + ", " + QString::number(status) + ")"});
    }
    static double Cost(int store = 0, QDate date = QDate::currentDate()) {
        const std::optional<double> cost = CalcRequirementReceiptCost(db(), store, 10, 150, date);
        EXPECT_TRUE(cost.has_value());
        return cost.value_or(-1);
    }
};

TEST_F(ReceiptCostTest, CostsTheLatestCountingLotsOfEveryProductThroughNestedCards) {
    AddReceipt(1, -10, -1);
    AddReceipt(2, -3, -1);
    AddReceipt(3, -1, 0);   // not approved
    AddReceipt(4, 2, -1);   // after the date
    AddLot(1, 1, 80, 1);    // older potato lot
    AddLot(2, 1, 90, 2);    // latest: 0.09 per g
    AddLot(3, 1, 100, 2);   // same date, higher price wins: 0.1 per g
    AddLot(4, 1, 500, 3);
    AddLot(5, 1, 500, 4);
    AddLot(6, 2, 800, 1);   // butter 0.8 per g
    // Carrot: an opening lot without its own date counts from 1 January 1990.
    Run({"insert into storage (id, id_product, id_ed_izmer, cost, quantity, status, IDSS) "
         "values (7, 3, 1, 40, 10, -1, 1)"});
    // 60 * 0.1 + 7.5 * 0.8 + 15 * 0.04
    EXPECT_NEAR(Cost(), 6 + 6 + 0.6, 1e-5);
    // The day before receipt 2 only the older potato lot counts.
    EXPECT_NEAR(Cost(0, QDate::currentDate().addDays(-5)), 4.8 + 6 + 0.6, 1e-5);
}

TEST_F(ReceiptCostTest, StoreAndMissingPrices) {
    AddReceipt(1, -10, -1);
    AddReceipt(2, -3, -1);
    AddLot(1, 1, 80, 1, 1);
    AddLot(2, 1, 90, 2, 2);
    EXPECT_NEAR(Cost(0), 5.4, 1e-5);   // butter and carrot have no lot: nothing added
    EXPECT_NEAR(Cost(1), 4.8, 1e-5);   // the later lot of store 2 sets neither date nor price
    EXPECT_NEAR(Cost(2), 5.4, 1e-5);
    EXPECT_TRUE(Count("select * from dateCost2") > 0);
}

TEST_F(ReceiptCostTest, SeasonalLossRaisesTheGrossWeight) {
    AddReceipt(1, -10, -1);
    AddLot(1, 1, 100, 1);
    const int otherMonth = (QDate::currentDate().month() - 1 + 6) % 12;
    Run({"insert into sezon (id_product, mes_n, mes_o, proz) values (1, " +
             QString::number(otherMonth) + ", " + QString::number(otherMonth) + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 11, 36)"});
    EXPECT_NEAR(Cost(), 6, 1e-5);
    Run({"update INF set Sezonnost=-1"});
    EXPECT_NEAR(Cost(), 7.5, 1e-5);   // 60 g becomes 75 g
}

TEST_F(ReceiptCostTest, ACardWithoutProductsCostsNothingAndALoopIsRefused) {
    Run({"insert into card_recipes (id, cname) values (30, 'Пусто')"});
    EXPECT_EQ(CalcRequirementReceiptCost(db(), 0, 30, 100, QDate::currentDate()), 0.0);
    // Cards 20 and 21 nest each other: the repeated visit adds nothing, the cost still comes.
    AddReceipt(1, -10, -1);
    AddLot(1, 1, 100, 1);
    const std::optional<double> loop =
        CalcRequirementReceiptCost(db(), 0, 20, 100, QDate::currentDate());
    ASSERT_TRUE(loop.has_value());
    EXPECT_NEAR(*loop, 1, 1e-5);   // 10 g potato of card 20
}

}  // namespace
