/*
 * Checks how the technology card editor stores a card and reads its figures back. A save validates
 * the input, asks about a repeated name or number, then writes the card row, the vitamin rows and,
 * for a copy or a card made from the dish picker, the lines or outputs that go with it. The state
 * passed to each save carries the card id and the copy mode, and a successful save updates it, so
 * the next save with the same state edits the same card. The last tests cover the panels, which
 * turn amounts per 100 g into amounts for the card's output.
 */
#include <gtest/gtest.h>

#include "cards/tech_card_panels.h"
#include "tests/cards/tech_card_fixture.h"

namespace {

using cards::TechCardInput;
using cards::TechCardState;
using cards::TechFocus;

class TechSaveTest : public TechCardTest {
protected:
    // The state is changed by the save, so a test that saves twice with one state creates a card
    // and then edits it. A pickerEaterTypeId of 0 means that the card was not started from the
    // dish picker and gets no output row.
    cards::TechCardSaveResult Save(const TechCardInput& input, TechCardState& state,
                                   std::int32_t pickerEaterTypeId = 0) {
        return cards::SaveTechCard(db(), fields_, nutrients_, input, state, pickerEaterTypeId);
    }
    // Counts the cards prepared by the fixture as well, so tests compare it with a count taken
    // earlier.
    int Cards() { return Count("select id from card_recipes"); }
    double CardNumber(int id, const QString& column) {
        return Number(QStringLiteral("select %1 from card_recipes where id=%2").arg(column).arg(id),
                      column);
    }
    // Returns the raw value rather than a number, so that a stored NULL can be told from 0. It
    // expects one row for each pair of card and vitamin.
    jet::Value VitaminValue(int card, int vitamin, const QString& column) {
        return Value(QStringLiteral("select %1 from card_vitamin where id_card_recipes=%2 and "
                                    "id_vitamin=%3")
                         .arg(column)
                         .arg(card)
                         .arg(vitamin),
                     column);
    }
};

TEST_F(TechSaveTest, NewCardIsWrittenWithItsCompositionLossesAndOneRowPerVitamin) {
    // A default state has card id 0, which makes the save insert a new card.
    TechCardState state;
    const auto result = Save(Borscht(), state);
    ASSERT_TRUE(result.saved);
    EXPECT_TRUE(result.rowStored);
    ASSERT_GT(state.cardId, 0);
    EXPECT_TRUE(state.modified);
    const int id = state.cardId;
    EXPECT_EQ(Value(QStringLiteral("select cname from card_recipes where id=%1").arg(id), "cname")
                  .toString(),
              "Борщ");
    EXPECT_EQ(Value(QStringLiteral("select number from card_recipes where id=%1").arg(id), "number")
                  .toString(),
              "5");
    EXPECT_EQ(CardNumber(id, "id_type_meal"), 1);
    EXPECT_EQ(CardNumber(id, "id_receptur"), 1);
    EXPECT_DOUBLE_EQ(CardNumber(id, "cost"), 12.5);
    EXPECT_DOUBLE_EQ(CardNumber(id, "protein"), 2);
    // At an output of 100 g the amount as entered and the amount per 100 g are the same, so both
    // columns hold 2.
    EXPECT_DOUBLE_EQ(CardNumber(id, "protein_vih"), 2);
    EXPECT_DOUBLE_EQ(CardNumber(id, "pr_protein"), 10);
    EXPECT_DOUBLE_EQ(CardNumber(id, "vih"), 100);
    // Only vitamins shown on cards get a row, so there is none for vitamin 9.
    EXPECT_EQ(Count(QStringLiteral("select * from card_vitamin where id_card_recipes=%1").arg(id)), 2);
    // Vitamins follow the four main nutrients in the input: index 4 is A with id 3, and index 5 is
    // C with id 7. Mixing up this order would store the amounts under the wrong vitamin.
    EXPECT_DOUBLE_EQ(VitaminValue(id, 3, "kol").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(VitaminValue(id, 3, "kolpr").toDouble(), 5);
    EXPECT_DOUBLE_EQ(VitaminValue(id, 7, "kol").toDouble(), 0.2);
    // The loss box for C was left empty, which is stored as NULL and not as 0.
    EXPECT_TRUE(VitaminValue(id, 7, "kolpr").isNull());
    EXPECT_TRUE(answers().messages().empty());
}

TEST_F(TechSaveTest, ValuesShownForTheOutputAreStoredPer100Grams) {
    struct Case {
        const char* grams;
        const char* protein;
        const char* vitamin;
        double protein100, vitamin100;
    };
    // The stored amount is the entered one times 100 divided by the grams: 7.5 for 150 g gives 5,
    // and 12.34 gives 8.2267, rounded to 8.23. For 250 g, 0.01 gives 0.004, which rounds to 0. The
    // third case also shows that a decimal point is accepted as well as a comma.
    for (const Case& c : {Case{"150", "7,5", "12,34", 5, 8.23}, Case{"100", "7,5", "12,34", 7.5, 12.34},
                          Case{"250", "10.5", "0,01", 4.2, 0}}) {
        SCOPED_TRACE(c.grams);
        TechCardInput input = Borscht();
        // Each round adds a card, so the name has to differ to avoid the question about a taken
        // name. The number and collection do repeat, and a question about them gets the fixture's
        // Yes.
        input.fields[cards::kTechName].text = QStringLiteral("Борщ ") + c.grams;
        input.grams = c.grams;
        input.composition[0] = c.protein;
        input.composition[5] = c.vitamin;
        TechCardState state;
        ASSERT_TRUE(Save(input, state).saved);
        EXPECT_DOUBLE_EQ(CardNumber(state.cardId, "protein"), c.protein100);
        // The _vih columns keep the amount as entered for the given grams, without scaling or
        // rounding.
        EXPECT_DOUBLE_EQ(CardNumber(state.cardId, "protein_vih"),
                         QString(c.protein).replace(',', '.').toDouble());
        EXPECT_DOUBLE_EQ(CardNumber(state.cardId, "vih"), QString(c.grams).toDouble());
        EXPECT_DOUBLE_EQ(VitaminValue(state.cardId, 7, "kol").toDouble(), c.vitamin100);
        EXPECT_DOUBLE_EQ(VitaminValue(state.cardId, 7, "kol_vih").toDouble(),
                         QString(c.vitamin).replace(',', '.').toDouble());
        EXPECT_DOUBLE_EQ(VitaminValue(state.cardId, 7, "vih").toDouble(), QString(c.grams).toDouble());
    }
}

// Calories, vitamins and losses may be left blank, and a box holding only a space counts as blank.
// An unknown amount must stay distinct from a true zero.
TEST_F(TechSaveTest, BlankBoxesStoreNull) {
    TechCardInput input = Borscht();
    input.composition[3] = " ";
    input.losses[3] = "";
    input.composition[4] = "";
    input.losses[4] = "";
    TechCardState state;
    ASSERT_TRUE(Save(input, state).saved);
    // One blank amount clears both the column per 100 g and the one for the output; the blank loss
    // clears the third.
    for (const char* column : {"calories", "calories_vih", "pr_calories"}) {
        EXPECT_TRUE(Value(QStringLiteral("select %1 from card_recipes where id=%2")
                              .arg(column)
                              .arg(state.cardId),
                          column)
                        .isNull())
            << column;
    }
    for (const char* column : {"kol", "kol_vih", "kolpr"}) {
        EXPECT_TRUE(VitaminValue(state.cardId, 3, column).isNull()) << column;
    }
}

TEST_F(TechSaveTest, ChecksStopInOrderWithTheirMessageAndWriteNothing) {
    struct Case {
        std::function<void(TechCardInput&)> change;
        QString message;
        TechFocus area;
        int index;
    };
    // The table follows the order of the checks. Two cases break two boxes at once to show that
    // the first one wins: an empty category is reported before an empty number, and empty protein
    // before a bad fat value. A number such as 1e309 is beyond the range of a double and is
    // refused, as are NaN and -0. Text is trimmed before it is quoted, so " -1 " is reported as
    // -1. Losses use the same captions as the composition, and only the focus area tells them
    // apart.
    const std::vector<Case> cases = {
        {[](TechCardInput& in) { in.grams = "0"; },
         "Укажите количество грамм отличное от нуля в поле \"Химический состав на:\"!",
         TechFocus::Grams, 0},
        {[](TechCardInput& in) { in.grams = "1e400"; }, "Переполнение.", TechFocus::Grams, 0},
        {[](TechCardInput& in) { in.fields[1] = {"", false, 0}; in.fields[2].text = ""; },
         "Необходимо обязательно выбрать строку в списке \"Категория блюда\".", TechFocus::Field, 1},
        {[](TechCardInput& in) { in.fields[2].text = "  "; },
         "Необходимо обязательно заполнить поле \"Номер\".", TechFocus::Field, 2},
        {[](TechCardInput& in) { in.fields[4].text = ""; },
         "Необходимо обязательно заполнить поле \"Наименование\".", TechFocus::Field, 4},
        {[](TechCardInput& in) { in.fields[7] = {"", false, 0}; },
         "Необходимо обязательно выбрать строку в списке \"Сборник рецептур\".", TechFocus::Field, 7},
        {[](TechCardInput& in) { in.fields[8].text = "12р"; },
         "Значение \"12р\" поля \"План. стоимость, руб.\" не корректно. Измените введенное значение.",
         TechFocus::Field, 8},
        {[](TechCardInput& in) { in.fields[8].text = "1e309"; },
         "Значение \"1e309\" поля \"План. стоимость, руб.\" не корректно. Измените введенное значение.",
         TechFocus::Field, 8},
        {[](TechCardInput& in) { in.fields[8].text = "NaN"; },
         "Значение \"NaN\" поля \"План. стоимость, руб.\" не корректно. Измените введенное значение.",
         TechFocus::Field, 8},
        {[](TechCardInput& in) { in.fields[8].text = "-0"; },
         "Значение \"-0\" поля \"План. стоимость, руб.\" не корректно. Измените введенное значение.",
         TechFocus::Field, 8},
        {[](TechCardInput& in) { in.fields[8].text = "-5"; },
         "Значение \"-5\" поля \"План. стоимость, руб.\" не корректно. Измените введенное значение.",
         TechFocus::Field, 8},
        {[](TechCardInput& in) { in.composition[0] = ""; in.composition[1] = "x"; },
         "Необходимо обязательно заполнить поле \"Белки, г\".", TechFocus::Composition, 0},
        {[](TechCardInput& in) { in.composition[1] = " -1 "; },
         "Значение \"-1\" поля \"Жиры, г\" не корректно. Измените введенное значение.",
         TechFocus::Composition, 1},
        {[](TechCardInput& in) { in.composition[2] = "1e309"; },
         "Значение \"1e309\" поля \"Углеводы, г\" не корректно. Измените введенное значение.",
         TechFocus::Composition, 2},
        {[](TechCardInput& in) { in.composition[3] = "много"; },
         "Значение \"много\" поля \"Калорий, ккал\" не корректно. Измените введенное значение.",
         TechFocus::Composition, 3},
        {[](TechCardInput& in) { in.composition[5] = "1,2,3"; },
         "Значение \"1,2,3\" поля \"C\" не корректно. Измените введенное значение.",
         TechFocus::Composition, 5},
        {[](TechCardInput& in) { in.losses[2] = "-1"; },
         "Значение \"-1\" поля \"Углеводы, г\" не корректно. Измените введенное значение.",
         TechFocus::Loss, 2},
    };
    const int before = Cards();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Each case starts from a complete card, so the one change made to it is the only reason
        // for the refusal.
        TechCardInput input = Borscht();
        c.change(input);
        TechCardState state;
        const std::size_t shown = answers().messages().size();
        const auto result = Save(input, state);
        EXPECT_FALSE(result.saved);
        // Must be checked before the focus is read, because dereferencing an empty optional is
        // undefined.
        ASSERT_TRUE(result.focus.has_value());
        EXPECT_EQ(result.focus->area, c.area);
        EXPECT_EQ(result.focus->index, c.index);
        ASSERT_EQ(answers().messages().size(), shown + 1);
        EXPECT_EQ(answers().messages().back().text, c.message);
        EXPECT_EQ(state.cardId, 0);
    }
    // The counts are compared once after all cases, so a single stray write in one of them would
    // show here.
    EXPECT_EQ(Cards(), before);
    EXPECT_EQ(Count("select * from card_vitamin"), 0);
}

TEST_F(TechSaveTest, ATakenNameAsksAndTheCardItselfDoesNotCount) {
    // The name differs from the entered one only in case, which shows that the comparison ignores
    // case.
    Run({"INSERT INTO card_recipes (id, cname) VALUES (40, 'БОРЩ')"});
    const int before = Cards();
    TechCardState state;
    answers().QueueAnswer(ui::Answer::No);
    auto result = Save(Borscht(), state);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.focus->index, cards::kTechName);
    EXPECT_EQ(answers().messages().back().text,
              "Значение \"Борщ\" поля \"Наименование\" уже имеется в другой строке справочника. "
              "Продолжить сохранение?");
    EXPECT_EQ(Cards(), before);
    // With no answer queued the question gets Yes, so the second card of that name is stored and
    // the state takes its id.
    ASSERT_TRUE(Save(Borscht(), state).saved);
    EXPECT_EQ(Cards(), before + 1);
    // Card 40 saving its own name asks nothing; a copy of it is compared with it.
    TechCardState own{40, false, true};
    TechCardInput input = Borscht();
    input.fields[4].text = "БОРЩ";
    // Removes the card saved above, since its name would also match and bring up the question when
    // card 40 is saved.
    Run({QStringLiteral("DELETE FROM card_recipes WHERE id=%1").arg(state.cardId)});
    const std::size_t shown = answers().messages().size();
    ASSERT_TRUE(Save(input, own).saved);
    EXPECT_EQ(answers().messages().size(), shown);
    // In copy mode the id is that of the source, and the card to be written is a new one. The
    // source therefore counts as another card with the same name.
    TechCardState copy{40, true, true};
    answers().QueueAnswer(ui::Answer::No);
    EXPECT_FALSE(Save(input, copy).saved);
    EXPECT_EQ(answers().messages().size(), shown + 1);
}

