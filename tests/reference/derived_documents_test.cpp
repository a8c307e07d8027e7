/*
 * Checks the functions that derive documents directly on the test database, without windows: a
 * receipt built from an order, a day menu filled from plan days, and the message naming dishes
 * left out. Each fixture inserts a small data set in which single rows stand for the special
 * cases, and the tests then read back the rows written. Failures are provoked by dropping a table
 * that the function needs, after which no part of the document may remain.
 */
#include <gtest/gtest.h>

#include "reference/derived_documents.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Order 7 is approved and open and has three lines, one for each way a sale-by date can turn out:
// computed, not defined for the product, and product unknown.
class ReceiptFromOrderTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // Product 1 has a storage time of 2 in period 3, which must come out as 14 days, so one
        // unit of that period is 7 days. Product 2 has period 0 and gets no date.
        Run({"insert into products (id, pname, time_storage, time_period) values (1, 'Молоко', 2, 3)",
             "insert into products (id, pname, time_storage, time_period) values (2, 'Соль', 5, 0)",
             "insert into orders (id, sum, id_supplier, status, status1) values (7, 123.5, 4, -1, 0)",
             "insert into order_point (id_orders, id_product, quantity, idss, cost, id_ed_izmer) "
             "values (7, 1, 10, 2, 50, 1)",
             "insert into order_point (id_orders, id_product, quantity, idss, cost, id_ed_izmer) "
             "values (7, 2, 3, 2, 20, 1)",
             // A product that no longer exists.
             "insert into order_point (id_orders, id_product, quantity, idss, cost, id_ed_izmer) "
             "values (7, 99, 1, 2, 5, 1)"});
    }
};

TEST_F(ReceiptFromOrderTest, ApprovedReceiptWithOneLotPerLineAndSaleByDates) {
    const std::int32_t receipt = BuildReceiptFromOrder(db(), 7);
    const QString where = " where id=" + QString::number(receipt);
    EXPECT_EQ(Number("select * from receipt" + where, "sum"), 123.5);
    EXPECT_EQ(Number("select * from receipt" + where, "id_supplier"), 4);
    EXPECT_EQ(Number("select * from receipt" + where, "status"), -1);
    EXPECT_FALSE(Value("select * from receipt" + where, "№docum").toString().isEmpty());
    // Only the day is compared, so a time stored with the date does not matter.
    EXPECT_EQ(Value("select * from receipt" + where, "rdate").toDateTime().date(),
              QDate::currentDate());
    const QString lots = "select * from storage where id_receipt=" + QString::number(receipt);
    // The line of the unknown product 99 gets its lot too. It merely lacks a sale-by date.
    EXPECT_EQ(Count(lots), 3);
    EXPECT_EQ(Value(lots + " and id_product=1", "date_realization").toDateTime().date(),
              QDate::currentDate().addDays(14));
    EXPECT_TRUE(Value(lots + " and id_product=2", "date_realization").isNull());
    EXPECT_TRUE(Value(lots + " and id_product=99", "date_realization").isNull());
    EXPECT_EQ(Number(lots + " and id_product=1", "cost"), 50);
    EXPECT_EQ(Number(lots + " and id_product=1", "status"), 0);
    // The order's own state is the caller's.
    EXPECT_EQ(Number("select * from orders where id=7", "status1"), 0);
    // The order still counts as open, because building the receipt does not mark it. The command
    // that calls the function does so after the editor has closed.
    EXPECT_EQ(CountOpenOrders(db()), 1);
}

TEST_F(ReceiptFromOrderTest, AFailureLeavesNoReceipt) {
    // Without this table the order's lines cannot be read, although the order itself still can.
    // The receipt must not stay behind without its lots.
    Run({"drop table order_point"});
    EXPECT_THROW(BuildReceiptFromOrder(db(), 7), jet::Error);
    EXPECT_EQ(Count("select * from receipt"), 0);
}

// Menu types 1 and 2 share status 2 and can be combined, while type 3 has status 1. Active eaters
// are 1 and 2 for menu type 1, 4 for type 2 and 5 for type 3. Eaters 3 are switched off.
class DayMenuFromPlanTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        AddRecipes();
        // The deletes come after AddRecipes, so the menu types, eaters and outputs are exactly the
        // rows listed here and the counts in the tests can be exact.
        Run({"delete from type_menu", "delete from type_eating", "delete from output",
             "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
             "insert into type_menu (id, tname, status) values (2, 'Диета', 2)",
             "insert into type_menu (id, tname, status) values (3, 'По категориям', 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (1, 'Ясли', -1, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (2, 'Сад', -1, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (3, 'Нет', 0, 1)",
             "insert into type_eating (id, ename, status, id_type_menu) values (4, 'Диета', -1, 2)",
             "insert into type_eating (id, ename, status, id_type_menu) values (5, 'Кат', -1, 3)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 1, 150)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 4, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 5, 100)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (40, 1, 100)",
             "insert into days (id, dname, id_type_menu) values (1, 'День 1', 1)",
             "insert into days (id, dname, id_type_menu) values (2, 'День 1', 2)",
             "insert into days (id, dname, id_type_menu) values (3, 'День 1', 3)",
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (1, 1, 10, 6)",
             // The same dish twice at one meal.
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (1, 1, 10, 6)",
             // No output for an active type of eaters: left out and named.
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (1, 2, 11, 6)",
             // An output but no recipe lines, and no name: left out silently.
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (1, 2, 40, 6)",
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (2, 1, 10, 6)",
             "insert into plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
             "values (3, 1, 10, 6)"});
    }
};

