#include "planmenu/plan_menu_edit.h"

#include <array>

#include "calc/sql_values.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "planmenu/plan_menu_edit_transaction.h"

namespace {

constexpr int kGroupedByMeal = 2;

void Warn(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning);
}

void SetStatus(const QString& text) {
    CurrentMainWindowPort().SetStatusText(text);
}

int StatusOfMenuType(jet::Database& database, std::int32_t menuTypeId) {
    return LookupValue(database,
                       QStringLiteral("select * from type_menu where id=") + SqlId(menuTypeId) +
                           QStringLiteral(";"),
                       QStringLiteral("status"))
        .toInt();
}

// The fields a dish row carries; a move exchanges them between two rows.
const std::array<QString, 4> kDishFields = {
    QStringLiteral("id_eating"), QStringLiteral("id_type_meal"), QStringLiteral("id_card_recipes"),
    QStringLiteral("id_day")};

struct DishFields {
    bool found = false;
    std::array<jet::Value, 4> values;
};

DishFields ReadDishFields(jet::Database& database, std::int32_t rowId) {
    DishFields fields;
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select id_eating, id_type_meal, id_card_recipes, id_day from plan_menu "
                       "where id=?"),
        {jet::Value(rowId)}, jet::RecordsetType::Snapshot);
    if (!row.EOF_()) {
        fields.found = true;
        for (std::size_t i = 0; i < kDishFields.size(); ++i) {
            fields.values[i] = row.value(static_cast<int>(i));
        }
    }
    return fields;
}

void WriteDishFields(jet::Database& database, std::int32_t rowId, const DishFields& fields) {
    database.Execute(QStringLiteral("update plan_menu set id_eating=?, id_type_meal=?, "
                                    "id_card_recipes=?, id_day=? where id=?"),
                     {fields.values[0], fields.values[1], fields.values[2], fields.values[3],
                      jet::Value(rowId)});
}

}  // namespace

DayCopyResult CopyDayToPlanMenu(jet::Database& database, std::int32_t sourceDayId,
                                std::int32_t shownMenuTypeId, const PlanMenuChooser& chooseMenu,
                                const PlanMenuChooser& chooseDay) {
    if (CountRecords(database, QStringLiteral("select * from plan_menu where id_day=") +
                                   SqlId(sourceDayId) + QStringLiteral(";")) == 0) {
        Warn(QStringLiteral("На выбранный день нет данных. Копирование невозможно."));
        return {};
    }
    const std::int32_t status = StatusOfMenuType(database, shownMenuTypeId);
    const MenuTypeChoice menu = chooseMenu(ChoiceListItems(27, status), shownMenuTypeId);
    if (!menu.confirmed) {
        return {};
    }
    if (menu.chosenId == -1) {
        Warn(QStringLiteral("Не был выбран план-меню. Копирование невозможно."));
        return {};
    }
    const std::int32_t targetMenuTypeId = menu.chosenId;
    // The days offered are those of the chosen plan menu.
    ListQueryContext dayList;
    dayList.daysMenuTypeId = targetMenuTypeId;
    const std::vector<ChoiceListItem> days = ChoiceListItems(55, dayList, sourceDayId);
    if (days.empty()) {
        Warn(QStringLiteral(
            "Не заполнен справочник \"Плановые дни\". Выбор планового дня невозможен."));
        return {};
    }
    const MenuTypeChoice day = chooseDay(days, days.front().id);
    if (!day.confirmed) {
        return {};
    }
    if (day.chosenId == -1) {
        Warn(QStringLiteral("Не был выбран плановый день. Копирование невозможно."));
        return {};
    }
    const std::int32_t targetDayId = day.chosenId;
    // A plan menu grouped by dish categories has no meals: the copies get none.
    const QString copy =
        status == kGroupedByMeal
            ? QStringLiteral(
                  "insert into plan_menu (id_day, id_eating, id_card_recipes, "
                  "id_type_meal) select ?, id_eating, id_card_recipes, id_type_meal "
                  "from plan_menu where id_day=? order by id")
            : QStringLiteral(
                  "insert into plan_menu (id_day, id_card_recipes, id_type_meal) "
                  "select ?, id_card_recipes, id_type_meal from plan_menu where "
                  "id_day=? order by id");
    if (!RunPlanMenuChange(database, [&] {
            database.Execute(copy, {jet::Value(targetDayId), jet::Value(sourceDayId)},
                             jet::ExecuteOption::FailOnError);
        })) {
        return {};
    }
    return {true, targetMenuTypeId, targetDayId};
}

RowMoveResult MovePlanMenuRow(jet::Database& database, const std::vector<std::int32_t>& rowIds,
                              int position, MoveDirection direction) {
    if (position <= 0) {
        Warn(QStringLiteral(
            "Не выделена строка. Сначала выделите строку, которую нужно переместить."));
        return {};
    }
    const int last = static_cast<int>(rowIds.size());
    if (position > last || (direction == MoveDirection::Up && position == 1) ||
        (direction == MoveDirection::Down && position == last)) {
        return {};
    }
    const int neighbour = direction == MoveDirection::Up ? position - 1 : position + 1;
    const std::int32_t moved = rowIds[static_cast<std::size_t>(position - 1)];
    const std::int32_t other = rowIds[static_cast<std::size_t>(neighbour - 1)];
    const bool ok = RunPlanMenuChange(database, [&] {
        const DishFields movedFields = ReadDishFields(database, moved);
        const DishFields otherFields = ReadDishFields(database, other);
        // A row that is gone (or a list row without one) leaves both as they are.
        if (!movedFields.found || !otherFields.found) {
            return;
        }
        WriteDishFields(database, moved, otherFields);
        WriteDishFields(database, other, movedFields);
    });
    return ok ? RowMoveResult{true, neighbour} : RowMoveResult{false, 0};
}

