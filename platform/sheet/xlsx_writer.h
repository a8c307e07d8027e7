#pragma once

#include <QString>

namespace sheet {

class WorkbookData;

// Writes `book` as an .xlsx file (a template file when `asTemplate`), replacing `path` only
// once the whole file is written. Formulas are written in the file's A1 form with the
// values computed here, so a reader that does not compute sees them too.
bool WriteXlsx(const WorkbookData& book, const QString& path, bool asTemplate, QString* error);

}  // namespace sheet
