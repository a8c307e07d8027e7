#pragma once

#include "platform/jet/database.h"

// Gives a new database one linked set of sample documents dated today: a day menu (the first
// planned day's dishes, else the first cards named like soup, porridge, bread and tea) with 15
// eaters per point and type of eaters, its executed menu-requirement, an order and a receipt of
// every product the menu needs, the expense of the requirement from those lots, a write-off of
// part of the first lot, two suppliers and a vitaminization record of a compote.
// All of it is written in one transaction. On failure nothing stays, the user is told and the
// result is false.
bool SeedSampleDocuments(jet::Database& database);
