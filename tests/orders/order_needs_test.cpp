#include "orders/order_balances.h"
#include "orders/order_demand.h"
#include "tests/orders/orders_fixture.h"

namespace {

class OrderNeedsTest : public OrdersTest {
protected:
    static void AddNeed(int product, double quantity, int factor, int unit = 1) {
        db().Execute("insert into VREM_TAB_KOL (pid, pname, kol, koef, eid) values (?,'',?,?,?)",
                     {product, quantity, factor, unit});
    }
    static void AddBalance(int product, int store, double grams, bool usedUp = false) {
        db().Execute(
            "insert into VREM_OS (pid, idss, pname, osted, bolll, koef) values "
            "(?,?,'',?,?,1000)",
            {product, store, grams, jet::Value(usedUp)});
    }
    // Each balance row of product 1 as grams and its used-up mark, in row order.
    static std::vector<std::pair<double, bool>> Balances() {
        std::vector<std::pair<double, bool>> rows;
        jet::Recordset r =
            db().OpenRecordset("select osted, bolll from VREM_OS where pid=1 order by IDosvrem");
        for (; !r.EOF_(); r.MoveNext()) {
            rows.emplace_back(r.value(0).toDouble(), r.value(1).toBool());
        }
        return rows;
    }
    static std::vector<std::pair<double, int>> Shortfalls() {
        std::vector<std::pair<double, int>> rows;
        jet::Recordset r = db().OpenRecordset("select quantity, idss from VREM_TAB order by IDVR");
        for (; !r.EOF_(); r.MoveNext()) {
            rows.emplace_back(r.value(0).toDouble(), r.value(1).toInt());
        }
        return rows;
    }
    // Sets need 5 of product 1 for one menu type against the balances.
    static void NextMenuType(int store = 0) {
        Run({"delete from VREM_TAB_KOL"});
        AddNeed(1, 5, 1000);
        SetNeedsAgainstBalances(db(), store);
    }
};

TEST_F(OrderNeedsTest, EachDemandRowIsRoundedByItsRuleBeforeItCounts) {
    struct Case {
        double quantity;
        jet::Value rule;
        double expected;
    };
    const Case cases[] = {
        {0.2, 1, 1},
        {2.3, 1, 3},
        {2.5, 1, 3},
        {3.0, 1, 3},
        {10 * 0.3, 1, 3},
        {0.04, 2, 0.04},
        {0.004, 3, 0.004},
        {1.23456, 4, 1.2346},
        {1.234567, 0, 1.23457},
        {1.234567, jet::Value(), 1.23457},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundedRowNeed(c.quantity, c.rule), c.expected) << c.quantity;
    }
}

TEST_F(OrderNeedsTest, DemandRowsRoundTheQuantityForOneEaterByTheProductsRule) {
    struct Case {
        jet::Value rule;
        double perEater;
        double expected;
    };
    const Case cases[] = {
        {1, 2.3, 3},
        {1, 2.7, 3},
        {1, 3, 3},
        {1, 0.2, 1},
        {1, 10 * 0.3, 3},
        {2, 1.25, 1.2},
        {2, 0.04, 0},
        {3, 1.236, 1.24},
        {3, 0.004, 0},
        {4, 1.23456, 1.2346},
        {0, 1.234567, 1.23457},
        {jet::Value(), 1.234567, 1.2346},
        {7, 1.23456, 1.2346},
    };
    // Settings without eaters: the queries over an empty demand, which is then filled here.
    CollectOrderDemand(db(), 1, 99, " pm.id_day = 41");
    int product = 100;
    for (const Case& c : cases) {
        ++product;
        db().Execute("insert into products (id, pname, id_ed_izmer, rule_okr) values (?,'п',1,?)",
                     {product, c.rule});
        db().Execute("insert into VREMAUTOZ (id, kol1, koltip) values (?,?,1)",
                     {product, c.perEater});
    }
    product = 100;
    for (const Case& c : cases) {
        ++product;
        EXPECT_DOUBLE_EQ(
            Number("select kol from itogoAvtoZZ where pid=" + QString::number(product), "kol"),
            c.expected)
            << "rule " << c.rule.toString().toStdString() << ", " << c.perEater;
    }
}

