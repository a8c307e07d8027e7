#pragma once

#include <QString>
#include <vector>

namespace sheet {
class Range;
class Workbook;
class Worksheet;
}  // namespace sheet

// Draws the table borders of the workbook's current selection (the printout selects the
// range first): no diagonals, a medium continuous outline in the automatic colour and,
// unless `outlineOnly`, thin continuous lines between all the cells.
void SetExcelBorders(sheet::Workbook& workbook, bool outlineOnly);

// Turns a title into a worksheet name: "/", "\", "?", ":" and "*" are removed from
// `sheetName` and it is cut to 31 characters less the length of `suffix` (not cut when the
// suffix alone is longer); `sheetName` keeps the result, which is returned followed by
// `suffix`. "[" and "]" stay.
QString MakeSheetName(QString& sheetName, const QString& suffix);

// The first 31 characters of `text`.
QString CutSheetName(const QString& text);

// Replaces each of * | \ : " < > ? / in `fileName` by a blank, so the length stays; stores
// the result in `fileName` and returns it.
QString CleanFileName(QString& fileName);
