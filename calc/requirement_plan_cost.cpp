#include "calc/requirement_plan_cost.h"

#include <QStringList>
#include <algorithm>
#include <set>
#include <unordered_map>

#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"

namespace {

// A product with a unit: its planned price and the unit's grams as stored, and its
// place in the order of product names.
struct PlannedProduct {
    jet::Value price;
    jet::Value unitGrams;
    std::size_t order = 0;
};

// The products of `lines` that have a unit, read together.
std::unordered_map<std::int32_t, PlannedProduct> PlannedProducts(
    jet::Database& database, const std::vector<std::optional<std::vector<PortionLine>>>& lines) {
    std::set<std::int32_t> ids;
    for (const std::optional<std::vector<PortionLine>>& portion : lines) {
        if (portion) {
            for (const PortionLine& line : *portion) {
                ids.insert(line.product);
            }
        }
    }
    std::unordered_map<std::int32_t, PlannedProduct> products;
    if (ids.empty()) {
        return products;
    }
    QStringList list;
    for (const std::int32_t id : ids) {
        list << SqlId(id);
    }
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select products.id as product, plpris, koef FROM products, ed_izmer "
                       "where ed_izmer.id=products.id_ed_izmer and products.id in (") +
            list.join(QLatin1Char(',')) + QStringLiteral(") order by pname"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        products.emplace(rows.value(QStringLiteral("product")).toInt(),
                         PlannedProduct{rows.value(QStringLiteral("plpris")),
                                        rows.value(QStringLiteral("koef")), products.size()});
    }
    return products;
}

// Each line and the sum rounded to StoredRoundingDigits; a line without a price or grams, or of a
// unit without grams, costs nothing.
double RoundedCost(const std::vector<PortionLine>& lines,
                   const std::unordered_map<std::int32_t, PlannedProduct>& products) {
    double sum = 0;
    const int digits = StoredRoundingDigits();
    for (const PortionLine& line : lines) {
        const auto product = products.find(line.product);
        if (product == products.end()) {
            continue;
        }
        const double unitGrams = product->second.unitGrams.toDouble();
        if (product->second.price.isNull() || unitGrams == 0) {
            continue;
        }
        sum += jet::RoundHalfEven(product->second.price.toDouble() / unitGrams * line.gross,
                                  digits);
    }
    return jet::RoundHalfEven(sum, digits);
}

// Each line's grams raised by the product's seasonal loss, the lines added unrounded in the
// order of product names.
double SeasonalCost(jet::Database& database, const QDate& onDate, std::vector<PortionLine> lines,
                    const std::unordered_map<std::int32_t, PlannedProduct>& products) {
    std::erase_if(lines, [&](const PortionLine& line) { return !products.contains(line.product); });
    std::stable_sort(lines.begin(), lines.end(), [&](const PortionLine& a, const PortionLine& b) {
        return products.at(a.product).order < products.at(b.product).order;
    });
    double result = 0;
    for (const PortionLine& line : lines) {
        const PlannedProduct& product = products.at(line.product);
        const double unitGrams = product.unitGrams.toDouble();
        // As in the rounded sum: no price, or a unit without grams, costs nothing.
        if (product.price.isNull() || unitGrams == 0) {
            continue;
        }
        // The loss is applied to the grams, as the loss routine rounds to two decimals: on
        // a quantity in kilograms it would move 75 g to 80 g.
        const double grams = ApplySeasonLoss(database, onDate, line.product, line.gross);
        result += product.price.toDouble() * grams / unitGrams;
    }
    return result;
}

}  // namespace

std::vector<std::optional<double>> CalcRequirementPlanCosts(jet::Database& database,
                                                            const std::vector<Portion>& portions,
                                                            bool applySeasonLoss,
                                                            const QDate& onDate) {
    const ExpandedPortions expanded = ExpandPortions(database, portions);
    std::unordered_map<std::int32_t, PlannedProduct> products;
    bool seasonal = false;
    if (expanded.expansionQuery) {
        products = PlannedProducts(database, expanded.lines);
        seasonal = applySeasonLoss && SeasonalLossesOn(database);
    }
    std::vector<std::optional<double>> costs;
    costs.reserve(portions.size());
    for (const std::optional<std::vector<PortionLine>>& lines : expanded.lines) {
        if (!lines) {
            costs.emplace_back();
        } else if (seasonal) {
            costs.push_back(SeasonalCost(database, onDate, *lines, products));
        } else {
            costs.push_back(RoundedCost(*lines, products));
        }
    }
    return costs;
}

std::optional<double> CalcRequirementPlanCost(jet::Database& database, std::int32_t cardId,
                                              float portionOutput, bool applySeasonLoss,
                                              const QDate& onDate) {
    return CalcRequirementPlanCosts(database, {{cardId, portionOutput}}, applySeasonLoss, onDate)
        .front();
}

double CalcRequirementPlanCost(jet::Database& database, const RequirementDishLines& lines,
                               std::int32_t mealId) {
    CreateQuery(database, QStringLiteral("cc2"),
                QStringLiteral("select distinct id_product ,id_type_eating,id_card,output, kol as "
                               "bruttto from ") +
                    RequirementDishLinesSql(lines) + QStringLiteral(" and (id_eating=") +
                    SqlId(mealId) + QStringLiteral(" or id_eating is null);"));
    const QString digits = QString::number(StoredRoundingDigits());
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT round(sum(iif(not (plpris*(cc2.bruttto/koef)) is null,"
                       "round((plpris/koef)*cc2.bruttto, ") +
            digits + QStringLiteral("),0)),") + digits +
            QStringLiteral(") AS stoim FROM cc2, products,ed_izmer where "
                           "products.id=cc2.id_product and ed_izmer.id=products.id_ed_izmer;"),
        jet::RecordsetType::Snapshot);
    // No line gives one row with an empty sum.
    return rows.EOF_() ? 0 : rows.value(QStringLiteral("stoim")).toDouble();
}
