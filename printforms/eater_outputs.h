#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The outputs a dish has for the active types of eaters, as the card forms list them one column
// group each.

struct EaterOutput {
    std::int32_t eaterTypeId = 0;
    QString shortName;  // the type's name when it has no short name
    double grams = 0;
};

// The dish's outputs above 0 for the active types of eaters, by the type's id.
std::vector<EaterOutput> CardEaterOutputs(jet::Database& database, std::int32_t cardId);

// "<short name>, выход <g> г".
QString EaterOutputCaption(const EaterOutput& output);
