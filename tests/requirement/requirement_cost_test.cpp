#include "requirement/requirement_cost.h"
#include "requirement/category_cost.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Day menu 1 serves dish 10 (planned cost 45 per 100 g) at breakfast (1) to 10 eaters of type
// 1 and at lunch (3) to 20, with type 2 counted at 0. Requirement 7, stored and as working
// copy 7, is grouped by meals: breakfast 200 g (80 g potato, 10 g butter per eater), lunch
// 150 g (60 g potato, 7.5 g butter). Potato costs 50 and butter 600 per kg in store 1.
class RequirementCostTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        StoreRoundingDigits(2);
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
             "insert into products (id, pname, id_ed_izmer, plpris) values (1, 'Картофель', 1, 90)",
             "insert into products (id, pname, id_ed_izmer, plpris) values (2, 'Масло', 1, 800)",
             "insert into card_recipes (id, cname, cost) values (10, 'Пюре', 45)",
             "insert into type_eating (id, ename) values (1, 'Ясли')",
             "insert into type_eating (id, ename) values (2, 'Сад')",
             "insert into type_eating (id, ename) values (3, 'Группа')",
             "insert into day_menu (id, ddate, filtr) values (1, " + Day(0) + ", 0)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) "
             "values (1, 10, 1, 1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) "
             "values (2, 10, 1, 3)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
             "values (1, 1, 10)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
             "values (2, 1, 20)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) "
             "values (1, 2, 0)",
             "insert into menutm (idm, id_day_menu) values (7, 1)",
             "insert into menutm1 (idm1, id_day_menu) values (7, 1)",
             "insert into receipt (id, rdate, status) values (1, " + Day(-2) + ", -1)",
             "update INF set VestSkl=-1"});
        AddLot(1, 1, 50);
        AddLot(2, 2, 600);
        AddLine(1, 1, 1, 200, 80, 0.8);
        AddLine(1, 1, 2, 200, 10, 0.1);
        AddLine(1, 3, 1, 150, 60, 1.2);
        AddLine(1, 3, 2, 150, 7.5, 0.15);
    }

    // A line of dish 10 in both the stored requirement and the working copy.
    static void AddLine(int type, const jet::Value& meal, int product, double output, double grams,
                        double total) {
        for (const QString table : {"menutr_point (idm", "menutr_point1 (idm1"}) {
            db().Execute("insert into " + table +
                             ", id_type_eating, id_eating, id_product, id_card, output, kol, "
                             "kolv) values (7, ?, ?, ?, 10, ?, ?, ?)",
                         {jet::Value(type), meal, jet::Value(product), jet::Value(output),
                          jet::Value(grams), jet::Value(total)});
        }
    }
    // A lot of receipt `receipt` priced `cost` per unit `unit`.
    static void AddLot(int id, int product, const jet::Value& cost, int receipt = 1, int store = 1,
                       int unit = 1) {
        db().Execute(
            QStringLiteral("insert into storage (id, id_product, id_ed_izmer, cost, "
                           "quantity, id_receipt, status, IDSS) values (?,?,?,?,10,?,0,?)"),
            {jet::Value(id), jet::Value(product), jet::Value(unit), cost, jet::Value(receipt),
             jet::Value(store)});
    }
    static double Value(const RequirementCost& cost) {
        EXPECT_TRUE(cost.value.has_value()) << cost.failure.toStdString();
        return cost.value.value_or(-1);
    }
    static RequirementCost EaterCost(int type = 1) {
        return CalcEaterCost(db(), 1, type, QDate::currentDate(), 7, 0);
    }
    static RequirementCost Sum() { return CalcRequirementSum(db(), 1, 7, 0); }
};

TEST_F(RequirementCostTest, CategoryCostsAtTheLastReceiptPrices) {
    struct Case {
        const char* what;
        std::vector<QString> setup;
        int store;
        double perEater;  // potato's 140 g and butter's 17.5 g summed before pricing
        double whole;     // 2 kg potato, 0.25 kg butter
    };
    const Case cases[] = {
        {"as received", {}, 0, 7 + 10.5, 100 + 150},
        {"butter received in grams",
         {"update storage set id_ed_izmer=2, cost=0.6 where id=2"},
         0,
         17.5,
         250},
        {"latest potato lot unpriced: the last priced one stands",
         {"insert into receipt (id, rdate, status) values (2, " + Day(-1) + ", -1)",
          "insert into storage (id, id_product, id_ed_izmer, quantity, id_receipt, status, "
          "IDSS) values (3, 1, 1, 10, 2, 0, 1)"},
         0,
         17.5,
         250},
        {"newer potato lot in store 2, all stores",
         {"insert into receipt (id, rdate, status) values (2, " + Day(-1) + ", -1)",
          "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
          "IDSS) values (3, 1, 1, 100, 10, 2, 0, 2)"},
         0,
         14 + 10.5,
         200 + 150},
        {"newer potato lot in store 2, store 1",
         {"insert into receipt (id, rdate, status) values (2, " + Day(-1) + ", -1)",
          "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
          "IDSS) values (3, 1, 1, 100, 10, 2, 0, 2)"},
         1,
         17.5,
         250},
        {"potato lot after the day, and of an unapproved receipt",
         {"insert into receipt (id, rdate, status) values (2, " + Day(1) + ", -1)",
          "insert into receipt (id, rdate, status) values (3, " + Day(-1) + ", 0)",
          "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
          "IDSS) values (3, 1, 1, 100, 10, 2, 0, 1)",
          "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
          "IDSS) values (4, 1, 1, 100, 10, 3, 0, 1)"},
         0,
         17.5,
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& sql : c.setup) {
            db().Execute(sql);
        }
        for (const bool workingCopy : {false, true}) {
            const CategoryLines lines{1, 7, workingCopy};
            EXPECT_NEAR(CalcCategoryCost(db(), lines, QDate::currentDate(), c.store).cost,
                        c.perEater, 1e-4);
            EXPECT_NEAR(CalcCategoryCostConv(db(), lines, QDate::currentDate(), c.store).cost,
                        c.whole, 1e-4);
        }
        Run({"delete from storage where id>2", "delete from receipt where id>1",
             "update storage set id_ed_izmer=1, cost=600 where id=2"});
    }
}

