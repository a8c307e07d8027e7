#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/list_cell_text.h"
#include "platform/jet/value.h"

class QTreeWidget;

// Report-style lists are QTreeWidgets whose first column is a narrow sort-key column: the
// visible values stand in the sub-items, columns 2 onwards. Columns are numbered from 1 as the
// windows number them; sub-item n is column n + 1, which is QTreeWidget column n.

// Data role of the first column that holds a row's key ("R15") set by FillListViewTemplate.
inline constexpr int kListItemKeyRole = 0x0100;  // Qt::UserRole

// Column alignments of the caption and alignment arrays.
enum ListColumnAlignment { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// How SortListViewByColumn reads a column; other values leave the keys as they are.
enum ListSortKind { kSortText = 0, kSortNumber = 1, kSortDate = 2, kSortWeekday = 3 };

// Hides the list (the caller shows it once filled), removes its columns and rows, and adds one
// narrow column per caption. An element of `captions` that is itself a list adds one column
// per caption in it, with the alignments of the same element of `alignments`.
void SetListViewColumns(QTreeWidget* list, const QVariantList& captions,
                        const QVariantList& alignments);

// Sorts the rows by `column` (column 1, the key column, sorts nothing): writes a sort key of
// the column's kind into every row's first column and orders the rows by it. Rows whose
// sub-item `totalsSubItem` (0 or less for none) reads "ИТОГО:" get the largest key, so they
// stay last in ascending order. Text compares alphabetically without regard to letter case.
void SortListViewByColumn(QTreeWidget* list, int column, bool descending, int kind,
                          int totalsSubItem);

// Fills the list from `mainSql`, one row per main row keyed "R" + the value of `keyField`.
// Sub-item i (from 1; entry 0 of both field lists is the key column) shows the main row's field
// `mainFields[i]`, or for "out" the field `detailFields[i]` ("." read as "_") of the first
// row of `detailTemplate` with every "@id@" standing for the main row's `c.id` (bound as a
// parameter); an empty main
// field leaves the sub-item unset. Empty values show as one blank. When the main query cannot
// be opened the list stays empty.
void FillListViewTemplate(QTreeWidget* list, const QString& detailTemplate,
                          const QStringList& detailFields, const QStringList& mainFields,
                          const QString& mainSql, const QString& keyField);
