#pragma once

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The cost of a menu-requirement's lines of one type of eaters at the last receipt prices
// (the saved queries ccsf, dateMaxsf and dateCostsf, rebuilt on every call), of store
// `storeId` or every store for 0. The quantities of a product are summed unrounded before
// pricing; a product without a price adds nothing, no priced product gives 0, and the products
// with a quantity but no price are named. A failing statement is thrown as jet::Error.

struct CategoryLines {
    std::int32_t typeEatingId = 0;
    // idm1 of a working copy (menutr_point1), else IDM of a stored requirement (menutr_point).
    std::int32_t requirementId = 0;
    bool workingCopy = false;
};

struct CategoryCost {
    double cost = 0;
    QStringList unpriced;  // product names, alphabetically
};

// One eater's daily ration: each product's grams for one eater (kol) at its price per gram.
CategoryCost CalcCategoryCost(jet::Database& database, const CategoryLines& lines,
                              const QDate& onDate, std::int32_t storeId);
// The same for each of `typeIds` over the lines of one requirement (the type of `lines` aside),
// in their order, the prices looked up once for all.
std::vector<CategoryCost> CalcCategoryCosts(jet::Database& database, const CategoryLines& lines,
                                            const std::vector<std::int32_t>& typeIds,
                                            const QDate& onDate, std::int32_t storeId);
// The whole category: each product's quantity for all eaters in its own unit (kolv) at the
// price of that unit.
CategoryCost CalcCategoryCostConv(jet::Database& database, const CategoryLines& lines,
                                  const QDate& onDate, std::int32_t storeId);
// The same for each of `typeIds` over the lines of one requirement (the type of `lines` aside),
// in their order.
std::vector<CategoryCost> CalcCategoryCostsConv(jet::Database& database,
                                                const CategoryLines& lines,
                                                const std::vector<std::int32_t>& typeIds,
                                                const QDate& onDate, std::int32_t storeId);
