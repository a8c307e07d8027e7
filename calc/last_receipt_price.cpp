#include "calc/last_receipt_price.h"

#include "calc/sql_values.h"
#include "calc/work_queries.h"

namespace {

// A counting lot: an opening lot, or a lot of an approved receipt.
const QString kCountingLotSql = QStringLiteral("IIf(s.Status = -1, s.Status, r.Status) = -1");

QString LatestDatesSql(const LastReceiptPriceRequest& request, const QString& store) {
    const QString& products = request.queries.products;
    return QStringLiteral("SELECT s.id_product, max(") + kLotDateSql +
           QStringLiteral(") AS dd FROM ((") + products +
           QStringLiteral(" LEFT JOIN storage AS s ON ") + products +
           QStringLiteral(
               ".[id_product]=s.id_product) LEFT JOIN receipt AS r ON "
               "r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
               "Where ") +
           kCountingLotSql + QStringLiteral(" and ") + kPricedLotSql + QStringLiteral(" and ") +
           kLotDateSql + SqlUpToEndOf(request.onDate) +
           (request.productsHoldCards ? QStringLiteral(" and iscard<>-1") : QString()) + store +
           QStringLiteral(" GROUP BY ") + products + QStringLiteral(".[id_product], s.id_product;");
}

QString PricesSql(const LastReceiptPriceRequest& request, const QString& store) {
    const QString& latest = request.queries.latestDates;
    const bool perGram = request.unit == ReceiptPriceUnit::Gram;
    // The product's own unit is joined only to convert into it.
    const QString price =
        perGram ? QStringLiteral("(s.cost/e.koef)") : QStringLiteral("(s.cost)*e2.koef/e.koef");
    const QString productUnit = perGram ? QString()
                                        : QStringLiteral(
                                              ") LEFT JOIN products AS p ON p.id=s.id_product) "
                                              "LEFT JOIN ed_izmer AS e2 ON e2.id=p.id_ed_izmer");
    return QStringLiteral("select max(st1) as st,pid from (SELECT DISTINCT s.id_product AS pid, ") +
           price + QStringLiteral(" AS st1 FROM ") + (perGram ? QString() : QStringLiteral("((")) +
           QStringLiteral("((") + latest + QStringLiteral(" LEFT JOIN storage AS s ON ") + latest +
           QStringLiteral(
               ".[id_product]=s.id_product) LEFT JOIN ed_izmer AS e ON "
               "e.id=s.id_ed_izmer) LEFT JOIN receipt AS r ON r.id=s.id_receipt") +
           productUnit + QStringLiteral(" Where Not ") +
           (perGram ? QStringLiteral("(s.cost / e.koef)") : QStringLiteral("(s.cost)")) +
           QStringLiteral(" Is Null And ") + kCountingLotSql + QStringLiteral(" And ") +
           kLotDateSql + QStringLiteral(" = dd") + store +
           QStringLiteral(" GROUP BY s.id_product, s.cost, e.koef") +
           (perGram ? QString() : QStringLiteral(", e2.koef")) + QStringLiteral(") group by pid");
}

}  // namespace

void BuildLastReceiptPriceQueries(jet::Database& database, const LastReceiptPriceRequest& request) {
    const QString store = request.storeId != 0
                              ? QStringLiteral(" and s.idss = ") + SqlId(request.storeId)
                              : QString();
    CreateQuery(database, request.queries.latestDates, LatestDatesSql(request, store));
    CreateQuery(database, request.queries.prices, PricesSql(request, store));
}

QStringList ProductNames(jet::Database& database, const std::set<std::int32_t>& ids) {
    if (ids.empty()) {
        return {};
    }
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select pname from products where id in (") +
                                   SqlIdList(ids) + QStringLiteral(") order by pname"),
                               jet::RecordsetType::Snapshot);
    QStringList names;
    for (; !rows.EOF_(); rows.MoveNext()) {
        names << rows.value(QStringLiteral("pname")).toString().trimmed();
    }
    return names;
}
