#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// The costs of a menu-requirement that its window shows and stores and its printouts print.
// Each either gives the cost or says why it could not be computed (a day menu that is not
// there, no cost method chosen, a failing statement); never a cost of 0 in place of a failure.

struct RequirementCost {
    std::optional<double> value;
    // Why there is no value: the description a message appends.
    QString failure;
    // The products the value leaves out because they have no last receipt price, by name
    // alphabetically: the user is told, so the sum is not taken for the whole day's cost.
    QStringList unpriced;
    // The prices the value is reckoned at, as the day menu's price-basis list names them, the
    // store added for the last receipt prices; empty when no method is chosen.
    QString basis;
};

// Cost of working copy `workId` of day menu `dayMenuId` at the last receipt prices up to the
// day menu's date, of store `storeId` or every store for 0: per type of eaters the day menu
// counts eaters of (a count of 0 included), in the order of their ids, its lines' quantities
// for all eaters priced in the products' own units (CalcCategoryCostConv); the sum rounded
// once to StoredRoundingDigits. Lines of a type the day menu counts none of are not costed.
RequirementCost CalcCostByCategory(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t workId, std::int32_t storeId);

// Cost of one eater's daily ration of type of eaters `typeEatingId` in stored requirement
// `requirementId`, by the cost method of day menu `dayMenuId` (its filtr, read by whether store
// accounting is kept):
// - last receipt prices: CalcCategoryCost at `onDate` in store `storeId`, rounded to
//   StoredRoundingDigits;
// - planned product prices: per dish line of the requirement's day menus, the planned cost of
//   the dish's lines of that line's meal (CalcRequirementPlanCost);
// - planned dish costs: per dish line, each distinct output of the dish's lines of that meal
//   times the card's cost per 100 of output.
// A dish served at two meals adds each of its lines once, each with its own output.
RequirementCost CalcEaterCost(jet::Database& database, std::int32_t dayMenuId,
                              std::int32_t typeEatingId, const QDate& onDate,
                              std::int32_t requirementId, std::int32_t storeId);
// The same for each of `typeEatingIds`, in their order: at the last receipt prices each
// product's price is looked up once for all of them.
std::vector<RequirementCost> CalcEaterCosts(jet::Database& database, std::int32_t dayMenuId,
                                            const std::vector<std::int32_t>& typeEatingIds,
                                            const QDate& onDate, std::int32_t requirementId,
                                            std::int32_t storeId);

// The sum of working copy `workId` of day menu `dayMenuId`, rounded to StoredRoundingDigits, by the
// day menu's cost method: last receipt prices: CalcCostByCategory; planned product prices or
// dish costs: per dish line of the day menu and type of eaters counted on it, one eater's cost
// of the line as CalcEaterCost gives it times that line's own eaters.
RequirementCost CalcRequirementSum(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t workId, std::int32_t storeId);
