/*
 * Checks the cells, row order and total that ListDocumentRows gives for day menus, expenses,
 * receipts, write-offs, orders and norms. The tests store data with SQL, list it through a List
 * helper that pairs the document with its layout, and compare cell texts by position. Day menus
 * are listed under different cost bases, and one test works out each cost again with the routines
 * that price a single portion, so the two ways of pricing cannot drift apart. The last tests cover
 * CostBasisAt, which turns a position in a choice list into a cost basis or nothing.
 */
#include <algorithm>

#include "calc/requirement_plan_cost.h"
#include "calc/requirement_receipt_cost.h"
#include "common/figure_text.h"
#include "common/list_view_helpers.h"
#include "common/program_switches.h"
#include "store/document_rows.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// Takes a position counted from 1, so column 18 is row[17]; the direct row[...] and mid(...) reads
// in the tests count from 0.
QStringList Column(const DocumentRows& rows, int column) {
    QStringList cells;
    for (const QStringList& row : rows.rows) {
        cells << row[column - 1];
    }
    return cells;
}

class DayMenuRowsTest : public DayMenuTest {
protected:
    // The status goes both into every type_menu row and into the layout, and the two have to
    // agree. With 2 the third column holds meals, which set the order; with 1 it holds dish
    // categories and the rows follow their keys.
    static DocumentRows List(int status, CostBasis basis) {
        Run({"update type_menu set status=" + QString::number(status)});
        return ListDocumentRows(db(), DocumentLayout(11, {"руб.", status, {}}),
                                {1, basis, QDate::currentDate()}, StoredRoundingDigits());
    }
};

TEST_F(DayMenuRowsTest, RowsPerDishAndEaterTypeWithOutputsNutrientsAndCardCost) {
    const DocumentRows rows = List(2, CostBasis::PlanCardCost);
    ASSERT_EQ(rows.rows.size(), 8u);  // dish 41 has no output for Школа
    EXPECT_EQ(rows.costFailure.toStdString(), "");
    // By meals: breakfast dishes (rows 1 and 3) before lunch, each by its row key.
    EXPECT_EQ(Column(rows, 18), (QStringList{"1", "1", "1", "3", "3", "3", "2", "2"}));
    EXPECT_EQ(Column(rows, 3).mid(0, 4), (QStringList{"Завтрак", "Завтрак", "Завтрак", "Завтрак"}));
    // Only the first figure of an output sets the price: 200 costs 100,00, so 150 costs 150 / 200
    // × 100 = 75,00, with or without a "/ 20" after it.
    EXPECT_EQ(rows.rows[0].mid(0, 7),
              (QStringList{"Я", "20", "Завтрак", "Суп №7/12", "200/20/10", "100,00", "2000,00"}));
    EXPECT_EQ(rows.rows[1].mid(3, 4), (QStringList{"Суп №7/12", "150 / 20", "75,00", "750,00"}));
    // No eaters still gives a row; the fat of one portion: 2.5 × 150 / 100.
    EXPECT_EQ(rows.rows[2].mid(0, 8),
              (QStringList{"Ш", "0", "Завтрак", "Суп №7/12", "150", "75,00", "0,00", "3,75"}));
    // The portion is held in single precision: 10.005 becomes 10.0050001, rounded up.
    EXPECT_EQ(rows.rows[3].mid(5, 2), (QStringList{"10,01", "200,10"}));
    // The 200,10 just checked is 20 eaters × the unrounded 10.005; the shown 10,01 would have
    // given 200,20.
    EXPECT_EQ(rows.rows[3][16], "1");  // the type of eaters' id
    // The total adds the rounded cells.
    EXPECT_NEAR(rows.total, 2000 + 750 + 0 + 200.1 + 100.05 + 0 + 600 + 300, 1e-9);
}

