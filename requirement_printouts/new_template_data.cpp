#include "requirement_printouts/new_template_data.h"

#include <map>

#include "calc/last_receipt_price.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/rule_rounding.h"
#include "platform/jet/recordset.h"

namespace {

const QString kLinesQuery = QStringLiteral("ccmtN");
const QString kProductsQuery = QStringLiteral("ccmtNProducts");

// The lot prices of the requirement's products: the highest price in the product's own unit on
// the latest counting lot date up to the day, of the store or of every store.
void BuildLotPriceQueries(jet::Database& database, const PrintFormRequest& request,
                          const QDate& onDate) {
    CreateQuery(database, kLinesQuery,
                QStringLiteral("select id_product,pname,products.rule_okr,") +
                    RuleRoundingSql(QStringLiteral("kol / koef"), 4, QStringLiteral("rule_okr")) +
                    QStringLiteral(" As brut,kolv AS brutt from menutr_point,products,ed_izmer "
                                   "where idm=") +
                    SqlId(request.requirementId) +
                    QStringLiteral(" and menutr_point.id_product=products.id and "
                                   "products.id_ed_izmer=ed_izmer.id"));
    // Each product once: a product's lots are read for every row of the list, and the
    // requirement holds a product on a line per dish, meal and type of eaters.
    CreateQuery(database, kProductsQuery,
                QStringLiteral("select distinct id_product from ") + kLinesQuery);
    LastReceiptPriceRequest prices;
    prices.queries = {kProductsQuery, QStringLiteral("dateMaxmtN"), QStringLiteral("dateCostmtN")};
    prices.storeId = request.storeId;
    prices.onDate = onDate;
    prices.unit = ReceiptPriceUnit::ProductUnit;
    BuildLastReceiptPriceQueries(database, prices);
}

// Per product id its price by the price mode: the lot price (0 without one), the plan price
// (none when it is Null, so the price cell stays as it is), none for any other mode.
std::map<std::int32_t, std::optional<double>> ProductPrices(jet::Database& database,
                                                            const PrintFormRequest& request,
                                                            int digits) {
    std::map<std::int32_t, std::optional<double>> prices;
    if (request.priceMode != 0 && request.priceMode != 1) {
        return prices;
    }
    const bool lots = request.priceMode == 0;
    jet::Recordset rows = database.OpenRecordset(
        lots ? QStringLiteral("select pid as id, st as price from dateCostmtN")
             : QStringLiteral("select distinct p.id as id, p.plpris as price from menutr_point "
                              "as m, products as p where m.idm=? and p.id=m.id_product"),
        lots ? std::vector<jet::Value>{} : std::vector<jet::Value>{request.requirementId},
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value price = rows.value(QStringLiteral("price"));
        prices[rows.value(QStringLiteral("id")).toInt()] =
            price.isNull() && !lots
                ? std::nullopt
                : std::optional<double>(jet::RoundHalfEven(price.toDouble(), digits));
    }
    return prices;
}

}  // namespace

NewTemplateData ReadNewTemplateData(jet::Database& database, const PrintFormRequest& request,
                                    const PrintFormOptions& options) {
    NewTemplateData data;
    data.header = ReadRequirementHeader(database);
    data.day = ReadDayMenuFacts(database, request.dayMenuId);
    data.categories = ReadEaterCategories(database, request.dayMenuId, false);
    data.costs = ReadCategoryCosts(database, data.categories, data.day.date, request.dayMenuId,
                                   request.requirementId, request.storeId, options.roundingDigits);
    data.dishColumns = ReadDishColumns(database, request.dayMenuId, request.requirementId,
                                       request.menuTypeStatus, false);
    data.childCategories = ReadActiveCategories(database, request.dayMenuId, false);
    data.products = ReadPrintedProducts(database, request.requirementId);
    BuildLotPriceQueries(database, request, data.day.date);
    const std::map<std::int32_t, std::optional<double>> prices =
        ProductPrices(database, request, options.roundingDigits);
    for (const PrintedProduct& product : data.products) {
        const auto found = prices.find(product.id);
        if (found != prices.end()) {
            data.prices.push_back(found->second);
        } else {
            // A product without a lot price costs 0; one not priced by its mode keeps the cell.
            data.prices.push_back(request.priceMode == 0 ? std::optional<double>(0) : std::nullopt);
        }
    }
    data.quantities = ReadColumnQuantities(database, request.requirementId, request.menuTypeStatus,
                                           data.dishColumns, options.gross);
    return data;
}
