#pragma once

#include <QString>

namespace sheet {

// The longest text a cell of the file format holds.
inline constexpr qsizetype kMaxCellText = 32767;

// `text` cut to the longest text a cell holds, never between the halves of a surrogate pair.
// A cut is logged with the cell's `address`, so that a shortened cell does not pass unseen.
QString CellTextWithinLimit(const QString& text, const QString& address);

}  // namespace sheet
