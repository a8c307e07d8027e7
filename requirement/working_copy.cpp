/*
 * Deletes the rows of three tables that share one idm1 and commits only after the last delete, so
 * the copy's parts go together or not at all.
 */
#include "requirement/working_copy.h"

#include "platform/jet/value.h"

void ClearTempRequirement(jet::Database& database, std::int32_t workingCopyId) {
    const jet::Value copy(workingCopyId);
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE menutr1.* From menutr1 WHERE menutr1.idm1=?"), {copy});
    database.Execute(QStringLiteral("DELETE menutm1.* From menutm1 WHERE menutm1.idm1=?"), {copy});
    database.Execute(
        QStringLiteral("DELETE menutr_point1.* From menutr_point1 WHERE menutr_point1.idm1=?"),
        {copy});
    transaction.Commit();
}
