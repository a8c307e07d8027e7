#include "planmenu/tablet_edit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/shared_state.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

const QString kRepeatQuestion = QStringLiteral(
    "Блюдо включено в План-меню в предыдущие или последующие два дня. Все равно добавить?");

// Five planned days 11..15. Day 11: breakfast Каша (101), Чай (102); lunch Суп (103).
// Day 12: breakfast Чай (104).
class TabletEditTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        for (int day = 11; day <= 15; ++day) {
            AddDay(day, QStringLiteral("День %1").arg(day - 10));
        }
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
        Plan(104, 12, 1, 32);
    }

    // "day meal card" of every row, in id order; the first four with their ids.
    static QStringList Rows() {
        QStringList rows;
        jet::Recordset set = db().OpenRecordset(QStringLiteral(
            "select id, id_day, id_eating, id_card_recipes from plan_menu order by id"));
        for (; !set.EOF_(); set.MoveNext()) {
            const int id = set.value(0).toInt();
            rows << (id <= 104 ? QStringLiteral("%1:").arg(id) : QString()) +
                        QStringLiteral("%1 %2 %3")
                            .arg(set.value(1).toInt())
                            .arg(set.value(2).toInt())
                            .arg(set.value(3).toInt());
        }
        return rows;
    }
    static QString Row(std::int32_t id) {
        jet::Recordset set = db().OpenRecordset(
            QStringLiteral("select id_day, id_eating, id_card_recipes from plan_menu where id=?"),
            {jet::Value(id)});
        return set.EOF_() ? QString()
                          : QStringLiteral("%1 %2 %3")
                                .arg(set.value(0).toInt())
                                .arg(set.value(1).toInt())
                                .arg(set.value(2).toInt());
    }
    static TabletEditContext Context(bool repeatCheck = false) { return {2, repeatCheck}; }
};