// A number has to be unique only within its collection. Card 41 has number 5 in collection 2, so
// the first save into collection 1 asks nothing.
TEST_F(TechSaveTest, ASameNumberInTheSameCollectionAsks) {
    Run({"INSERT INTO card_recipes (id, cname, [number], numrec, id_receptur) VALUES (41, 'Щи', '5', '12', 2)"});
    TechCardState state;
    ASSERT_TRUE(Save(Borscht(), state).saved);
    EXPECT_TRUE(answers().messages().empty());
    Run({"UPDATE card_recipes SET id_receptur=1 WHERE id=41"});
    TechCardInput input = Borscht();
    // A new name keeps the question about the name from using up the queued No, which is meant for
    // the number.
    input.fields[4].text = "Борщ 2";
    TechCardState second;
    answers().QueueAnswer(ui::Answer::No);
    const auto result = Save(input, second);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.focus->index, cards::kTechNumber);
    EXPECT_EQ(answers().messages().back().text,
              "Технологическая карта с номером \"5\" из сборника рецептур \"Сборник 1\" уже "
              "добавлена. Продолжить сохранение?");
    // The card itself does not count.
    const std::size_t shown = answers().messages().size();
    ASSERT_TRUE(Save(Borscht(), state).saved);
    EXPECT_EQ(answers().messages().size(), shown + 1);  // card 41 still does
}