TEST_F(DayMenuFromPlanTest, OnePointPerDishAndMealWithEachTypeOfEatersOnce) {
    // The pair starting with 0 names no plan day and is skipped, which leaves "1*1/2*2" as the
    // stored list. The menu type is taken from the first pair.
    const DayMenuFill fill = FillDayMenuFromPlan(db(), {{1, 1}, {0, 5}, {2, 2}});
    ASSERT_NE(fill.dayMenuId, 0);
    const QString menu = QString::number(fill.dayMenuId);
    EXPECT_EQ(Value("select * from day_menu where id=" + menu, "idd_tm").toString(), "1*1/2*2");
    EXPECT_EQ(Number("select * from day_menu where id=" + menu, "id_type_menu"), 1);
    EXPECT_FALSE(Value("select * from day_menu where id=" + menu, "nom").toString().isEmpty());
    // Dish 10 at meal 1 occurs three times, twice in day 1 and once in day 2, and still gives one
    // point.
    EXPECT_EQ(Count("select * from day_menu_point where id_day_menu=" + menu), 1);
    EXPECT_EQ(Number("select * from day_menu_point where id_day_menu=" + menu, "id_eating"), 1);
    // Ends in its where clause, so a further condition can simply be appended.
    const QString quantities =
        "select id_type_eating from quantity_eating as q, day_menu_point as p where "
        "q.id_day_menu_point=p.id and p.id_day_menu=" + menu;
    // Eaters 1 and 2 come from the first menu type and 4 from the second. Eaters 2 are included
    // although dish 10 has no output for them, and the repeated dish adds no second row.
    EXPECT_EQ(Count(quantities), 3);
    EXPECT_EQ(Count(quantities + " and id_type_eating=3"), 0);
    EXPECT_EQ(fill.skippedDishes, QStringList{"Соус"});
}

TEST_F(DayMenuFromPlanTest, ByCategoryPointsCarryTheDishCategory) {
    const DayMenuFill fill = FillDayMenuFromPlan(db(), {{3, 3}});
    // The plan row has meal 1 and category 6. For a menu type of status 1 the point keeps the
    // category in id_eating, hence 6 and not 1.
    EXPECT_EQ(Number("select * from day_menu_point where id_day_menu=" +
                         QString::number(fill.dayMenuId),
                     "id_eating"),
              6);
}

TEST_F(DayMenuFromPlanTest, RefusedOrFailedRunsWriteNothing) {
    // Plan days 1 and 3 belong to menu types of status 2 and 1, so the run is refused as a whole.
    EXPECT_THROW(FillDayMenuFromPlan(db(), {{1, 1}, {3, 3}}), MixedPlanGrouping);
    EXPECT_EQ(Count("select * from day_menu"), 0);
    // A point's quantities go into this table, so the run fails while filling. Neither the day
    // menu nor its point may be left over.
    Run({"drop table quantity_eating"});
    EXPECT_THROW(FillDayMenuFromPlan(db(), {{1, 1}}), jet::Error);
    EXPECT_EQ(Count("select * from day_menu"), 0);
    EXPECT_EQ(Count("select * from day_menu_point"), 0);
    // With no usable plan day the function returns id 0 instead of throwing, even though the
    // dropped table is still gone.
    EXPECT_EQ(FillDayMenuFromPlan(db(), {{0, 1}}).dayMenuId, 0);
}

TEST(SkippedDishesMessage, NamesOneOrManyAndKeepsTheTail) {
    EXPECT_EQ(SkippedDishesMessage({}), QString());
    EXPECT_EQ(SkippedDishesMessage({"Суп"}),
              "Блюдо \"Суп\" не добавлено, так как нет данных о выходах и рецептуре.");
    // With several dishes the noun, the verb and the closing word all change to the plural.
    EXPECT_EQ(SkippedDishesMessage({"Суп", "Каша"}),
              "Блюда \"Суп\",\"Каша\" не добавлены, так как нет данных о выходах и рецептурах.");
    QStringList many;
    for (int i = 0; i < 100; ++i) {
        // Padding to three digits makes each name 8 characters long. With quotes and commas the
        // list has 100 * 10 + 99 = 1099 characters.
        many.append(QStringLiteral("Блюдо%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    const QString text = SkippedDishesMessage(many);
    EXPECT_TRUE(text.startsWith("Блюда "));
    EXPECT_TRUE(text.contains("\"Блюдо099\"... не добавлены"));
    EXPECT_FALSE(text.contains("Блюдо000"));
    // The prefix "Блюда " takes 6 characters and the last 800 of the list follow, so the dots
    // start at 806. The first 299 characters are cut, which removes names 000 to 026 and the start
    // of 027.
    EXPECT_EQ(text.indexOf("... не"), 6 + 800);
}

}  // namespace
