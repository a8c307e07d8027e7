#include <gtest/gtest.h>

#include "reference/detail_dish_composition.h"
#include "reference/list_layout.h"
#include "reference/reference_modes.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Dish 10 "Пюре картофельное" for the types of eaters 1 (200 g) and 2 (250/50 g; type 3 is
// switched off): potato line 15, its variant 23 (carrot), nested dish 16 (card 11 "Соус
// молочный" №12, collection 45, which has an output for type 1 only) and comment 24.
class DishCompositionTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories) "
             "values (1, 'Картофель', 1, 0.4, 2, 16, 80)",
             "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories) "
             "values (2, 'Масло', 1, 80, 1, 1, 750)",
             "insert into products (id, pname, id_ed_izmer, fat, protein, carbohyd, calories) "
             "values (3, 'Морковь', 1, 0, 1, 7, 35)",
             "insert into vitamin (id, vname, shname, ispCard) values (900, 'Тестовый', 'Т1', true)",
             "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 900, 120)",
             "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'ясли', -1)",
             "insert into type_eating (id, ename, shname, status) values (2, 'Сад', 'сад', -1)",
             "insert into type_eating (id, ename, shname, status) values (3, 'Выкл', 'выкл', 0)",
             "insert into card_recipes (id, cname, number, fat, protein, carbohyd, calories, cost) "
             "values (10, 'Пюре картофельное', '5', 2, 3, 12, 90, 50)",
             "insert into card_recipes (id, cname, number, numrec, fat, protein, carbohyd, "
             "calories) values (11, 'Соус молочный', '12', 45, 10, 2, 5, 120)",
             "insert into card_vitamin (id_card_recipes, id_vitamin, kol) values (10, 900, 5)",
             "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
             "values (1, 10, 1, 200, 0, 0)",
             "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
             "values (2, 10, 2, 250, 50, 0)",
             "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
             "values (3, 10, 3, 100, 0, 0)",
             "insert into output (id, id_card_recipe, id_type_eating, output1) values (4, 11, 1, 100)",
             // A receipt of three days ago: potato 84.7 per kg, carrot 40 per kg.
             "insert into receipt (id, rdate, status) values (1, " + Day(-3) + ", -1)",
             "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, "
             "status, IDSS) values (1, 1, 1, 84.7, 10, 1, 0, 1)",
             "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, "
             "status, IDSS) values (2, 3, 1, 40, 10, 1, 0, 1)"});
        Line(15, 10, 1, 0, 30, 25);
        Line(16, 10, 11, -1, 20, 20);
        Line(23, 10, 3, 0, 30, 25, 0, -1, 15);
        Line(24, 10, 0, 0, 0, 0, -1, 0, 0, "Подавать тёплым");
        Line(30, 11, 2, 0, 10, 10);
        Line(31, 11, 3, 0, 50, 40);
        layout_ = BuildModeLayouts(db(), ref_mode::Dishes).detail;
    }

    static void Line(int id, int card, int product, int isCard, double brutto, double netto,
                     int isComment = 0, int isVariant = 0, int mainLine = 0,
                     const QString& comment = {}) {
        db().Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant, id_maincard, comment) "
                                    "values (?,?,?,?,?,?,?,?,?,?)"),
                     {id, card, product, isCard, brutto, netto, isComment, isVariant, mainLine,
                      comment});
    }

    DetailRows Fill(int dish = 10) {
        return DishCompositionRows(db(), dish, layout_, QDate::currentDate()).rows;
    }

    // Positions of the layout: 1 name, 2 unit, 3 gross, 4 net, 5 protein, 6 fat,
    // 7 carbohydrates, 8 energy, 9 actual cost, 10 vitamin Т1, 11 planned cost, 12-14 ids.
    static QStringList Texts(const DetailRow& row) {
        QStringList texts;
        for (const DetailCell& cell : row.cells) {
            texts << cell.text;
        }
        return texts;
    }

    ListColumnLayout layout_;
};

// A nested dish given as the variant of another line is labelled as a variant, not as a
// heading of its own lines.
TEST_F(DishCompositionTest, NestedDishVariantIsLabelledAsAVariant) {
    Run({"insert into card_recipes (id, cname, number) values (12, 'Каша', '7')",
         "insert into output (id, id_card_recipe, id_type_eating, output1) values (5, 12, 1, 100)"});
    Line(40, 12, 1, 0, 30, 25);
    Line(41, 12, 11, -1, 20, 20, 0, -1, 40);
    QStringList labels;
    for (const DetailRow& row : Fill(12)) {
        labels << row.cells[1].text;
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("   или Соус №12 (45)")))
        << labels.join(u'|').toStdString();
}

