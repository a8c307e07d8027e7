#pragma once

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/portion_lines.h"
#include "calc/requirement_lines.h"
#include "platform/jet/database.h"

// Cost of one portion of a dish by the last receipt prices: the card is expanded into its
// products for `portionOutput` grams (nested cards to any depth), and each product line costs
// its gross grams times the product's price per gram, rounded to StoredRoundingDigits. The price of
// a product is the highest price per gram among its counting lots (opening lots and lots of
// approved receipts, of store `storeId` or of every store for 0) of the latest lot date up to
// the end of `onDate`; a product without such a lot adds nothing. With the INF seasonal switch
// on, the gross grams are raised by the seasonal loss valid on `onDate`. The sum is kept in
// single precision. Rebuilds the saved queries cc2, dateMax2 and dateCost2 and leaves them.
// Nothing when the expansion's visit budget ran out; a failing statement is thrown as
// jet::Error, never given as a cost.
std::optional<double> CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                                 std::int32_t cardId, float portionOutput,
                                                 const QDate& onDate);

// The same for many portions on one date, each in the order asked: every distinct card and
// grams is expanded once and the prices of all their products are read together; cc2 then
// holds the lines of each card once. A portion whose expansion ran out of visits has nothing.
// The products of the costed portions that had grams to price but no price are named, since
// their portions' costs leave them out.
struct ReceiptCosts {
    std::vector<std::optional<double>> costs;
    QStringList unpriced;  // product names, alphabetically
};
ReceiptCosts CalcRequirementReceiptCosts(jet::Database& database, std::int32_t storeId,
                                         const std::vector<Portion>& portions, const QDate& onDate);

// Cost of one eater's portion of a dish by the last receipt prices (the same prices, in store
// `storeId` or every store for 0), from the lines of a menu-requirement, rebuilt as cc2. The
// lines are read by meal, those without a meal first: a line counts while its meal is the
// first meal read (or it has none), so a dish in several meals is priced once. A counted line
// costs its gross grams (kol, seasonal losses already in it) times the price per gram, rounded
// to StoredRoundingDigits; a product without a price adds nothing. The sum is kept in single
// precision. A failing statement is thrown as jet::Error.
double CalcRequirementReceiptCost(jet::Database& database, std::int32_t storeId,
                                  const RequirementDishLines& lines, const QDate& onDate);
