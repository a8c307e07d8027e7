#include "calc/lot_balance.h"

#include "calc/sql_values.h"
#include "db/lot_totals.h"
#include "platform/jet/querydefs.h"

namespace {

const QString kLotCounts = QStringLiteral(
    " WHERE (((IIf([storage].[status]=-1,[storage].[status],[receipt].[status]))=-1)) and "
    "iif(storage.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate)");

// Each lot's approved sum up to the end of `date` from the kept totals: a lot whose counted
// documents all lie before that takes its total, any other one sums its own lines as the whole
// chain would. The lines of `excludedDocument` are taken off the total, or left out of the sum.
QString KeptSumSql(const jet::KeptSumsDefinition& kept, const QString& column, const QDate& date,
                   std::optional<std::int32_t> storeId,
                   std::optional<std::int32_t> excludedDocument) {
    const QString upTo = SqlUpToEndOf(date);
    QString total = QStringLiteral("t.total");
    QString otherDocuments;
    if (excludedDocument) {
        const QString document = SqlId(*excludedDocument);
        otherDocuments = QStringLiteral(" and d.id<>") + document;
        // The kept totals count a line whose document is approved and dated; its lines lie
        // within a lot's first and last dates, so only the few lots whose span holds the
        // document's date look for them. A join to the document's lines instead would make
        // SQLite count every lot's total before the first lot is read.
        const QString documentDate =
            QStringLiteral("(SELECT d.%1 FROM [%2] AS d WHERE d.id=%3 and d.%4 = -1)")
                .arg(kept.date, kept.documents, document, kept.approved);
        total =
            QStringLiteral(
                "t.total-iif(t.first_date<=%1 and t.last_date>=%1, nz((SELECT sum(l.%2) FROM "
                "[%3] AS l WHERE l.%4=%5 and l.%6=t.%6), 0), 0)")
                .arg(documentDate, kept.amount, kept.lines, kept.lineDocument, document, kept.key);
    }
    QString sql =
        QStringLiteral(
            "SELECT t.%1, iif(t.last_date %2, %3, (SELECT sum(l.%4) FROM [%5] AS l LEFT "
            "JOIN [%6] AS d ON l.%7=d.id Where d.%8 = -1 and d.%9 %2%10 and l.%1=t.%1)) AS %11 "
            "FROM [%12] AS t")
            .arg(kept.key, upTo, total, kept.amount, kept.lines, kept.documents, kept.lineDocument,
                 kept.approved, kept.date)
            .arg(otherDocuments, column, kept.table) +
        QStringLiteral(" WHERE t.first_date ") + upTo;
    if (storeId) {
        sql += QStringLiteral(" and exists (select 1 from storage where storage.id=t.%1 and "
                              "storage.IDSS=%2)")
                   .arg(kept.key, SqlId(*storeId));
    }
    return sql + QStringLiteral(";");
}

// The store test of the lots, expense or write-off. A product's lots are few beside a store's:
// with a product given, SQLite is kept from reaching the lots through the store's index
// (which it takes when the file has no statistics yet) and finds them by the product's.
QString StoreTest(std::int32_t storeId, bool productGiven) {
    return (productGiven ? QStringLiteral(" and storage.IDSS+0=")
                         : QStringLiteral(" and storage.IDSS=")) +
           SqlId(storeId);
}

}  // namespace

QString LotBalanceQueries::LotsSql() const {
    QString sql;
    if (form == Form::Plain) {
        sql = QStringLiteral(
            "SELECT storage.id_product, storage.id, storage.quantity FROM storage LEFT JOIN "
            "receipt ON storage.id_receipt=receipt.id");
    } else {
        sql = storeColumnLast
                  ? QStringLiteral(
                        "SELECT storage.id_product, storage.id, storage.quantity, "
                        "storage.IDSS")
                  : QStringLiteral(
                        "SELECT storage.IDSS,storage.id_product, storage.id, storage.quantity");
        // A product's lots are joined to their store, not reached through the store (see
        // StoreTest).
        sql += productId ? QStringLiteral(" FROM (storages left join storage on "
                                          "storages.IDSS=storage.IDSS+0)")
                         : QStringLiteral(" FROM (storages left join storage on "
                                          "storages.IDSS=storage.IDSS)");
        sql += QStringLiteral(" LEFT JOIN receipt ON storage.id_receipt=receipt.id");
    }
    sql += kLotCounts + SqlUpToEndOf(date);
    if (storeId && storeScope == StoreScope::AllSources) {
        sql += StoreTest(*storeId, productId.has_value());
    }
    if (productId) {
        sql += QStringLiteral(" and storage.id_product=") + SqlId(*productId);
    }
    if (!productIds.empty()) {
        sql += QStringLiteral(" and storage.id_product+0 in (") + SqlIdList(productIds) +
               QStringLiteral(")");
    }
    if (lotId) {
        sql += QStringLiteral(" and storage.id=") + SqlId(*lotId);
    }
    if (saleByUpTo) {
        sql += QStringLiteral(" and storage.date_realization") + SqlUpToEndOf(*saleByUpTo);
    }
    return sql + QStringLiteral(";");
}

// The lots of one store need no store test on their sums: the balance reads a sum only for a
// lot of its lots query, which holds the store's lots alone.
std::optional<std::int32_t> LotBalanceQueries::keptSumsStore() const {
    return storeScope == StoreScope::AllSources ? std::nullopt : storeId;
}

