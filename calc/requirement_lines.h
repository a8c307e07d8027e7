#pragma once

#include <QString>
#include <cstdint>

// The lines of one dish for one type of eaters in a menu-requirement, for the costs that read
// a requirement line by line.
struct RequirementDishLines {
    // idm1 of a working copy (menutr_point1), else IDM of a stored requirement (menutr_point).
    std::int32_t requirementId = 0;
    bool workingCopy = false;
    std::int32_t cardId = 0;
    std::int32_t typeEatingId = 0;
};

// "<lines table> where <its requirement key>=<id> and id_card= <card> and id_type_eating=<type>".
QString RequirementDishLinesSql(const RequirementDishLines& lines);
