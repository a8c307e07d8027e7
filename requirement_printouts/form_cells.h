#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/sheet_helpers.h"
#include "platform/jet/value.h"
#include "platform/sheet/workbook.h"

// Small writing steps both menu-requirement layouts repeat.

// A database value as a cell keeps it: Null empty, numbers as numbers, anything else as text.
sheet::CellValue CellOf(const jet::Value& value);

// Font size from a stored setting; a text the sheet refuses leaves the size as it is.
void SetFontSize(const sheet::Range& range, const QString& size);
void SetFontSize(const sheet::Range& range, const std::optional<QString>& size);

// Selects the range and draws the table borders with inside lines; a range whose corners are
// given backwards (an empty block) draws nothing.
void DrawTableBorders(const sheet::Worksheet& ws, int row1, int column1, int row2, int column2);

// The cells of `row` in `columns`, for Range::setSumOf: the total of a product's row.
std::vector<sheet::CellRef> RowSumTerms(int row, const std::vector<int>& columns);

// A number as a local formula writes it (decimal comma).
QString LocalNumber(double value);

// "#0." followed by `digits` zeros.
QString MoneyFormat(int digits);

// Shows the menu-requirement printouts' progress text ending in `tail` in the status bar.
void ShowPrintProgress(const QString& tail = {});
