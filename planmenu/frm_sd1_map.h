#pragma once

class QWidget;

namespace jet {
class Database;
}

// Shows the dish picker modally for the hand-over values (PickerCardId, PickerDayId,
// PickerMealId, PickerEaterTypeId, PickerRepeatCheck, EditedPlanMenuRowId, CurrentMenuTypeId,
// CopyRowFlag). True when a plan-menu row was saved: DialogConfirmed is then -1,
// EditedPlanMenuRowId holds the saved row and PickerCardId, PickerDayId, PickerMealId its dish,
// day and meal. False when the picker was cancelled or the row to change had vanished.
bool ShowDishPicker(jet::Database& database, QWidget* parent);
