#include "calc/requirement_plan_cost.h"

#include "calc/calc_state.h"
#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/program_switches.h"
#include "common/program_values.h"

std::optional<double> CalcRequirementPlanCost(jet::Database& database, std::int32_t cardId,
                                              float portionOutput, bool applySeasonLoss,
                                              const QDate& onDate) {
    CardExpansionSql.clear();
    ExpansionVisitCount = 0;
    ExpansionBudgetExceeded = false;
    const std::optional<QString> expansion =
        ExpandNestedCard(database, cardId, SqlSingle(portionOutput).toDouble(), cardId);
    if (!expansion || ExpansionBudgetExceeded) {
        return std::nullopt;
    }
    CreateQuery(database, QStringLiteral("cc2"),
                expansion->mid(QStringLiteral("union all ").size()));

    if (!applySeasonLoss || !SeasonalLossesOn(database)) {
        const QString digits = QString::number(RoundingDigits);
        jet::Recordset sum = database.OpenRecordset(
            QStringLiteral("SELECT round(sum(iif(not (plpris*(cc2.bruttto/koef)) is "
                           "null,round((plpris/koef)*cc2.bruttto, ") +
                digits + QStringLiteral("),0)),") + digits +
                QStringLiteral(") AS stoim FROM cc2, products,ed_izmer where "
                               "products.id=cc2.id_product and ed_izmer.id=products.id_ed_izmer;"),
            jet::RecordsetType::Snapshot);
        return sum.EOF_() ? 0.0
                          : static_cast<double>(
                                static_cast<float>(sum.value(QStringLiteral("stoim")).toDouble()));
    }
    float result = 0;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select plpris, koef, cc2.id_product as product, cc2.bruttto as gross "
                       "FROM products, cc2,ed_izmer where products.id=cc2.id_product and "
                       "ed_izmer.id=products.id_ed_izmer order by pname"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value price = rows.value(QStringLiteral("plpris"));
        const double unitGrams = rows.value(QStringLiteral("koef")).toDouble();
        // As in the unrounded sum: no price, or a unit without grams, costs nothing.
        if (price.isNull() || unitGrams == 0) {
            continue;
        }
        // The loss is applied to the grams, as the loss routine rounds to two decimals: on
        // a quantity in kilograms it would move 75 g to 80 g.
        const double grams =
            ApplySeasonLoss(database, onDate, rows.value(QStringLiteral("product")).toInt(),
                            rows.value(QStringLiteral("gross")).toDouble());
        result += static_cast<float>(price.toDouble() * grams / unitGrams);
    }
    return static_cast<double>(result);
}
