/*
 * Gathers the data of one menu requirement for a printed form into a single NewTemplateData. The
 * reads run in sequence because later ones take the day's date, the categories or the dish columns
 * found earlier. Lot prices pass through named queries kept in the database: they are built once
 * for the requirement and day, then read product by product.
 */
#include "requirement/print_forms/new_template_data.h"

#include "calc/last_receipt_price.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/query_helpers.h"
#include "common/rule_rounding.h"

namespace {

const QString kLinesQuery = QStringLiteral("ccmtN");

// The lot prices of the requirement's products: the highest price in the product's own unit on
// the latest counting lot date up to the day, of the store or of every store.
void BuildLotPriceQueries(jet::Database& database, const PrintFormRequest& request,
                          const QDate& onDate) {
    // The requirement id is written into the query text, so the stored query serves this
    // requirement only. As an example of brut, kol 1500 with koef 1000 gives 1.5 before rounding.
    CreateQuery(database, kLinesQuery,
                QStringLiteral("select id_product,pname,products.rule_okr,") +
                    RuleRoundingSql(QStringLiteral("kol / koef"), 4, QStringLiteral("rule_okr")) +
                    QStringLiteral(" As brut,kolv AS brutt from menutr_point,products,ed_izmer "
                                   "where idm=") +
                    SqlId(request.requirementId) +
                    QStringLiteral(" and menutr_point.id_product=products.id and "
                                   "products.id_ed_izmer=ed_izmer.id"));
    LastReceiptPriceRequest prices;
    // The last name must match the query that ProductPrice selects from.
    prices.queries = {kLinesQuery, QStringLiteral("dateMaxmtN"), QStringLiteral("dateCostmtN")};
    prices.storeId = request.storeId;
    prices.onDate = onDate;
    prices.unit = ReceiptPriceUnit::ProductUnit;
    BuildLastReceiptPriceQueries(database, prices);
}

// Mode 0 takes the lot price, mode 1 the product's plpris, and any other mode gives no price.
// Halves round to the even digit: with two digits 0.125 becomes 0.12 and 0.375 becomes 0.38.
std::optional<double> ProductPrice(jet::Database& database, int priceMode, std::int32_t productId,
                                   int digits) {
    if (priceMode == 0) {
        const jet::Value price =
            LookupValue(database, QStringLiteral("select st from dateCostmtN where pid=?"),
                        {productId}, QStringLiteral("st"));
        return jet::RoundHalfEven(price.toDouble(), digits);
    }
    if (priceMode == 1) {
        const jet::Value price =
            LookupValue(database, QStringLiteral("select plpris from products where id=?"),
                        {productId}, QStringLiteral("plpris"));
        // A null plpris stays an absent price, distinct from a price of 0.
        if (price.isNull()) {
            return std::nullopt;
        }
        return jet::RoundHalfEven(price.toDouble(), digits);
    }
    return std::nullopt;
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
    // Must precede the loop, since in mode 0 ProductPrice reads the queries created here.
    BuildLotPriceQueries(database, request, data.day.date);
    for (const PrintedProduct& product : data.products) {
        // An absent price is stored too, so prices[i] always belongs to products[i].
        data.prices.push_back(
            ProductPrice(database, request.priceMode, product.id, options.roundingDigits));
    }
    // Uses the dish columns read above, so the quantities follow the same columns.
    data.quantities = ReadColumnQuantities(database, request.requirementId, request.menuTypeStatus,
                                           data.dishColumns, options.gross);
    return data;
}
