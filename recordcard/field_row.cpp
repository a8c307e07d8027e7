#include "recordcard/field_row.h"

bool IsRecipeWeight(const FieldRow& row) {
    return row.role == FieldRole::GrossWeight || row.role == FieldRole::NetWeight;
}

std::optional<int> FieldWithRole(const std::vector<FieldRow>& rows, FieldRole role) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].role == role) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> FieldListItem(const std::vector<FieldRow>& rows, const QString& caption) {
    const QString wanted = caption.toUpper();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].caption.toUpper() == wanted) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}
