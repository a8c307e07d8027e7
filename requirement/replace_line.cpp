#include "requirement/replace_line.h"

#include "common/query_helpers.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

// A line of a menu grouped by dish category is no meal's: it takes the dish at every meal.
void NarrowToLineMeal(const ReplaceLine& line, const QString& mealColumn, QString& sql,
                      std::vector<jet::Value>& parameters) {
    if (!line.byDishCategory) {
        sql += QStringLiteral(" and ") + mealColumn + QStringLiteral("=?");
        parameters.emplace_back(line.mealId);
    }
}

}  // namespace

std::vector<LineRow> LineRows(jet::Database& database, const ReplaceLine& line,
                              std::int32_t productId) {
    QString sql = QStringLiteral(
        "select IDMP1, kol, kolv, kolN, kolNv, output from menutr_point1 where id_product=? and "
        "id_card=? and id_type_eating=? and idm1=?");
    std::vector<jet::Value> parameters{productId, line.cardId, line.eaterTypeId, line.workId.get()};
    NarrowToLineMeal(line, QStringLiteral("id_eating"), sql, parameters);
    jet::Recordset rows = database.OpenRecordset(sql + QStringLiteral(" order by IDMP1"),
                                                 parameters, jet::RecordsetType::Snapshot);
    std::vector<LineRow> result;
    for (; !rows.EOF_(); rows.MoveNext()) {
        result.push_back({rows.value(0).toInt(), rows.value(1).toDouble(), rows.value(2).toDouble(),
                          rows.value(3).toDouble(), rows.value(4).toDouble(),
                          rows.value(5).toDouble()});
    }
    return result;
}

std::vector<int> LineEaterCounts(jet::Database& database, const ReplaceLine& line) {
    QString sql = QStringLiteral(
        "select q.quantity from quantity_eating as q, day_menu_point as d where "
        "d.id=q.id_day_menu_point and q.id_type_eating=? and d.id_day_menu=? and "
        "d.id_card_recipe=?");
    std::vector<jet::Value> parameters{line.eaterTypeId, line.dayMenuId.get(), line.cardId};
    NarrowToLineMeal(line, QStringLiteral("d.id_eating"), sql, parameters);
    jet::Recordset rows = database.OpenRecordset(sql + QStringLiteral(" order by d.id, q.id"),
                                                 parameters, jet::RecordsetType::Snapshot);
    std::vector<int> counts;
    for (; !rows.EOF_(); rows.MoveNext()) {
        counts.push_back(rows.value(0).toInt());
    }
    return counts;
}

std::optional<int> ProductUnitFactor(jet::Database& database, std::int32_t productId) {
    const jet::Value koef = LookupValue(
        database,
        QStringLiteral("select e.koef from products as p, ed_izmer as e where p.id_ed_izmer=e.id "
                       "and p.id=?"),
        {jet::Value(productId)}, QStringLiteral("koef"));
    const int factor = static_cast<int>(jet::RoundHalfEven(koef.toDouble()));
    return factor > 0 ? std::optional<int>(factor) : std::nullopt;
}

QString ProductUnitName(jet::Database& database, std::int32_t productId) {
    return LookupValue(database,
                       QStringLiteral("select e.ename from products as p, ed_izmer as e where "
                                      "p.id_ed_izmer=e.id and p.id=?"),
                       {jet::Value(productId)}, QStringLiteral("ename"))
        .toString();
}
