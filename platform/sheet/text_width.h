#pragma once

#include <QString>
#include <optional>

#include "platform/sheet/cell_style.h"

namespace sheet {

// Column width in characters that shows `text` (one or more lines) in `style` without
// cutting it, measured with the font at 96 dots per inch as the spreadsheet program lays
// out a sheet. Nothing when no font can be measured (no GUI application object).
std::optional<double> ColumnWidthForText(const QString& text, const CellStyle& style);

}  // namespace sheet
