#include <gtest/gtest.h>
#include <sqlite3.h>

#include "planmenu/picker_output.h"
#include "planmenu/picker_queries.h"
#include "planmenu/picker_save.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

// The picker is told which row it changes: a request without one does not compile, where the
// row was read from whatever the tablet or the last picker had left behind.
template <typename T>
concept BuildsWithoutEditedRow = requires {
    T{.menuTypeId = 2, .eaterTypeId = 3};
};
static_assert(!BuildsWithoutEditedRow<DishPickerRequest>);

// Besides the tablet's cards: 33 "Компот" without an output for type 3, 34 'Суп "Харчо"'.
// Products 1 "Картофель" (in Суп) and 2 "Морковь" (in Суп and Каша). Menu type 2 (by meal):
// days 11..15; day 11 breakfast Каша (101), lunch Суп (102); day 13 breakfast Чай (103).
class PickerTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        Run(
            {"insert into card_recipes (id, cname, [number], calories, protein, fat, carbohyd) "
             "values (33, 'Компот', '4', 60, 0, 0, 15)",
             "insert into card_recipes (id, cname, [number]) values (34, 'Суп \"Харчо\"', '5')",
             "insert into products (id, pname) values (1, 'Картофель')",
             "insert into products (id, pname) values (2, 'Морковь')",
             "insert into recipes (id_card_recipes, id_product) values (31, 1)",
             "insert into recipes (id_card_recipes, id_product) values (31, 2)",
             "insert into recipes (id_card_recipes, id_product) values (30, 2)"});
        for (int day = 11; day <= 15; ++day) {
            AddDay(day, QStringLiteral("День %1").arg(day - 10));
        }
        Plan(101, 11, 1, 30);
        Plan(102, 11, 2, 31);
        Plan(103, 13, 1, 32);
    }

    PickerSaveOutcome Save(const DishPickerChoice& choice) {
        saved_ = SaveDishPickerChoice(db(), request_, choice);
        return saved_.outcome;
    }

    DishPickerRequest request_{.menuTypeId = 2, .eaterTypeId = 3, .editedRowId = 0};
    PickerSaveResult saved_;

    static QStringList Rows(DishCardQueryMode mode, std::int32_t eaterType, std::int32_t card = 0,
                            std::int32_t output = 0, const QString& text = {},
                            DishSearchField field = DishSearchField::DishName,
                            std::int32_t overrideOutput = -1) {
        QStringList rows;
        for (const QStringList& row :
             ReadDishCardRows(db(), QueryDishCards(mode, eaterType, card, output, text, field),
                              overrideOutput)) {
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QString PlanRow(std::int32_t id) {
        jet::Recordset set = db().OpenRecordset(
            QStringLiteral("select id_day, id_eating, id_card_recipes from plan_menu where id=?"),
            {jet::Value(id)});
        return set.EOF_() ? QString()
                          : QStringLiteral("%1 %2 %3")
                                .arg(set.value(0).toInt())
                                .arg(set.value(1).toInt())
                                .arg(set.value(2).toInt());
    }
    static QString Output(int card) {
        return Value(QStringLiteral("select output1 from output where id_type_eating=3 and "
                                    "id_card_recipe=") +
                         QString::number(card),
                     QStringLiteral("output1"))
            .toString();
    }
    static int PlanCount() { return Count(QStringLiteral("select * from plan_menu")); }
};

TEST_F(PickerTest, CardQueriesPerModeAndTypeOfEaters) {
    const QString kasha100 = QStringLiteral("Каша - 1 (12)|3|2|15|100||30");
    const QString kasha150 = QStringLiteral("Каша - 1 (12)|4,5|3|22,5|150|150|30");
    struct Case {
        const char* what;
        QStringList rows;
        QStringList expected;
    };
    const Case cases[] = {
        {"every card per 100 g",
         Rows(DishCardQueryMode::EveryCard, 0),
         {kasha100, "Компот - 4|0|0|15|60||33", "Суп - 2|2|1|6|50||31", "Суп \"Харчо\" - 5||||||34",
          "Чай - 3|0|0|10|40||32"}},
        {"every card for type 3; Компот has no output",
         Rows(DishCardQueryMode::EveryCard, 3).mid(0, 2),
         {kasha150, "Компот - 4||||||33"}},
        {"the chosen dish", Rows(DishCardQueryMode::ChosenDish, 3, 30), {kasha150}},
        {"the chosen dish at 200 g, shown as 200",
         Rows(DishCardQueryMode::ChosenAtOutput, 3, 30, 200, {}, DishSearchField::DishName, 200),
         {"Каша - 1 (12)|6|4|30|200|200|30"}},
        {"at an output without a type of eaters: per 100 g",
         Rows(DishCardQueryMode::ChosenAtOutput, 0, 30, 200),
         {kasha100}},
        {"by name in any letter case",
         Rows(DishCardQueryMode::Search, 0, 0, 0, "СУП"),
         {"Суп - 2|2|1|6|50||31", "Суп \"Харчо\" - 5||||||34"}},
        {"by name with a double quote",
         Rows(DishCardQueryMode::Search, 3, 0, 0, "\"х"),
         {"Суп \"Харчо\" - 5||||||34"}},
        {"by product, each card once and without outputs",
         Rows(DishCardQueryMode::Search, 3, 0, 0, "о", DishSearchField::Product),
         {"Каша - 1 (12)|4,5|3|22,5|150||30", "Суп - 2|4|2|12|100||31"}},
        {"by product in any letter case",
         Rows(DishCardQueryMode::Search, 0, 0, 0, "КАРТ", DishSearchField::Product),
         {"Суп - 2|2|1|6|50||31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rows, c.expected);
    }
}

TEST_F(PickerTest, OutputTextChecksAndTheAppliedWholeNumber) {
    struct Case {
        QString text;
        OutputTextVerdict verdict;
        QString kept;
    };
    const Case cases[] = {
        {"-5", OutputTextVerdict::Negative, "-5"},
        {"abc", OutputTextVerdict::NotANumber, "0"},
        {"", OutputTextVerdict::NotANumber, "0"},
        {"0", OutputTextVerdict::Accepted, "0"},
        {"150.5", OutputTextVerdict::Accepted, "150,5"},
        {"12 г", OutputTextVerdict::Accepted, "12 г"},
        {"1e309", OutputTextVerdict::NotANumber, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const OutputTextCheck check = CheckOutputText(c.text);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.text, c.kept);
    }
    EXPECT_EQ(OutputToApply("150,5"), 150);
    EXPECT_EQ(OutputToApply("151,5"), 152);
    EXPECT_EQ(OutputToApply("180"), 180);
    EXPECT_EQ(OutputToApply("abc"), std::nullopt);
    EXPECT_EQ(OutputToApply(""), std::nullopt);
}

TEST_F(PickerTest, SavingANewDishWritesTheRowAndTheOutput) {
    // Компот has no output for type 3: the applied 180 becomes its output.
    EXPECT_EQ(Save({33, 12, 2, "180"}), PickerSaveOutcome::Saved);
    const std::int32_t row = saved_.savedRowId;
    EXPECT_GT(row, 103);
    EXPECT_EQ(PlanRow(row), "12 2 33");
    EXPECT_EQ(Output(33), "180");
    // Changing the row to Каша at 160 g: the output goes on the card, for every plan menu.
    request_.editedRowId = row;
    EXPECT_EQ(Save({30, 12, 2, "160"}), PickerSaveOutcome::Saved);
    EXPECT_EQ(saved_.savedRowId, row);
    EXPECT_EQ(PlanRow(row), "12 2 30");
    EXPECT_EQ(Output(30), "160");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(PickerTest, OutputsThatAreNotWritten) {
    // No output shown: nothing written; without a type of eaters only the row.
    EXPECT_EQ(Save({33, 12, 1, ""}), PickerSaveOutcome::Saved);
    EXPECT_EQ(Output(33), "");
    request_.eaterTypeId = 0;
    EXPECT_EQ(Save({33, 14, 1, "90"}), PickerSaveOutcome::Saved);
    EXPECT_EQ(PlanRow(saved_.savedRowId), "14 1 33");
    EXPECT_EQ(Count("select * from output where id_card_recipe=33"), 0);
}

TEST_F(PickerTest, ADishAlreadyInTheDayIsRefused) {
    EXPECT_EQ(Save({30, 11, 1, "150"}), PickerSaveOutcome::Duplicate);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Выполнение операции невозможно. Блюдо"));
    EXPECT_EQ(PlanCount(), 3);
    EXPECT_EQ(saved_.savedRowId, 0);
    // The row being changed does not block itself.
    request_.editedRowId = 101;
    EXPECT_EQ(Save({30, 11, 1, "150"}), PickerSaveOutcome::Saved);
    // A copy of it does.
    request_.copy = true;
    EXPECT_EQ(Save({30, 11, 1, "150"}), PickerSaveOutcome::Duplicate);
    EXPECT_EQ(PlanCount(), 3);
    // Another meal of the day: refused when the plan menu groups by dish category.
    request_.copy = false;
    request_.editedRowId = 0;
    request_.menuTypeId = 1;
    EXPECT_EQ(Save({30, 11, 2, ""}), PickerSaveOutcome::Duplicate);
    request_.menuTypeId = 2;
    EXPECT_EQ(Save({30, 11, 2, ""}), PickerSaveOutcome::Saved);
    EXPECT_EQ(PlanCount(), 4);
}

TEST_F(PickerTest, ARepeatOnTheNeighbouringDaysIsAskedAbout) {
    const QString question = QStringLiteral(
        "Блюдо включено в План-меню в предыдущие или последующие два дня. Все равно сохранить?");
    // Чай stands on day 13, two days after day 11.
    EXPECT_EQ(Save({32, 11, 1, "180"}), PickerSaveOutcome::Saved);
    EXPECT_EQ(messages(), QStringList());
    Run({"delete from plan_menu where id > 103"});
    request_.editedRowId = 0;
    request_.repeatCheck = true;
    presenter().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(Save({32, 11, 1, "180"}), PickerSaveOutcome::RepeatDeclined);
    EXPECT_EQ(PlanCount(), 3);
    // Changing Чай's own row on day 13 does not count the row itself.
    request_.editedRowId = 103;
    EXPECT_EQ(Save({32, 13, 2, "180"}), PickerSaveOutcome::Saved);
    EXPECT_EQ(messages(), QStringList({question}));
    request_.editedRowId = 0;
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(Save({32, 11, 1, "180"}), PickerSaveOutcome::Saved);
    EXPECT_EQ(messages(), QStringList({question, question}));
    EXPECT_EQ(PlanCount(), 4);
}

TEST_F(PickerTest, AVanishedRowWritesNothing) {
    request_.editedRowId = 999;
    EXPECT_EQ(Save({33, 12, 1, "180"}), PickerSaveOutcome::RowVanished);
    EXPECT_EQ(messages(), QStringList({"Не найдена редактируемая запись. Обновите окно (F5), "
                                       "выделите другую строку."}));
    EXPECT_EQ(PlanCount(), 3);
    EXPECT_EQ(Output(33), "");
    EXPECT_EQ(saved_.savedRowId, 0);
}

TEST_F(PickerTest, AFailedOutputTakesTheRowBackToo) {
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger refuse before insert on output begin "
                           "select raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().ForgetCachedSchema();
    EXPECT_EQ(Save({33, 12, 1, "180"}), PickerSaveOutcome::Failed);
    EXPECT_EQ(PlanCount(), 3);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Произошла непредвиденная ошибка: "));
    EXPECT_EQ(saved_.savedRowId, 0);
}

}  // namespace
