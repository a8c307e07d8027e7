#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/expansion_path.h"
#include "calc/sql_values.h"
#include "platform/jet/database.h"

// The walk through nested cards that the analyses share: `visit`(card, grams) for a card and
// then for each card nested in it, to any depth. `deeperSql` is the rule of one level: it takes
// the grams of the card ("?") and the card ("?") and gives each nested card ("id_product") with
// its grams ("nettto"). Grams are carried as single-precision numbers and enter the next
// statement as their seven-digit text. A card already on `path` adds nothing.
template <typename Visit>
void WalkNestedCards(jet::Database& database, std::int32_t cardId, float grams,
                     const QString& deeperSql, ExpansionPath& path, Visit&& visit) {
    if (!path.Enter(cardId)) {
        return;
    }
    visit(cardId, grams);
    std::vector<std::pair<std::int32_t, float>> nested;
    {
        jet::Recordset rows = database.OpenRecordset(
            deeperSql, {jet::Value(SqlSingle(grams).toDouble()), jet::Value(cardId)},
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            nested.emplace_back(rows.value(QStringLiteral("id_product")).toInt(),
                                static_cast<float>(rows.value(QStringLiteral("nettto")).toDouble()));
        }
    }
    for (const auto& [nestedId, nestedGrams] : nested) {
        WalkNestedCards(database, nestedId, nestedGrams, deeperSql, path, visit);
    }
    path.Leave();
}
