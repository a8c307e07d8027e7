#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <cstdint>

// Program-wide values of the reference windows, read also by the card and plan-menu windows.

// The list the row commands of the last toolbar command act on.
inline QPointer<QTreeWidget> CommandListView;
// What the selected composition row of a dish is; the plan-menu window sets it too.
enum class CompositionRowKind { NestedDish = 0, Nothing = 1, Product = 2 };
inline CompositionRowKind DetailRowKind = CompositionRowKind::Nothing;
// The row, and its group or category, that the products or dishes list opens positioned on
// while RefreshOnReopen is set.
inline std::int32_t LocateProductId = 0;
inline std::int32_t LocateProductGroupId = 0;
