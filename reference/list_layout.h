#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/list_view_helpers.h"
#include "platform/jet/database.h"

// The column layout of one list of the reference window. Column 0 is the empty sort-key column
// of width 0; the last column holds the row's hidden record key.
struct ListColumn {
    QString caption;
    // The column's share of the list's width is 1/divisor; 0 gives no share.
    int divisor = 0;
    // Least width in twips; with divisor 0 it is the width.
    int minTwips = 0;
    ListColumnAlignment alignment = kAlignLeft;
    // Field of the list's recordset shown in the column; "$" + a vitamin's short name stands
    // for its content, "#" + a short name for its loss percentage.
    QString field;
    // How a click on the header sorts the column; none leaves the list in its order.
    std::optional<ListSortKind> sort;

    bool hidden() const { return divisor == 0 && minTwips == 0; }
};

using ListLayout = std::vector<ListColumn>;

// What the window sets up from its mode before the toolbar.
struct ModeLayouts {
    ListLayout master;
    ListLayout detail;  // empty outside the master-detail modes
    // 1-based sort columns; 1 keeps the query's order, 0 no sort.
    int masterSortColumn = 1;
    int detailSortColumn = 0;
    // The master list allows one selected row only.
    bool singleSelection = false;
    // A table name or a query text fixed at load; empty where the refresh builds the query.
    QString fixedSource;
};

// The layouts of `mode`, reading the main currency's short name, the vitamins shown on cards
// and, for the meals, the sanitary-norm edition from the database. A mode without a layout
// gets empty lists.
ModeLayouts BuildModeLayouts(jet::Database& database, int mode);

// The season-suffixed name of a type of menu as an SQL expression over `tname` and `sezon`.
QString MenuTypeNameExpression();

// Captions, alignments and fields of a layout, in column order.
QVariantList LayoutCaptions(const ListLayout& layout);
QVariantList LayoutAlignments(const ListLayout& layout);