TEST_F(DishCompositionTest, GroupsPerTypeOfEatersWithLinesNestedDishesAndOutputs) {
    ASSERT_EQ(layout_.size(), 15u);
    const DetailRows rows = Fill();
    QStringList names;
    for (const DetailRow& row : rows) {
        names << row.cells[0].text + QLatin1Char('|') + row.cells[1].text;
    }
    const QString expansion(14, QLatin1Char(' '));
    EXPECT_EQ(names, (QStringList{"|ясли", " |Картофель", "|   или Морковь", "|Соус №12 (45):",
                                  "|" + expansion + ">Масло", "|" + expansion + ">Морковь",
                                  "|Подавать тёплым", "|Выход блюда, г", "|сад", " |Картофель",
                                  "|   или Морковь", "|Соус №12 (45):", "|Подавать тёплым",
                                  "|Выход блюда, г"}));

    // Header: short name bold and red, a blank in the cost column.
    EXPECT_TRUE(rows[0].cells[1].bold);
    EXPECT_EQ(rows[0].cells[1].colour, DetailColour::Red);
    EXPECT_EQ(rows[0].cells[9].text, " ");

    // Potato at 200 g: gross 60, net 50, nutrients of 50 g, cost 60 * 0.085, vitamin 120 * 50%.
    EXPECT_EQ(Texts(rows[1]).mid(1), (QStringList{"Картофель", "кг", "60", "50", "1", "0,2", "8",
                                                  "40", "5,10", "60", "", "1", "1", "15"}));
    EXPECT_EQ(rows[1].kind, CompositionLine::Product);

    // The variant: no vitamin row gives 0, no price a blank cost, painted as a variant.
    EXPECT_EQ(rows[2].cells[10].text, "0");
    EXPECT_EQ(rows[2].cells[9].text, "2,40");  // 60 g carrot at 0.04
    EXPECT_EQ(rows[2].cells[4].colour, DetailColour::DarkShadow);
    EXPECT_EQ(rows[2].kind, CompositionLine::Variant);

    // The nested dish: label in both name columns, bold, no gross weight, its cost at 40 g
    // (20 g carrot at 0.04 and butter without price), "-" for vitamins.
    const DetailRow& nested = rows[3];
    EXPECT_EQ(nested.cells[2].text, "Соус №12 (45):");
    EXPECT_TRUE(nested.cells[1].bold);
    EXPECT_EQ(nested.cells[3].text, "");
    EXPECT_EQ(nested.cells[4].text, "40");
    EXPECT_EQ(nested.cells[5].text, "0,8");  // protein 2 per 100 g
    EXPECT_EQ(nested.cells[9].text, "0,80");
    EXPECT_EQ(nested.cells[10].text, "-");
    EXPECT_EQ(nested.kind, CompositionLine::NestedDish);

    // Its lines at 40 g: butter 4/4 without a price shows cost 0, carrot 20/16.
    EXPECT_EQ(Texts(rows[4]).mid(2, 8),
              (QStringList{"кг", "4", "4", "0,04", "3,2", "0,04", "30", "0,00"}));
    EXPECT_EQ(rows[4].cells[10].text, "");
    EXPECT_EQ(Texts(rows[5]).mid(3, 7), (QStringList{"20", "16", "0,16", "0", "1,12", "5,6", "0,80"}));

    // The comment stands on the first product: its unit, its price times no weight, "-" for
    // nutrients and vitamins.
    EXPECT_EQ(Texts(rows[6]).mid(2, 9),
              (QStringList{"кг", "0", "0", "-", "-", "-", "-", "0,00", "-"}));
    EXPECT_EQ(rows[6].cells[1].colour, DetailColour::DarkShadow);
    EXPECT_EQ(rows[6].kind, CompositionLine::Comment);

    // The output of type 1: per-portion values of 200 g of the dish, bold in the caption colour
    // up to the planned cost; actual cost 60 * 0.0847 + 20 * 0.04.
    const DetailRow& output = rows[7];
    EXPECT_EQ(Texts(output).mid(1, 11), (QStringList{"Выход блюда, г", "", "", "200", "6", "4",
                                                     "24", "180", "5,882", "10", "100"}));
    EXPECT_TRUE(output.cells[11].bold);
    EXPECT_EQ(output.cells[11].colour, DetailColour::Caption);
    EXPECT_FALSE(output.cells[12].bold);

    // Type 2 at 250 g: the nested dish has no output for it and is not expanded.
    EXPECT_EQ(rows[9].cells[3].text, "75");
    EXPECT_EQ(rows[13].cells[4].text, "250/50");
    // 75 g potato at 0.0847 and the sauce at 50 g: 25 g carrot at 0.04.
    EXPECT_NEAR(CellNumber(rows[13].cells[9].text), 7.3525, 0.0011);
}

