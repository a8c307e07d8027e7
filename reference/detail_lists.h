#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "reference/detail_rows.h"

class QTreeWidget;

// The detail query of the outputs (5), norms (8), vitamin contents (14) and replacements (15)
// windows for master record `masterId`; in the norms window without a chosen type of eaters it
// yields no row.
QString DetailQuery(int mode, std::int32_t masterId, bool filterChosen);

// The rows of `query` in the columns of `layout`, one per record: a column takes the record's
// field named in the layout, a Null value a blank (an empty text in the outputs window), a
// missing field nothing. The outputs window opens each type of menu with a bold group row in
// the caption colour. A query that cannot be opened gives no rows (logged).
DetailRows ReadDetailRows(jet::Database& database, int mode, const QString& query,
                          const ListColumnLayout& layout);

// Repaints the master list: the columns at `positions` of every row black and not bold, and
// red and bold on the rows whose last column reads `shownId` (none for 0). Rows whose
// column 1 reads `skippedCaption` (when not empty) keep their look.
void MarkShownRows(QTreeWidget* master, std::int32_t shownId, const std::vector<int>& positions,
                   const QString& skippedCaption = {});

// Replaces the rows of `list` by `rows`, with their look and composition kinds.
void PutDetailRows(QTreeWidget* list, const DetailRows& rows);

// Registers the detail fill of the reference window.
void RegisterDetailLists();
