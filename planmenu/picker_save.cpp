#include "planmenu/picker_save.h"

#include "calc/dish_repeats.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "planmenu/plan_menu_edit_transaction.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

// The row the save changes; 0 when it adds one.
std::int32_t ChangedRow(const DishPickerRequest& request) {
    return request.copy ? 0 : request.editedRowId.get();
}

bool RepeatAccepted(jet::Database& database, const DishPickerRequest& request,
                    const DishPickerChoice& choice) {
    if (!request.repeatCheck) {
        return true;
    }
    if (!FindDishRepeats(database, {.menuTypeId = request.menuTypeId,
                                    .cardId = choice.cardId,
                                    .dayId = choice.dayId,
                                    .leftOutRowId = ChangedRow(request)})) {
        return true;
    }
    return ui::MsgBox(QStringLiteral("Блюдо включено в План-меню в предыдущие или последующие "
                                     "два дня. Все равно сохранить?"),
                      ui::Icon::Question, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

// Writes the plan-menu row; 0 when the row to change is gone.
std::int32_t WriteRow(jet::Database& database, std::int32_t changedRowId,
                      const DishPickerChoice& choice) {
    jet::Recordset row;
    if (changedRowId != 0) {
        row = database.OpenRecordset(QStringLiteral("select * from plan_menu where id=?"),
                                     {jet::Value(changedRowId)});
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
void WriteOutput(jet::Database& database, std::int32_t eaterTypeId,
                 const DishPickerChoice& choice) {
    double grams = 0;
    if (eaterTypeId == 0 || !jet::ParseNumber(choice.outputText, &grams)) {
        return;
    }
    jet::Recordset output = database.OpenRecordset(
        QStringLiteral("select * from output where id_card_recipe=? and id_type_eating=?"),
        {jet::Value(choice.cardId), jet::Value(eaterTypeId)});
    if (!output.EOF_()) {
        output.Edit();
    } else {
        if (grams < 0) {
            return;
        }
        output.AddNew();
        output.setValue(QStringLiteral("id_card_recipe"), jet::Value(choice.cardId));
        output.setValue(QStringLiteral("id_type_eating"), jet::Value(eaterTypeId));
    }
    output.setValue(QStringLiteral("output1"), jet::Value(grams));
    output.Update();
}

}  // namespace

PickerSaveResult SaveDishPickerChoice(jet::Database& database, const DishPickerRequest& request,
                                      const DishPickerChoice& choice) {
    PickerSaveResult result;
    const int menuTypeStatus =
        LookupValue(database, QStringLiteral("select status from type_menu where id=?"),
                    {jet::Value(request.menuTypeId.get())}, QStringLiteral("status"))
            .toInt();
    const std::int32_t changedRow = ChangedRow(request);
    if (!CanAddDishToPlanDay(database, {.dayId = choice.dayId,
                                        .cardId = choice.cardId,
                                        .mealId = choice.mealId,
                                        .menuTypeStatus = menuTypeStatus,
                                        .keptRowId = changedRow})) {
        result.outcome = PickerSaveOutcome::Duplicate;
        return result;
    }
    if (!RepeatAccepted(database, request, choice)) {
        result.outcome = PickerSaveOutcome::RepeatDeclined;
        return result;
    }
    std::int32_t savedRow = 0;
    const bool ok = RunPlanMenuChange(database, [&] {
        savedRow = WriteRow(database, changedRow, choice);
        if (savedRow != 0) {
            WriteOutput(database, request.eaterTypeId, choice);
        }
    });
    if (!ok) {
        result.outcome = PickerSaveOutcome::Failed;
        return result;
    }
    if (savedRow == 0) {
        ui::MsgBox(QStringLiteral("Не найдена редактируемая запись. Обновите окно (F5), выделите "
                                  "другую строку."),
                   ui::Icon::Warning);
        result.outcome = PickerSaveOutcome::RowVanished;
        return result;
    }
    result.outcome = PickerSaveOutcome::Saved;
    result.savedRowId = savedRow;
    return result;
}
