#include "calc/requirement_receipt_cost.h"

#include "calc/calc_state.h"
#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "platform/jet/querydefs.h"

std::optional<double> CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                                 std::int32_t cardId, float portionOutput,
                                                 const QDate& onDate) {
    CardExpansionSql.clear();
    ExpansionVisitCount = 0;
    ExpansionBudgetExceeded = false;
    // The grams as the single-precision value reads when written out.
    const std::optional<QString> expansion =
        ExpandNestedCard(database, cardId, SqlSingle(portionOutput).toDouble(), cardId);
    if (!expansion || ExpansionBudgetExceeded) {
        return std::nullopt;
    }
    const QString lines = expansion->mid(QStringLiteral("union all ").size());

    CreateQuery(database, QStringLiteral("cc2"), lines);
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
    const bool seasonal = SeasonalLossesOn(database);

    float result = 0;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select * FROM cc2 LEFT JOIN dateCost2 ON cc2.id_product=dateCost2.pid"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value price = rows.value(QStringLiteral("st"));
        if (price.isNull()) {
            continue;
        }
        double quantity = rows.value(QStringLiteral("bruttto")).toDouble();
        if (seasonal) {
            quantity = ApplySeasonLoss(database, onDate,
                                       rows.value(QStringLiteral("id_product")).toInt(), quantity);
        }
        result += static_cast<float>(
            jet::RoundHalfEven(price.toDouble() * quantity, RoundingDigits));
    }
    return static_cast<double>(result);
}
