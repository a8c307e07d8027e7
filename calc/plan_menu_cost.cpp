#include "calc/plan_menu_cost.h"

#include <QDate>
#include <QStringList>
#include <unordered_map>

#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"

namespace {

// Prices per gram of every product, found once for a whole computation.
struct ProductPrices {
    // The highest price of the product's approved priced lots of the latest date up to `day`.
    std::unordered_map<std::int32_t, double> delivery;
    // The plan price; absent for a product without a unit of measure or not in the list.
    std::unordered_map<std::int32_t, double> planned;
};

ProductPrices FindPrices(jet::Database& database, const QDate& day) {
    ProductPrices prices;
    const QString approved = QStringLiteral("IIf(s.Status = -1, s.Status, r.Status) = -1");
    jet::Recordset lots = database.OpenRecordset(
        QStringLiteral("SELECT s.id_product AS pid, max(s.cost/e.koef) AS st FROM ((storage AS s "
                       "LEFT JOIN receipt AS r ON r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON "
                       "e.id=s.id_ed_izmer) INNER JOIN (SELECT s.id_product AS lid, max(") +
            kLotDateSql +
            QStringLiteral(") AS dd FROM (storage AS s LEFT JOIN receipt AS r ON "
                           "r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                           "WHERE ") +
            approved + QStringLiteral(" AND ") + kPricedLotSql + QStringLiteral(" AND ") +
            kLotDateSql + SqlUpToEndOf(day) +
            QStringLiteral(" GROUP BY s.id_product) AS latest ON latest.lid=s.id_product WHERE "
                           "NOT (s.cost/e.koef) IS NULL AND ") +
            approved + QStringLiteral(" AND ") + kLotDateSql +
            QStringLiteral("=latest.dd GROUP BY s.id_product"),
        jet::RecordsetType::Snapshot);
    for (; !lots.EOF_(); lots.MoveNext()) {
        prices.delivery.emplace(lots.value(0).toInt(), lots.value(1).toDouble());
    }
    jet::Recordset products = database.OpenRecordset(
        QStringLiteral("SELECT p.id AS pid, iif(p.plpris is null,0,p.plpris)/ee.koef AS st1 FROM "
                       "products AS p LEFT JOIN ed_izmer AS ee ON p.id_ed_izmer=ee.id"),
        jet::RecordsetType::Snapshot);
    for (; !products.EOF_(); products.MoveNext()) {
        const jet::Value price = products.value(1);
        if (!price.isNull()) {
            prices.planned.emplace(products.value(0).toInt(), price.toDouble());
        }
    }
    return prices;
}

// FROM and WHERE of the dishes of the request, with their bound values: recipes r, output o
// and plan_menu p joined by card, limited to the request's types of eaters.
struct DishSelection {
    QString sql;
    std::vector<jet::Value> parameters;
};

DishSelection SelectDishes(const PlanMenuCostRequest& request) {
    DishSelection selection;
    QStringList types;
    for (const std::int32_t type : request.eaterTypeIds) {
        types << SqlId(type);
    }
    selection.sql = QStringLiteral(" FROM recipes AS r, output AS o, plan_menu AS p");
    if (request.scope == PlanMenuCostScope::WholeMenu) {
        selection.sql += QStringLiteral(", days AS d WHERE d.id=p.id_day AND d.id_type_menu=?");
    } else {
        selection.sql += QStringLiteral(" WHERE p.id_day=?");
    }
    selection.parameters.push_back(jet::Value(request.ownerId));
    if (request.scope == PlanMenuCostScope::RowGroup || request.scope == PlanMenuCostScope::Dish) {
        selection.sql += QStringLiteral(" AND (p.id_eating=? OR p.id_type_meal=?)");
        selection.parameters.push_back(jet::Value(request.rowGroup));
        selection.parameters.push_back(jet::Value(request.rowGroup));
    }
    if (request.scope == PlanMenuCostScope::Dish) {
        selection.sql += QStringLiteral(" AND p.id_card_recipes=?");
        selection.parameters.push_back(jet::Value(request.dishId));
    }
    selection.sql += QStringLiteral(
                         " AND r.id_card_recipes=p.id_card_recipes AND "
                         "o.id_card_recipe=p.id_card_recipes AND o.id_type_eating IN (") +
                     types.join(QLatin1Char(',')) +
                     QStringLiteral(") AND r.iscomment<>-1 AND r.isvariant<>-1");
    return selection;
}

PlanMenuCostKey KeyOf(const jet::Recordset& row, bool byDay) {
    return {row.value(0).toInt(), byDay ? row.value(1).toInt() : 0};
}

// A product line and its grams for all the portions of one key.
struct ProductLine {
    std::int32_t product = 0;
    double grams = 0;
};

// The product lines of every key: the dishes' own, then those of their nested cards expanded
// key by key, each within its own visit budget. A key whose budget ran out holds nothing.
std::map<PlanMenuCostKey, std::optional<std::vector<ProductLine>>> ProductLines(
    jet::Database& database, const PlanMenuCostRequest& request) {
    std::map<PlanMenuCostKey, std::optional<std::vector<ProductLine>>> lines;
    const DishSelection dishes = SelectDishes(request);
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT o.id_type_eating AS tid, p.id_day AS did, r.id_product AS pid, "
                           "Round(r.brutto*o.output1/100, 2) AS bruttto") +
                dishes.sql + QStringLiteral(" AND r.iscard<>-1"),
            dishes.parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            auto& keyLines = lines[KeyOf(rows, request.byDay)];
            if (!keyLines) {
                keyLines.emplace();
            }
            keyLines->push_back({rows.value(2).toInt(), rows.value(3).toDouble()});
        }
    }

    struct NestedLine {
        std::int32_t card = 0;
        double grams = 0;
        std::int32_t dish = 0;
    };
    std::map<PlanMenuCostKey, std::vector<NestedLine>> nested;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT o.id_type_eating AS tid, p.id_day AS did, r.id_product AS card, "
                           "r.netto*o.output1/100 AS nettto, p.id_card_recipes AS dish") +
                dishes.sql + QStringLiteral(" AND r.iscard=-1"),
            dishes.parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            nested[KeyOf(rows, request.byDay)].push_back(
                {rows.value(2).toInt(), jet::RoundHalfEven(rows.value(3).toDouble(), 2),
                 rows.value(4).toInt()});
        }
    }
    for (const auto& [key, cards] : nested) {
        ExpansionBudget budget;
        QString members;
        for (const NestedLine& line : cards) {
            const std::optional<QString> expanded =
                ExpandNestedCard(database, line.card, line.grams, line.dish, budget);
            if (!expanded) {
                break;
            }
            members += *expanded;
        }
        auto& keyLines = lines[key];
        if (budget.exceeded) {
            keyLines.reset();
            continue;
        }
        if (!keyLines) {
            keyLines.emplace();
        }
        if (members.isEmpty()) {
            continue;
        }
        jet::Recordset rows = database.OpenRecordset(
            members.mid(QStringLiteral("union all ").size()), jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            keyLines->push_back({rows.value(QStringLiteral("id_product")).toInt(),
                                 rows.value(QStringLiteral("bruttto")).toDouble()});
        }
    }
    return lines;
}

}  // namespace

