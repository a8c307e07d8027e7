#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

// The row a card editor writes, in `table` keyed by `id`: a new row when `adding`, else row `id`
// opened for editing. A row gone since the card opened fails with `notFound`, so the save stops
// instead of writing nowhere.
jet::Recordset OpenCardRow(jet::Database& database, const QString& table, std::int32_t id,
                           bool adding, const QString& notFound);
