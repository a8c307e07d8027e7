#include "calc/plan_days.h"
#include "tests/calc/calc_fixture.h"

namespace {

class PlanDaysTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into type_menu (id, tname) values (1, 'Зимнее')",
             "insert into type_menu (id, tname) values (2, 'Летнее')"});
    }

    static QStringList DayNames(int menuType) {
        QStringList names;
        jet::Recordset rows = db().OpenRecordset("select dname from days where id_type_menu=" +
                                                 QString::number(menuType) + " order by id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            names << rows.value(0).toString();
        }
        return names;
    }
};

TEST_F(PlanDaysTest, DaysAreMadeOnlyForAMenuTypeWithoutDays) {
    presenter().QueueInput("3");
    const bool created = CreatePlanDays(db(), 1, 0);
    ASSERT_EQ(presenter().inputs().size(), 1u);
    EXPECT_EQ(presenter().inputs()[0].prompt,
              QStringLiteral("Введите количество дней, на которое Вы будете составлять "
                             "план-меню \"Зимнее\" (например, для 10-дневного меню введите 10)."));
    EXPECT_EQ(presenter().inputs()[0].defaultText, "10");
    EXPECT_EQ(DayNames(1), (QStringList{"День 1", "День 2", "День 3"}));
    EXPECT_TRUE(created);

    EXPECT_FALSE(CreatePlanDays(db(), 1, 5));
    EXPECT_EQ(DayNames(1).size(), 3);
}

TEST_F(PlanDaysTest, AnswersThatAreNoCountMakeNoDays) {
    const struct {
        QString answer;
        QString message;
    } cases[] = {
        {"", ""},
        {"0", "Не введено количество дней!"},
        {"abc", "Количество дней должно быть целым числом от 1 до 32767."},
        {"2,5", "Количество дней должно быть целым числом от 1 до 32767."},
        {"40000", "Количество дней должно быть целым числом от 1 до 32767."},
        {"-2", ""},
    };
    for (const auto& c : cases) {
        const qsizetype before = messages().size();
        presenter().QueueInput(c.answer);
        EXPECT_FALSE(CreatePlanDays(db(), 2, 0));
        EXPECT_EQ(messages().mid(before).join(""), c.message) << c.answer.toStdString();
    }
    EXPECT_EQ(DayNames(2), QStringList());
}

TEST_F(PlanDaysTest, DayAfterCountsPlacesWithoutWrapping) {
    CreatePlanDays(db(), 1, 5);
    CreatePlanDays(db(), 2, 2);
    std::vector<std::int32_t> d;
    jet::Recordset rows =
        db().OpenRecordset("select id from days where id_type_menu=1 order by id");
    for (; !rows.EOF_(); rows.MoveNext()) {
        d.push_back(rows.value(0).toInt());
    }
    const std::int32_t other =
        Value("select id from days where id_type_menu=2 order by id", "id").toInt();
    EXPECT_EQ(PlanDayAfter(db(), d[2], 2, 1), d[4]);
    EXPECT_EQ(PlanDayAfter(db(), d[3], 2, 1), 0);
    EXPECT_EQ(PlanDayAfter(db(), d[4], 0, 1), d[4]);
    EXPECT_EQ(PlanDayAfter(db(), d[0], -1, 1), 0);
    EXPECT_EQ(PlanDayAfter(db(), other, 0, 1), 0);

    // Wrapping goes on from the first day by position, also round more than once.
    EXPECT_EQ(PlanDayAfter(db(), d[3], 2, 1, PastLastDay::Wrap), d[0]);
    EXPECT_EQ(PlanDayAfter(db(), d[4], 11, 1, PastLastDay::Wrap), d[0]);
    EXPECT_EQ(PlanDayAfter(db(), d[1], 2, 1, PastLastDay::Wrap), d[3]);
    EXPECT_EQ(PlanDayAfter(db(), other, 1, 1, PastLastDay::Wrap), 0);
}

}  // namespace
