#pragma once

#include <cstdint>

// What the plan-menu window hands to the dish picker, and the picker hands back after OK.
// The plan-menu row to change (0: add one) travels in EditedPlanMenuRowId (calc/calc_state.h),
// the type of eaters in PickerEaterTypeId (common/shared_state.h).

// The card shown as the chosen dish (0: none); after OK the card saved.
inline std::int32_t PickerCardId = 0;
// The planned day and the meal to preselect (ignored unless above 0); after OK those saved.
inline std::int32_t PickerDayId = 0;
inline std::int32_t PickerMealId = 0;
// True: OK asks when the dish stands on the two planned days before or after.
inline bool PickerRepeatCheck = false;