PlanMenuCosts CalcPlanMenuCosts(jet::Database& database, const PlanMenuCostRequest& request) {
    PlanMenuCosts costs;
    if (request.eaterTypeIds.empty()) {
        return costs;
    }
    const QDate today = QDate::currentDate();
    const ProductPrices prices = FindPrices(database, today);
    const bool seasonal = SeasonalLossesOn(database);
    const int digits = StoredRoundingDigits();
    for (const auto& [key, lines] : ProductLines(database, request)) {
        std::optional<PlanMenuCost>& cost = costs[key];
        if (!lines) {
            continue;
        }
        cost.emplace();
        for (const ProductLine& line : *lines) {
            const auto planned = prices.planned.find(line.product);
            double grams = line.grams;
            if (seasonal) {
                grams = ApplySeasonLoss(database, today, line.product, grams);
            } else if (planned == prices.planned.end()) {
                continue;
            }
            const auto delivered = prices.delivery.find(line.product);
            const double delivery = delivered != prices.delivery.end() ? delivered->second : 0;
            const double plan = planned != prices.planned.end() ? planned->second : 0;
            cost->actual += jet::RoundHalfEven(grams * delivery, digits);
            cost->planned += jet::RoundHalfEven(grams * plan, digits);
        }
    }
    return costs;
}

std::optional<PlanMenuCost> CalcPlanMenuCost(jet::Database& database, std::int32_t ownerId,
                                             std::int32_t eaterTypeId, int scope,
                                             std::int32_t rowGroup, bool /*flag*/,
                                             std::int32_t dishId) {
    PlanMenuCostRequest request;
    request.scope = scope >= static_cast<int>(PlanMenuCostScope::WholeMenu) &&
                            scope <= static_cast<int>(PlanMenuCostScope::RowGroup)
                        ? static_cast<PlanMenuCostScope>(scope)
                        : PlanMenuCostScope::Dish;
    request.ownerId = ownerId;
    request.rowGroup = rowGroup;
    request.dishId = dishId;
    request.eaterTypeIds = {eaterTypeId};
    const PlanMenuCosts costs = CalcPlanMenuCosts(database, request);
    const auto found = costs.find({eaterTypeId, 0});
    if (found == costs.end()) {
        return PlanMenuCost{};
    }
    return found->second;
}
