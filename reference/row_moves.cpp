#include "reference/row_moves.h"

#include <QStringList>

#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"

namespace {

// Exchanges `fields` between the rows `a` and `b` of `table`.
void SwapFields(jet::Database& database, const QString& table, const QStringList& fields,
                std::int32_t a, std::int32_t b) {
    const QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where id=?");
    jet::Recordset first = database.OpenRecordset(sql, {jet::Value(a)});
    jet::Recordset second = database.OpenRecordset(sql, {jet::Value(b)});
    if (first.EOF_() || second.EOF_()) {
        throw jet::Error(jet::kNoCurrentRecord, QStringLiteral("Строка для перемещения не найдена."));
    }
    std::vector<jet::Value> firstValues;
    for (const QString& field : fields) {
        firstValues.push_back(first.value(field));
    }
    first.Edit();
    for (const QString& field : fields) {
        first.setValue(field, second.value(field));
    }
    first.Update();
    second.Edit();
    for (int i = 0; i < fields.size(); ++i) {
        second.setValue(fields[i], firstValues[std::size_t(i)]);
    }
    second.Update();
}

bool HasTable(jet::Database& database, const QString& name) {
    return database.tableDefs().exists(name);
}

}  // namespace

void SwapMeals(jet::Database& database, std::int32_t a, std::int32_t b) {
    static const QStringList kReferringTables = {
        QStringLiteral("plan_menu"),     QStringLiteral("menutr_point"),
        QStringLiteral("menutr_point1"), QStringLiteral("day_menu_point"),
        QStringLiteral("norms_point"),   QStringLiteral("rasps_call"),
        QStringLiteral("sobblud")};
    jet::Transaction transaction(database);
    QStringList fields = {QStringLiteral("ename")};
    jet::Recordset probe =
        database.OpenRecordset(QStringLiteral("select * from eating where 1=0"),
                               jet::RecordsetType::Snapshot);
    if (probe.fieldIndex(QStringLiteral("time")) >= 0) {
        fields.append(QStringLiteral("time"));
    }
    probe.Close();
    SwapFields(database, QStringLiteral("eating"), fields, a, b);
    for (const QString& table : kReferringTables) {
        if (!HasTable(database, table)) {
            continue;
        }
        database.Execute(QStringLiteral("update ") + table +
                             QStringLiteral(" set id_eating=iif(id_eating=?, ?, ?) where "
                                            "id_eating=? or id_eating=?"),
                         {jet::Value(a), jet::Value(b), jet::Value(a),
                                                 jet::Value(a), jet::Value(b)});
    }
    transaction.Commit();
}

void SwapPlanDayNames(jet::Database& database, std::int32_t a, std::int32_t b) {
    jet::Transaction transaction(database);
    SwapFields(database, QStringLiteral("days"), {QStringLiteral("dname")}, a, b);
    transaction.Commit();
}
