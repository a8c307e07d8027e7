#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/jet/database.h"

// The store balance of products on a requirement's date, by the lot-balance chain of one
// caller (its suffix): every lot counted on the date, less its approved expense (without the
// lines of one expense document) and write-off up to the end of the date, converted to grams by
// the factor of the lot's own unit, summed per product and divided by the factor of the
// product's unit.
struct RequirementBalanceRequest {
    QString suffix;
    QDate date;
    // 0: the lots of every store.
    std::int32_t storeId = 0;
    // Expense document whose lines are not subtracted; 0: none.
    std::int32_t excludedExpenseDocumentId = 0;
    // The gram sum rounded half to even to whole grams before the division.
    bool wholeGrams = false;
    // The products whose balance is wanted; every product when empty. On a file of years the
    // lots of the other products would be read for nothing.
    std::vector<std::int32_t> productIds;
};

// Balance per product in its own unit; a product without counted lots or whose lots are used up
// is absent (its balance is 0), and so is one whose unit has no factor. Rebuilds the chain's
// queries; errors are thrown.
std::unordered_map<std::int32_t, double> RequirementBalances(
    jet::Database& database, const RequirementBalanceRequest& request);
