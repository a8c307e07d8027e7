#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"
#include "reference/detail_rows.h"

// The composition of dish `dishId` for every active type of eaters with an output of it: a
// header row with the type's short name, the dish's lines (products, variants after their main
// line, comments, nested dishes followed at once by their own lines at the nested dish's net
// weight) with weights, nutrients, vitamins and actual costs of one portion by today's receipt
// prices, and the output row that closes the group. A dish without lines shows the closing
// output row alone. Rebuilds the saved queries cc, dateMax, dateCost and, for each expanded
// nested dish, cc1, dateMax1, dateCost1; `query` is the listing opened last. Statements that
// fail are logged and passed over: what they would have shown stays empty.
DetailFill DishCompositionRows(jet::Database& database, std::int32_t dishId,
                               const ListColumnLayout& layout, const QDate& today);
