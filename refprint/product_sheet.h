#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"

namespace sheet {
class Workbook;
}

// Fills the active sheet with the products from row 4: for every group (`group` none) each
// group under a row of its own that holds its name across the table, or the products of one
// group; each product with its running number, name, unit, code, nutrients, shelf life,
// rounding rule, inedible share and
// plan price, and one column per vitamin of the calculations ("<shname>, мг" in row 3, 0 where
// the product has none). Frames the headings and the rows, and sets the title row. `progress`
// gets the number printed so far and the number of products. Returns the number of products.
int FillProductSheet(jet::Database& database, sheet::Workbook& book,
                     std::optional<std::int32_t> group,
                     const std::function<void(int printed, int total)>& progress);
