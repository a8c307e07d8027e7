#pragma once

#include <cstdint>

#include "platform/jet/database.h"
#include "reference/detail_rows.h"

// The lines of technology card `cardId` in the recipes window: products, comments
// ("Комментарий"), alternatives ("или", after their main line) and nested dishes labelled
// "Суп №12 (45):" in bold, each nested dish that is no alternative followed by its own product
// and dish lines at its net weight, one level deep. Rebuilds the saved query cc2; `query` reads
// it. Needs at least one product (the caller checks). Statements that fail are logged and
// passed over.
DetailFill TechCardRows(jet::Database& database, std::int32_t cardId,
                        const ListColumnLayout& layout);
