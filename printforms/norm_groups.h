#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/jet/database.h"

// The norms of a type of eaters in groups, as the norms list forms them: by group name (blanks
// around it dropped) and product name, consecutive rows of one name and one norm a group.
struct NormGroup {
    QString name;
    double norm = 0;
    // Product name and id, each product once.
    std::vector<std::pair<QString, std::int32_t>> products;
};

std::vector<NormGroup> ReadNormGroups(jet::Database& database, std::int32_t eaterTypeId);
