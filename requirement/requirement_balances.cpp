#include "requirement/requirement_balances.h"

#include "calc/lot_balance.h"
#include "platform/jet/querydefs.h"

std::unordered_map<std::int32_t, double> RequirementBalances(
    jet::Database& database, const RequirementBalanceRequest& request) {
    LotBalanceQueries chain;
    chain.suffix = request.suffix;
    chain.date = request.date;
    chain.lotsPrefix = QStringLiteral("kol_na_sklade");
    if (request.storeId != 0) {
        chain.storeId = request.storeId;
    }
    if (request.excludedExpenseDocumentId != 0) {
        chain.excludedExpenseDocumentId = request.excludedExpenseDocumentId;
    }
    chain.productIds = request.productIds;
    chain.Build(database);

    // A lot's store needs no test here: the chain's lots are those of the store already.
    // Grouped by ids alone: names would add nothing to the groups, and comparing them by the
    // text collation costs most of the time on a file with years of lots. Lots used up are
    // left out before the grouping, as they add nothing either: on such a file they are
    // nearly all of them. The unit is joined by the lot's row, so that SQLite reads the lots
    // in their own order rather than unit by unit through the unit's index.
    const QString grams = QStringLiteral("ostGramm") + request.suffix;
    const QString products = QStringLiteral("ostEd_izmer") + request.suffix;
    jet::QueryDefs& queries = database.queryDefs();
    queries.ReplaceTemporary(
        grams, QStringLiteral("SELECT p.id, sum(ostatok*koef) AS ost FROM %1 AS os, products AS p, "
                              "storage AS s, ed_izmer AS e Where os.id = s.id And p.id = "
                              "s.id_product And s.id_ed_izmer+0 = e.id And ostatok <> 0 GROUP BY "
                              "e.id, p.id;")
                   .arg(chain.balanceName()));
    const QString sum = QStringLiteral("sum(%1.ost)").arg(grams);
    queries.ReplaceTemporary(
        products,
        QStringLiteral("SELECT %1.id as pid, %2 as ostEd FROM %1 GROUP BY %1.id;")
            .arg(grams, request.wholeGrams ? QStringLiteral("ROUND(") + sum + QStringLiteral(",0)")
                                           : sum));

    std::unordered_map<std::int32_t, double> balances;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT oe.pid, oe.ostEd/e.koef AS os FROM %1 AS oe, products AS p, "
                       "ed_izmer AS e WHERE p.id=oe.pid AND p.id_ed_izmer=e.id;")
            .arg(products),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value balance = rows.value(QStringLiteral("os"));
        if (!balance.isNull()) {
            balances[rows.value(QStringLiteral("pid")).toInt()] = balance.toDouble();
        }
    }
    return balances;
}
