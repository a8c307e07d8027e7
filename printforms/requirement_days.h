#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/jet/database.h"

// The approved menu-requirements of a period, the base of the consumption reports.
struct RequirementDay {
    std::int32_t requirementId = 0;
    QDate date;
    std::vector<std::int32_t> dayMenus;  // by id
    // Eaters of each type: per day menu its largest count of the type, summed.
    std::map<std::int32_t, int> eaters;

    // The eaters of type `typeId`; 0 when the day counts none, so that a report leaves the
    // day out for the type.
    int eatersOf(std::int32_t typeId) const {
        const auto count = eaters.find(typeId);
        return count == eaters.end() ? 0 : count->second;
    }
};

// Eaters of each type over `dayMenus`: per day menu its largest count of the type, summed.
std::map<std::int32_t, int> DayMenusEaters(jet::Database& database,
                                           const std::vector<std::int32_t>& dayMenus);

// By date and id.
std::vector<RequirementDay> ApprovedRequirements(jet::Database& database, const QDate& start,
                                                 const QDate& end);

struct EaterType {
    std::int32_t id = 0;
    QString name;
    QString shortName;
};

// The types of eaters that count children: every type but staff (Pes -1), by id.
std::vector<EaterType> ChildrenTypes(jet::Database& database);
