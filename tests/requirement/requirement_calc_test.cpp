#include "requirement/requirement_calc.h"
#include "common/main_window_port.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

class StatusTexts : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts << text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

// Balances of today: potatoes 3 kg and 250 g, of which 1 kg went by the expense of the day
// menu's approved requirement (left out), 0.5 kg by an expense later today and 0.25 kg
// tomorrow; carrots 0.75 kg in store 2; 30 eggs; 2.5 kg of egg mass; 1 kg of sugar.
class RequirementCalcTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        AddLot(1, 1, 1, 3);
        AddLot(2, 1, 3, 250);
        AddLot(3, 4, 2, 30);
        AddLot(4, 5, 1, 2.5);
        AddLot(5, 6, 1, 1);
        AddLot(6, 3, 1, 0.75, 2);
        AddExpense(5, 1, 1);
        AddExpense(6, 1, 0.5, 0, "18:00:00");
        AddExpense(7, 1, 0.25, 1);
        Run({"insert into menutr (idm, status, id_ex) values (1, -1, 5)",
             "insert into menutm (idm, id_day_menu) values (1, 1)"});
        SetMainWindowPort(&status_);
    }
    void TearDown() override {
        SetMainWindowPort(nullptr);
        RequirementTest::TearDown();
    }
    StatusTexts status_;
};

TEST_F(RequirementCalcTest, ComputesALinePerDishTypeOfEatersAndProduct) {
    Run({"update type_menu set status=2 where id=1"});
    ASSERT_TRUE(ComputeAndPublish(db()).done());
    EXPECT_TRUE(RequirementIsNew);
    EXPECT_EQ(ExcludedExpenseId, 5);
    EXPECT_EQ(MenuTypeStatus, 2);
    // Nested cards' products under the outer dish; eggs in pieces and egg mass in kilograms go
    // up to whole units; the types of eaters without eaters give nothing; sugar is used only by
    // a type of eaters switched off, so the balances do not know it.
    EXPECT_EQ(Lines(WorkingCopyId), (QStringList{
                                        "10/1/1/1: 60 45 1.2 0.9 150 2.75",
                                        "10/1/1/2: 7.5 7.5 0.15 0.15 150 0",
                                        "10/1/1/3: 15 15 0.3 0.3 150 0.75",
                                        "10/2/1/1: 80 60 0.8 0.6 200 2.75",
                                        "10/2/1/2: 10 10 0.1 0.1 200 0",
                                        "10/2/1/3: 20 20 0.2 0.2 200 0.75",
                                        "13/1/2/5: 13 10 1 1 100 2",
                                        "13/1/2/4: 40 36 25 23 100 30",
                                        "14/3/2/6: 20 20 0.1 0.1 200 0",
                                        "10/1/2/1: 60 45 0.24 0.18 150 2.75",
                                        "10/1/2/2: 7.5 7.5 0.03 0.03 150 0",
                                        "10/1/2/3: 15 15 0.06 0.06 150 0.75",
                                    }));
    const QString copy = QString::number(WorkingCopyId);
    jet::Recordset header = db().OpenRecordset("select * from menutr1 where idm1=" + copy);
    EXPECT_EQ(header.value(QStringLiteral("date")).toDate(), QDate::currentDate());
    EXPECT_EQ(header.value(QStringLiteral("date_m")).toDate(), QDate::currentDate());
    EXPECT_EQ(header.value(QStringLiteral("stoim")).toDouble(), 123.5);
    EXPECT_EQ(header.value(QStringLiteral("nom_m")).toString(), "7");
    EXPECT_EQ(header.value(QStringLiteral("status")).toInt(), 0);
    EXPECT_EQ(header.value(QStringLiteral("id_ex")).toInt(), 0);
    EXPECT_EQ(header.value(QStringLiteral("nk")).toInt(), 1);
    EXPECT_EQ(Value("select * from menutm1 where idm1=" + copy, "id_day_menu").toInt(), 1);
    EXPECT_EQ(Value("select * from menutm1 where idm1=" + copy, "idskl").toInt(), 0);
    EXPECT_EQ(status_.texts.size(), 8);
    EXPECT_EQ(status_.texts.back(), "Идет расчет данных для меню-требования... Подождите...");
}

TEST_F(RequirementCalcTest, SeasonalLossRaisesTheGrossQuantitiesOnly) {
    // Potatoes lose 20% at best and 40% in the current month.
    const int month = QDate::currentDate().month() - 1;
    Run({"update inf set Sezonnost=-1",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, " +
             QString::number((month + 6) % 12) + ", " + QString::number((month + 6) % 12) + ", 20)",
         "insert into sezon (id_product, mes_n, mes_o, proz) values (1, 0, 11, 40)"});
    ASSERT_TRUE(ComputeAndPublish(db(), true).done());
    EXPECT_EQ(Lines(WorkingCopyId).front(), "10/1//1: 80 45 1.6 0.9 150 2.75");
    EXPECT_TRUE(status_.texts.isEmpty());
}

TEST_F(RequirementCalcTest, CopiesAreNumberedOnFromTheHighest) {
    Run({"update quantity_eating set quantity=0"});
    ASSERT_TRUE(ComputeAndPublish(db()).done());
    const std::int32_t first = WorkingCopyId;
    Run({"update menutr1 set nk=3"});
    ASSERT_TRUE(ComputeAndPublish(db()).done());
    EXPECT_NE(WorkingCopyId, first);
    EXPECT_EQ(Number("select * from menutr1 where idm1=" + QString::number(WorkingCopyId), "nk"),
              4);
    // Without eaters: a header and its link, no lines.
    EXPECT_EQ(Rows("menutm1"), 2);
    EXPECT_EQ(Rows("menutr_point1"), 0);
}

TEST_F(RequirementCalcTest, AFailureWritesNothing) {
    const struct {
        const char* change;
        std::int32_t dayMenu;
        QString failure;  // empty: the database's own description
    } cases[] = {
        {nullptr, 9, "Меню на день не найдено."},
        {"CREATE TRIGGER refuse BEFORE INSERT ON menutr_point1 WHEN NEW.id_product=5 BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END",
         1,
         {}},
        {"update ed_izmer set koef=0.4 where id=2", 1,
         "у единицы измерения \"шт\" продукта \"Яйцо\" не задан вес в граммах."},
    };
    for (const auto& c : cases) {
        if (c.change != nullptr) {
            RunUnderTheLayer(c.change);
        }
        RequirementDayMenuId = c.dayMenu;
        WorkingCopyId = 77;
        const WorkingCopyResult outcome = ComputeAndPublish(db());
        ASSERT_FALSE(outcome.done()) << c.dayMenu;
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(outcome.failure, c.failure);
        }
        EXPECT_EQ(WorkingCopyId, 77);
        EXPECT_FALSE(RequirementIsNew);
        for (const QString table : {"menutr1", "menutm1", "menutr_point1"}) {
            EXPECT_EQ(Rows(table), 0) << table.toStdString();
        }
    }
}

}  // namespace