TEST_F(DayMenuRowsTest, ByDishCategoriesRowsFollowTheRowKeys) {
    const DocumentRows rows = List(1, CostBasis::PlanCardCost);
    EXPECT_EQ(Column(rows, 18), (QStringList{"1", "1", "1", "2", "2", "3", "3", "3"}));
    // Three cells from index 2 span the change from dish row 1 to dish row 2.
    EXPECT_EQ(Column(rows, 3).mid(2, 3), (QStringList{"Супы", "Вторые", "Вторые"}));
}

TEST_F(DayMenuRowsTest, PortionsPricedByProductsAndFailuresLeaveCellsEmpty) {
    // Only card 41 gets a product. The unit's koef of 1000 takes its grams to the kilogram that
    // the price of 80 is for.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (1, 'Крупа', 1, 80)",
         "insert into recipes (id_card_recipes, id_product, iscard, brutto, netto, iscomment, "
         "isvariant) values (41, 1, 0, 50, 50, 0, 0)"});
    DocumentRows rows = List(2, CostBasis::PlanProductPrices);
    // Каша for Ясли: 50 g per 100 g of a 100 g portion at 80 per kg.
    EXPECT_EQ(rows.rows[6].mid(5, 2), (QStringList{"4,00", "80,00"}));
    EXPECT_EQ(rows.rows[0].mid(5, 2), (QStringList{"0,00", "0,00"}));  // no products: nothing
    // 80 and 40 come from the two rows of Каша; the dishes without products add 0.
    EXPECT_DOUBLE_EQ(rows.total, 80 + 40);

    // A card that cannot be expanded: its cells stay empty and the listing says which.
    Run({"drop table recipes"});
    rows = List(2, CostBasis::LastReceipt);
    // Empty cells mean the price could not be found, unlike the 0,00 of a card that has no
    // products.
    EXPECT_EQ(rows.rows[0].mid(5, 2), (QStringList{"", ""}));
    EXPECT_TRUE(
        rows.costFailure.startsWith("Не удалось рассчитать стоимость блюда \"Суп №7/12\": "))
        << rows.costFailure.toStdString();
    EXPECT_EQ(rows.rows.size(), 8u);
}

