#pragma once

#include <vector>

#include "common/list_column_layout.h"
#include "planmenu/tablet_stats.h"

class QTreeWidget;

// Shows indicator lines (the tablet's statistics, the summary against the norms) in a list:
// its columns from the layout, one item per line with its bold and red cells, the columns
// sized to the list's present width.
void ShowIndicatorList(QTreeWidget* list, const ListColumnLayout& layout,
                       const std::vector<TabletStatsRow>& rows);

// Sizes the list's columns by the layout's width rule; an entry beyond its columns is skipped.
void SizeIndicatorListColumns(QTreeWidget* list, const ListColumnLayout& layout);
