#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

namespace sheet {
class Workbook;
class Worksheet;
}

// Fills the table of seasonal losses from row 5: for every product (`product` none) a heading
// line with the name over its periods, or the periods of one product; each line numbered, the
// period's first and last day as "dd.mm" and the percentage. Tables of two lines or more are
// framed. Returns the number of lines written.
int FillSeasonLossTable(jet::Database& database, sheet::Workbook& book,
                        std::optional<std::int32_t> product);

// The table's title over its first four columns, and under it `productLine` (the product it is
// printed for) when given.
void WriteSeasonLossHeader(sheet::Worksheet& ws, const QString& productLine);
