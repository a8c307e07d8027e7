#include "planmenu/tablet_edit.h"

#include <functional>
#include <vector>

#include "calc/dish_repeats.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "planmenu/plan_menu_edit_transaction.h"
#include "platform/jet/error.h"

namespace {

// Plan menus shown in the tablet are grouped by meal.
constexpr int kTabletGroupedByMeal = 2;

// The new row's key is read from the row itself: the highest id need not be it.
std::int32_t InsertRow(jet::Database& database, std::int32_t dayId, std::int32_t mealId,
                       std::int32_t cardId) {
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select * from plan_menu where id=0"));
    row.AddNew();
    const std::int32_t id = row.value(QStringLiteral("id")).toInt();
    row.setValue(QStringLiteral("id_day"), jet::Value(dayId));
    row.setValue(QStringLiteral("id_eating"), jet::Value(mealId));
    row.setValue(QStringLiteral("id_card_recipes"), jet::Value(cardId));
    row.Update();
    return id;
}

struct SourceRow {
    std::int32_t mealId = 0;
    std::int32_t cardId = 0;
};

std::vector<SourceRow> SourceRows(jet::Database& database, const QString& sql,
                                  const std::vector<jet::Value>& parameters) {
    std::vector<SourceRow> rows;
    jet::Recordset source = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    for (; !source.EOF_(); source.MoveNext()) {
        rows.push_back(SourceRow{source.value(QStringLiteral("id_eating")).toInt(),
                                 source.value(QStringLiteral("id_card_recipes")).toInt()});
    }
    return rows;
}

std::int32_t LowestRow(jet::Database& database, std::int32_t dayId, std::int32_t mealId) {
    const jet::Value id =
        mealId != 0
            ? LookupValue(database,
                          QStringLiteral("select min(id) as m from plan_menu where id_day=? and "
                                         "id_eating=?"),
                          {jet::Value(dayId), jet::Value(mealId)}, QStringLiteral("m"))
            : LookupValue(database,
                          QStringLiteral("select min(id) as m from plan_menu where id_day=?"),
                          {jet::Value(dayId)}, QStringLiteral("m"));
    return id.toInt();
}

// False when the user does not want a dish repeated on the neighbouring days.
// `leftOutRowId`: the row being moved, which does not count against its new place (0: none).
bool TabletRepeatAccepted(jet::Database& database, const TabletEditContext& context,
                          std::int32_t cardId, std::int32_t dayId, std::int32_t leftOutRowId) {
    if (!context.repeatCheck) {
        return true;
    }
    if (!FindDishRepeats(database, {.menuTypeId = context.menuTypeId,
                                    .cardId = cardId,
                                    .dayId = dayId,
                                    .leftOutRowId = leftOutRowId})) {
        return true;
    }
    return ui::MsgBox(QStringLiteral("Блюдо включено в План-меню в предыдущие или последующие "
                                     "два дня. Все равно добавить?"),
                      ui::Icon::Question, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

TabletEditResult Outcome(bool written, std::int32_t selectRowId) {
    return written ? TabletEditResult{TabletEditOutcome::Written, selectRowId}
                   : TabletEditResult{TabletEditOutcome::Failed, 0};
}

}  // namespace

TabletEditResult PasteCopiedCell(jet::Database& database, const TabletEditContext& context,
                                 const TabletCellIds& held, const TabletCellIds& target) {
    const std::int32_t meal = target.mealId != 0 ? target.mealId : held.mealId;
    std::int32_t selectRowId = 0;
    if (held.planMenuId != 0) {
        // A copy is a new row: the held row blocks it like any other.
        const bool free = CanAddDishToPlanDay(database, {.dayId = target.dayId,
                                                         .cardId = held.cardId,
                                                         .mealId = meal,
                                                         .menuTypeStatus = kTabletGroupedByMeal,
                                                         .keptRowId = 0});
        if (!free || !TabletRepeatAccepted(database, context, held.cardId, target.dayId, 0)) {
            return {TabletEditOutcome::Refused, 0};
        }
        const bool written = RunPlanMenuChange(database, [&] {
            selectRowId = InsertRow(database, target.dayId, meal, held.cardId);
        });
        return Outcome(written, selectRowId);
    }
    const bool wholeDay = held.mealId == 0;
    const bool written = RunPlanMenuChange(database, [&] {
        const std::vector<SourceRow> rows =
            wholeDay ? SourceRows(database,
                                  QStringLiteral("select * from plan_menu where id_day=? order "
                                                 "by id"),
                                  {jet::Value(held.dayId)})
                     : SourceRows(database,
                                  QStringLiteral("select * from plan_menu where id_day=? and "
                                                 "id_eating=? order by id"),
                                  {jet::Value(held.dayId), jet::Value(held.mealId)});
        for (const SourceRow& row : rows) {
            const std::int32_t rowMeal =
                wholeDay ? (row.mealId != 0 ? row.mealId : held.mealId) : meal;
            InsertRow(database, target.dayId, rowMeal, row.cardId);
        }
        selectRowId = LowestRow(database, target.dayId, wholeDay ? 0 : meal);
    });
    return Outcome(written, selectRowId);
}

TabletEditResult MoveHeldDish(jet::Database& database, const TabletEditContext& context,
                              const TabletCellIds& held, const TabletCellIds& target,
                              bool keepHeldRow) {
    const std::int32_t meal = target.mealId != 0 ? target.mealId : held.mealId;
    // The moved row does not block itself, nor count as its own repeat unless asked.
    const bool free = CanAddDishToPlanDay(database, {.dayId = target.dayId,
                                                     .cardId = held.cardId,
                                                     .mealId = meal,
                                                     .menuTypeStatus = kTabletGroupedByMeal,
                                                     .keptRowId = held.planMenuId});
    if (!free || !TabletRepeatAccepted(database, context, held.cardId, target.dayId,
                                       keepHeldRow ? 0 : held.planMenuId)) {
        return {TabletEditOutcome::Refused, 0};
    }
    std::int32_t selectRowId = held.planMenuId;
    // Each statement names one row; one that changed none found its row gone.
    const auto changedOne = [&database](const QString& sql,
                                        const std::vector<jet::Value>& parameters) {
        database.Execute(sql, parameters);
        return database.RecordsAffected() > 0;
    };
    const PlanMenuChange change = RunCheckedPlanMenuChange(database, [&] {
        if (target.cardId != 0 && target.planMenuId != 0 &&
            target.planMenuId < held.planMenuId) {
            jet::Recordset targetRow = database.OpenRecordset(
                QStringLiteral("select id_eating, id_card_recipes, id_day from plan_menu where "
                               "id=?"),
                {jet::Value(target.planMenuId)}, jet::RecordsetType::Snapshot);
            if (targetRow.EOF_()) {
                return false;
            }
            const jet::Value targetMeal = targetRow.value(0);
            const jet::Value targetCard = targetRow.value(1);
            const jet::Value targetDay = targetRow.value(2);
            targetRow.Close();
            selectRowId = target.planMenuId;
            return changedOne(QStringLiteral("update plan_menu set id_eating=?, "
                                             "id_card_recipes=?, id_day=? where id=?"),
                              {targetMeal, targetCard, targetDay, jet::Value(held.planMenuId)}) &&
                   changedOne(QStringLiteral("update plan_menu set id_eating=?, "
                                             "id_card_recipes=?, id_day=? where id=?"),
                              {jet::Value(target.mealId), jet::Value(held.cardId),
                               jet::Value(target.dayId), jet::Value(target.planMenuId)});
        }
        if (target.mealId != 0) {
            return changedOne(
                QStringLiteral("update plan_menu set id_day=?, id_eating=? where id=?"),
                {jet::Value(target.dayId), jet::Value(target.mealId),
                 jet::Value(held.planMenuId)});
        }
        return changedOne(QStringLiteral("update plan_menu set id_day=? where id=?"),
                          {jet::Value(target.dayId), jet::Value(held.planMenuId)});
    });
    if (change == PlanMenuChange::Withdrawn) {
        ui::MsgBox(QStringLiteral("Не найдена редактируемая запись. Обновите окно (F5), выделите "
                                  "другую строку."),
                   ui::Icon::Warning);
        return {TabletEditOutcome::RowGone, 0};
    }
    return Outcome(change == PlanMenuChange::Committed, selectRowId);
}
