#include "recordcard/card_lookups.h"

#include <set>

#include "common/skipped_error.h"
#include "recordcard/card_values.h"

namespace {

// The id chosen in the list row of `role`; none when nothing is chosen or there is no such row.
std::optional<std::int32_t> ChosenId(RecordCardState& state, FieldRole role) {
    const CardField* field = state.fieldOf(role);
    return field != nullptr ? field->selectedId() : std::nullopt;
}

}  // namespace

std::optional<jet::Value> FirstLookupValue(jet::Database& database, const QString& sql,
                                           const std::vector<jet::Value>& params,
                                           const QString& field) {
    try {
        jet::Recordset rs = database.OpenRecordset(sql, params);
        if (!rs.EOF_()) {
            return rs.value(field);
        }
    } catch (const jet::Error& error) {
        // No value: the dependent row keeps its text.
        LogSkippedError(error);
    }
    return std::nullopt;
}

void ShowLotStore(jet::Database& database, RecordCardState& state) {
    CardField* store = state.fieldOf(FieldRole::Store);
    const auto lot = ChosenId(state, FieldRole::Lot);
    if (store == nullptr || !lot) {
        return;
    }
    if (const auto name = FirstLookupValue(
            database,
            QStringLiteral("select name from storages as ss,storage as s where s.IDSS=ss.IDSS and "
                           "s.id=?;"),
            {jet::Value(*lot)}, QStringLiteral("name"))) {
        store->text = name->toString();
    }
}

void ShowLotUnit(jet::Database& database, RecordCardState& state) {
    CardField* unit = state.fieldOf(FieldRole::Unit);
    const auto lot = ChosenId(state, FieldRole::Lot);
    if (unit == nullptr || !lot) {
        return;
    }
    if (const auto name =
            FirstLookupValue(database,
                             QStringLiteral("select ename from ed_izmer as ed,storage as s where "
                                            "s.id_ed_izmer=ed.id and s.id=?;"),
                             {jet::Value(*lot)}, QStringLiteral("ename"))) {
        unit->text = name->toString();
    }
}

void ShowEatersQuantity(jet::Database& database, RecordCardState& state) {
    CardField* quantity = state.fieldOf(FieldRole::EatersQuantity);
    const auto type = ChosenId(state, FieldRole::EaterType);
    if (quantity == nullptr) {
        return;
    }
    const bool loading = state.isLoading;
    state.isLoading = true;
    if (const auto value = FirstLookupValue(
            database,
            QStringLiteral("select quantity from quantity_eating where id_type_eating=? and "
                           "id_day_menu_point=?;"),
            {jet::Value(type.value_or(0)), jet::Value(state.recordId)},
            QStringLiteral("quantity"))) {
        quantity->text = CardValueText(*value);
        if (loading) {
            quantity->tag = quantity->text;
        }
        if (!state.initialEatersQuantityTaken) {
            state.initialEatersQuantity = value->toInt();
            state.initialEatersQuantityTaken = true;
        }
    }
    state.isLoading = loading;
}

void ShowGroupNorm(jet::Database& database, RecordCardState& state) {
    CardField* types = state.fieldOf(FieldRole::EaterType);
    CardField* group = state.fieldOf(FieldRole::FreeText);  // a norm's product group
    CardField* norm = state.fieldOf(FieldRole::GroupNorm);
    if (types == nullptr || group == nullptr || norm == nullptr) {
        return;
    }
    if (types->items.empty() || group->items.empty() || types->listIndex < 0 ||
        (group->listIndex < 0 && group->text.isEmpty())) {
        norm->text.clear();
        return;
    }
    if (group->listIndex < 0) {
        return;  // a new group name: the norm stays
    }
    if (const auto value = FirstLookupValue(
            database, QStringLiteral("select norm from norms where gname=? and id_type_eating=?;"),
            {jet::Value(group->items[static_cast<std::size_t>(group->listIndex)].text),
             jet::Value(*types->selectedId())},
            QStringLiteral("norm"))) {
        norm->text = CardValueText(*value);
    }
}

void ShowProductUnit(jet::Database& database, RecordCardState& state) {
    CardField* unit = state.fieldOf(FieldRole::Unit);
    const auto product = ChosenId(state, FieldRole::Product);
    if (unit == nullptr || !product || *product <= 0) {
        return;
    }
    auto id =
        FirstLookupValue(database,
                         QStringLiteral("select id_ed_izmer from storage where id_product=? order "
                                        "by id desc;"),
                         {jet::Value(*product)}, QStringLiteral("id_ed_izmer"));
    if (!id) {
        id = FirstLookupValue(database,
                              QStringLiteral("select id_ed_izmer from products where id=?;"),
                              {jet::Value(*product)}, QStringLiteral("id_ed_izmer"));
    }
    if (id) {
        SelectListById(*unit, id->toInt());
    }
}

bool IsDishNestedInCard(jet::Database& database, std::int32_t card, std::int32_t dish) {
    std::set<std::int32_t> visited;
    std::vector<std::int32_t> pending{card};
    while (!pending.empty()) {
        const std::int32_t current = pending.back();
        pending.pop_back();
        if (!visited.insert(current).second) {
            continue;
        }
        try {
            jet::Recordset rs = database.OpenRecordset(
                QStringLiteral(
                    "select id_product from recipes where id_card_recipes=? and iscard=-1;"),
                {jet::Value(current)});
            for (; !rs.EOF_(); rs.MoveNext()) {
                const std::int32_t nested = rs.value(QStringLiteral("id_product")).toInt();
                if (nested == dish) {
                    return true;
                }
                pending.push_back(nested);
            }
        } catch (const jet::Error& error) {
            // A card that cannot be read nests nothing.
            LogSkippedError(error);
        }
    }
    return false;
}
