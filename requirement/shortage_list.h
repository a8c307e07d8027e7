#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The shortage list of a requirement window: the products of its working copy, each with its
// balance less its need for all dishes and types of eaters (raz), rounded like the product's
// quantities (rule_okr - 1 decimals; 3 without a rule).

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

// The entries of working copy `copyId` that `filter` lets through, by product name. Errors
// are thrown.
std::vector<ShortageEntry> ShortageList(jet::Database& database, std::int32_t copyId,
                                        ShortageFilter filter, bool storeAccounting);
