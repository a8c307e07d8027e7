/*
 * Loads a stored requirement into a working copy through LoadAndPublish and checks the copied
 * lines, header and stock balances, then the failures that must leave the working tables empty.
 * The inputs are globals, the day menu and requirement ids, and the results come back partly in
 * globals too, such as WorkingCopyId, so each test sets them before loading.
 */
#include "requirement/requirement_load.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// Requirement 3 of day menu 1, approved and executed by expense 8, stored for store 3 with a
// date of its own; two of its lines were stored without net quantities. Potatoes: 1.25 kg and
// 300.4 g in store 3 (0.25 kg issued by expense 8), 5 kg in store 1; no eggs.
class RequirementLoadTest : public RequirementTest {
protected:
    // The base SetUp must run first: it creates the products, units and day menu 1 used here, and
    // resets the globals changed at the end.
    void SetUp() override {
        RequirementTest::SetUp();
        AddLot(1, 1, 1, 1.25, 3);
        AddLot(2, 1, 3, 300.4, 3);
        AddLot(7, 1, 1, 5, 1);
        AddExpense(8, 1, 0.25);
        Run({"insert into menutr (idm, [date], date_m, status, id_ex, nom_m, stoim) values (3, " +
                 Day(-1) + ", " + Day(-1) + ", -1, 8, '7', 99.25)",
             "insert into menutm (idm, id_day_menu, idskl) values (3, 1, 3)",
             "insert into menutr_point (idm, id_product, id_type_eating, id_eating, id_card, kol, "
             "kolv, output, kolN, kolNv) values (3, 1, 1, 1, 10, 60, 1.2, 150, null, null)",
             "insert into menutr_point (idm, id_product, id_type_eating, id_eating, id_card, kol, "
             "kolv, output, kolN, kolNv) values (3, 4, 1, 2, 13, 40, 25, 100, 36, 23)",
             "insert into menutr_point (idm, id_product, id_type_eating, id_eating, id_card, kol, "
             "kolv, output, kolN, kolNv) values (3, 1, 2, 1, 10, 80, 0.8, 200, 60, 0.6)"});
        CurrentRecordId = 3;
        // A value unlike the 0 of the base fixture, so the test can tell that loading leaves it
        // alone.
        MenuTypeStatus = 7;
    }
};

TEST_F(RequirementLoadTest, CopiesTheStoredRequirementWithBalancesOfItsStore) {
    const struct {
        const char* store;
        int storeKept;
        // In store 3, 1250 g + 300.4 g = 1550.4 g gives 1550 whole grams, or 1.55 kg. Subtracting
        // expense 8 would give 1.3. Without a store the 5 kg lot joins in: 6.55.
        const char* potatoes;  // whole grams over the factor
    } cases[] = {
        {"3", 3, "1.55"},     // 1550.4 g: its own expense left out
        {"null", 0, "6.55"},  // every store
    };
    for (const auto& c : cases) {
        Run({QStringLiteral("update menutm set idskl=") + c.store});
        ASSERT_TRUE(LoadAndPublish(db()).done());
        EXPECT_FALSE(RequirementIsNew);
        EXPECT_EQ(ExcludedExpenseId, 8);
        EXPECT_EQ(MenuTypeStatus, 7);
        const QString potatoes = QString::fromLatin1(c.potatoes);
        // Net quantities stored as null arrive as 0, and the eggs, which have no lot, get balance
        // 0. Lines keep their stored order.
        EXPECT_EQ(Lines(WorkingCopyId), (QStringList{"10/1/1/1: 60 0 1.2 0 150 " + potatoes,
                                                     "13/1/2/4: 40 36 25 23 100 0",
                                                     "10/2/1/1: 80 60 0.8 0.6 200 " + potatoes}));
        const QString copy = QString::number(WorkingCopyId);
        jet::Recordset header = db().OpenRecordset("select * from menutr1 where idm1=" + copy);
        // Both dates were stored as yesterday but come back as today, the date of day menu 1.
        EXPECT_EQ(header.value(QStringLiteral("date")).toDate(), QDate::currentDate());
        EXPECT_EQ(header.value(QStringLiteral("date_m")).toDate(), QDate::currentDate());
        EXPECT_EQ(header.value(QStringLiteral("stoim")).toDouble(), 99.25);
        EXPECT_EQ(header.value(QStringLiteral("status")).toInt(), -1);
        EXPECT_EQ(header.value(QStringLiteral("id_ex")).toInt(), 8);
        EXPECT_EQ(header.value(QStringLiteral("nom_m")).toString(), "7");
        EXPECT_EQ(Value("select * from menutm1 where idm1=" + copy, "idskl").toInt(), c.storeKept);
        EXPECT_EQ(Value("select * from menutm1 where idm1=" + copy, "id_day_menu").toInt(), 1);
    }
    // Loading twice leaves the stored lines as they were.
    EXPECT_EQ(Rows("menutr_point"), 3);
}

TEST_F(RequirementLoadTest, ARequirementOrDayMenuNoLongerThereOrUndatedWritesNothing) {
    // Day menu 2 has no date. Linking requirement 3 to it leaves the missing date as the obstacle
    // in the third case.
    Run({"insert into day_menu (id, id_type_menu) values (2, 1)",
         "insert into menutm (idm, id_day_menu, idskl) values (3, 2, 3)"});
    const struct {
        std::int32_t dayMenu;
        std::int32_t requirement;
        QString failure;
    } cases[] = {
        {1, 4, "Меню-требование не найдено."},
        {9, 3, "Меню на день не найдено."},
        {2, 3, "У меню на день не указана дата."},
    };
    for (const auto& c : cases) {
        RequirementDayMenuId = c.dayMenu;
        CurrentRecordId = c.requirement;
        EXPECT_EQ(LoadAndPublish(db()).failure, c.failure);
        EXPECT_EQ(WorkingCopyId, 0);
        // Counts cannot be negative, so a zero sum means all three tables are empty.
        EXPECT_EQ(Rows("menutr1") + Rows("menutm1") + Rows("menutr_point1"), 0);
    }
}

}  // namespace
