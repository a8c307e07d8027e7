#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/jet/database.h"

// How an expense takes a day's needs from the store's lots, category of eaters by category:
// the one walk and the one writer of the menu-requirement's expense, its quiet re-run when the
// lots' consumption is recalculated, and the expense of a day menu.

// One lot an expense may take from, with its working balance.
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

// Decimals of a product's quantities in its own unit: its rule_okr - 1, or `withoutRule` (the
// rounding setting) for a product without a rule.
int ProductDecimals(const jet::Value& rule, int withoutRule);

// The product's decimals (rule_okr - 1; the rounding setting without a rule) moved to a unit
// `lotFactor` ÷ `productFactor` times the product's: a gram product kept in whole grams takes
// 0.5 from a kilogram lot, not 0.
int LotDecimals(int productDecimals, double lotFactor, double productFactor);

// What one category of eaters needs: grams per product.
struct CategoryNeeds {
    std::int32_t category = 0;
    std::unordered_map<std::int32_t, double> grams;
};

struct ExpenseLotsRequest {
    // The expense's date: the balances are counted up to its end.
    QDate date;
    // 0: the lots of every store.
    std::int32_t storeId = 0;
    // An expense document whose lines do not lower the balances (the one the expense is about
    // to refill); 0: none.
    std::int32_t replacedDocumentId = 0;
};

struct ExpenseLots {
    std::vector<ExpenseLot> lots;
    // A lot or product whose unit has no factor cannot be taken from: named here.
    QString failure;
};

// The lots of every product some category needs, counted on the request's date, in the order
// an expense takes from them: product, lots without a sale-by date first, sale-by date, lot
// date, lot id. A lot whose sale-by date lies before the date is left out, so a product that
// has only such lots stands short; it stays for the write-off of expired lots. Lots whose
// balance is 0 or below stay in the list. Reading writes nothing into the file; a failing
// statement is thrown.
ExpenseLots CountExpenseLots(jet::Database& database, const ExpenseLotsRequest& request,
                             const std::vector<CategoryNeeds>& categories);

// Grams each product's listed lots hold in all (balances below 0 lower it).
std::unordered_map<std::int32_t, double> LotGrams(const std::vector<ExpenseLot>& lots);

struct ExpenseTake {
    std::int32_t lotId = 0;
    double quantity = 0;  // in the lot's unit
};

// Takes one category's needs from `lots`, lowering their working balances for the categories
// after it. Per product, in lot order: a lot gives what it holds (to 3 decimals in grams),
// rounded to the lot's decimals; a product whose need is 0 gets nothing. A need the lots do not
// cover lands on the product's last lot: added unrounded to the take just made from it, or as
// a take of its own, lowering its balance below 0. A product without lots gets nothing.
std::vector<ExpenseTake> TakeCategoryNeeds(std::vector<ExpenseLot>& lots,
                                           const CategoryNeeds& needs);

// Takes every category's needs in turn and writes each take as a line of expense document
// `documentId` for its category. Runs inside the caller's transaction; errors are thrown.
void WriteExpenseLines(jet::Database& database, std::vector<ExpenseLot>& lots,
                       const std::vector<CategoryNeeds>& categories, std::int32_t documentId);
