#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/choice_lists.h"
#include "platform/jet/database.h"

// One row of the day-menu dialog: a plan menu that has planned days.
struct DayMenuPlanRow {
    std::int32_t menuTypeId = 0;
    // The name with its season and grouping, as the tool tip shows it whole.
    QString displayName;
    // type_menu.status as text (empty when none): rows may be ticked together only when equal.
    QString grouping;
    // Its planned days in the order the table gives them.
    std::vector<ChoiceListItem> days;
};

// The plan menus with planned days, ordered by display name. None when they cannot be read; a
// plan menu whose days cannot be read has none.
std::vector<DayMenuPlanRow> ReadDayMenuPlanRows(jet::Database& database);

// The caption of a row: names longer than 60 characters are cut to 57 and "...".
QString DayMenuRowCaption(const QString& displayName);