// The row is added with output 0 for the picker's type of eater, only when the card is created.
// Saving again with the same state edits the card and must not add a second row.
TEST_F(TechSaveTest, TheDishPickersNewCardGetsOneOutputRow) {
    TechCardState state;
    ASSERT_TRUE(Save(Borscht(), state, 1).saved);
    const QString outputs = QStringLiteral("select * from output where id_card_recipe=%1").arg(state.cardId);
    EXPECT_EQ(Count(outputs), 1);
    EXPECT_EQ(Number(outputs, "id_type_eating"), 1);
    EXPECT_EQ(Number(outputs, "output1"), 0);
    ASSERT_TRUE(Save(Borscht(), state, 1).saved);
    EXPECT_EQ(Count(outputs), 1);
    TechCardState other;
    TechCardInput input = Borscht();
    input.fields[4].text = "Другой";
    ASSERT_TRUE(Save(input, other, 0).saved);
    EXPECT_EQ(Count(QStringLiteral("select * from output where id_card_recipe=%1").arg(other.cardId)), 0);
}

TEST_F(TechSaveTest, ACopyGetsItsSourcesLinesAndOutputsThenEditsTheNewCard) {
    // Card 10: potato, nested sauce, a comment and a carrot variant of the potato line.
    const int potato = static_cast<int>(Number("select id from recipes where id_card_recipes=10 and id_product=1", "id"));
    // Links the variant to the potato line and gives the output a second part, so that the copy
    // has a link and a value to carry over.
    Run({QStringLiteral("UPDATE recipes SET id_maincard=%1 WHERE id_card_recipes=10 AND isvariant=-1").arg(potato),
         "UPDATE output SET output2=50 WHERE id_card_recipe=10"});
    // Copy mode with id 10 means that card 10 is the source to read from, not the card to write
    // to.
    TechCardState state{10, true, true};
    TechCardInput input = Borscht();
    input.fields[4].text = "Пюре копия";
    ASSERT_TRUE(Save(input, state).saved);
    ASSERT_NE(state.cardId, 10);
    // The state now points to the new card and has left copy mode. Otherwise the next save would
    // make yet another copy.
    EXPECT_FALSE(state.copyMode);
    const int copy = state.cardId;
    EXPECT_EQ(Count(QStringLiteral("select * from recipes where id_card_recipes=%1").arg(copy)), 4);
    EXPECT_EQ(Count("select * from recipes where id_card_recipes=10"), 4);
    const int newPotato = static_cast<int>(Number(
        QStringLiteral("select id from recipes where id_card_recipes=%1 and id_product=1").arg(copy), "id"));
    // The link between lines has to be translated during the copy. Taken over as it is, the new
    // variant would hang on the potato line of card 10.
    EXPECT_EQ(Number(QStringLiteral("select id_maincard from recipes where id_card_recipes=%1 and isvariant=-1").arg(copy),
                     "id_maincard"),
              newPotato);
    EXPECT_EQ(Number(QStringLiteral("select netto from recipes where id_card_recipes=%1 and id_product=11").arg(copy), "netto"), 50);
    const QString outputs = QStringLiteral("select * from output where id_card_recipe=%1").arg(copy);
    EXPECT_EQ(Count(outputs), 1);
    EXPECT_EQ(Number(outputs, "output2"), 50);
    // The next save edits the copy.
    const int cards = Cards();
    // Saving again must neither add a card nor copy the source's lines a second time, so the count
    // of lines stays at 4.
    ASSERT_TRUE(Save(input, state).saved);
    EXPECT_EQ(state.cardId, copy);
    EXPECT_EQ(Cards(), cards);
    EXPECT_EQ(Count(QStringLiteral("select * from recipes where id_card_recipes=%1").arg(copy)), 4);
}

