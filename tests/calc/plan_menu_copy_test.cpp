#include "calc/plan_menu_copy.h"
#include "tests/calc/calc_fixture.h"

namespace {

const QString kNoDays =
    QStringLiteral("У выбранного плана-меню не заполнены плановые дни. Копирование не возможно.");

// Menu type 1 (grouped by meal) has three days of five dishes; 2 (by meal) and 3 (by dish
// category) are empty.
class PlanMenuCopyTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into type_menu (id, tname, status) values (1, 'Осень', 2)",
             "insert into type_menu (id, tname, status) values (2, 'Новое', 2)",
             "insert into type_menu (id, tname, status) values (3, 'Категории', 1)"});
        for (int day = 1; day <= 3; ++day) {
            db().Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?,?,1)"),
                {day, QStringLiteral("День %1").arg(day)});
            for (int dish = 1; dish <= 5; ++dish) {
                db().Execute(QStringLiteral("insert into plan_menu (id_day, id_eating, "
                                            "id_card_recipes, id_type_meal) values (?,?,?,?)"),
                             {day, dish % 3, 10 * day + dish, dish});
            }
        }
    }

    // "day name: meal/card/category ..." of a menu type, days and dishes in order.
    static QStringList Content(int menuType) {
        QStringList content;
        jet::Recordset rows = db().OpenRecordset(
            "select dname, id_eating, id_card_recipes, id_type_meal from days as d, plan_menu as p "
            "where p.id_day=d.id and d.id_type_menu=" +
            QString::number(menuType) + " order by d.id, p.id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            content << QStringLiteral("%1:%2/%3/%4")
                           .arg(rows.value(0).toString(), rows.value(1).toString(),
                                rows.value(2).toString(), rows.value(3).toString());
        }
        return content;
    }

    // Counts the openings of the eater types' reference the copy asks for.
    int opened = 0;
    const EaterTypesOpener openEaterTypes = [this] { ++opened; };
};

TEST_F(PlanMenuCopyTest, ChosenPlanMenuIsCopiedDayByDay) {
    std::vector<ChoiceListItem> offered;
    presenter().QueueAnswer(ui::Answer::Yes);
    const bool copied = CopyPlanMenu(
        db(), 2,
        [&](const std::vector<ChoiceListItem>& items) {
            offered = items;
            return MenuTypeChoice{true, items.front().id};
        },
        openEaterTypes);
    ASSERT_TRUE(copied);
    ASSERT_EQ(offered.size(), 1u);  // the same grouping, the target left out
    EXPECT_EQ(offered.front().id, 1);
    EXPECT_EQ(Content(2), Content(1));
    EXPECT_EQ(Content(2).size(), 15);
    EXPECT_EQ(Count("select * from plan_menu where id_day<=3"), 15);  // the source unchanged
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages().front().startsWith(QStringLiteral("Добавление (копирование) выполнено.")));
    EXPECT_EQ(opened, 1);  // answered Yes
}

TEST_F(PlanMenuCopyTest, LeftOrEmptyChoicesCopyNothing) {
    const struct {
        MenuTypeChoice choice;
        QStringList messages;
    } cases[] = {
        {{false, 1}, {}},
        {{true, -1}, {"Не был выбран план-меню. Заполнение плана-меню невозможно."}},
        {{true, 3}, {kNoDays}},
    };
    for (const auto& c : cases) {
        const qsizetype before = messages().size();
        EXPECT_FALSE(CopyPlanMenu(
            db(), 2, [&](const std::vector<ChoiceListItem>&) { return c.choice; }, openEaterTypes));
        EXPECT_EQ(messages().mid(before), c.messages);
    }
    EXPECT_EQ(Count("select * from days"), 3);
    EXPECT_EQ(opened, 0);
}

TEST_F(PlanMenuCopyTest, CopiedTypeTakesTheSourceGroupingAndSkipsDaysItHas) {
    Run({"insert into days (id, dname, id_type_menu) values (9, 'День 2', 3)"});
    ASSERT_TRUE(CopyPlanMenuDays(db(), 1, 3, openEaterTypes));
    EXPECT_EQ(opened, 0);  // the recommendation not taken
    EXPECT_EQ(Value("select * from type_menu where id=3", "status").toInt(), 2);
    EXPECT_EQ(Count("select * from days where id_type_menu=3"), 3);
    EXPECT_EQ(Count("select * from plan_menu where id_day=9"), 0);
    EXPECT_EQ(Content(3).size(), 10);

    // Every day is there already: nothing done, no success message.
    const qsizetype before = messages().size();
    EXPECT_FALSE(CopyPlanMenuDays(db(), 1, 3, openEaterTypes));
    EXPECT_EQ(messages().size(), before);

    EXPECT_FALSE(CopyPlanMenuDays(db(), 2, 3, openEaterTypes));
    EXPECT_EQ(messages().last(), kNoDays);
}

TEST_F(PlanMenuCopyTest, FailedCopyKeepsNothingAndSaysSo) {
    Run({"drop table plan_menu"});
    EXPECT_FALSE(CopyPlanMenuDays(db(), 1, 2, openEaterTypes));
    EXPECT_EQ(Count("select * from days where id_type_menu=2"), 0);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages().front().startsWith(QStringLiteral("Копирование плана-меню не выполнено: ")));
}

}  // namespace
