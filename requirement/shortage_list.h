#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The shortage list of a requirement window: the products of its working copy, each with its
// balance less its need for all dishes and types of eaters (raz), rounded like the product's
// quantities (rule_okr - 1 decimals; 3 without a rule). With store accounting the balance is
// what the expense can issue on the day (IssuableGrams), so a product whose lots are sold by
// before the day shows short, as the expense will find it; without it, the copy's balance.

enum class ShortageFilter { All = 0, Short = 1, Sufficient = 2 };
// The filter chosen by the item value of the filter selector; any other value: sufficient.
ShortageFilter ShortageFilterOf(int itemValue);

// Red: the balance falls short of the need; magenta: it meets it exactly. Only with store
// accounting; without it every entry is plain.
enum class ShortageColour { Plain, Red, Magenta };

struct ShortageEntry {
    std::int32_t productId = 0;
    QString name;  // line breaks as blanks
    double raz = 0;
    ShortageColour colour = ShortageColour::Plain;
};

// The entries of working copy `copyId` of day menu `dayMenuId`, its lots taken from store
// `storeId` (0: every store), that `filter` lets through, by product name. Errors are thrown.
struct ShortageRequest {
    std::int32_t copyId = 0;
    std::int32_t dayMenuId = 0;
    std::int32_t storeId = 0;
};
std::vector<ShortageEntry> ShortageList(jet::Database& database, const ShortageRequest& request,
                                        ShortageFilter filter, bool storeAccounting);