TEST_F(TechSaveTest, AFailedWriteKeepsNothingAndLeavesTheCardAsItWas) {
    // Without this table the vitamin rows cannot be written, so the save fails although the input
    // itself passes the checks.
    Run({"DROP TABLE card_vitamin"});
    const int before = Cards();
    TechCardState state{10, true, true};
    const auto result = Save(Borscht(), state, 1);
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.rowStored);
    // The state still names the source and stays in copy mode, so a later attempt would again be a
    // copy of card 10.
    EXPECT_EQ(state.cardId, 10);
    EXPECT_TRUE(state.copyMode);
    EXPECT_EQ(Cards(), before);
    // The one row left is the output that was there before; neither the copy nor the picker's
    // eater type has added another.
    EXPECT_EQ(Count("select * from output"), 1);
    ASSERT_FALSE(answers().messages().empty());
    EXPECT_TRUE(answers().messages().back().text.startsWith(
        "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в справочнике. "
        "Ошибка: "));
}

TEST_F(TechSaveTest, AnUnchangedSaveRewritesVitaminsWithoutRescalingThem) {
    // Card 12 gets an output of 50 g, while its vitamin amounts refer to 100 g. It also gets a row
    // for vitamin 9, which is not shown on cards.
    Run({"UPDATE card_recipes SET vih=50, protein=4, protein_vih=2 WHERE id=12",
         "INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, kol_vih, kolpr, vih) VALUES (12, 3, 0.03, 0.03, 7, 100)",
         "INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, kol_vih, kolpr, vih) VALUES (12, 9, 1, 1, 1, 100)"});
    const cards::TechPanelValues panels = cards::ReadTechPanels(db(), 12, nutrients_);
    EXPECT_EQ(panels.grams, "50");
    EXPECT_EQ(panels.composition[0], "2");
    EXPECT_EQ(panels.composition[4], "0,02");  // 0,03 per 100 g for 50 g, half to even
    EXPECT_EQ(panels.losses[4], "7");
    EXPECT_EQ(panels.composition[5], "0");
    TechCardInput input = Borscht();
    // Texts equal to their tags count as unchanged, so the stored vitamin amount is kept. Working
    // back from the rounded 0,02 for 50 g would give 0.04 per 100 g instead of 0.03.
    input.grams = input.gramsTag = panels.grams;
    input.composition = input.compositionTags = panels.composition;
    input.losses = panels.losses;
    // The last value says that the card fields were not modified. The name in the input is
    // therefore ignored and the card row is not written, while the vitamin rows still are.
    TechCardState state{12, false, false};
    const auto result = Save(input, state);
    ASSERT_TRUE(result.saved);
    EXPECT_FALSE(result.rowStored);
    EXPECT_EQ(Value("select cname from card_recipes where id=12", "cname").toString(), "Основа");
    EXPECT_DOUBLE_EQ(VitaminValue(12, 3, "kol").toDouble(), 0.03);
    // The amount per 100 g stays, but the row now records the card's own output of 50 g.
    EXPECT_DOUBLE_EQ(VitaminValue(12, 3, "vih").toDouble(), 50);
    // The rewrite replaces the card's whole set of vitamin rows: A is written again, C is added
    // with the shown 0, and the row for vitamin 9 is gone.
    EXPECT_EQ(Count("select * from card_vitamin where id_card_recipes=12"), 2);
    EXPECT_EQ(Count("select * from card_vitamin where id_card_recipes=12 and id_vitamin=9"), 0);
}

