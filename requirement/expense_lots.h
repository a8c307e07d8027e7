#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// One lot a requirement's expense may take from, with its working balance.
struct ExpenseLot {
    std::int32_t lotId = 0;
    std::int32_t productId = 0;
    // Grams in one unit of the lot.
    double lotFactor = 0;
    // Decimals of a figure in the lot's unit: the product's decimals, widened by how much
    // larger the lot's unit is than the product's.
    int decimals = 0;
    // Balance in the lot's unit, lowered as the expense takes from the lot.
    double balance = 0;
    QString productName;
};

// The product's decimals (rule_okr - 1; the rounding setting without a rule) moved to a unit
// `lotFactor` ÷ `productFactor` times the product's: a gram product kept in whole grams takes
// 0.5 from a kilogram lot, not 0.
int LotDecimals(int productDecimals, double lotFactor, double productFactor);

// The lots of every product that working copy `workId` needs, counted on `date` in store
// `storeId` (0: every store) by the balance rule, in the order the expense consumes them:
// product, lots without a sale-by date first, sale-by date, lot date, lot id. Lots whose
// balance is 0 or below stay in the list. The balance queries are rebuilt under the suffix
// "VipR". A failing statement is thrown; a lot or product whose unit has no factor cannot be
// taken from and is named in `failure`.
struct ExpenseLots {
    std::vector<ExpenseLot> lots;
    QString failure;
};
ExpenseLots BuildExpenseLots(jet::Database& database, const QDate& date, std::int32_t storeId,
                             std::int32_t workId);

// Refills the work table VREM_TAB_KOL with each lot's working balance, one row per lot, once
// the expense has taken what it needs (a row per take would scan the table each time).
void WriteWorkBalances(jet::Database& database, const std::vector<ExpenseLot>& lots);
