#include "calc/season_loss.h"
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

}  // namespace
