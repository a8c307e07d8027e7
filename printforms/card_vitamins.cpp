/*
 * Lists the vitamins whose ispCard is -1 and lines one card's stored amounts up with such a list
 * by position, so that a caller can pair the two vectors by index. Both functions only read,
 * through snapshot recordsets.
 */
#include "printforms/card_vitamins.h"

#include <map>

#include "platform/jet/recordset.h"

std::vector<CardVitamin> CardVitamins(jet::Database& database) {
    std::vector<CardVitamin> vitamins;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, shname from vitamin where ispCard=-1 order by id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        vitamins.push_back({rows.value(QStringLiteral("id")).toInt(),
                            rows.value(QStringLiteral("shname")).toString()});
    }
    return vitamins;
}

std::vector<jet::Value> CardVitaminAmounts(jet::Database& database, std::int32_t cardId,
                                           const std::vector<CardVitamin>& vitamins) {
    // Keyed by vitamin id, so the order of the rows does not matter and a later row for the same
    // vitamin replaces the earlier one.
    std::map<std::int32_t, jet::Value> stored;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id_vitamin, kol from card_vitamin where id_card_recipes=?"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        stored[rows.value(QStringLiteral("id_vitamin")).toInt()] =
            rows.value(QStringLiteral("kol"));
    }
    std::vector<jet::Value> amounts;
    for (const CardVitamin& vitamin : vitamins) {
        const auto found = stored.find(vitamin.id);
        // An entry is added even when no row was found; that keeps amounts[i] belonging to
        // vitamins[i].
        amounts.push_back(found == stored.end() ? jet::Value() : found->second);
    }
    return amounts;
}