// The expense and the write-off are summed under the same conditions: up to the end of the day,
// of the store, product and lot asked for.
QString LotBalanceQueries::SumFilters(const QString& lotColumn) const {
    QString sql = SqlUpToEndOf(date);
    if (storeId) {
        sql += StoreTest(*storeId, productId.has_value());
    }
    if (productId) {
        sql += QStringLiteral(" and storage.id_product=") + SqlId(*productId);
    }
    if (lotId) {
        sql += QStringLiteral(" and ") + lotColumn + QStringLiteral("=") + SqlId(*lotId);
    }
    return sql;
}

QString LotBalanceQueries::ExpenseSql(bool fromKeptTotals) const {
    if (fromKeptTotals) {
        return KeptSumSql(LotExpenseTotals(), QStringLiteral("r"), date, keptSumsStore(),
                          excludedExpenseDocumentId);
    }
    QString sql;
    if (form == Form::Plain && !storeId && !productId) {
        sql = QStringLiteral(
            "SELECT expense.id_storage, sum(quantity) AS r FROM expense LEFT JOIN expence_docum "
            "ON expense.id_expence_docum=expence_docum.id Where expence_docum.Status = -1 and "
            "ddate");
    } else {
        sql = QStringLiteral(
            "SELECT expense.id_storage, sum(expense.quantity) AS r FROM ((expense LEFT JOIN "
            "expence_docum ON expense.id_expence_docum=expence_docum.id) left join storage on "
            "expense.id_storage=storage.id) left join storages on storages.IDSS=storage.IDSS "
            "Where expence_docum.Status = -1 and ddate");
    }
    sql += SumFilters(QStringLiteral("expense.id_storage"));
    if (excludedExpenseId) {
        sql += QStringLiteral(" and expense.id<>") + SqlId(*excludedExpenseId);
    }
    if (excludedExpenseDocumentId) {
        sql += QStringLiteral(" and expence_docum.id<>") + SqlId(*excludedExpenseDocumentId);
    }
    return sql + QStringLiteral(" GROUP BY expense.id_storage;");
}

QString LotBalanceQueries::WriteOffSql(bool fromKeptTotals) const {
    if (fromKeptTotals) {
        return KeptSumSql(LotWriteOffTotals(), QStringLiteral("s"), date, keptSumsStore(),
                          std::nullopt);
    }
    QString sql;
    if (form == Form::Plain && !storeId && !productId) {
        sql = QStringLiteral(
            "SELECT spisanie_point.id_storage, sum(quantity) AS s FROM spisanie_point LEFT JOIN "
            "spisanie ON spisanie.id=spisanie_point.id_spisanie Where spisanie.Status = -1 and "
            "wdate");
    } else {
        sql = QStringLiteral(
            "SELECT spisanie_point.id_storage, sum(spisanie_point.quantity) AS s FROM "
            "(((spisanie_point LEFT JOIN spisanie ON spisanie.id=spisanie_point.id_spisanie) "
            "left join storage on spisanie_point.id_storage=storage.id)left join storages on "
            "storages.IDSS=storage.IDSS) Where spisanie.Status = -1  and wdate");
    }
    sql += SumFilters(QStringLiteral("spisanie_point.id_storage"));
    if (excludedWriteOffId) {
        sql += QStringLiteral(" and spisanie_point.id<>") + SqlId(*excludedWriteOffId);
    }
    return sql + QStringLiteral(" GROUP BY spisanie_point.id_storage;");
}

QString LotBalanceQueries::BalanceSql() const {
    const QString lots = QLatin1Char('[') + lotsName() + QLatin1Char(']');
    QString columns = lots + QStringLiteral(".id");
    if (form == Form::StoreRestricted) {
        columns = storeColumnLast ? columns + QStringLiteral(",") + lots + QStringLiteral(".idss")
                                  : lots + QStringLiteral(".IDSS,") + columns;
    }
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(", quantity-iif(r>0,r,0)-iif(s>0,s,0) AS ostatok FROM (") + lots +
           QStringLiteral(" LEFT JOIN ") + expenseName() + QStringLiteral(" ON ") + lots +
           QStringLiteral(".id=") + expenseName() + QStringLiteral(".id_storage) LEFT JOIN ") +
           writeOffName() + QStringLiteral(" ON ") + writeOffName() +
           QStringLiteral(".id_storage=") + lots + QStringLiteral(".id;");
}

void LotBalanceQueries::Build(jet::Database& database) const {
    jet::QueryDefs& queries = database.queryDefs();
    queries.ReplaceTemporary(lotsName(), LotsSql());
    // A lot or a product reads its own few lines faster; a line left out is not in the totals.
    const bool everyLot = !lotId && !productId;
    queries.ReplaceTemporary(expenseName(),
                             ExpenseSql(everyLot && !excludedExpenseId &&
                                        jet::KeptSumsPresent(database, LotExpenseTotals())));
    queries.ReplaceTemporary(writeOffName(),
                             WriteOffSql(everyLot && !excludedWriteOffId &&
                                         jet::KeptSumsPresent(database, LotWriteOffTotals())));
    queries.ReplaceTemporary(balanceName(), BalanceSql());
}
