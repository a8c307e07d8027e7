#pragma once

#include <Qt>

#include "common/reference_state.h"

class QTreeWidgetItem;

// What a row of a dish's composition is. The detail fill of the dishes and recipes windows
// stores it on the row's first data column (sub-item 1) beside the row's look.
inline constexpr int kCompositionLineRole = Qt::UserRole + 1;
enum class CompositionLine { None = 0, NestedDish, Product, Variant, Comment };

// The row's kind for the "open" command: a nested dish, a product (variant lines included) or
// nothing to open (comments, unmarked rows, no row).
CompositionRowKind ClassifyCompositionRow(const QTreeWidgetItem* row);
