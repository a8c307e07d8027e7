#pragma once

#include <optional>

#include "cards/tech_card_layout.h"
#include "cards/tech_card_save.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "tests/calc/calc_fixture.h"

// The recipe cards of CalcTest plus what the technology card editor needs: a dish category,
// a kind of processing, a collection, two vitamins shown on cards (7 "C", 3 "A") and one that
// is not (9 "D").
class TechCardTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        answers_.emplace(ui::Answer::Yes);
        answering_.emplace(*answers_);
        AddRecipes();
        Run({"DELETE FROM vitamin", "DELETE FROM type_meal", "DELETE FROM type_culinary",
             "DELETE FROM receptur",
             "INSERT INTO vitamin (id, vname, shname, ispCard) VALUES (7, 'Витамин C', 'C', true)",
             "INSERT INTO vitamin (id, vname, shname, ispCard) VALUES (3, 'Витамин A', 'A', true)",
             "INSERT INTO vitamin (id, vname, shname, ispCard) VALUES (9, 'Витамин D', 'D', false)",
             "INSERT INTO type_meal (id, tname) VALUES (1, 'Супы')",
             "INSERT INTO type_meal (id, tname) VALUES (2, 'Гарниры')",
             "INSERT INTO type_culinary (id, cname) VALUES (1, 'Варка')",
             "INSERT INTO type_culinary (id, cname) VALUES (2, 'Без обработки')",
             "INSERT INTO receptur (id, namesh) VALUES (1, 'Сборник 1')",
             "INSERT INTO receptur (id, namesh) VALUES (2, 'Сборник 2')"});
        fields_ = cards::TechCardFormFields(QStringLiteral("руб."));
        nutrients_ = cards::TechCardNutrients(db());
        DialogConfirmed = 0;
    }

    // A complete new card "Борщ" number 5, recipe 12, category 1, processing 1, collection 1;
    // protein, fat, carbohydrates, calories, then vitamins A and C, for 100 g.
    cards::TechCardInput Borscht() const {
        cards::TechCardInput input;
        input.fields = {{}, {"Супы", true, 1}, {"5", false, 0}, {"12", false, 0},
                        {"Борщ", false, 0}, {"Варить", false, 0}, {"Варка", true, 1},
                        {"Сборник 1", true, 1}, {"12,5", false, 0}, {}, {"Хорошо", false, 0}, {}};
        input.composition = {"2", "3", "4", "50", "1,5", "0,2"};
        input.compositionTags = {"0", "0", "0", "0", "0", "0"};
        input.losses = {"10", "0", "0", "0", "5", ""};
        input.grams = "100";
        input.gramsTag = "100";
        return input;
    }

    std::vector<cards::FormField> fields_;
    std::vector<cards::NutrientEntry> nutrients_;
    void TearDown() override {
        answering_.reset();
        answers_.reset();
        CalcTest::TearDown();
    }

    // Questions are answered Yes unless an answer is queued.
    ui::RecordingPresenter& answers() { return *answers_; }

    std::optional<ui::RecordingPresenter> answers_;
    std::optional<ui::ScopedPresenter> answering_;
};
