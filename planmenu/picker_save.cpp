#include "planmenu/picker_save.h"

#include "calc/dish_repeats.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "planmenu/picker_state.h"
#include "planmenu/plan_menu_edit_transaction.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

bool RepeatAccepted(jet::Database& database, const DishPickerChoice& choice) {
    if (!PickerRepeatCheck) {
        return true;
    }
    const bool isNew = EditedPlanMenuRowId == 0 || CopyRowFlag;
    if (!FindDishRepeats(database, {.menuTypeId = CurrentMenuTypeId,
                                    .cardId = choice.cardId,
                                    .dayId = choice.dayId,
                                    .leftOutRowId = isNew ? 0 : EditedPlanMenuRowId})) {
        return true;
    }
    return ui::MsgBox(QStringLiteral("Блюдо включено в План-меню в предыдущие или последующие "
                                     "два дня. Все равно сохранить?"),
                      ui::Icon::Question, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

// Writes the plan-menu row; 0 when the row to change is gone.
std::int32_t WriteRow(jet::Database& database, const DishPickerChoice& choice) {
    jet::Recordset row;
    if (EditedPlanMenuRowId != 0 && !CopyRowFlag) {
        row = database.OpenRecordset(QStringLiteral("select * from plan_menu where id=?"),
                                     {jet::Value(EditedPlanMenuRowId)});
        if (row.EOF_()) {
            return 0;
        }
        row.Edit();
    } else {
        row = database.OpenRecordset(QStringLiteral("select * from plan_menu where id=0"));
        row.AddNew();
    }
    const std::int32_t id = row.value(QStringLiteral("id")).toInt();
    row.setValue(QStringLiteral("id_day"), jet::Value(choice.dayId));
    row.setValue(QStringLiteral("id_eating"), jet::Value(choice.mealId));
    row.setValue(QStringLiteral("id_card_recipes"), jet::Value(choice.cardId));
    row.Update();
    return id;
}

// The output goes on the card for the type of eaters, for every plan menu that uses the dish.
void WriteOutput(jet::Database& database, const DishPickerChoice& choice) {
    double grams = 0;
    if (PickerEaterTypeId == 0 || !jet::ParseNumber(choice.outputText, &grams)) {
        return;
    }
    jet::Recordset output = database.OpenRecordset(
        QStringLiteral("select * from output where id_card_recipe=? and id_type_eating=?"),
        {jet::Value(choice.cardId), jet::Value(PickerEaterTypeId)});
    if (!output.EOF_()) {
        output.Edit();
    } else {
        if (grams < 0) {
            return;
        }
        output.AddNew();
        output.setValue(QStringLiteral("id_card_recipe"), jet::Value(choice.cardId));
        output.setValue(QStringLiteral("id_type_eating"), jet::Value(PickerEaterTypeId));
    }
    output.setValue(QStringLiteral("output1"), jet::Value(grams));
    output.Update();
}

}  // namespace

PickerSaveOutcome SaveDishPickerChoice(jet::Database& database, const DishPickerChoice& choice) {
    CurrentRecordId = EditedPlanMenuRowId;
    MenuTypeStatus =
        LookupValue(database, QStringLiteral("select status from type_menu where id=?"),
                    {jet::Value(CurrentMenuTypeId)}, QStringLiteral("status"))
            .toInt();
    if (!CanAddDishToPlanDay(database, choice.dayId, choice.cardId, choice.mealId,
                             MenuTypeStatus)) {
        return PickerSaveOutcome::Duplicate;
    }
    if (!RepeatAccepted(database, choice)) {
        return PickerSaveOutcome::RepeatDeclined;
    }
    std::int32_t savedRow = 0;
    const bool ok = RunPlanMenuChange(database, [&] {
        savedRow = WriteRow(database, choice);
        if (savedRow != 0) {
            WriteOutput(database, choice);
        }
    });
    if (!ok) {
        return PickerSaveOutcome::Failed;
    }
    if (savedRow == 0) {
        ui::MsgBox(QStringLiteral("Не найдена редактируемая запись. Обновите окно (F5), выделите "
                                  "другую строку."),
                   ui::Icon::Warning);
        return PickerSaveOutcome::RowVanished;
    }
    EditedPlanMenuRowId = savedRow;
    PickerCardId = choice.cardId;
    PickerDayId = choice.dayId;
    PickerMealId = choice.mealId;
    DialogConfirmed = -1;
    return PickerSaveOutcome::Saved;
}