TEST_F(TabletEditTest, PastingACopy) {
    struct Case {
        const char* what;
        TabletCellIds held;
        TabletCellIds target;
        QStringList added;  // "day meal card"
        QString selected;
    };
    const Case cases[] = {
        // A dish on a day caption lands in its own meal; on a meal cell, in that meal.
        {"dish on a day caption", {30, 1, 11, 101}, {0, 0, 13, 0}, {"13 1 30"}, "13 1 30"},
        {"dish on a lunch cell", {30, 1, 11, 101}, {0, 2, 13, 0}, {"13 2 30"}, "13 2 30"},
        // A meal goes after the target meal's dishes; a day keeps its meals.
        {"meal on a dish of breakfast", {0, 1, 11, 0}, {32, 1, 12, 104},
         {"12 1 30", "12 1 32"}, "12 1 32"},
        {"day anywhere in another day", {0, 0, 11, 0}, {0, 2, 14, 0},
         {"14 1 30", "14 1 32", "14 2 31"}, "14 1 30"},
    };
    for (const Case& c : cases) {
        Run({"delete from plan_menu where id > 104"});
        const TabletEditResult result = PasteCopiedCell(db(), Context(), c.held, c.target);
        EXPECT_EQ(result.outcome, TabletEditOutcome::Written) << c.what;
        EXPECT_EQ(Rows().mid(4), c.added) << c.what;
        EXPECT_EQ(Row(result.selectRowId), c.selected) << c.what;
    }
    // Neither a meal nor a day asks about repeats, even with the check on.
    Run({"delete from plan_menu where id > 104"});
    PasteCopiedCell(db(), Context(true), {0, 0, 11, 0}, {0, 0, 13, 0});
    EXPECT_EQ(Rows().size(), 7);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(TabletEditTest, PastedDishIsRefusedTwiceInOneMealAndAsksAboutRepeats) {
    // Чай is already in day 12's breakfast.
    TabletEditResult result = PasteCopiedCell(db(), Context(), {32, 1, 11, 102}, {0, 1, 12, 0});
    EXPECT_EQ(result.outcome, TabletEditOutcome::Refused);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(Rows().size(), 4);

    // Каша on day 13 stands two days from day 11: the question, answered No, then Yes.
    presenter().QueueAnswer(ui::Answer::No);
    result = PasteCopiedCell(db(), Context(true), {30, 1, 11, 101}, {0, 1, 13, 0});
    EXPECT_EQ(result.outcome, TabletEditOutcome::Refused);
    EXPECT_EQ(messages().last(), kRepeatQuestion);
    EXPECT_EQ(Rows().size(), 4);
    presenter().QueueAnswer(ui::Answer::Yes);
    result = PasteCopiedCell(db(), Context(true), {30, 1, 11, 101}, {0, 1, 13, 0});
    EXPECT_EQ(result.outcome, TabletEditOutcome::Written);
    EXPECT_EQ(Rows().size(), 5);
    // Without the check nothing is asked.
    const int asked = messages().size();
    result = PasteCopiedCell(db(), Context(false), {30, 1, 11, 101}, {0, 2, 13, 0});
    EXPECT_EQ(result.outcome, TabletEditOutcome::Written);
    EXPECT_EQ(messages().size(), asked);
}

TEST_F(TabletEditTest, MovingADish) {
    struct Case {
        const char* what;
        TabletCellIds held;
        TabletCellIds target;
        QStringList rows;
        std::int32_t selected;
    };
    const Case cases[] = {
        // Onto a dish with a smaller id: the two rows exchange their contents.
        {"onto an earlier dish", {31, 2, 11, 103}, {30, 1, 11, 101},
         {"101:11 1 31", "102:11 1 32", "103:11 1 30", "104:12 1 32"}, 101},
        // Onto a later dish or an empty place: the row changes day and meal only.
        {"onto a later dish", {30, 1, 11, 101}, {32, 1, 12, 104},
         {"101:12 1 30", "102:11 1 32", "103:11 2 31", "104:12 1 32"}, 101},
        {"onto an empty lunch place", {30, 1, 11, 101}, {0, 2, 14, 0},
         {"101:14 2 30", "102:11 1 32", "103:11 2 31", "104:12 1 32"}, 101},
        {"onto a day caption", {31, 2, 11, 103}, {0, 0, 15, 0},
         {"101:11 1 30", "102:11 1 32", "103:15 2 31", "104:12 1 32"}, 103},
    };
    for (const Case& c : cases) {
        Run({"delete from plan_menu"});
        Plan(101, 11, 1, 30);
        Plan(102, 11, 1, 32);
        Plan(103, 11, 2, 31);
        Plan(104, 12, 1, 32);
        const TabletEditResult result = MoveHeldDish(db(), Context(), c.held, c.target, false);
        EXPECT_EQ(result.outcome, TabletEditOutcome::Written) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_EQ(result.selectRowId, c.selected) << c.what;
    }
    EXPECT_EQ(messages(), QStringList());
}

// Moving Каша to lunch of its own day: a drag leaves the row out of the repeat count, a
// cut-and-paste counts it and so asks.
TEST_F(TabletEditTest, MoveAsksAboutRepeatsOnlyWhenTheHeldRowCounts) {
    EXPECT_EQ(MoveHeldDish(db(), Context(true), {30, 1, 11, 101}, {0, 2, 11, 0}, false).outcome,
              TabletEditOutcome::Written);
    EXPECT_EQ(messages(), QStringList());
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(MoveHeldDish(db(), Context(true), {30, 2, 11, 101}, {0, 1, 11, 0}, true).outcome,
              TabletEditOutcome::Refused);
    EXPECT_EQ(messages(), QStringList({kRepeatQuestion}));
    // Чай cannot join the breakfast of day 12, which has it already.
    EXPECT_EQ(MoveHeldDish(db(), Context(), {32, 1, 11, 102}, {0, 1, 12, 0}, false).outcome,
              TabletEditOutcome::Refused);
    EXPECT_EQ(Rows(), QStringList({"101:11 2 30", "102:11 1 32", "103:11 2 31", "104:12 1 32"}));
}

// Dropped on an earlier dish of its own meal the held row is the only one with its dish there:
// it never blocks itself, whatever copy flag another window left behind.
TEST_F(TabletEditTest, ADishReorderedWithinItsMealDoesNotBlockItself) {
    CopyRowFlag = true;
    const TabletEditResult result =
        MoveHeldDish(db(), Context(), {32, 1, 11, 102}, {30, 1, 11, 101}, false);
    CopyRowFlag = false;
    EXPECT_EQ(result.outcome, TabletEditOutcome::Written);
    EXPECT_EQ(Rows(), QStringList({"101:11 1 32", "102:11 1 30", "103:11 2 31", "104:12 1 32"}));
    EXPECT_EQ(messages(), QStringList());
}

// A row deleted since the tablet was filled (another window, another plan-menu window) is
// not moved "successfully": nothing is written and the user is told to refresh.
TEST_F(TabletEditTest, MovingARowThatIsGoneWritesNothingAndSaysSo) {
    struct Case {
        const char* what;
        TabletCellIds held;
        TabletCellIds target;
    };
    const Case cases[] = {
        {"held row gone, onto an empty place", {30, 1, 11, 199}, {0, 2, 14, 0}},
        {"held row gone, onto a day caption", {30, 1, 11, 199}, {0, 0, 14, 0}},
        {"held row gone, exchanged with an earlier dish", {31, 2, 11, 199}, {30, 1, 11, 101}},
        {"target row gone, exchanged", {31, 2, 11, 103}, {30, 1, 11, 99}},
    };
    const QStringList before = Rows();
    for (const Case& c : cases) {
        const int shown = messages().size();
        const TabletEditResult result = MoveHeldDish(db(), Context(), c.held, c.target, false);
        EXPECT_EQ(result.outcome, TabletEditOutcome::RowGone) << c.what;
        EXPECT_EQ(result.selectRowId, 0) << c.what;
        EXPECT_EQ(Rows(), before) << c.what;
        ASSERT_EQ(messages().size(), shown + 1) << c.what;
        EXPECT_EQ(messages().last(), "Не найдена редактируемая запись. Обновите окно (F5), "
                                     "выделите другую строку.")
            << c.what;
    }
}

// The pasted dish is selected by its own key, also when the insert made a row with a higher one.
TEST_F(TabletEditTest, PastedDishIsSelectedByTheKeyOfItsOwnRow) {
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger shadow after insert on plan_menu when new.id_day=13 "
                           "begin insert into plan_menu (id, id_day, id_eating, id_card_recipes) "
                           "values (new.id + 100, 15, 2, 31); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().ForgetCachedSchema();
    const TabletEditResult result =
        PasteCopiedCell(db(), Context(), {30, 1, 11, 101}, {0, 1, 13, 0});
    ASSERT_EQ(result.outcome, TabletEditOutcome::Written);
    EXPECT_EQ(Row(result.selectRowId), "13 1 30");
}

TEST_F(TabletEditTest, FailedPasteRollsBackAndSaysSo) {
    // A day's copy whose last insert breaks a unique index leaves nothing behind.
    Plan(105, 14, 1, 31);
    Run({"create unique index dish_once on plan_menu (id_day, id_card_recipes)"});
    const TabletEditResult result = PasteCopiedCell(db(), Context(), {0, 0, 11, 0}, {0, 0, 14, 0});
    EXPECT_EQ(result.outcome, TabletEditOutcome::Failed);
    EXPECT_EQ(Rows().size(), 5);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Произошла непредвиденная ошибка: "));
}

}  // namespace
