#include "requirement/balance_refresh.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// Working copy 5 of day menu 1 with two potato lines and an egg line; copy 6 of another window
// with a potato line. Potatoes: 1.25 kg and 300.4 g in store 3, of which expense 8 issued
// 0.25 kg today; 5 kg in store 1, of which 1 kg went later today and 2 kg go tomorrow.
class BalanceRefreshTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        AddLot(1, 1, 1, 1.25, 3);
        AddLot(2, 1, 3, 300.4, 3);
        AddLot(7, 1, 1, 5, 1);
        AddExpense(8, 1, 0.25);
        AddExpense(9, 7, 1, 0, "18:00:00");
        AddExpense(10, 7, 2, 1);
        Run({"insert into menutr1 (idm1, nk) values (5, 1)",
             "insert into menutr1 (idm1, nk) values (6, 2)",
             "insert into menutr_point1 (idm1, id_product, ost) values (5, 1, 7)",
             "insert into menutr_point1 (idm1, id_product, ost) values (5, 4, 7)",
             "insert into menutr_point1 (idm1, id_product, ost) values (5, 1, 7)",
             "insert into menutr_point1 (idm1, id_product, ost) values (6, 1, 99)"});
    }
    static QStringList Balances() {
        QStringList balances;
        jet::Recordset rows = db().OpenRecordset("select * from menutr_point1 order by idmp1");
        for (; !rows.EOF_(); rows.MoveNext()) {
            balances << rows.value(QStringLiteral("ost")).toString();
        }
        return balances;
    }
};

TEST_F(BalanceRefreshTest, EveryLineTakesItsProductsBalanceInWholeGrams) {
    const struct {
        std::int32_t store;
        std::int32_t excluded;
        const char* potatoes;
    } cases[] = {
        {3, 8, "1.55"},  // 1250 g and 300.4 g
        {3, 0, "1.3"},
        {0, 8, "5.55"},  // and 4 kg left in store 1 by the end of today
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RefreshRequirementBalances(db(), {5, 1, c.store, c.excluded}).done());
        const QString potatoes = QString::fromLatin1(c.potatoes);
        EXPECT_EQ(Balances(), (QStringList{potatoes, "0", potatoes, "99"})) << c.potatoes;
    }
}

TEST_F(BalanceRefreshTest, AFailureChangesNoBalance) {
    RunUnderTheLayer(
        "CREATE TRIGGER refuse BEFORE UPDATE ON menutr_point1 WHEN "
        "NEW.id_product=1 AND NEW.ost>0 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(RefreshRequirementBalances(db(), {5, 1, 3, 8}).done());
    EXPECT_EQ(RefreshRequirementBalances(db(), {5, 9, 3, 8}).failure, "Меню на день не найдено.");
    EXPECT_EQ(Balances(), (QStringList{"7", "7", "7", "99"}));
}

}  // namespace
