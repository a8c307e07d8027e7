#include "calc/requirement_receipt_cost.h"

#include <unordered_map>

#include "calc/portion_lines.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"
#include "common/program_values.h"

namespace {

// The price per gram of every product of cc2 that has one, through the saved queries
// dateMax2 and dateCost2.
std::unordered_map<std::int32_t, double> LastReceiptPrices(jet::Database& database,
                                                           std::int32_t storeId,
                                                           const QDate& onDate) {
    const QString store =
        storeId != 0 ? QStringLiteral(" and s.idss = ") + SqlId(storeId) : QString();
    CreateQuery(database, QStringLiteral("dateMax2"),
                QStringLiteral("SELECT s.id_product, max(") + kLotDateSql +
                    QStringLiteral(
                        ") AS dd FROM ((cc2 LEFT JOIN storage AS s ON "
                        "cc2.[id_product]=s.id_product) LEFT JOIN receipt AS r ON "
                        "r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer Where "
                        "IIf(s.Status = -1, s.Status, r.Status) = -1 and ") +
                    kLotDateSql + SqlUpToEndOf(onDate) + QStringLiteral(" and iscard<>-1") + store +
                    QStringLiteral(" GROUP BY cc2.[id_product], s.id_product;"));
    CreateQuery(database, QStringLiteral("dateCost2"),
                QStringLiteral(
                    "select max(st1) as st,pid from (SELECT distinct s.id_product AS pid,"
                    "(s.cost/koef) AS st1 FROM ((dateMax2 LEFT JOIN storage AS s ON "
                    "dateMax2.[id_product]=s.id_product) LEFT JOIN ed_izmer AS e ON "
                    "e.id=s.id_ed_izmer) left join receipt as r on r.id=s.id_receipt Where not "
                    "(s.cost / koef) is Null and IIf(s.Status = -1, s.Status, r.Status) = -1 and ") +
                    kLotDateSql + QStringLiteral("=dd") + store +
                    QStringLiteral(" GROUP BY s.id_product, s.cost, koef) group by pid"));
    std::unordered_map<std::int32_t, double> prices;
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select pid, st from dateCost2"),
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

std::vector<std::optional<double>> CalcRequirementReceiptCosts(
    jet::Database& database, std::int32_t storeId, const std::vector<Portion>& portions,
    const QDate& onDate) {
    const ExpandedPortions expanded = ExpandPortions(database, portions);
    std::unordered_map<std::int32_t, double> prices;
    if (expanded.expansionQuery) {
        prices = LastReceiptPrices(database, storeId, onDate);
    }
    const bool seasonal = SeasonalLossesOn(database);
    std::vector<std::optional<double>> costs;
    costs.reserve(portions.size());
    for (const std::optional<std::vector<PortionLine>>& lines : expanded.lines) {
        if (!lines) {
            costs.emplace_back();
            continue;
        }
        float result = 0;
        for (const PortionLine& line : *lines) {
            const auto price = prices.find(line.product);
            if (price == prices.end()) {
                continue;
            }
            double quantity = line.gross;
            if (seasonal) {
                quantity = ApplySeasonLoss(database, onDate, line.product, quantity);
            }
            result +=
                static_cast<float>(jet::RoundHalfEven(price->second * quantity, RoundingDigits));
        }
        costs.push_back(static_cast<double>(result));
    }
    return costs;
}

std::optional<double> CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                                 std::int32_t cardId, float portionOutput,
                                                 const QDate& onDate) {
    return CalcRequirementReceiptCosts(database, storeId, {{cardId, portionOutput}}, onDate)
        .front();
}
