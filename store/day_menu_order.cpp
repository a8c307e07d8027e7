/*
 * Exchanges the contents of two day_menu_point records while their ids stay where they are. Both
 * records are read before either is written, then the quantity_eating links are crossed over so
 * the counts follow their dishes. Everything runs in one transaction, and an exception before
 * Commit leaves the table as it was.
 */
#include "store/day_menu_order.h"

namespace {

struct DishRow {
    jet::Value meal;
    jet::Value card;
    jet::Value dayMenu;
};

DishRow ReadDishRow(jet::Database& database, std::int32_t key) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select id_eating, id_card_recipe, id_day_menu from day_menu_point where "
                       "id=?"),
        {jet::Value(key)}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        throw jet::Error(jet::kNoCurrentRecord,
                         QStringLiteral("day_menu_point ") + QString::number(key));
    }
    return {row.value(QStringLiteral("id_eating")), row.value(QStringLiteral("id_card_recipe")),
            row.value(QStringLiteral("id_day_menu"))};
}

void WriteDishRow(jet::Database& database, std::int32_t key, const DishRow& dish) {
    database.Execute(QStringLiteral("update day_menu_point set id_eating=?, id_card_recipe=?, "
                                    "id_day_menu=? where id=?"),
                     {dish.meal, dish.card, dish.dayMenu, key});
}

}  // namespace

std::optional<std::int32_t> MoveDayMenuRow(jet::Database& database,
                                           const std::vector<std::int32_t>& rowKeys, int selected,
                                           bool down) {
    const int count = static_cast<int>(rowKeys.size());
    if (selected < 0 || selected >= count) {
        return std::nullopt;
    }
    const std::int32_t a = rowKeys[static_cast<std::size_t>(selected)];
    std::optional<std::int32_t> b;
    // The list may show one key on several rows, so the walk skips rows with the selected key.
    // With keys 5, 5, 7 and row 0 moved down, row 1 is passed over and b becomes 7.
    for (int i = selected; i >= 0 && i < count; i += down ? 1 : -1) {
        if (rowKeys[static_cast<std::size_t>(i)] != a) {
            b = rowKeys[static_cast<std::size_t>(i)];
            break;
        }
    }
    if (!b) {
        return std::nullopt;
    }
    jet::Transaction transaction(database);
    const DishRow first = ReadDishRow(database, a);
    const DishRow second = ReadDishRow(database, *b);
    WriteDishRow(database, a, second);
    WriteDishRow(database, *b, first);
    // Both directions go in a single statement. Two separate updates would first merge the sets
    // under one key, and the second would then move them all.
    database.Execute(QStringLiteral("update quantity_eating set id_day_menu_point="
                                    "iif(id_day_menu_point=?, ?, ?) where id_day_menu_point=? or "
                                    "id_day_menu_point=?"),
                     {a, *b, a, a, *b});
    transaction.Commit();
    return b;
}
