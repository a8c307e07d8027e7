#include "printforms/plan_menu_data.h"

#include "platform/jet/recordset.h"

QString MenuTypeName(jet::Database& database, std::int32_t menuTypeId) {
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select tname from type_menu where id=?"),
                               std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(QStringLiteral("tname")).toString();
}

std::vector<MenuEaterType> ActiveEaterTypes(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<MenuEaterType> types;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, ename, shname from type_eating where id_type_menu=? and "
                       "status=-1 order by id"),
        std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        MenuEaterType type;
        type.id = rows.value(QStringLiteral("id")).toInt();
        type.name = rows.value(QStringLiteral("ename")).toString();
        type.shortName = rows.value(QStringLiteral("shname")).toString().trimmed();
        if (type.shortName.isEmpty()) {
            type.shortName = type.name;
        }
        types.push_back(type);
    }
    return types;
}

std::vector<PlannedDish> PlannedDishes(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<PlannedDish> dishes;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT pm.id, pm.id_day, pm.id_eating, pm.id_card_recipes FROM "
                       "plan_menu "
                       "AS pm INNER JOIN days AS d ON pm.id_day=d.id WHERE d.id_type_menu=? "
                       "ORDER BY pm.id_day, pm.id_eating, pm.id"),
        std::vector<jet::Value>{menuTypeId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        dishes.push_back({rows.value(QStringLiteral("id")).toInt(),
                          rows.value(QStringLiteral("id_day")).toInt(),
                          rows.value(QStringLiteral("id_eating")).toInt(),
                          rows.value(QStringLiteral("id_card_recipes")).toInt()});
    }
    return dishes;
}

std::map<std::int32_t, double> DishOutputs(jet::Database& database, std::int32_t eaterTypeId) {
    std::map<std::int32_t, double> outputs;
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select id_card_recipe, output1 from output where "
                                              "id_type_eating=? and "
                                              "output1>0 order by id"),
                               std::vector<jet::Value>{eaterTypeId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        outputs.emplace(rows.value(QStringLiteral("id_card_recipe")).toInt(),
                        rows.value(QStringLiteral("output1")).toDouble());
    }
    return outputs;
}

std::optional<double> OutputOf(const std::map<std::int32_t, double>& outputs, std::int32_t cardId) {
    const auto found = outputs.find(cardId);
    if (found == outputs.end()) {
        return std::nullopt;
    }
    return found->second;
}
