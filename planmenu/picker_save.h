#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"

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

// Saves `choice` for plan menu CurrentMenuTypeId (MenuTypeStatus is set to its grouping): changes
// the row EditedPlanMenuRowId, or adds one when that is 0 or CopyRowFlag is set, after the checks
// against a duplicate and (with PickerRepeatCheck) a repeat on the neighbouring days; then
// stores the output on the card for PickerEaterTypeId, all in one transaction. After Saved,
// EditedPlanMenuRowId is the row saved, PickerCardId, PickerDayId, PickerMealId its dish, day
// and meal, and DialogConfirmed is -1.
PickerSaveOutcome SaveDishPickerChoice(jet::Database& database, const DishPickerChoice& choice);
