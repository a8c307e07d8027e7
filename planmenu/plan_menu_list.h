#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/list_column_layout.h"
#include "platform/jet/database.h"

// The two lists of the plan-menu window's list view: the planned days of a menu type and the
// dishes of one day, grouped by dish category when the menu type's status is 1 and by meal for
// any other status.

inline bool GroupsByDishCategory(int menuTypeStatus) { return menuTypeStatus == 1; }
// "Категория блюда" or "Прием пищи".
QString DishGroupCaption(int menuTypeStatus);

// Columns of the days list: the empty key column, "День", the hidden day id.
ListColumnLayout PlanDayListLayout();
// Columns of the dishes list without outputs: key column, group, dish, recipe number, and the
// hidden card and plan_menu ids (the last column).
ListColumnLayout DayDishListLayout(int menuTypeStatus);

struct PlanDayRow {
    std::int32_t id = 0;
    QString name;
};
// The planned days of the menu type in the order of their ids.
std::vector<PlanDayRow> ReadPlanDays(jet::Database& database, std::int32_t menuTypeId);

struct DayDishRow {
    std::int32_t planMenuId = 0;
    std::int32_t cardId = 0;
    // The meal or the dish category the row is grouped under, and its name.
    std::int32_t groupId = 0;
    QString groupName;
    QString dishName;
    // The card's number, followed by " (" recipe number ")" when it has one.
    QString number;
};
// The dishes of a planned day, by group and within a group in the order they were added.
std::vector<DayDishRow> ReadDayDishes(jet::Database& database, std::int32_t dayId,
                                      int menuTypeStatus);

// The dishes list with outputs: the four columns of the plain list, one "out" column per type
// of eaters in use of the menu type (its short name with "." read as "_", a 14n-th of the width
// and at least 1000 twips), then the hidden card and plan_menu ids.
struct DishOutputsList {
    ListColumnLayout layout;
    // The crosstab of one card's outputs, "@id@" standing for the card.
    QString outputsTemplate;
    // The dishes of the day with their card ids, for the template fill.
    QString dishesSql;
    QStringList detailFields;
    QStringList mainFields;
};
DishOutputsList BuildDishOutputsList(jet::Database& database, std::int32_t menuTypeId,
                                     int menuTypeStatus, std::int32_t dayId);

// The status-bar line of a list: "Строка: 3. Всего строк: 7. " and, for a list that allows
// several rows, "Выделено строк: 2.".
QString ListRowStatusLine(int rowIndex, int rowCount, int selectedCount, bool multiSelection);

// The status of a menu type (0 when it is gone).
int MenuTypeStatusOf(jet::Database& database, std::int32_t menuTypeId);
