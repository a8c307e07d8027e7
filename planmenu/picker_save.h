#pragma once

#include <QString>
#include <cstdint>

#include "common/required_field.h"
#include "platform/jet/database.h"

// What the plan-menu window hands to the dish picker.
struct DishPickerRequest {
    Required<std::int32_t> menuTypeId;
    // The type of eaters whose output the picker shows and writes; 0: none, nothing written.
    Required<std::int32_t> eaterTypeId;
    // The plan-menu row to change; 0: a row is added.
    Required<std::int32_t> editedRowId;
    // The row is saved as a new copy of `editedRowId`.
    bool copy = false;
    // OK asks when the dish stands on the two planned days before or after.
    bool repeatCheck = false;
    // The card shown as the chosen dish (0: none); the planned day and meal preselected
    // (ignored unless above 0).
    std::int32_t cardId = 0;
    std::int32_t dayId = 0;
    std::int32_t mealId = 0;
};

// What the dish picker's OK saves: the dish for a planned day and meal as a plan-menu row,
// and the output shown for it on the card's output row of the type of eaters.
struct DishPickerChoice {
    std::int32_t cardId = 0;
    std::int32_t dayId = 0;
    std::int32_t mealId = 0;
    // The "Выход, г" text of the chosen dish (empty: no output is written).
    QString outputText;
};

enum class PickerSaveOutcome {
    Saved,
    Duplicate,       // the day (and meal) holds the dish already; the user was told
    RepeatDeclined,  // the user did not want the dish repeated on the neighbouring days
    RowVanished,     // the row to change is gone; the user was told and nothing was written
    Failed,          // rolled back and shown
};

struct PickerSaveResult {
    PickerSaveOutcome outcome = PickerSaveOutcome::Failed;
    // After Saved: the row saved.
    std::int32_t savedRowId = 0;
};

// Saves `choice` for the request's plan menu: changes the row `editedRowId`, or adds one when
// that is 0 or a copy is asked for, after the checks against a duplicate and (with
// `repeatCheck`) a repeat on the neighbouring days; then stores the output on the card for the
// type of eaters, all in one transaction.
PickerSaveResult SaveDishPickerChoice(jet::Database& database, const DishPickerRequest& request,
                                      const DishPickerChoice& choice);
