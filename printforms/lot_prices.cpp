#include "printforms/lot_prices.h"

#include <QStringList>

#include "calc/last_receipt_price.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "platform/jet/recordset.h"

namespace {

const LastReceiptPriceQueries kQueries{QStringLiteral("ccKK"), QStringLiteral("dateMaxKK"),
                                       QStringLiteral("dateCostKK")};

}  // namespace

std::map<std::int32_t, double> LotPricesPerKg(jet::Database& database,
                                              const std::vector<std::int32_t>& products,
                                              std::int32_t storeId, const QDate& date) {
    std::map<std::int32_t, double> prices;
    if (products.empty()) {
        return prices;
    }
    CreateQuery(database, kQueries.products,
                QStringLiteral("SELECT id AS id_product FROM products WHERE id IN (") +
                    SqlIdList(products) + QLatin1Char(')'));
    BuildLastReceiptPriceQueries(database,
                                 {kQueries, storeId, date, ReceiptPriceUnit::Gram, false});
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT pid, st FROM ") + kQueries.prices, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value product = rows.value(QStringLiteral("pid"));
        const jet::Value perGram = rows.value(QStringLiteral("st"));
        if (!product.isNull() && !perGram.isNull()) {
            prices[product.toInt()] = perGram.toDouble() * 1000.0;
        }
    }
    return prices;
}