// The listing prices every portion with the routines that price one portion: on a day where a
// dish repeats, outputs differ per type of eaters, cards nest two deep and seasonal losses
// count, each cost and sum cell is what the single-portion routine gives for its dish and output.
TEST_F(DayMenuRowsTest, EveryPortionCostsWhatTheSinglePortionRoutinesGive) {
    // Product 1 has lots from two receipts, nine days old at 87.3 and two days old at 95.7, so the
    // choice of receipt changes its price. Product 4 has neither a lot nor a plan price. No
    // expected costs are written out; they are worked out below, row by row, by the other
    // routines.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (1, 'Картофель', 1, 91)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (2, 'Масло', 1, 800.5)",
         "insert into products (id, pname, id_ed_izmer, plpris) values (3, 'Морковь', 1, 43)",
         "insert into products (id, pname, id_ed_izmer) values (4, 'Соль', 1)",
         "insert into card_recipes (id, cname) values (50, 'Соус')",
         "insert into card_recipes (id, cname) values (51, 'Основа')",
         "insert into receipt (id, rdate, status) values (1, " + Day(-9) + ", -1)",
         "insert into receipt (id, rdate, status) values (2, " + Day(-2) + ", -1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (1, 1, 1, 87.3, 10, 1, 0, 1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (2, 1, 1, 95.7, 10, 2, 0, 1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (3, 2, 1, 790.1, 10, 1, 0, 1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (4, 3, 1, 41.9, 10, 2, 0, 1)",
         // Dish 40 appears again at lunch; the third type of eaters gets another output.
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
         "(4, 40, 1, 2)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(4, 1, 7)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
         "(4, 3, 3)",
         "update output set output1=175 where id_card_recipe=42 and id_type_eating=3",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 11, 36)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (3, 0, 11, 17)"});
    // Each loss raises grams written for the product's lowest loss, of another month.
    const QString otherMonth = QString::number((QDate::currentDate().month() - 1 + 6) % 12);
    // The other month counts from 0 and lies half a year away: in March (3 - 1 + 6) % 12 = 8, in
    // October 15 % 12 = 3. Product 1 then has a year-round loss of 36 beside a lowest one of 20,
    // and product 3 has 17 beside 9, so switching seasonal losses on has something to change.
    Run({"insert into sezon (id_product, mes_n, mes_o, proz) values (1, " + otherMonth + ", " +
             otherMonth + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (3, " + otherMonth + ", " +
             otherMonth + ", 9)"});
    // With isCard -1 the product argument is the id of another card: line(40, 50, -1, ...) nests
    // card 50 in card 40. The SQL fixes iscomment and isvariant at 0.
    const auto line = [](int card, int product, int isCard, double brutto, double netto) {
        db().Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant) values (?,?,?,?,?,0,0)"),
                     {card, product, isCard, brutto, netto});
    };
    // Суп: potato, salt and the sauce; the sauce holds butter and its base of carrot.
    line(40, 1, 0, 43.3, 33);
    line(40, 4, 0, 1, 1);
    line(40, 50, -1, 37, 37);
    line(50, 2, 0, 11.7, 11.7);
    line(50, 51, -1, 41, 39);
    line(51, 3, 0, 57.1, 50);
    line(41, 3, 0, 23.9, 20);
    line(41, 1, 0, 31, 25);
    line(42, 2, 0, 4.9, 4.9);
    line(42, 50, -1, 29, 29);
    StoreRoundingDigits(2);

    const QDate today = QDate::currentDate();
    for (const bool seasonal : {false, true}) {
        Run({QStringLiteral("update INF set Sezonnost=") + (seasonal ? "-1" : "0")});
        for (const CostBasis basis : {CostBasis::LastReceipt, CostBasis::PlanProductPrices}) {
            SCOPED_TRACE(QStringLiteral("basis %1, seasonal %2")
                             .arg(static_cast<int>(basis))
                             .arg(seasonal)
                             .toStdString());
            const DocumentRows rows = List(2, basis);
            // The 8 rows of the first test plus 2 for the added dish row 4, which has types 1 and
            // 3.
            ASSERT_EQ(rows.rows.size(), 10u);
            EXPECT_EQ(rows.costFailure.toStdString(), "");
            QStringList costs;
            double total = 0;
            for (const QStringList& row : rows.rows) {
                // The key in row[17] leads to the menu row and so to the card; keys 1 and 4 both
                // give card 40, as that dish repeats.
                const int card = static_cast<int>(Number("select id_card_recipe from day_menu_point where id=" +
                                            row[17],
                                        "id_card_recipe"));
                // Kept as float because the listing holds portions in single precision; in double
                // a cost could fall on the other side of a rounding half.
                const float output = static_cast<float>(
                    Number("select output1 from output where id_card_recipe=" +
                               QString::number(card) + " and id_type_eating=" + row[16],
                           "output1"));
                const std::optional<double> portion =
                    basis == CostBasis::LastReceipt
                        ? CalcRequirementReceiptCost(db(), 0, card, output, today)
                        : CalcRequirementPlanCost(db(), card, output, true, today);
                ASSERT_TRUE(portion.has_value());
                // Money: to the rounding setting, never finer than a kopeck.
                const int digits = std::min(StoredRoundingDigits(), kMoneyDecimals);
                // Both figures are rounded from the exact portion. Rounding the cost first would
                // multiply its rounding error by the number of eaters in row[1].
                const double cost = jet::RoundHalfEven(*portion, digits);
                const double sum = jet::RoundHalfEven(row[1].toDouble() * *portion, digits);
                EXPECT_EQ(row.mid(5, 2), (QStringList{MoneyText(cost), MoneyText(sum)}))
                    << "dish " << card << ", output " << output;
                costs << row[5];
                total += sum;
            }
            EXPECT_NEAR(rows.total, total, 1e-9);
            // The portions are priced, and differ with the output.
            EXPECT_NE(costs[0], "0");
            EXPECT_NE(costs[0], costs[1]);
        }
    }
}

