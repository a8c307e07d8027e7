#include "planmenu/plan_menu_edit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/planmenu/tablet_fixture.h"

namespace {

class StatusRecorder : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { texts << text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QStringList texts;
};

// Menu type 2 "Сад" (by meal): days 11..13; day 11: breakfast Каша (101), Чай (102), lunch
// Суп (103); day 12: breakfast Чай (104). Menu type 3 "Ясли" (by meal): days 21, 22; day 21
// holds Суп (105). Menu type 1 "Основное" (by dish category): days 31, 32; day 31 holds Каша
// (106, category 7) and, with the id of day 12, Чай (12).
class PlanMenuEditTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        SetMainWindowPort(&status);
        Run({"insert into type_menu (id, tname, status, sumdolpotr) values (3, 'Ясли', 2, 0)"});
        AddDay(11, QStringLiteral("День 1"));
        AddDay(12, QStringLiteral("День 2"));
        AddDay(13, QStringLiteral("День 3"));
        AddDay(21, QStringLiteral("День 1"), 3);
        AddDay(22, QStringLiteral("День 2"), 3);
        AddDay(31, QStringLiteral("День 1"), 1);
        AddDay(32, QStringLiteral("День 2"), 1);
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
        Plan(104, 12, 1, 32);
        Plan(105, 21, 2, 31);
        Run(
            {"insert into plan_menu (id, id_day, id_card_recipes, id_type_meal) "
             "values (106, 31, 30, 7)",
             "insert into plan_menu (id, id_day, id_card_recipes) values (12, 31, 32)"});
    }

    // "day meal card" of the rows of `where`, in id order (meal "-" when it has none).
    static QStringList Rows(const QString& where) {
        QStringList rows;
        jet::Recordset set = db().OpenRecordset(
            QStringLiteral("select id_day, id_eating, id_card_recipes from plan_menu where ") +
            where + QStringLiteral(" order by id"));
        for (; !set.EOF_(); set.MoveNext()) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(set.value(0).toInt())
                        .arg(set.value(1).isNull() ? QStringLiteral("-")
                                                   : QString::number(set.value(1).toInt()))
                        .arg(set.value(2).toInt());
        }
        return rows;
    }
    static int DishCount() { return Count(QStringLiteral("select * from plan_menu")); }

    // Makes the engine refuse the statements that touch `table` rows matching `when`.
    static void FailOn(const char* event, const char* when) {
        const QByteArray sql = QByteArray("create trigger refuse before ") + event +
                               " on plan_menu when " + when +
                               " begin select raise(abort, 'refused'); end";
        ASSERT_EQ(sqlite3_exec(db().handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        db().ForgetCachedSchema();
    }

    StatusRecorder status;
};

// A chooser that records what it was offered and answers as told.
struct ScriptedChooser {
    explicit ScriptedChooser(MenuTypeChoice choice) : answer(choice) {}
    MenuTypeChoice answer;
    std::vector<std::int32_t> offered;
    std::int32_t proposed = 0;
    int calls = 0;
    PlanMenuChooser fn() {
        return [this](const std::vector<ChoiceListItem>& items, std::int32_t proposedId) {
            ++calls;
            offered.clear();
            for (const ChoiceListItem& item : items) {
                offered.push_back(item.id);
            }
            proposed = proposedId;
            return answer;
        };
    }
};

TEST_F(PlanMenuEditTest, CopyingADayOffersItsGroupingAndKeepsTheTargetsDishes) {
    ScriptedChooser menu{{true, 3}};
    ScriptedChooser day{{true, 21}};
    const DayCopyResult result = CopyDayToPlanMenu(db(), 11, 2, menu.fn(), day.fn());
    EXPECT_TRUE(result.copied);
    EXPECT_EQ(result.menuTypeId, 3);
    EXPECT_EQ(result.dayId, 21);
    // Only plan menus grouped by meal, the shown one proposed; the source day never offered.
    EXPECT_EQ(menu.offered, std::vector<std::int32_t>({2, 3}));
    EXPECT_EQ(menu.proposed, 2);
    EXPECT_EQ(day.offered, std::vector<std::int32_t>({21, 22}));
    EXPECT_EQ(day.proposed, 21);
    EXPECT_EQ(Rows("id_day=21"), QStringList({"21 2 31", "21 1 30", "21 1 32", "21 2 31"}));
    EXPECT_EQ(Rows("id_day=11").size(), 3);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(PlanMenuEditTest, CopyingADayOfAPlanMenuByCategoryGivesNoMeals) {
    ScriptedChooser menu{{true, 1}};
    ScriptedChooser day{{true, 32}};
    ASSERT_TRUE(CopyDayToPlanMenu(db(), 31, 1, menu.fn(), day.fn()).copied);
    EXPECT_EQ(menu.offered, std::vector<std::int32_t>({1}));
    EXPECT_EQ(Rows("id_day=32"), QStringList({"32 - 32", "32 - 30"}));
    EXPECT_EQ(Value("select id_type_meal from plan_menu where id_day=32 and id_card_recipes=30",
                    "id_type_meal")
                  .toInt(),
              7);
}

TEST_F(PlanMenuEditTest, CopyingADayStopsWithoutWriting) {
    struct Case {
        const char* what;
        std::int32_t sourceDay;
        MenuTypeChoice menuAnswer;
        MenuTypeChoice dayAnswer;
        QStringList messages;
        int dayCalls;
    };
    const Case cases[] = {
        {"a day without dishes",
         13,
         {true, 3},
         {true, 21},
         {"На выбранный день нет данных. Копирование невозможно."},
         0},
        {"the plan-menu choice left", 11, {false, 3}, {true, 21}, {}, 0},
        {"no plan menu chosen",
         11,
         {true, -1},
         {true, 21},
         {"Не был выбран план-меню. Копирование невозможно."},
         0},
        {"the day choice left", 11, {true, 3}, {false, 21}, {}, 1},
        {"no day chosen",
         11,
         {true, 3},
         {true, -1},
         {"Не был выбран плановый день. Копирование невозможно."},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter() = ui::RecordingPresenter();
        const int before = DishCount();
        ScriptedChooser menu{c.menuAnswer};
        ScriptedChooser day{c.dayAnswer};
        EXPECT_FALSE(CopyDayToPlanMenu(db(), c.sourceDay, 2, menu.fn(), day.fn()).copied);
        EXPECT_EQ(DishCount(), before);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(day.calls, c.dayCalls);
    }
}

TEST_F(PlanMenuEditTest, CopyingIntoAPlanMenuWithoutOtherDaysSaysSo) {
    Run({"delete from days where id=22"});
    ScriptedChooser menu{{true, 3}};
    ScriptedChooser day{{true, 22}};
    EXPECT_FALSE(CopyDayToPlanMenu(db(), 21, 3, menu.fn(), day.fn()).copied);
    EXPECT_EQ(day.calls, 0);
    EXPECT_EQ(messages(),
              QStringList({"Не заполнен справочник \"Плановые дни\". Выбор планового дня "
                           "невозможен."}));
}

TEST_F(PlanMenuEditTest, AFailedDayCopyLeavesNothingBehind) {
    FailOn("insert", "new.id_card_recipes=32");
    ScriptedChooser menu{{true, 3}};
    ScriptedChooser day{{true, 22}};
    EXPECT_FALSE(CopyDayToPlanMenu(db(), 11, 2, menu.fn(), day.fn()).copied);
    EXPECT_EQ(Rows("id_day=22"), QStringList());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Произошла непредвиденная ошибка: "));
}

TEST_F(PlanMenuEditTest, MovingARowExchangesTheDishesAndSaysWhereToSelect) {
    // The dishes list of day 11 in list order: 101, 102 (breakfast), 103 (lunch).
    const std::vector<std::int32_t> list = {101, 102, 103};
    struct Case {
        const char* what;
        int position;
        MoveDirection direction;
        int select;
        QStringList rows;  // 101, 102, 103 afterwards
    };
    const Case cases[] = {
        {"first up", 1, MoveDirection::Up, 0, {"11 1 30", "11 1 32", "11 2 31"}},
        {"last down", 3, MoveDirection::Down, 0, {"11 1 30", "11 1 32", "11 2 31"}},
        {"second up", 2, MoveDirection::Up, 1, {"11 1 32", "11 1 30", "11 2 31"}},
        // Across the meal boundary the dishes take their meals with them.
        {"then down over lunch", 2, MoveDirection::Down, 3, {"11 1 32", "11 2 31", "11 1 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowMoveResult result = MovePlanMenuRow(db(), list, c.position, c.direction);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.selectPosition, c.select);
        EXPECT_EQ(Rows("id_day=11"), c.rows);
    }
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(PlanMenuEditTest, MovingWithoutARowOrARowIdChangesNothing) {
    EXPECT_EQ(MovePlanMenuRow(db(), {101, 102}, 0, MoveDirection::Down).selectPosition, 0);
    EXPECT_EQ(messages(), QStringList({"Не выделена строка. Сначала выделите строку, которую "
                                       "нужно переместить."}));
    // A list row without a plan-menu row: nothing changes, the selection still moves.
    EXPECT_EQ(MovePlanMenuRow(db(), {101, 0}, 1, MoveDirection::Down).selectPosition, 2);
    EXPECT_EQ(Rows("id_day=11"), QStringList({"11 1 30", "11 1 32", "11 2 31"}));
}

TEST_F(PlanMenuEditTest, AFailedMoveRollsBothRowsBack) {
    FailOn("update", "old.id=102");
    const RowMoveResult result = MovePlanMenuRow(db(), {101, 102}, 1, MoveDirection::Down);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Rows("id_day=11"), QStringList({"11 1 30", "11 1 32", "11 2 31"}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Произошла непредвиденная ошибка: "));
}

TEST_F(PlanMenuEditTest, DeletingAWholePlanMenuKeepsItsDaysAndOtherMenus) {
    const QString question = QStringLiteral(
        "Удалить план-меню \"Сад\" полностью? Внимание: отменить удаление будет невозможно, все "
        "данные придется вводить заново. Продолжить?");
    presenter().QueueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(DeleteWholePlanMenu(db(), 2, QStringLiteral("Сад")));
    EXPECT_EQ(DishCount(), 7);

    presenter().QueueAnswer(ui::Answer::Ok);
    EXPECT_TRUE(DeleteWholePlanMenu(db(), 2, QStringLiteral("Сад")));
    EXPECT_EQ(Rows("id_day in (11, 12, 13)"), QStringList());
    EXPECT_EQ(DishCount(), 3);
    EXPECT_EQ(Count("select * from days where id_type_menu=2"), 3);
    EXPECT_EQ(status.texts, QStringList({"Идет удаление плана-меню..."}));

    EXPECT_FALSE(DeleteWholePlanMenu(db(), 2, QStringLiteral("Сад")));
    EXPECT_EQ(messages(),
              QStringList({question, question,
                           "Невозможно выполнить операцию. Нет данных в выбранном план-меню."}));
}

TEST_F(PlanMenuEditTest, AFailedWholeMenuDeleteKeepsEveryDish) {
    FailOn("delete", "old.id=104");
    presenter().QueueAnswer(ui::Answer::Ok);
    EXPECT_FALSE(DeleteWholePlanMenu(db(), 2, QStringLiteral("Сад")));
    EXPECT_EQ(DishCount(), 7);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("Произошла непредвиденная ошибка: "));
}

TEST_F(PlanMenuEditTest, DeletingByTabletCell) {
    const QString refused = QStringLiteral(
        "Невозможно выполнить операцию. Для удаления выделите ячейку с блюдом, приемом пищи или "
        "плановым днем.");
    struct Case {
        const char* what;
        TabletCellIds cell;  // card, meal, day, row
        QString text;
        QString question;  // empty: refused
        QStringList day11;
    };
    const Case cases[] = {
        {"an empty cell", {0, 1, 11, 0}, "", "", {"11 1 30", "11 1 32", "11 2 31"}},
        {"a volume line",
         {0, 1, 11, 0},
         "Суммарный объем: 330",
         "",
         {"11 1 30", "11 1 32", "11 2 31"}},
        {"an energy line",
         {0, 1, 11, 0},
         "Калорийность: 100",
         "",
         {"11 1 30", "11 1 32", "11 2 31"}},
        {"no ids", {0, 0, 0, 0}, "x", "", {"11 1 30", "11 1 32", "11 2 31"}},
        {"a dish", {32, 1, 11, 102}, "Чай", "Удалить выбранное блюдо?", {"11 1 30", "11 2 31"}},
        {"a meal",
         {0, 2, 11, 0},
         "Обед",
         "Удалить все блюда из выбранного приема пищи?",
         {"11 1 30"}},
        {"a day", {0, 0, 11, 0}, "День 1", "Удалить все блюда из выбранного дня?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter() = ui::RecordingPresenter(ui::Answer::Yes);
        const DeleteOutcome outcome = DeleteTabletCellDishes(db(), c.cell, c.text);
        EXPECT_EQ(outcome, c.question.isEmpty() ? DeleteOutcome::Refused : DeleteOutcome::Deleted);
        EXPECT_EQ(messages(), QStringList(c.question.isEmpty() ? refused : c.question));
        EXPECT_EQ(Rows("id_day=11"), c.day11);
    }
    EXPECT_EQ(Rows("id_day=12"), QStringList({"12 1 32"}));
    EXPECT_EQ(status.texts.last(), "Удаление выполнено");
}

TEST_F(PlanMenuEditTest, ATabletDeleteAnsweredNoChangesNothing) {
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(DeleteTabletCellDishes(db(), {0, 0, 11, 0}, QStringLiteral("День 1")),
              DeleteOutcome::Refused);
    EXPECT_EQ(DishCount(), 7);
    EXPECT_EQ(status.texts, QStringList({"Отменено пользователем"}));
}

TEST_F(PlanMenuEditTest, DeletingSelectedRows) {
    // No: nothing goes; the question follows the number of rows.
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(DeleteSelectedRows(db(), PlanMenuListKind::Dishes, {101}).outcome,
              DeleteOutcome::Refused);
    presenter().QueueAnswer(ui::Answer::Yes);
    const ListDeleteResult dishes = DeleteSelectedRows(db(), PlanMenuListKind::Dishes, {101, 103});
    EXPECT_EQ(dishes.outcome, DeleteOutcome::Deleted);
    EXPECT_EQ(dishes.deletedCount, 2);
    EXPECT_EQ(Rows("id_day=11"), QStringList({"11 1 32"}));
    // Days: their dishes go, the days stay, and a day's id never names a plan-menu row (row 12
    // of day 31 stays).
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(DeleteSelectedRows(db(), PlanMenuListKind::Days, {12}).deletedCount, 1);
    EXPECT_EQ(Rows("id_day=12"), QStringList());
    EXPECT_EQ(Rows("id_day=31"), QStringList({"31 - 32", "31 - 30"}));
    EXPECT_EQ(Count("select * from days where id=12"), 1);
    EXPECT_EQ(messages(), QStringList({"Удалить выделенную строку?", "Удалить выделенные строки?",
                                       "Удалить выделенную строку?"}));
    EXPECT_EQ(status.texts, QStringList({"Идет удаление строк...", "Удалено строк: 2",
                                         "Идет удаление строк...", "Удалено строк: 1"}));
}

// The report counts the rows that went: all dishes of a day, none for a row already gone.
TEST_F(PlanMenuEditTest, DeletedRowsAreCountedNotTheSelectedIds) {
    struct Case {
        PlanMenuListKind kind;
        std::vector<std::int32_t> ids;
        int deleted;
    };
    const Case cases[] = {
        {PlanMenuListKind::Days, {11}, 3},
        {PlanMenuListKind::Days, {13}, 0},
        {PlanMenuListKind::Dishes, {104, 999}, 1},
    };
    for (const Case& c : cases) {
        status.texts.clear();
        presenter().QueueAnswer(ui::Answer::Yes);
        const ListDeleteResult result = DeleteSelectedRows(db(), c.kind, c.ids);
        EXPECT_EQ(result.outcome, DeleteOutcome::Deleted);
        EXPECT_EQ(result.deletedCount, c.deleted);
        EXPECT_EQ(status.texts.last(), QStringLiteral("Удалено строк: %1").arg(c.deleted));
    }
    EXPECT_EQ(Rows("id_day in (11, 12)"), QStringList());
    EXPECT_EQ(DishCount(), 3);
}

TEST_F(PlanMenuEditTest, AFailedListDeleteKeepsEveryRow) {
    FailOn("delete", "old.id=103");
    presenter().QueueAnswer(ui::Answer::Yes);
    const ListDeleteResult result = DeleteSelectedRows(db(), PlanMenuListKind::Dishes, {101, 103});
    EXPECT_EQ(result.outcome, DeleteOutcome::Failed);
    EXPECT_EQ(Rows("id_day=11").size(), 3);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("Произошла непредвиденная ошибка: "));
    EXPECT_TRUE(messages()[1].endsWith(" Строка не удалена."));
    EXPECT_EQ(status.texts.last(), "Строка не удалена.");
}

}  // namespace
