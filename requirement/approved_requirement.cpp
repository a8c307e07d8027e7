#include "requirement/approved_requirement.h"

std::int32_t ApprovedRequirementExpense(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select menutr.id_ex from menutr, menutm where menutr.idm=menutm.idm and "
                       "menutm.id_day_menu=? and menutr.status=-1 order by menutr.idm"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    return row.EOF_() ? 0 : row.value(QStringLiteral("id_ex")).toInt();
}
