#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"

// Seasonal losses (table sezon, months counted from 0): a quantity written for a product's
// lowest loss is raised to the loss of the season that holds `date`; the season is decided
// for that date, not for today. A product without seasonal rows keeps its quantity. An end
// month stored as 12 is December. A failing read is thrown as jet::Error.
double ApplySeasonLoss(jet::Database& database, const QDate& date, std::int32_t productId,
                       double quantity);

// Fills an empty seasonal loss table with the customary periods of potatoes, carrots and
// beets, for every product whose name holds one of those words, and tells the user so.
// Meant for the main window's load, once per start.
void CheckSeasonLossTable(jet::Database& database);
