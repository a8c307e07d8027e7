/*
 * Converts a table's constant field list into engine field definitions, keeping the order and
 * reading names as UTF-8.
 */
#include "db/table_layout.h"

#include <QString>

std::vector<jet::FieldDef> TableLayout::Fields() const {
    std::vector<jet::FieldDef> result;
    result.reserve(fields.size());
    for (const TableFieldLayout& field : fields) {
        result.push_back(
            jet::FieldDef{QString::fromUtf8(field.name), field.type, field.size, field.attributes});
    }
    return result;
}
