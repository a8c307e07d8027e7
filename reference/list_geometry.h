#pragma once

#include <QString>
#include <vector>

#include "reference/list_layout.h"

// Column widths of a list of `listTwips` width: 1/divisor of it rounded to whole twips (a half
// to the even neighbour), or 0 without a divisor, and never below the column's minimum.
std::vector<int> ColumnWidthsTwips(const ListLayout& layout, int listTwips);

// Screen lengths by the logical resolution: 1440 twips make an inch.
int TwipsToPixels(double twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);

// The filter position to choose from a stored text ("DG" + mode): "0" + the text read as a
// number and rounded, then clamped to the items (-1: none chosen; an empty combo gets -1).
int StoredFilterPosition(const QString& stored, int itemCount);
// The settings key of a mode's stored filter position.
QString FilterPositionKey(int mode);