bool DeleteWholePlanMenu(jet::Database& database, std::int32_t menuTypeId,
                         const QString& menuTypeCaption) {
    if (CountRecords(database, QStringLiteral("select * from plan_menu, days where "
                                              "plan_menu.id_day = days.id and id_type_menu=") +
                                   SqlId(menuTypeId) + QStringLiteral(";")) <= 0) {
        Warn(QStringLiteral("Невозможно выполнить операцию. Нет данных в выбранном план-меню."));
        return false;
    }
    if (ui::MsgBox(QStringLiteral("Удалить план-меню \"") + menuTypeCaption +
                       QStringLiteral("\" полностью? Внимание: отменить удаление будет "
                                      "невозможно, все данные придется вводить заново. "
                                      "Продолжить?"),
                   ui::Icon::Question, ui::Buttons::OkCancel) != ui::Answer::Ok) {
        return false;
    }
    SetStatus(QStringLiteral("Идет удаление плана-меню..."));
    return RunPlanMenuChange(database, [&] {
        database.Execute(QStringLiteral("delete from plan_menu where id_day in (select id from "
                                        "days where id_type_menu=?)"),
                         {jet::Value(menuTypeId)});
    });
}

DeleteOutcome DeleteTabletCellDishes(jet::Database& database, const TabletCellIds& cell,
                                     const QString& cellText) {
    const bool summaryLine = cellText.contains(QStringLiteral("Суммарный объем")) ||
                             cellText.contains(QStringLiteral("Калорийность"));
    if ((cellText.isEmpty() && cell.cardId == 0) ||
        (cell.dayId == 0 && cell.mealId == 0 && cell.cardId == 0) ||
        (summaryLine && cell.cardId == 0)) {
        ui::MsgBox(QStringLiteral("Невозможно выполнить операцию. Для удаления выделите ячейку "
                                  "с блюдом, приемом пищи или плановым днем."),
                   ui::Icon::Information);
        return DeleteOutcome::Refused;
    }
    QString question;
    QString statement;
    std::vector<jet::Value> parameters;
    if (cell.planMenuId != 0) {
        question = QStringLiteral("Удалить выбранное блюдо?");
        statement = QStringLiteral("delete from plan_menu where id=?");
        parameters = {jet::Value(cell.planMenuId)};
    } else if (cell.mealId != 0) {
        question = QStringLiteral("Удалить все блюда из выбранного приема пищи?");
        statement = QStringLiteral("delete from plan_menu where id_day=? and id_eating=?");
        parameters = {jet::Value(cell.dayId), jet::Value(cell.mealId)};
    } else {
        question = QStringLiteral("Удалить все блюда из выбранного дня?");
        statement = QStringLiteral("delete from plan_menu where id_day=?");
        parameters = {jet::Value(cell.dayId)};
    }
    if (ui::MsgBox(question, ui::Icon::Question, ui::Buttons::YesNo, {},
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        SetStatus(QStringLiteral("Отменено пользователем"));
        return DeleteOutcome::Refused;
    }
    if (!RunPlanMenuChange(database, [&] { database.Execute(statement, parameters); })) {
        return DeleteOutcome::Failed;
    }
    SetStatus(QStringLiteral("Удаление выполнено"));
    return DeleteOutcome::Deleted;
}

ListDeleteResult DeleteSelectedRows(jet::Database& database, PlanMenuListKind kind,
                                    const std::vector<std::int32_t>& selectedIds) {
    if (ui::MsgBox(QStringLiteral("Удалить выделенн") + (selectedIds.size() < 2
                                                             ? QStringLiteral("ую строку?")
                                                             : QStringLiteral("ые строки?")),
                   ui::Icon::Warning, ui::Buttons::YesNo, {},
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        return {};
    }
    SetStatus(QStringLiteral("Идет удаление строк..."));
    // A day's id names its dishes, never a plan-menu row.
    const QString statement = kind == PlanMenuListKind::Dishes
                                  ? QStringLiteral("delete from plan_menu where id=?")
                                  : QStringLiteral("delete from plan_menu where id_day=?");
    // A day stands for all its dishes, and a row deleted meanwhile for none: the rows the
    // statements deleted are counted, not the ids.
    int deleted = 0;
    const bool ok = RunPlanMenuChange(
        database,
        [&] {
            for (const std::int32_t id : selectedIds) {
                database.Execute(statement, {jet::Value(id)});
                deleted += database.RecordsAffected();
            }
        },
        QStringLiteral("Строка не удалена."));
    if (!ok) {
        SetStatus(QStringLiteral("Строка не удалена."));
        return {DeleteOutcome::Failed, 0};
    }
    SetStatus(QStringLiteral("Удалено строк: ") + QString::number(deleted));
    return {DeleteOutcome::Deleted, deleted};
}
