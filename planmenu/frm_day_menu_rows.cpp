/*
 * Reads the rows of the day-menu dialog in two passes: first the plan menus that have days, then
 * the days of each. Each query runs inside its own SkipAndLogErrors call, so trouble with one
 * menu's days does not stop the menus after it.
 */
#include "planmenu/frm_day_menu_rows.h"

#include "common/menu_type_names.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"

namespace {

// Used both as the selected column and as the sort key, since with DISTINCT the ORDER BY
// expression must be in the select list. Status 2 gets the "по приемам пищи" ending, any other
// value the second one.
const QString kDisplayName =
    MenuTypeNameSql(QStringLiteral("type_menu.tname")) +
    QStringLiteral(" & iif(status=2,\" по приемам пищи\",\" по категориям блюд\")");

}  // namespace

std::vector<DayMenuPlanRow> ReadDayMenuPlanRows(jet::Database& database) {
    std::vector<DayMenuPlanRow> rows;
    SkipAndLogErrors([&] {
        // The join leaves out menus without days and repeats a menu for each of its days; DISTINCT
        // folds five days back into one row.
        jet::Recordset menus = database.OpenRecordset(
            QStringLiteral("select distinct type_menu.id,") + kDisplayName +
                QStringLiteral(" as ttname, status from type_menu, days where "
                               "days.id_type_menu=type_menu.id order by ") +
                kDisplayName,
            jet::RecordsetType::Snapshot);
        for (; !menus.EOF_(); menus.MoveNext()) {
            DayMenuPlanRow row;
            row.menuTypeId = menus.value(QStringLiteral("id")).toInt();
            row.displayName = menus.value(QStringLiteral("ttname")).toString();
            row.grouping = menus.value(QStringLiteral("status")).toString();
            rows.push_back(row);
        }
    });
    for (DayMenuPlanRow& row : rows) {
        SkipAndLogErrors([&] {
            jet::Recordset days = database.OpenRecordset(
                QStringLiteral("select * from days where days.id_type_menu=?"),
                {jet::Value(row.menuTypeId)}, jet::RecordsetType::Snapshot);
            for (; !days.EOF_(); days.MoveNext()) {
                row.days.push_back({days.value(QStringLiteral("dname")).toString(),
                                    days.value(QStringLiteral("id")).toInt()});
            }
        });
    }
    return rows;
}

// A name of 60 characters stays whole; one of 61 becomes 57 + 3 = 60.
QString DayMenuRowCaption(const QString& displayName) {
    return displayName.size() > 60 ? displayName.left(57) + QStringLiteral("...") : displayName;
}