TEST_F(DishCompositionTest, SeasonalLossChangesGrossWeightAndCostOnly) {
    const int otherMonth = (QDate::currentDate().month() - 1 + 6) % 12;
    Run({"update INF set Sezonnost=-1",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, " +
             QString::number(otherMonth) + ", " + QString::number(otherMonth) + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 11, 36)"});
    const DetailRows rows = Fill();
    EXPECT_EQ(rows[1].cells[3].text, "75");    // 60 g raised by the season
    EXPECT_EQ(rows[1].cells[9].text, "6,38");  // 75 * 0.085, in kopecks
    EXPECT_EQ(rows[1].cells[10].text, "60");   // vitamins follow the net weight
}

TEST_F(DishCompositionTest, PriceOfTheLatestCountingLotsRoundedPerBaseUnit) {
    // Potato (60 g gross for type 1) is priced by lot 1 alone: 84.7 per kg gives 0.085 per g.
    EXPECT_EQ(Fill()[1].cells[9].text, "5,10");
    StoreRoundingDigits(2);  // 0.08 per g
    EXPECT_EQ(Fill()[1].cells[9].text, "4,80");
    StoreRoundingDigits(3);
    // A later lot of a receipt that is not approved, and one dated after today, do not count;
    // of two lots of the latest date the higher price counts.
    Run({"insert into receipt (id, rdate, status) values (2, " + Day(-1) + ", 0)",
         "insert into receipt (id, rdate, status) values (3, " + Day(1) + ", -1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (3, 1, 1, 200, 10, 2, 0, 1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (4, 1, 1, 300, 10, 3, 0, 1)",
         "insert into storage (id, id_product, id_ed_izmer, cost, quantity, id_receipt, status, "
         "IDSS) values (5, 1, 1, 95, 10, 1, 0, 1)"});
    EXPECT_EQ(Fill()[1].cells[9].text, "5,70");  // 60 * 0.095
    // Without any counting lot the cost is a blank.
    Run({"delete from storage where id_product=1"});
    EXPECT_EQ(Fill()[1].cells[9].text, " ");
    // An opening lot without its own date counts from 1 January 1990.
    Run({"insert into storage (id, id_product, id_ed_izmer, cost, quantity, status, IDSS) "
         "values (6, 1, 1, 50, 10, -1, 1)"});
    EXPECT_EQ(Fill()[1].cells[9].text, "3,00");
}

TEST_F(DishCompositionTest, DishesWithoutLinesOrOutputsShowTheOutputRowOnly) {
    Run({"insert into card_recipes (id, cname) values (40, 'Пусто')"});
    for (int dish : {40, 11 + 100}) {
        const DetailRows rows = Fill(dish);
        ASSERT_EQ(rows.size(), 1u) << dish;
        EXPECT_EQ(rows[0].cells[1].text, "Выход блюда, г");
        EXPECT_FALSE(rows[0].cells[1].bold);
    }
    // Only types of eaters that are switched off: no header, no lines.
    Run({"update type_eating set status=0"});
    EXPECT_EQ(Fill().size(), 1u);
}

TEST_F(DishCompositionTest, OutputTextsAndAVitaminWithoutAmount) {
    const struct {
        int output2;
        int output3;
        const char* text;
    } cases[] = {{0, 0, "200"}, {50, 0, "200/50"}, {50, 10, "200/50/10"}, {0, 10, "200/0/10"}};
    Run({"delete from card_vitamin"});
    for (const auto& c : cases) {
        db().Execute(QStringLiteral("update output set output2=?, output3=? where id=1"),
                     {jet::Value(c.output2), jet::Value(c.output3)});
        const DetailRows rows = Fill();
        EXPECT_EQ(rows[7].cells[4].text, QString::fromUtf8(c.text));
        EXPECT_EQ(rows[7].cells[5].text, "6");
        EXPECT_EQ(rows[7].cells[10].text, "0");
    }
    Run({"update output set output1=0, output2=0, output3=0 where id=1"});
    const DetailRows rows = Fill();
    ASSERT_EQ(rows.size(), 14u);
    const DetailRow& output = rows[7];
    EXPECT_EQ(output.cells[1].text, "Выход блюда, г");
    EXPECT_EQ(output.cells[4].text, "");
    EXPECT_EQ(output.cells[9].text, "0");
}

}  // namespace
