#include "app/planned_days.h"

#include <limits>

#include "common/query_helpers.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

std::optional<int> PlannedDayCount(const QString& answer) {
    bool ok = false;
    const int count = answer.trimmed().toInt(&ok);
    if (!ok || count == 0 || count < std::numeric_limits<std::int16_t>::min() ||
        count > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return count;
}

void CreatePlannedDays(jet::Database& database, int count) {
    if (count < 1) {
        return;
    }
    const jet::Value first =
        LookupValue(database, QStringLiteral("select * from type_menu"), QStringLiteral("id"));
    const int menuType = first.isNull() || first.toString().isEmpty() ? 0 : int(first.toDouble());
    jet::Transaction transaction(database);
    jet::Recordset days = database.OpenRecordset(QStringLiteral("select * from days;"));
    for (int i = 1; i <= count; ++i) {
        days.AddNew();
        days.setValue(QStringLiteral("dname"), QStringLiteral("День ") + QString::number(i));
        days.setValue(QStringLiteral("id_type_menu"), menuType);
        days.Update();
    }
    days.Close();
    transaction.Commit();
}