// The types priced together give each type its own lines' cost, as one type priced alone: a
// product's lines of another type add nothing to it, and a type without lines costs 0.
TEST_F(RequirementCostTest, TypesPricedTogetherCostAsEachAlone) {
    AddLine(2, 1, 1, 200, 25, 0.5);
    for (const bool workingCopy : {false, true}) {
        const std::vector<CategoryCost> costs =
            CalcCategoryCostsConv(db(), {0, 7, workingCopy}, {2, 1, 3}, QDate::currentDate(), 0);
        ASSERT_EQ(costs.size(), 3u);
        EXPECT_NEAR(costs[0].cost, 25, 1e-9);
        EXPECT_NEAR(costs[1].cost, 250, 1e-9);
        EXPECT_EQ(costs[2].cost, 0);
        EXPECT_NEAR(CalcCategoryCostConv(db(), {2, 7, workingCopy}, QDate::currentDate(), 0).cost,
                    25, 1e-9);
    }
}

// Each cost method of the day menu, by store accounting. One eater's cost takes each dish
// line once with its own meal's lines; the sum takes each dish line with its own eaters.
TEST_F(RequirementCostTest, TheDayMenusMethodPricesEachDishLineOnce) {
    struct Case {
        int storeAccounting;
        jet::Value method;
        std::optional<double> perEater;
        std::optional<double> sum;
    };
    // Planned prices: breakfast 7.2 + 8, lunch 5.4 + 6; 10 × 15.2 + 20 × 11.4.
    // Dish costs: 200 and 150 g at 45 per 100 g; 10 × 90 + 20 × 67.5.
    const Case cases[] = {
        {-1, jet::Value(0), 17.5, 250},   {-1, jet::Value(1), 26.6, 380},
        {-1, jet::Value(2), 157.5, 2250}, {0, jet::Value(0), 26.6, 380},
        {0, jet::Value(1), 157.5, 2250},  {0, jet::Value(2), {}, {}},
        {-1, jet::Value(), {}, {}},       {-1, jet::Value(5), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.storeAccounting << " " << c.method.toString().toStdString());
        db().Execute(QStringLiteral("update INF set VestSkl=?"), {jet::Value(c.storeAccounting)});
        db().Execute(QStringLiteral("update day_menu set filtr=? where id=1"), {c.method});
        const RequirementCost eater = EaterCost();
        const RequirementCost sum = Sum();
        ASSERT_EQ(eater.value.has_value(), c.perEater.has_value());
        ASSERT_EQ(sum.value.has_value(), c.sum.has_value());
        if (c.perEater) {
            EXPECT_NEAR(*eater.value, *c.perEater, 1e-4);
            EXPECT_NEAR(*sum.value, *c.sum, 1e-4);
        } else {
            EXPECT_EQ(eater.failure,
                      QStringLiteral("для меню на день не выбран способ расчета стоимости."));
            EXPECT_EQ(sum.failure, eater.failure);
        }
    }
    // A type of eaters without lines costs nothing by every method.
    for (const int method : {0, 1, 2}) {
        db().Execute(QStringLiteral("update day_menu set filtr=?"), {jet::Value(method)});
        EXPECT_EQ(Value(EaterCost(2)), 0);
    }
}

// Grouped by dish categories the lines keep no meal: the dish served twice is one portion
// per dish line.
TEST_F(RequirementCostTest, ADishServedTwiceWithoutMealsCountsPerDishLine) {
    Run({"delete from menutr_point", "delete from menutr_point1", "update day_menu set filtr=2"});
    AddLine(1, {}, 1, 200, 80, 0.8);
    AddLine(1, {}, 1, 200, 80, 1.6);
    EXPECT_NEAR(Value(EaterCost()), 180, 1e-9);
    EXPECT_NEAR(Value(Sum()), 10 * 90 + 20 * 90, 1e-9);
    Run({"update day_menu set filtr=1"});
    EXPECT_NEAR(Value(EaterCost()), 2 * 7.2, 1e-9);
}

TEST_F(RequirementCostTest, TheTotalAddsTheCountedTypesAndRoundsOnce) {
    Run({"delete from menutr_point1", "delete from storage where id=2",
         "update storage set cost=10.004 where id=1"});
    AddLine(1, 1, 1, 200, 1000, 1);
    AddLine(2, 1, 1, 200, 1000, 1);
    // Type 3 has lines but the day menu counts no eaters of it.
    AddLine(3, 1, 1, 200, 1000, 5);
    // 10.004 + 10.004: rounded apart each would give 20.
    EXPECT_NEAR(Value(CalcCostByCategory(db(), 1, 7, 0)), 20.01, 1e-9);
    EXPECT_EQ(CalcCostByCategory(db(), 1, 7, 2).value, 0.0);

    for (const RequirementCost& missing :
         {CalcCostByCategory(db(), 9, 7, 0), CalcEaterCost(db(), 9, 1, QDate::currentDate(), 7, 0),
          CalcRequirementSum(db(), 9, 7, 0)}) {
        EXPECT_FALSE(missing.value.has_value());
        EXPECT_EQ(missing.failure, QStringLiteral("Меню на день не найдено."));
    }
}

}  // namespace
