/*
 * Numbers and inserts a working copy's header row, then links it to its day menu and store through
 * the key the insertion gave. The header must come first, since the link row and the caller both
 * use that key.
 */
#include "requirement/working_copy_allocation.h"

std::int32_t AllocateWorkingCopy(jet::Database& database, const WorkingCopyHeader& header,
                                 std::int32_t dayMenuId, std::int32_t storeId) {
    const std::int32_t number =
        database
            .OpenRecordset(QStringLiteral("select max(nk) as k from menutr1"),
                           jet::RecordsetType::Snapshot)
            .value(QStringLiteral("k"))
            .toInt() +
        1;
    // Only AddNew is used on this recordset, so the existing copies need not be loaded.
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select * from menutr1 where idm1=0"));
    row.AddNew();
    // Jet gives the key at AddNew. It is read before Update, after which the new row is no longer
    // the current one.
    const std::int32_t key = row.value(QStringLiteral("idm1")).toInt();
    row.setValue(QStringLiteral("date"),
                 header.date.isValid() ? jet::Value::Date(header.date) : jet::Value());
    row.setValue(QStringLiteral("stoim"), header.cost);
    // Jet stores true as -1.
    row.setValue(QStringLiteral("status"), header.approved ? -1 : 0);
    row.setValue(QStringLiteral("id_ex"), header.expenseDocumentId);
    row.setValue(QStringLiteral("date_m"), header.requirementDate.isValid()
                                               ? jet::Value::Date(header.requirementDate)
                                               : jet::Value());
    row.setValue(QStringLiteral("nom_m"), header.number);
    row.setValue(QStringLiteral("nk"), number);
    row.Update();
    database.Execute(
        QStringLiteral("insert into menutm1 (idm1, id_day_menu, idskl) values (?,?,?)"),
        {jet::Value(key), jet::Value(dayMenuId), jet::Value(storeId)},
        jet::ExecuteOption::FailOnError);
    return key;
}
