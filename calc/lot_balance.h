#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The balance of every lot on a date, as a chain of four saved queries that each user
// rebuilds under its own suffix right before it selects from the balance query:
// lots (prihod+S), approved expense per lot (rashod+S), approved write-off per lot
// (spisano+S) and the balance (ostatokStor+S: id, ostatok). A lot counts when it is an approved
// opening lot or belongs to an approved receipt; documents count up to the end of the date,
// so a document timed later on that day is included.
struct LotBalanceQueries {
    enum class Form {
        Plain,
        // Lots only of stores that exist in storages, the store carried as a column.
        StoreRestricted,
    };
    enum class StoreScope { AllSources, ExpenseAndWriteOff };

    QString suffix;
    QDate date;
    Form form = Form::Plain;
    // "prihod", or "kol_na_sklade" for users that add totals of their own.
    QString lotsPrefix = QStringLiteral("prihod");
    // Only lots, expense and write-off of one store (the scope says which queries).
    std::optional<std::int32_t> storeId;
    StoreScope storeScope = StoreScope::AllSources;
    // Only lots of one product.
    std::optional<std::int32_t> productId;
    // Only lots of these products; every product when empty. A list of a day's products covers
    // lots spread over the whole file: they are read in their own order, which is quicker than
    // reaching each product's lots through its index.
    std::vector<std::int32_t> productIds;
    // Only one lot: the stock check of a line. Every query then reads that lot's rows alone,
    // with the figures the whole chain gives for it.
    std::optional<std::int32_t> lotId;
    // Only lots whose sale-by date lies before the end of this day.
    std::optional<QDate> saleByUpTo;
    // One expense row or one write-off row left out of its sum.
    std::optional<std::int32_t> excludedExpenseId;
    // Every line of one expense document (expence_docum.id) left out of the expense sums.
    std::optional<std::int32_t> excludedExpenseDocumentId;
    std::optional<std::int32_t> excludedWriteOffId;
    // Store-restricted form with the store as the last lots column, carried as idss.
    bool storeColumnLast = false;

    QString lotsName() const { return lotsPrefix + suffix; }
    QString expenseName() const { return QStringLiteral("rashod") + suffix; }
    QString writeOffName() const { return QStringLiteral("spisano") + suffix; }
    QString balanceName() const { return QStringLiteral("ostatokStor") + suffix; }

    QString LotsSql() const;
    // From the totals the file keeps of each lot (db/lot_totals.h), or from every line.
    QString ExpenseSql(bool fromKeptTotals) const;
    QString WriteOffSql(bool fromKeptTotals) const;
    QString BalanceSql() const;

    // Makes the four queries of the suffix anew, as temporary queries of the connection:
    // rebuilding them writes nothing into the file. Errors go to the caller.
    void Build(jet::Database& database) const;

private:
    std::optional<std::int32_t> keptSumsStore() const;
    // The date, store, product and lot conditions of a sum whose lot is `lotColumn`.
    QString SumFilters(const QString& lotColumn) const;
};