TEST_F(TechSaveTest, PanelsOfNewAndStoredCards) {
    // Id 0 stands for a card not stored yet, which gets 100 g and zeros for the four main
    // nutrients and the two vitamins.
    cards::TechPanelValues fresh = cards::ReadTechPanels(db(), 0, nutrients_);
    EXPECT_EQ(fresh.grams, "100");
    EXPECT_EQ(fresh.composition, std::vector<QString>(6, "0"));
    EXPECT_EQ(fresh.losses, std::vector<QString>(6, "0"));
    Run({"UPDATE card_recipes SET protein=4.2, protein_vih=10.5, pr_protein=3 WHERE id=11"});
    // No output weight has been set for this card, so the panel falls back to 100 g and shows 4,2
    // per 100 g, not the 10.5 kept for an output.
    cards::TechPanelValues per100 = cards::ReadTechPanels(db(), 11, nutrients_);
    EXPECT_EQ(per100.grams, "100");
    EXPECT_EQ(per100.composition[0], "4,2");
    EXPECT_EQ(per100.losses[0], "3");
    EXPECT_EQ(per100.losses[1], "0");
    Run({"UPDATE card_recipes SET vih=250 WHERE id=11"});
    // At 250 g the box shows 4.2 times 2.5, which is 10,5.
    EXPECT_EQ(cards::ReadTechPanels(db(), 11, nutrients_).composition[0], "10,5");
}