// The rows of the store documents, on one lot of an approved receipt and one opening lot.
class StoreRowsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        StoreRoundingDigits(2);
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
             "insert into products (id, pname, id_ed_izmer) values (2, 'Молоко', 1)",
             "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
             "insert into receipt (id, rdate, status, [№docum]) values (1, " + Day(-5) +
                 ", -1, 'П-3')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization, temphr, sum_NDS) values (1, 1, 2.5, 10.005, "
             "1, 1, 0, 1, " +
                 Day(5) + ", null, null)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, temphr, sum_NDS) values (2, 2, 4, 3, 1, 1, 0, 1, 4, 12.6)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, status, IDSS) "
             "values (3, 2, 10, 2, 1, -1, 1)",
             "insert into expence_docum (id, ddate, status) values (1, " + Day(0) + ", 0)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (1, 1, 1.5, 1, 1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (2, 3, 2, 1, 1)",
             "insert into expense (id, id_storage, quantity, id_expence_docum, id_type_eating) "
             "values (3, 2, 0, 1, 1)"});
        // The text is bound as a parameter, so its line break reaches the column as it is; the
        // receipt test expects a single space in its place.
        db().Execute(QStringLiteral("update storage set izg=? where id=1"),
                     {QStringLiteral("Завод\r\n№1")});
    }
    static DocumentRows List(int kind, int id) {
        return ListDocumentRows(db(), DocumentLayout(kind, {"руб.", 0, {}}), {id, {}, {}},
                                StoredRoundingDigits());
    }
};

TEST_F(StoreRowsTest, ExpenseLeavesOutEmptyLinesAndNamesItsDeliveries) {
    const DocumentRows rows = List(22, 1);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0],
              (QStringList{"Молоко", "2", "кг", "2,00", "4,00", "Я", "Без № поставки",
                           Value("select name from storages where IDSS=1", "name").toString(), "3",
                           "1", "2"}));
    // Money in kopecks. A stored price of 10.005 is just below the half; 1.5 × 10.005 = 15.0075.
    EXPECT_EQ(rows.rows[1].mid(0, 7),
              (QStringList{"Сыр", "1,5", "кг", "10,00", "15,01", "Я", "П-3"}));
    // Adds the rounded sums: 15.0075 goes in as 15.01.
    EXPECT_DOUBLE_EQ(rows.total, 4 + 15.01);
}

TEST_F(StoreRowsTest, ReceiptShowsBlanksForMissingValuesAndTextsOnOneLine) {
    const DocumentRows rows = List(24, 1);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0], "Молоко");
    EXPECT_EQ(rows.rows[0].mid(4, 1), QStringList{"4"});
    EXPECT_EQ(rows.rows[0][10], "12,60");  // the sum with VAT is money: kopecks
    // A null is shown as one space, not as an empty text or 0.
    EXPECT_EQ(rows.rows[1][4], " ");   // no storage temperature
    EXPECT_EQ(rows.rows[1][10], " ");  // no sum with VAT
    EXPECT_EQ(rows.rows[1][5], QDate::currentDate().addDays(5).toString("dd.MM.yyyy"));
    EXPECT_EQ(rows.rows[1][7], "Завод №1");
    EXPECT_EQ(rows.rows[1][9], "25,01");  // 2.5 × 10.005
    EXPECT_EQ(rows.rows[1].mid(12, 2), (QStringList{"1", "1"}));
    // 12 is 4 × 3 for Молоко; its sum with VAT, 12,60, is not what the total adds.
    EXPECT_DOUBLE_EQ(rows.total, 12 + 25.01);
}

