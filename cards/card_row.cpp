#include "cards/card_row.h"

#include "platform/jet/error.h"
#include "platform/jet/value.h"

jet::Recordset OpenCardRow(jet::Database& database, const QString& table, std::int32_t id,
                           bool adding, const QString& notFound) {
    if (adding) {
        jet::Recordset rs = database.OpenRecordset(table);
        rs.AddNew();
        return rs;
    }
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select * from ") + table + QStringLiteral(" where id=?;"),
        {jet::Value(id)});
    if (rs.EOF_()) {
        throw jet::Error(jet::kNoCurrentRecord, notFound);
    }
    rs.Edit();
    return rs;
}
