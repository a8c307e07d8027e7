#include "requirement/replace_sources.h"

#include <optional>

#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace {

// The product's first line as a direct ingredient of the card.
struct MainRow {
    bool isVariant = false;
    std::int32_t mainLineId = 0;  // the main line of a variant
};

std::optional<MainRow> FindMainRow(jet::Database& database, std::int32_t productId,
                                   std::int32_t cardId) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select isVariant, id_mainCard from recipes where id_product=? and "
                       "id_card_recipes=? and iscard=0 order by id"),
        {jet::Value(productId), jet::Value(cardId)}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        return std::nullopt;
    }
    return MainRow{row.value(0).toBool(), row.value(1).toInt()};
}

// The variants' candidates: of a main ingredient, the variants of its `mainLines` (a subquery
// over its lines in the card); of a variant, the main ingredient and the other variants.
QString VariantsSql(const MainRow& main, const QString& mainLines) {
    if (!main.isVariant) {
        return QStringLiteral(
                   "select p.id, p.pname from recipes as r, products as p where "
                   "r.id_product=p.id and r.id_mainCard in (") +
               mainLines + QStringLiteral(") and r.iscard=0");
    }
    return QStringLiteral(
        "select p.id, p.pname from recipes as r, products as p where r.id_product=p.id and "
        "r.id_mainCard=? and r.id_product<>? and r.iscard=0 union all select p.id, p.pname from "
        "recipes as r, products as p where r.id_product=p.id and r.id=? and r.iscard=0");
}

std::vector<jet::Value> VariantParameters(const MainRow& main, std::int32_t productId,
                                          std::int32_t cardId) {
    if (!main.isVariant) {
        return {productId, cardId};
    }
    return {main.mainLineId, productId, main.mainLineId};
}

const QString kEveryLineOfProduct =
    QStringLiteral("select id from recipes where id_product=? and id_card_recipes=?");
const QString kLastLineOfProduct =
    QStringLiteral("select max(id) from recipes where id_product=? and id_card_recipes=?");

QString StockSql(std::int32_t storeId, bool listing) {
    if (!listing) {
        return storeId != 0 ? QStringLiteral("select id from storage where idss=?")
                            : QStringLiteral("select id from storage");
    }
    QString sql = QStringLiteral(
        "select distinct p.id, p.pname from storage as s, products as p where "
        "s.id_product=p.id and s.id_product<>?");
    if (storeId != 0) {
        sql += QStringLiteral(" and s.idss=?");
    }
    return sql;
}

std::vector<jet::Value> StockParameters(std::int32_t productId, std::int32_t storeId,
                                        bool listing) {
    std::vector<jet::Value> parameters;
    if (listing) {
        parameters.emplace_back(productId);
    }
    if (storeId != 0) {
        parameters.emplace_back(storeId);
    }
    return parameters;
}

bool HasRows(jet::Database& database, const QString& sql,
             const std::vector<jet::Value>& parameters) {
    return !database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot).EOF_();
}

}  // namespace

bool ReplaceSourceOffered(jet::Database& database, ReplaceSource source, std::int32_t productId,
                          std::int32_t cardId, std::int32_t storeId) {
    switch (source) {
        case ReplaceSource::RecipeVariants: {
            const std::optional<MainRow> main = FindMainRow(database, productId, cardId);
            return main && HasRows(database, VariantsSql(*main, kEveryLineOfProduct),
                                   VariantParameters(*main, productId, cardId));
        }
        case ReplaceSource::ReplacementBook:
            return HasRows(database, QStringLiteral("select id from replace where id_product=?"),
                           {productId});
        case ReplaceSource::Stock:
            return InfSwitch(database, QStringLiteral("VestSkl")) &&
                   HasRows(database, StockSql(storeId, false),
                           StockParameters(productId, storeId, false));
    }
    return false;
}

std::vector<ReplaceCandidate> ReplaceCandidates(jet::Database& database, ReplaceSource source,
                                                std::int32_t productId, std::int32_t cardId,
                                                std::int32_t storeId) {
    QString sql;
    std::vector<jet::Value> parameters;
    switch (source) {
        case ReplaceSource::RecipeVariants: {
            const std::optional<MainRow> main = FindMainRow(database, productId, cardId);
            if (!main) {
                return {};
            }
            sql = VariantsSql(*main, kLastLineOfProduct);
            parameters = VariantParameters(*main, productId, cardId);
            break;
        }
        case ReplaceSource::ReplacementBook:
            sql = QStringLiteral(
                "select p.id, p.pname from replace as r, products as p where "
                "p.id=r.id_product_replace and r.id_product=?");
            parameters = {productId};
            break;
        case ReplaceSource::Stock:
            sql = StockSql(storeId, true);
            parameters = StockParameters(productId, storeId, true);
            break;
    }
    jet::Recordset rows = database.OpenRecordset(sql + QStringLiteral(" order by pname"),
                                                 parameters, jet::RecordsetType::Snapshot);
    std::vector<ReplaceCandidate> candidates;
    for (; !rows.EOF_(); rows.MoveNext()) {
        candidates.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    }
    return candidates;
}
