#include "calc/card_nutrition.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Card 50 (output 200 g, fat loss 10 %) holds 80 g of product 4 and 50 g of card 51; card 51
// holds 30 g of product 4 and 40 g of card 52 (fat loss 50 %), which holds 100 g of it.
// Product 4: fat 10, protein 4, vitamin C 20 mg per 100 g, inedible share 25 %.
// Vitamins C and B1 are shown on cards, A is not; card 50 loses 50 % of its vitamin C.
class CardNutritionTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into products (id, pname, fat, protein, procNe) values (4, 'Мука', 10, 4, 25)",
             "insert into vitamin (id, vname, shname, ispCard) values (1, 'Витамин C', 'C', -1)",
             "insert into vitamin (id, vname, shname, ispCard) values (2, 'Витамин A', 'A', 0)",
             "insert into vitamin (id, vname, shname, ispCard) values (3, 'Витамин B1', 'B1', -1)",
             "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (4, 1, 20)",
             "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (4, 2, 5)",
             "insert into card_recipes (id, cname, vih, pr_fat) values (50, 'Пирог', 200, 10)",
             "insert into card_recipes (id, cname) values (51, 'Начинка')",
             "insert into card_recipes (id, cname, pr_fat) values (52, 'Тесто', 50)",
             "insert into card_vitamin (id_card_recipes, id_vitamin, kol, kolpr) values (50, 1, "
             "999, 50)"});
        AddLine(50, 4, 0, 80, 80);
        AddLine(50, 51, -1, 50, 50);
        AddLine(51, 4, 0, 30, 30);
        AddLine(51, 52, -1, 40, 40);
        AddLine(52, 4, 0, 100, 100);
    }
};

TEST_F(CardNutritionTest, NestedCardsLoseTheirOwnPercentsAndResultsAreStored) {
    for (int run = 0; run < 2; ++run) {  // a second run stores the same values
        const std::optional<std::vector<double>> composition = RecalcCardNutritionValue(db(), 50);
        ASSERT_TRUE(composition);
        // Fat: 80 × 10 × 0.75 / 100 = 6 less 10 % is 5.4; card 51's 15 g add 1.125 (6.525
        // rounds to 6.52); card 52's 20 g add 1.5, less 50 %: 7.27.
        EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=50", "fat"), 7.27);
        EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=50", "fat_vih"), 14.54);
        EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=50", "protein"), 3.45);
        EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=50", "calories_vih"), 0);
        // Vitamin C: 12 mg less 50 % on the card's own lines, 2.25 and 3 from the nested ones.
        EXPECT_DOUBLE_EQ(
            Number("select * from card_vitamin where id_card_recipes=50 and id_vitamin=1", "kol"),
            11.25);
        EXPECT_DOUBLE_EQ(
            Number("select * from card_vitamin where id_card_recipes=50 and id_vitamin=1",
                   "kol_vih"),
            22.5);
        EXPECT_DOUBLE_EQ(
            Number("select * from card_vitamin where id_card_recipes=50 and id_vitamin=1", "kolpr"),
            50);
        EXPECT_TRUE(
            Value("select * from card_vitamin where id_card_recipes=50 and id_vitamin=3", "kolpr")
                .isNull());
        EXPECT_EQ(Count("select * from card_vitamin where id_card_recipes=50"), 2);
        EXPECT_EQ(*composition, (std::vector<double>{6.9, 14.54, 0, 0, 22.5, 0}));
    }
}

TEST_F(CardNutritionTest, CardWithoutLinesOrOutputGetsZerosAndPer100Values) {
    Run({"insert into card_recipes (id, cname) values (60, 'Пусто')"});
    ASSERT_TRUE(RecalcCardNutritionValue(db(), 60));
    EXPECT_EQ(Value("select * from card_recipes where id=60", "fat").toDouble(), 0);
    EXPECT_EQ(Count("select * from card_vitamin where id_card_recipes=60 and kol=0 and kol_vih=0"),
              2);

    Run({"update card_recipes set vih=null, pr_fat=0 where id=52"});
    ASSERT_TRUE(RecalcCardNutritionValue(db(), 52));
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=52", "fat_vih"), 7.5);
}

TEST_F(CardNutritionTest, CycleOfNestedCardsEnds) {
    AddLine(52, 50, -1, 10, 10);
    ASSERT_TRUE(RecalcCardNutritionValue(db(), 50));
    EXPECT_DOUBLE_EQ(Number("select * from card_recipes where id=50", "fat"), 7.27);
}

}  // namespace
