#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/list_view_helpers.h"

class QTreeWidget;
class QWidget;

// The column layout of a list. In the reference window column 0 is the empty sort-key column
// of width 0 and the last column holds the row's hidden record key.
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
    // A sum, price or cost: shown in roubles and kopecks.
    bool money = false;

    bool hidden() const { return divisor == 0 && minTwips == 0; }
};

using ListColumnLayout = std::vector<ListColumn>;

// Gives `list` the captions and alignments of the layout's columns.
void SetListViewColumns(QTreeWidget* list, const ListColumnLayout& layout);

// Column widths of a list of `listTwips` width: 1/divisor of it rounded to whole twips (a half
// to the even neighbour), or 0 without a divisor, and never below the column's minimum.
std::vector<int> ColumnWidthsTwips(const ListColumnLayout& layout, int listTwips);

// Gives the columns of `list` the widths of `layout` over a list `listTwips` wide. A column the
// rule gives no width is hidden; a shown column is never narrower than its heading, so the
// heading reads whole. Columns past the layout keep their widths.
void ApplyListColumnWidths(QTreeWidget* list, const ListColumnLayout& layout, int listTwips);

// As ApplyListColumnWidths while the layout's widths, each widened to the column's widest value,
// fit the list. Where they would not, every shown column takes the width of its widest value
// (never less than its heading and its minimum) and the width the list has left is shared out by
// the layout's shares: the list scrolls sideways only when the values themselves do not fit.
void FitListColumnWidths(QTreeWidget* list, const ListColumnLayout& layout, int listTwips);

// As ApplyListColumnWidths, and a column whose widest value its width cuts is widened to that
// value, first into the list's free room, then into what the other columns hold beyond their own
// values and headings (each giving in proportion); past that the list scrolls sideways.
void ApplyListColumnWidthsShowingValues(QTreeWidget* list, const ListColumnLayout& layout,
                                        int listTwips);

// The width in pixels the shown columns of `list` need to show their values and headings whole,
// each at least at its minimum.
int ListColumnsValueWidth(const QTreeWidget* list, const ListColumnLayout& layout);

// The least width in pixels of the columns of `list` that the layout shows, each at its
// minimum and never narrower than its heading: how wide the list must be to show them all.
int ListColumnsLeastWidth(const QTreeWidget* list, const ListColumnLayout& layout);

// Screen lengths by the logical resolution: 1440 twips make an inch.
int TwipsToPixels(double twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);
// Places `widget` at a position and size given in twips, at its own logical resolution. A
// window takes the size only: it opens where it is shown, a dialog centred over its owner.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);
