#include "calc/dish_volume.h"

#include "calc/sql_values.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"

QString DishVolumeText(jet::Database& database, std::int32_t eaterTypeId, std::int32_t mealId) {
    try {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select iif(not status,objemmin,objemmin & \" - \" & objemmax) as "
                           "objem from sobblud where id_type_eating=") +
                SqlId(eaterTypeId) + QStringLiteral(" and id_eating =") + SqlId(mealId) +
                QStringLiteral(";"),
            jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return {};
        }
        return QStringLiteral(" (") + rows.value(QStringLiteral("objem")).toString() +
               QStringLiteral(")");
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return {};
    }
}
