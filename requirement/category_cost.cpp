#include "requirement/category_cost.h"

#include <set>

#include "calc/last_receipt_price.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"

namespace {

CategoryCost CostOfCategory(jet::Database& database, const CategoryLines& lines,
                            const QDate& onDate, std::int32_t storeId, ReceiptPriceUnit unit) {
    const QString table =
        lines.workingCopy ? QStringLiteral("menutr_point1") : QStringLiteral("menutr_point");
    CreateQuery(database, QStringLiteral("ccsf"),
                QStringLiteral("select id_product,pname,products.rule_okr,kol As brut,kolv AS "
                               "brutt from ") +
                    table + QStringLiteral(",products,ed_izmer where ") +
                    (lines.workingCopy ? QStringLiteral("idm1=") : QStringLiteral("idm=")) +
                    SqlId(lines.requirementId) + QStringLiteral(" and ") + table +
                    QStringLiteral(".id_product=products.id and products.id_ed_izmer=ed_izmer.id "
                                   "and id_type_eating=") +
                    SqlId(lines.typeEatingId) + QLatin1Char(';'));
    BuildLastReceiptPriceQueries(database, {{QStringLiteral("ccsf"), QStringLiteral("dateMaxsf"),
                                             QStringLiteral("dateCostsf")},
                                            storeId,
                                            onDate,
                                            unit,
                                            false});
    const QString quantity =
        unit == ReceiptPriceUnit::Gram ? QStringLiteral("brut") : QStringLiteral("brutt");
    CategoryCost result;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select iif(not sum(st*brutov) is null,(sum(st*brutov)),0) AS stoimv "
                           "From (SELECT st,sum(") +
                quantity +
                QStringLiteral(
                    ") as brutov FROM ccsf LEFT JOIN dateCostsf ON "
                    "ccsf.id_product=dateCostsf.pid group by ccsf.id_product,rule_okr,st);"),
            jet::RecordsetType::Snapshot);
        result.cost = rows.EOF_() ? 0 : rows.value(QStringLiteral("stoimv")).toDouble();
    }
    // A product the sum leaves out for want of a price, while it has a quantity to price.
    jet::Recordset unpriced = database.OpenRecordset(
        QStringLiteral("select ccsf.id_product FROM ccsf LEFT JOIN dateCostsf ON "
                       "ccsf.id_product=dateCostsf.pid where dateCostsf.st is null group by "
                       "ccsf.id_product having sum(") +
            quantity + QStringLiteral(")<>0"),
        jet::RecordsetType::Snapshot);
    std::set<std::int32_t> products;
    for (; !unpriced.EOF_(); unpriced.MoveNext()) {
        products.insert(unpriced.value(QStringLiteral("id_product")).toInt());
    }
    result.unpriced = ProductNames(database, products);
    return result;
}

}  // namespace

CategoryCost CalcCategoryCost(jet::Database& database, const CategoryLines& lines,
                              const QDate& onDate, std::int32_t storeId) {
    return CostOfCategory(database, lines, onDate, storeId, ReceiptPriceUnit::Gram);
}

CategoryCost CalcCategoryCostConv(jet::Database& database, const CategoryLines& lines,
                                  const QDate& onDate, std::int32_t storeId) {
    return CostOfCategory(database, lines, onDate, storeId, ReceiptPriceUnit::ProductUnit);
}