TEST_F(OrderNeedsTest, DemandOfTheDaysBecomesOneNeedPerProductInItsUnit) {
    // Two whole-unit rows of 0.3 units each make 2, not 1.
    Run({"insert into products (id, pname, id_ed_izmer, rule_okr) values (4, 'Яйцо', 2, 1)",
         "insert into card_recipes (id, cname) values (11, 'Омлет')",
         "insert into output (id_card_recipe, id_type_eating, output1) values (11, 1, 100)",
         "insert into plan_menu (id_day, id_card_recipes) values (41, 11)",
         "insert into plan_menu (id_day, id_card_recipes) values (42, 11)"});
    AddLine(11, 4, 0, 0.3, 0.3);
    // A nested sauce: 20 g of it per eater holds 8 g potatoes, 0.008 kg rounded to 0.01.
    Run({"insert into card_recipes (id, cname) values (12, 'Соус')"});
    AddLine(11, 12, -1, 20, 20);
    AddLine(12, 1, 0, 40, 40);
    AddSettings(1, 1, 2, 2, {{1, 1}, {2, 3}});
    CollectOrderDemand(db(), 1, 1, " pm.id_day = 41 or pm.id_day = 42");
    // Per eater: type 1 200 g potatoes, type 2 400 g, on each of two days, and type 1 also
    // through the sauce.
    EXPECT_EQ(Count("select * from VREMAUTOZ where id=1"), 6);
    EXPECT_EQ(Count("select * from VREMAUTOZ where id=4 and koltip=1"), 2);

    const QStringList leftOut = ComputeOrderNeeds(db(), 2, QDate::currentDate());
    EXPECT_EQ(leftOut, QStringList{"Соль"});
    EXPECT_NEAR(Number("select kol from VREM_TAB_KOL where pid=1", "kol"),
                2 * 0.2 + 2 * 1.2 + 2 * 0.01, 1e-6);
    EXPECT_EQ(Number("select kol from VREM_TAB_KOL where pid=4", "kol"), 2);
    EXPECT_EQ(Number("select idss_verm from VREM_TAB_KOL where pid=1", "idss_verm"), 2);
    EXPECT_EQ(Number("select koef from VREM_TAB_KOL where pid=1", "koef"), 1000);
    EXPECT_EQ(Count("select * from VREM_TAB_KOL"), 2);

    // Seasonal losses raise each row by the loss of today's season (20 %) over the lowest (0).
    const int month = QDate::currentDate().month() - 1;
    Run({"delete from VREM_TAB_KOL", "update INF set Sezonnost=-1", "delete from sezon"});
    db().Execute("insert into sezon (id_product, mes_n, mes_o, proz) values (1, ?, ?, 20)",
                 {month, month});
    db().Execute("insert into sezon (id_product, mes_n, mes_o, proz) values (1, ?, ?, 0)",
                 {(month + 6) % 12, (month + 6) % 12});
    ComputeOrderNeeds(db(), 0, QDate::currentDate());
    EXPECT_NEAR(Number("select kol from VREM_TAB_KOL where pid=1", "kol"), 3.5 + 2 * 0.01, 1e-6);
}

TEST_F(OrderNeedsTest, BalancesCarryOverFromOneMenuTypeToTheNext) {
    // Need 5 kg against 8: nothing ordered, 3 kg left.
    AddBalance(1, 1, 8000);
    NextMenuType();
    EXPECT_TRUE(Shortfalls().empty());
    EXPECT_EQ(Balances(), (std::vector<std::pair<double, bool>>{{3000, false}}));
    // Then 5 against 3: 2 ordered, the balance used up.
    NextMenuType();
    EXPECT_EQ(Shortfalls(), (std::vector<std::pair<double, int>>{{2, 0}}));
    EXPECT_EQ(Balances(), (std::vector<std::pair<double, bool>>{{-2000, true}}));
    // A third menu type orders its whole need.
    NextMenuType();
    EXPECT_EQ(Shortfalls(), (std::vector<std::pair<double, int>>{{2, 0}, {5, 0}}));
}

TEST_F(OrderNeedsTest, BalancesOfEveryStoreOrOfTheOrderStoreCount) {
    // Two stores, no order store: 3 + 1 kg against 5; the remainder stands on the first row.
    AddBalance(1, 1, 3000);
    AddBalance(1, 2, 1000);
    AddBalance(2, 1, 9000);
    NextMenuType();
    EXPECT_EQ(Shortfalls(), (std::vector<std::pair<double, int>>{{1, 0}}));
    EXPECT_EQ(Balances(), (std::vector<std::pair<double, bool>>{{-1000, true}, {0, true}}));

    // With an order store only its rows count and change.
    Run({"delete from VREM_OS", "delete from VREM_TAB"});
    AddBalance(1, 1, 3000);
    AddBalance(1, 2, 6000);
    NextMenuType(2);
    EXPECT_TRUE(Shortfalls().empty());
    EXPECT_EQ(Balances(), (std::vector<std::pair<double, bool>>{{3000, false}, {1000, false}}));
    NextMenuType(1);
    EXPECT_EQ(Shortfalls(), (std::vector<std::pair<double, int>>{{2, 1}}));
}

TEST_F(OrderNeedsTest, TodaysBalancesOfListedStoresFillTheRun) {
    Run({// 2500 g of potatoes kept in grams for a product ordered in kilograms
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values "
         "(3, 1, 2500, 2, -1, 1)",
         // none of these counts: a store not listed, an unapproved receipt, a date after today
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values "
         "(4, 1, 7, 1, -1, 9)",
         "insert into receipt (id, rdate, status) values (1, " + Day(-1) + ", 0)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, IDSS) values "
         "(5, 1, 7, 1, 1, 1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, rddate, IDSS) "
         "values (6, 1, 7, 1, -1, " +
             Day(1) + ", 1)",
         // approved expense of part of lot 1
         "insert into expence_docum (id, ddate, Status) values (1, " + Day(0) + ", -1)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (1, 0.5, 1)",
         "update products set rule_okr=1 where id=1"});
    FillOrderBalances(db(), QDate::currentDate());
    EXPECT_EQ(Number("select sum(osted) as s from VREM_OS where pid=1 and idss=1", "s"),
              2500 + 2500);
    EXPECT_EQ(Number("select osted from VREM_OS where pid=1 and idss=2", "osted"), 1000);
    EXPECT_EQ(Count("select * from VREM_OS"), 3);
    // 2.5 kg + 2.5 kg + 1 kg against 5 kg, whatever unit the lots use.
    NextMenuType();
    EXPECT_TRUE(Shortfalls().empty());
    EXPECT_EQ(Balances(),
              (std::vector<std::pair<double, bool>>{{1000, false}, {0, false}, {0, false}}));
}

}  // namespace