TEST_F(TechSaveTest, CompositionForChosenGrams) {
    Run({"UPDATE card_recipes SET protein=4.2, fat=NULL WHERE id=11",
         "INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, vih) VALUES (11, 7, 2, 100)"});
    struct Case {
        const char* grams;
        const char* protein;
        const char* vitamin;
    };
    // Grams that are negative or not a number give 0 for each stored amount. Of "1,5" only the
    // whole gram before the comma counts: 4.2 / 100 is 0.042, shown as 0,04, and 2 / 100 is shown
    // as 0,02.
    for (const Case& c : {Case{"250", "10,5", "5"}, Case{"-5", "0", "0"}, Case{"1,5", "0,04", "0,02"},
                          Case{"abc", "0", "0"}}) {
        SCOPED_TRACE(c.grams);
        const auto shown = cards::CompositionForGrams(db(), 11, nutrients_, c.grams);
        ASSERT_EQ(shown.size(), nutrients_.size());
        EXPECT_EQ(shown[0].value_or("-"), c.protein);
        // Fat is NULL in the card, and an unknown amount yields no value at all rather than 0.
        EXPECT_FALSE(shown[1].has_value());
        EXPECT_FALSE(shown[4].has_value());  // no row for vitamin A
        EXPECT_EQ(shown[5].value_or("-"), c.vitamin);
    }
    // An unknown card gives an empty list, which differs from a known card whose entries have no
    // value.
    EXPECT_TRUE(cards::CompositionForGrams(db(), 999, nutrients_, "100").empty());
}

}  // namespace
