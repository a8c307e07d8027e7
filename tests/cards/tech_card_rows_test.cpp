/*
 * Checks the steps around changing the rows of a technology card: making sure that the card is
 * stored, then deleting selected ingredient or output rows. The tests queue answers for the
 * recording presenter, call the function and compare the questions asked, the returned result and
 * the rows left in the database. Queued answers are used up in the order of the questions, so an
 * extra or missing question shifts the answers after it. Rows that are still in use are reported
 * and kept, and the user decides whether the rest are deleted.
 */
#include <gtest/gtest.h>

#include "cards/tech_card_rows.h"
#include "platform/settings/settings.h"
#include "tests/cards/tech_card_fixture.h"

namespace {

using cards::TechSelectedRow;

class TechRowsTest : public TechCardTest {
protected:
    // Finds a line by card and product, since the tests do not fix the ids of the prepared lines.
    // It suits only a product that occurs once in the card.
    int LineId(int card, int product) {
        return static_cast<int>(Number(
            QStringLiteral("select id from recipes where id_card_recipes=%1 and id_product=%2")
                .arg(card)
                .arg(product),
            "id"));
    }
};

// The save and focus actions are passed in as callbacks, so the test can see which of them ran
// without an editor window.
TEST_F(TechRowsTest, RequireCardSavedByCaptionAndStorage) {
    struct Case {
        bool marked;
        cards::TechCardState state;
        bool deletion;
        bool acceptUnsaved;
        bool saves;  // what the save reports
        const char* message;
        bool saveRuns;
        bool result;
    };
    // With the caption marked, a save normally runs and its outcome is the result. A deletion is
    // the exception: it returns false even after a successful save, because the user has to repeat
    // it. Accepting unsaved data skips the save only for a stored card, so the copy of card 10 is
    // still saved. An unmarked card with id 0 has nothing to save and only gets the message.
    const std::vector<Case> cases = {
        {true, {0, false, false}, false, false, true, "Необходимо сохранить карту.", true, true},
        {true, {0, false, false}, false, false, false, "Необходимо сохранить карту.", true, false},
        {true, {0, false, false}, true, false, true,
         "Карта не сохранена, сохраните карту и повторите действие удаления.", true, false},
        {true, {10, true, true}, false, true, true, "Необходимо сохранить карту.", true, true},
        {true, {10, false, true}, false, false, true,
         "Есть несохраненные данные, необходимо сохранить карту.", true, true},
        {true, {10, false, true}, true, false, true,
         "Есть несохраненные данные, необходимо сохранить карту.", true, false},
        {true, {10, false, true}, false, true, true, "", false, true},
        {false, {0, false, false}, false, false, true,
         "Необходимо сначала заполнить поля для технологической карты.", false, false},
        {false, {10, false, false}, true, false, true, "", false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // The presenter keeps the messages of earlier cases, so each case is judged by how many it
        // adds.
        const std::size_t shown = answers().messages().size();
        bool saveRan = false;
        bool focused = false;
        const bool result = cards::RequireCardSaved(
            c.deletion, c.acceptUnsaved, c.marked, c.state,
            [&] {
                saveRan = true;
                return c.saves;
            },
            [&] { focused = true; });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(saveRan, c.saveRuns);
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_EQ(answers().messages().size(), shown);
        } else {
            ASSERT_EQ(answers().messages().size(), shown + 1);
            EXPECT_EQ(answers().messages().back().text, message);
        }
        // The focus moves only when the caption is unmarked and the card has no id, the case in
        // which the fields are still to be filled.
        EXPECT_EQ(focused, !c.marked && c.state.cardId == 0);
    }
}

TEST_F(TechRowsTest, IngredientDeletionReportsKeptRowsAndDeletesTheRest) {
    // Removes any stored value, so the run starts from the default of this setting.
    settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("ispAvtRas"));
    const int potato = LineId(10, 1);
    const int carrot = LineId(10, 3);
    // Hangs the carrot line on the potato line, which keeps the potato from being deleted while
    // the carrot exists.
    Run({QStringLiteral("UPDATE recipes SET id_maincard=%1 WHERE id=%2").arg(potato).arg(carrot)});
    // Each row holds a line id, the shown name and its position in the list. Id 0 stands for a row
    // expanded from a nested dish, which has no line of its own in this card.
    const std::vector<TechSelectedRow> rows = {
        {potato, "Картофель", 1}, {0, "      >Масло", 4}, {carrot, "Морковь", 6}};
    int started = 0;
    answers().QueueAnswer(ui::Answer::Yes);  // delete the rows
    answers().QueueAnswer(ui::Answer::Yes);  // go on after the main line
    answers().QueueAnswer(ui::Answer::Yes);  // go on after the nested ingredient
    answers().QueueAnswer(ui::Answer::No);   // no recalculation of the nutritive value
    answers().QueueAnswer(ui::Answer::No);   // nor of the cost
    const auto result = cards::DeleteTechCardRows(db(), true, 10, rows, [&] { ++started; });
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(started, 1);
    // The potato is checked before the carrot goes, so it is kept although its only variant is
    // deleted later in the same run.
    EXPECT_EQ(result.deleted, 1);
    // This is the position of the first selected row, although the only row deleted stood at
    // position 6.
    EXPECT_EQ(result.firstPosition, 1);
    const QStringList texts = answers().texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], "Удалить выделенные строки?");
    EXPECT_TRUE(texts[3].startsWith("Вы изменили рецептуру. Пересчитать пищевую ценность "
                                    "технологической карты \"Пюре\""));
    EXPECT_EQ(texts[1], "Невозможно удалить основной продукт/блюдо \"Картофель\", так как для него "
                        "добавлены варианты. Сначала удалите варианты.\r\n\r\nУдалить остальные "
                        "выделенные строки?");
    // The second button, No, is the default, so going on with the other rows takes a deliberate
    // choice.
    EXPECT_EQ(answers().messages()[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(answers().messages()[1].defaultButton, ui::DefaultButton::Second);
    EXPECT_TRUE(texts[2].startsWith("Невозможно удалить продукт/блюдо \"      >Масло\", так как"));
    EXPECT_EQ(Count(QStringLiteral("select * from recipes where id=%1").arg(carrot)), 0);
    EXPECT_EQ(Count(QStringLiteral("select * from recipes where id=%1").arg(potato)), 1);
    // Its variant gone, the main line goes on the next run; a single report has only OK.
    answers().QueueAnswer(ui::Answer::Yes);
    answers().QueueAnswer(ui::Answer::No);
    answers().QueueAnswer(ui::Answer::No);
    EXPECT_EQ(cards::DeleteTechCardRows(db(), true, 10, {{potato, "Картофель", 1}}, [] {}).deleted, 1);
    // The row with id 0 comes first and is reported. The answer No then ends the run before the
    // butter line is reached, so nothing is deleted.
    answers().QueueAnswer(ui::Answer::Yes);
    answers().QueueAnswer(ui::Answer::No);  // stop after the first report
    const auto stopped = cards::DeleteTechCardRows(
        db(), true, 10, {{0, "А", 2}, {LineId(10, 2), "Масло", 3}}, [] {});
    EXPECT_EQ(stopped.deleted, 0);
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10 and id_product=2"), 1);
}

// The start callback must wait for the confirmation, so a refusal leaves both it and the four
// lines untouched. For one row the question is in the singular.
TEST_F(TechRowsTest, DeclinedDeletionTouchesNothing) {
    answers().QueueAnswer(ui::Answer::No);
    bool started = false;
    const auto result = cards::DeleteTechCardRows(db(), true, 10, {{LineId(10, 1), "К", 1}},
                                                  [&] { started = true; });
    EXPECT_FALSE(result.confirmed);
    EXPECT_FALSE(started);
    EXPECT_EQ(answers().texts(), QStringList({"Удалить выделенную строку?"}));
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10"), 4);
}

// Two of the card's four outputs are in use: the one for eater type 1 through the plan menu, whose
// day has menu type 1, and output 62 through the requirement row for eater type 3. Outputs 61 and
// 63 are free to go.
TEST_F(TechRowsTest, OutputDeletionChecksEachRowsUseAndConfirmsOnce) {
    Run({"INSERT INTO type_eating (id, ename, shname, status, id_type_menu) VALUES (2, 'Сад', 'С', -1, 2)",
         "INSERT INTO type_eating (id, ename, shname, status, id_type_menu) VALUES (3, 'Диета', 'Д', -1, 3)",
         "INSERT INTO type_eating (id, ename, shname, status, id_type_menu) VALUES (4, 'Лагерь', 'Л', -1, 4)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1) VALUES (61, 10, 2, 100)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1) VALUES (62, 10, 3, 100)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1) VALUES (63, 10, 4, 100)",
         "INSERT INTO days (id, dname, id_type_menu) VALUES (1, 'День 1', 1)",
         "INSERT INTO plan_menu (id, id_day, id_eating, id_card_recipes) VALUES (1, 1, 1, 10)",
         "INSERT INTO menutr_point (idmp, id_card, id_type_eating, id_eating) VALUES (1, 10, 3, 1)"});
    const int first = static_cast<int>(Number("select id from output where id_type_eating=1", "id"));
    answers().QueueAnswer(ui::Answer::Yes);  // delete the rows
    answers().QueueAnswer(ui::Answer::Yes);  // go on after the plan-menu use
    answers().QueueAnswer(ui::Answer::Yes);  // confirm the first output deleted
    answers().QueueAnswer(ui::Answer::Yes);  // go on after the requirement use
    // The heading with id 0 is passed over without a report, unlike an expanded ingredient row.
    // Output 61 brings up the warning, and 63 is then deleted without a second one, which makes
    // four questions in all.
    const auto result = cards::DeleteTechCardRows(
        db(), false, 10, {{0, "Основное", 1}, {first, "Я", 2}, {61, "С", 3}, {62, "Д", 4}, {63, "Л", 5}},
        [] {});
    EXPECT_EQ(result.deleted, 2);
    const QStringList texts = answers().texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], "Невозможно удалить выход \"Я\", так как блюдо используется в плане-меню."
                        "\r\n\r\nУдалить остальные выделенные строки?");
    EXPECT_TRUE(texts[2].startsWith("Внимание! Для корректной работы"));
    EXPECT_EQ(texts[3], "Невозможно удалить выход \"Д\", так как блюдо используется в меню на "
                        "день.\r\n\r\nУдалить остальные выделенные строки?");
    EXPECT_EQ(Count("select * from output where id_card_recipe=10"), 2);
    EXPECT_EQ(Count("select * from output where id in (61, 63)"), 0);
}

// The warning comes before the delete, so answering No keeps even the row it was asked for, and
// the result has a flag of its own for this stop.
TEST_F(TechRowsTest, DecliningTheOutputConfirmationStopsAtOnce) {
    Run({"INSERT INTO type_eating (id, ename, shname, status, id_type_menu) VALUES (2, 'Сад', 'С', -1, 2)",
         "INSERT INTO output (id, id_card_recipe, id_type_eating, output1) VALUES (61, 10, 2, 100)"});
    answers().QueueAnswer(ui::Answer::Yes);
    answers().QueueAnswer(ui::Answer::No);
    const auto result = cards::DeleteTechCardRows(db(), false, 10, {{61, "С", 1}}, [] {});
    EXPECT_TRUE(result.stoppedAtOutputQuestion);
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(Count("select * from output where id=61"), 1);
}

}  // namespace
