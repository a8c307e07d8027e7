#pragma once

#include <QString>

namespace sheet {

class WorkbookData;

// Reads an .xlsx/.xltx/.xlsm workbook into `book`: sheets, values, formulas (with the
// values the file stored for them), styles, merges, row and column sizes, hidden rows and
// columns, the active sheet and selection, page set-up. A formula this layer cannot read
// keeps only its stored value.
bool ReadXlsx(const QString& path, WorkbookData* book, QString* error);

}  // namespace sheet
