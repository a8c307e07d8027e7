#include "calc/season_loss.h"
#include "db/further_table_seeds.h"
#include "tests/calc/calc_fixture.h"

namespace {

using SeasonLossTest = CalcTest;

const QString kSeeded = QStringLiteral(
    "Проверьте, пожалуйста, справочник \"Сезонные проценты потерь\" на ввод корректных данных, "
    "если Вы будете использовать при расчетах сезонность.");

TEST_F(SeasonLossTest, SeededPotatoPeriodsRaiseQuantitiesForTheAskedDate) {
    Run({"insert into products (id, pname) values (1, 'Картофель молодой')",
         "insert into products (id, pname) values (2, 'Морковь и свекла')",
         "insert into products (id, pname) values (3, 'Молоко')"});
    CheckSeasonLossTable(db());
    EXPECT_EQ(messages(), QStringList{kSeeded});
    EXPECT_EQ(Count("select * from sezon where id_product=1"), 5);
    EXPECT_EQ(Count("select * from sezon where id_product=2"), 4);
    EXPECT_EQ(Count("select * from sezon where id_product=3"), 0);

    const struct {
        QDate date;
        double expected;
    } cases[] = {
        {QDate(2030, 4, 15), 133.33},  // 40 % in spring against the lowest 20 %
        {QDate(2030, 8, 1), 100},
        {QDate(2031, 12, 31), 114.29},
        {QDate(2030, 1, 31), 123.08},  // 35 %, although today may be in another season
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), c.date, 1, 100), c.expected)
            << c.date.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), QDate(2030, 4, 15), 3, 12.345), 12.345);

    // A reference that has rows is never seeded again.
    Run({"delete from sezon where id_product=2"});
    CheckSeasonLossTable(db());
    EXPECT_EQ(Count("select * from sezon"), 5);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(SeasonLossTest, PeriodsCrossingTheNewYearOrOfTotalLossNeverApply) {
    Run({"insert into products (id, pname) values (1, 'Свекла')",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 10, 1, 30)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 5, 5, 100)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 0, 10)"});
    // December: no period holds it, so the net weight of the lowest loss is left.
    EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), QDate(2030, 12, 5), 1, 50), 45);
    EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), QDate(2030, 6, 5), 1, 50), 50);
    EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), QDate(2030, 1, 5), 1, 50), 50);

    Run({"delete from sezon", "delete from products"});
    CheckSeasonLossTable(db());  // nothing matches: no rows, no message
    EXPECT_EQ(messages(), QStringList());
}

// The root-vegetable period is stored as months 8 to 12, in files seeded now and in files of
// earlier versions alike: 12 is December, so autumn quantities are raised, never reduced.
TEST_F(SeasonLossTest, AnEndMonthOfTwelveIsDecember) {
    Run({"insert into products (id, pname) values (1, 'Морковь')",
         "insert into products (id, pname) values (2, 'Свекла столовая')", "delete from sezon"});
    WriteSeedRows(db(), TableDefinition{QStringLiteral("sezon"), {}, {}, {}, {}});
    EXPECT_EQ(Count("select * from sezon where id_product=1 and mes_o=12"), 1);
    // Beets as an older file holds them, written by hand.
    Run({"delete from sezon where id_product=2",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (2, 8, 12, 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (2, 0, 7, 25)"});
    const struct {
        QDate date;
        double expected;
    } cases[] = {
        {QDate(2030, 10, 15), 100},  // the lowest loss, 20 %, is October's own
        {QDate(2030, 12, 31), 100},   {QDate(2030, 9, 1), 100},
        {QDate(2030, 8, 31), 106.67},  // 25 % in summer against the lowest 20 %
        {QDate(2030, 1, 10), 106.67},
    };
    for (const std::int32_t product : {1, 2}) {
        for (const auto& c : cases) {
            EXPECT_DOUBLE_EQ(ApplySeasonLoss(db(), c.date, product, 100), c.expected)
                << product << " " << c.date.toString().toStdString();
        }
    }
}

}  // namespace
