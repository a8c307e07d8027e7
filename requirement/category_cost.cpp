#include "requirement/category_cost.h"

#include <map>
#include <optional>
#include <set>

#include "calc/last_receipt_price.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"

namespace {

// The cost of each type of eaters of `typeIds` over the lines of one requirement (the type of
// `lines` aside). The prices depend on the product alone, so they are looked up once for the
// products of every type: on a file of years each product's lots are many.
std::vector<CategoryCost> CategoryCosts(jet::Database& database, const CategoryLines& lines,
                                        const std::vector<std::int32_t>& typeIds,
                                        const QDate& onDate, std::int32_t storeId,
                                        ReceiptPriceUnit unit) {
    std::vector<CategoryCost> costs(typeIds.size());
    if (typeIds.empty()) {
        return costs;
    }
    const QString types = SqlIdList(typeIds);
    const QString table =
        lines.workingCopy ? QStringLiteral("menutr_point1") : QStringLiteral("menutr_point");
    CreateQuery(database, QStringLiteral("ccsf"),
                QStringLiteral("select id_product,id_type_eating,pname,products.rule_okr,kol As "
                               "brut,kolv AS brutt from ") +
                    table + QStringLiteral(",products,ed_izmer where ") +
                    (lines.workingCopy ? QStringLiteral("idm1=") : QStringLiteral("idm=")) +
                    SqlId(lines.requirementId) + QStringLiteral(" and ") + table +
                    QStringLiteral(".id_product=products.id and products.id_ed_izmer=ed_izmer.id "
                                   "and id_type_eating in (") +
                    types + QStringLiteral(");"));
    // Each product once: a product's lots are read for every row of the list.
    CreateQuery(database, QStringLiteral("ccsfProducts"),
                QStringLiteral("select distinct id_product from ccsf;"));
    BuildLastReceiptPriceQueries(database,
                                 {{QStringLiteral("ccsfProducts"), QStringLiteral("dateMaxsf"),
                                   QStringLiteral("dateCostsf")},
                                  storeId,
                                  onDate,
                                  unit,
                                  false});
    const QString quantity =
        unit == ReceiptPriceUnit::Gram ? QStringLiteral("brut") : QStringLiteral("brutt");
    // Per type, each product's quantities summed unrounded, then priced; a product without a
    // price adds nothing to the sum and is named, when it has a quantity to price.
    struct Product {
        std::optional<double> quantity;
        std::optional<double> price;
    };
    std::map<std::int32_t, std::map<std::int32_t, Product>> byType;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT ccsf.id_product, ccsf.id_type_eating, ccsf.") + quantity +
            QStringLiteral(" AS q, dateCostsf.st FROM ccsf LEFT JOIN dateCostsf ON "
                           "ccsf.id_product=dateCostsf.pid;"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        Product& product = byType[rows.value(QStringLiteral("id_type_eating")).toInt()]
                                 [rows.value(QStringLiteral("id_product")).toInt()];
        const jet::Value amount = rows.value(QStringLiteral("q"));
        if (!amount.isNull()) {
            product.quantity = product.quantity.value_or(0.0) + amount.toDouble();
        }
        const jet::Value price = rows.value(QStringLiteral("st"));
        if (!price.isNull()) {
            product.price = price.toDouble();
        }
    }
    for (std::size_t i = 0; i < typeIds.size(); ++i) {
        std::set<std::int32_t> unpriced;
        for (const auto& [id, product] : byType[typeIds[i]]) {
            if (product.quantity && product.price) {
                costs[i].cost += *product.price * *product.quantity;
            } else if (product.quantity && *product.quantity != 0) {
                unpriced.insert(id);
            }
        }
        costs[i].unpriced = ProductNames(database, unpriced);
    }
    return costs;
}

}  // namespace

CategoryCost CalcCategoryCost(jet::Database& database, const CategoryLines& lines,
                              const QDate& onDate, std::int32_t storeId) {
    return CalcCategoryCosts(database, lines, {lines.typeEatingId}, onDate, storeId).front();
}

std::vector<CategoryCost> CalcCategoryCosts(jet::Database& database, const CategoryLines& lines,
                                            const std::vector<std::int32_t>& typeIds,
                                            const QDate& onDate, std::int32_t storeId) {
    return CategoryCosts(database, lines, typeIds, onDate, storeId, ReceiptPriceUnit::Gram);
}

std::vector<CategoryCost> CalcCategoryCostsConv(jet::Database& database,
                                                const CategoryLines& lines,
                                                const std::vector<std::int32_t>& typeIds,
                                                const QDate& onDate, std::int32_t storeId) {
    return CategoryCosts(database, lines, typeIds, onDate, storeId, ReceiptPriceUnit::ProductUnit);
}

CategoryCost CalcCategoryCostConv(jet::Database& database, const CategoryLines& lines,
                                  const QDate& onDate, std::int32_t storeId) {
    return CalcCategoryCostsConv(database, lines, {lines.typeEatingId}, onDate, storeId).front();
}
