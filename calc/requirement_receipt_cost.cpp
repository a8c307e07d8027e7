#include "calc/requirement_receipt_cost.h"

#include <set>
#include <unordered_map>

#include "calc/last_receipt_price.h"
#include "calc/portion_lines.h"
#include "calc/season_loss.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"

namespace {

const LastReceiptPriceQueries kPriceQueries{QStringLiteral("cc2"), QStringLiteral("dateMax2"),
                                            QStringLiteral("dateCost2")};

// The price per gram of every product of cc2 that has one.
std::unordered_map<std::int32_t, double> LastReceiptPrices(jet::Database& database,
                                                           std::int32_t storeId,
                                                           const QDate& onDate) {
    BuildLastReceiptPriceQueries(database,
                                 {kPriceQueries, storeId, onDate, ReceiptPriceUnit::Gram, true});
    std::unordered_map<std::int32_t, double> prices;
    jet::Recordset rows = database.OpenRecordset(QStringLiteral("select pid, st from dateCost2"),
                                                 jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value product = rows.value(QStringLiteral("pid"));
        const jet::Value price = rows.value(QStringLiteral("st"));
        if (!product.isNull() && !price.isNull()) {
            prices.emplace(product.toInt(), price.toDouble());
        }
    }
    return prices;
}

}  // namespace

ReceiptCosts CalcRequirementReceiptCosts(jet::Database& database, std::int32_t storeId,
                                         const std::vector<Portion>& portions,
                                         const QDate& onDate) {
    const ExpandedPortions expanded = ExpandPortions(database, portions);
    std::unordered_map<std::int32_t, double> prices;
    if (expanded.expansionQuery) {
        prices = LastReceiptPrices(database, storeId, onDate);
    }
    const bool seasonal = SeasonalLossesOn(database);
    const int digits = StoredRoundingDigits();
    ReceiptCosts result;
    result.costs.reserve(portions.size());
    std::set<std::int32_t> unpriced;
    for (const std::optional<std::vector<PortionLine>>& lines : expanded.lines) {
        if (!lines) {
            result.costs.emplace_back();
            continue;
        }
        float cost = 0;
        for (const PortionLine& line : *lines) {
            const auto price = prices.find(line.product);
            if (price == prices.end()) {
                if (line.gross != 0) {
                    unpriced.insert(line.product);
                }
                continue;
            }
            double quantity = line.gross;
            if (seasonal) {
                quantity = ApplySeasonLoss(database, onDate, line.product, quantity);
            }
            cost += static_cast<float>(jet::RoundHalfEven(price->second * quantity, digits));
        }
        result.costs.push_back(static_cast<double>(cost));
    }
    result.unpriced = ProductNames(database, unpriced);
    return result;
}

std::optional<double> CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                                 std::int32_t cardId, float portionOutput,
                                                 const QDate& onDate) {
    return CalcRequirementReceiptCosts(database, storeId, {{cardId, portionOutput}}, onDate)
        .costs.front();
}

double CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                  const RequirementDishLines& lines, const QDate& onDate) {
    CreateQuery(database, QStringLiteral("cc2"),
                QStringLiteral("select * from ") + RequirementDishLinesSql(lines) +
                    QStringLiteral(" order by id_eating;"));
    BuildLastReceiptPriceQueries(database,
                                 {kPriceQueries, storeId, onDate, ReceiptPriceUnit::Gram, false});
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select cc2.id_eating, cc2.kol, dateCost2.st FROM cc2 LEFT JOIN "
                       "dateCost2 ON cc2.id_product=dateCost2.pid order by cc2.id_eating, ") +
            (lines.workingCopy ? QStringLiteral("cc2.idmp1") : QStringLiteral("cc2.idmp")),
        jet::RecordsetType::Snapshot);
    std::optional<std::int32_t> meal;
    float result = 0;
    const int digits = StoredRoundingDigits();
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value lineMeal = rows.value(QStringLiteral("id_eating"));
        if (meal && (lineMeal.isNull() || lineMeal.toInt() != *meal)) {
            continue;
        }
        if (!lineMeal.isNull()) {
            meal = lineMeal.toInt();
        }
        const jet::Value price = rows.value(QStringLiteral("st"));
        if (!price.isNull()) {
            result += static_cast<float>(jet::RoundHalfEven(
                price.toDouble() * rows.value(QStringLiteral("kol")).toDouble(), digits));
        }
    }
    return static_cast<double>(result);
}