TEST_F(StoreRowsTest, WriteOffAndOrderRows) {
    Run({"insert into spisanie (id, wdate, status) values (1, " + Day(0) + ", 0)",
         "insert into spisanie_point (id, id_storage, quantity, id_spisanie, why) values (5, 2, "
         "0.5, 1, 'Порча')",
         "insert into orders (id, odate) values (1, " + Day(0) + ")",
         "insert into order_point (id, id_product, quantity, cost, id_ed_izmer, IDSS, id_orders) "
         "values (7, 1, 3, 2.125, 1, 1, 1)"});
    const DocumentRows writeOff = List(25, 1);
    ASSERT_EQ(writeOff.rows.size(), 1u);
    // The price 3,00 is that of lot 2, which the line points to; the line itself stores no price.
    // 0.5 × 3 = 1,50.
    EXPECT_EQ(writeOff.rows[0].mid(0, 6),
              (QStringList{"Молоко", "0,5", "кг", "3,00", "1,50", "Порча"}));
    EXPECT_EQ(writeOff.rows[0].mid(7, 2), (QStringList{"1", "5"}));
    const DocumentRows order = List(28, 1);
    ASSERT_EQ(order.rows.size(), 1u);
    // Halves go to the even digit: 2.125 is shown as 2,12, while 3 × 2.125 = 6.375 becomes 6,38.
    EXPECT_EQ(order.rows[0].mid(0, 5), (QStringList{"Сыр", "3", "кг", "2,12", "6,38"}));
    EXPECT_EQ(order.rows[0].mid(6, 2), (QStringList{"1", "7"}));
    EXPECT_DOUBLE_EQ(order.total, 6.38);
}

TEST_F(StoreRowsTest, NormListsItsNormsPerMealInMealOrder) {
    // Point 8 for lunch is stored before point 9 for breakfast, so the expected order is that of
    // the meals and not of the ids. Point 10 belongs to norm 4 and must not appear.
    Run({"insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into eating (id, ename) values (2, 'Обед')",
         "insert into norms (id, id_type_eating, norm, id_product, gname) values (3, 1, 40, 1, "
         "'Крупы')",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (8, 3, 2, 25)",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (9, 3, 1, 15.5)",
         "insert into NORMS_POINT (IDNP, id_norms, id_eating, kol) values (10, 4, 1, 99)"});
    const DocumentRows rows = List(8, 3);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (QStringList{"Завтрак", "15,5", "9"}));
    EXPECT_EQ(rows.rows[1], (QStringList{"Обед", "25", "8"}));
}

TEST_F(StoreRowsTest, UnsavedDocumentsListNothing) {
    // Both 0 and -1 count as a document without a stored id, and the listing gives no rows for
    // either.
    for (int kind : {11, 22, 24, 25, 28}) {
        EXPECT_TRUE(List(kind, 0).rows.empty());
        EXPECT_TRUE(List(kind, -1).rows.empty());
    }
}

// Position 0 with the store is the last receipt. Without the store that entry is missing and the
// others move up by one, so the card cost goes from 2 to 1 and position 2 is past the end.
TEST(CostBasisTest, PositionsFollowTheListOfTheStoreSwitch) {
    EXPECT_EQ(CostBasisAt(0, true), CostBasis::LastReceipt);
    EXPECT_EQ(CostBasisAt(2, true), CostBasis::PlanCardCost);
    EXPECT_EQ(CostBasisAt(0, false), CostBasis::PlanProductPrices);
    EXPECT_EQ(CostBasisAt(1, false), CostBasis::PlanCardCost);
    EXPECT_EQ(CostBasisAt(2, false), std::nullopt);
    EXPECT_EQ(CostBasisAt(-1, true), std::nullopt);
}

// -1 is a list with nothing chosen; without the store it once read as the last receipt.
TEST(CostBasisTest, NothingChosenIsNoBasisWithOrWithoutTheStore) {
    // A negative position has to be ruled out before any shift by one for the missing entry, since
    // -1 + 1 is 0, the place of the last receipt.
    for (const bool storeKept : {true, false}) {
        EXPECT_EQ(CostBasisAt(-1, storeKept), std::nullopt) << storeKept;
        EXPECT_EQ(CostBasisAt(-2, storeKept), std::nullopt) << storeKept;
    }
}

}  // namespace
