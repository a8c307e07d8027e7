#pragma once

#include <cstdint>

// What the plan-menu window hands to the dish picker, and the picker hands back after OK.
// The type of eaters travels in PickerEaterTypeId (common/shared_state.h).

// The plan-menu row to change (0: add one), also the row the tablet holds for a move or paste;
// after OK the row saved, which the tablet then selects.
inline std::int32_t EditedPlanMenuRowId = 0;

// The card shown as the chosen dish (0: none); after OK the card saved.
inline std::int32_t PickerCardId = 0;
// The planned day and the meal to preselect (ignored unless above 0); after OK those saved.
inline std::int32_t PickerDayId = 0;
inline std::int32_t PickerMealId = 0;
// True: OK asks when the dish stands on the two planned days before or after.
inline bool PickerRepeatCheck = false;
