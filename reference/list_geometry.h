#pragma once

#include <QString>
#include <vector>

#include "reference/list_layout.h"


// The filter position to choose from a stored text ("DG" + mode): "0" + the text read as a
// number and rounded, then clamped to the items (-1: none chosen; an empty combo gets -1).
int StoredFilterPosition(const QString& stored, int itemCount);
// The settings key of a mode's stored filter position.
QString FilterPositionKey(int mode);
