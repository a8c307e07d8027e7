#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"

// Moves the dish of list row `selected` of a day menu's rows list one place up or down.
// `rowKeys` are the list's day_menu_point keys, row by row; the neighbour is the nearest row
// above or below with another key. The two day_menu_point rows exchange their dish, meal and
// day menu, and their numbers of eaters go with their dishes, in one transaction. The key the
// moved dish has afterwards, or nothing when it has no neighbour that way. Errors go to the
// caller, and then nothing has changed.
std::optional<std::int32_t> MoveDayMenuRow(jet::Database& database,
                                           const std::vector<std::int32_t>& rowKeys, int selected,
                                           bool down);
