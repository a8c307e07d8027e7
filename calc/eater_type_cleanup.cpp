#include "calc/eater_type_cleanup.h"

#include <set>

#include "calc/sql_values.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"

namespace {

void RunSkippingFailure(jet::Database& database, const QString& sql) {
    try {
        database.Execute(sql, jet::ExecuteOption::FailOnError);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        // The next step still runs.
    }
}

}  // namespace

void DeleteEaterTypeDependents(jet::Database& database, std::int32_t eaterTypeId) {
    const QString type = SqlId(eaterTypeId);
    try {
        jet::Transaction transaction(database);
        RunSkippingFailure(database, QStringLiteral("DELETE output.* From output WHERE "
                                                    "output.id_type_eating=") +
                                         type + QStringLiteral(";"));
        std::set<std::int32_t> norms;
        try {
            jet::Recordset rows = database.OpenRecordset(
                QStringLiteral(
                    "select * from norms,norms_point where norms_point.id_norms=norms.id "
                    "and  id_type_eating=") +
                    type + QStringLiteral(";"),
                jet::RecordsetType::Snapshot);
            for (; !rows.EOF_(); rows.MoveNext()) {
                norms.insert(rows.value(QStringLiteral("ID")).toInt());
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
        for (const std::int32_t norm : norms) {
            RunSkippingFailure(database, QStringLiteral("DELETE norms_point.* From norms_point "
                                                        "WHERE norms_point.id_norms=") +
                                             SqlId(norm) + QStringLiteral(";"));
        }
        RunSkippingFailure(database, QStringLiteral("DELETE norms.* From norms WHERE "
                                                    "norms.id_type_eating=") +
                                         type + QStringLiteral(";"));
        RunSkippingFailure(database, QStringLiteral("DELETE fnorms_vit.* From fnorms_vit,fnorms "
                                                    "WHERE fnorms.id_type_eating=") +
                                         type + QStringLiteral(" and fnorms.idf=fnorms_vit.idf;"));
        RunSkippingFailure(database, QStringLiteral("DELETE fnorms.* From fnorms WHERE "
                                                    "fnorms.id_type_eating=") +
                                         type + QStringLiteral(";"));
        transaction.Commit();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
}
