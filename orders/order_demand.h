#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/jet/database.h"

// What the plan menu of the ordered days demands, and the needs per product it makes.

// Fills VREMAUTOZ with one row per product line of the dishes planned on the days of
// `dayCondition`, for each type of eaters in use of settings row `settingsId` (nested dishes at
// any depth, the number of eaters carried, not multiplied), and rebuilds the queries over it;
// the last, itogoAvtoZZ, gives each row's grams for one eater rounded by the product's rule
// (whole units up, tenths and hundredths to 1 and 2 decimals, rule 0 to 5, any other to 4), for
// rows whose product and unit exist. Errors go to the caller.
void CollectOrderDemand(jet::Database& database, std::int32_t menuTypeId, std::int32_t settingsId,
                        const QString& dayCondition);

// Turns the demand rows into one need per product in VREM_TAB_KOL, in the product's unit for
// all eaters, with the seasonal loss of `today` while losses are counted: each row is rounded
// by the product's rule (whole units up; otherwise the rule's decimals, more while that gives
// 0) before it is added. The order store `storeId` goes with every need. A product whose unit
// has no factor in grams is left out; its name is returned. Errors go to the caller.
QStringList ComputeOrderNeeds(jet::Database& database, std::int32_t storeId, const QDate& today);

// One demand row's quantity in the product's unit rounded by its rule (null counts as 0).
double RoundedRowNeed(double quantity, const jet::Value& rule);
