#pragma once

#include <QString>

namespace sheet {

class WorkbookData;

// Reads the values of a legacy .xls workbook into `book`: numbers, texts, dates (marked by
// a date format) on every sheet; no formats. The first sheet becomes the active one.
bool ReadXls(const QString& path, WorkbookData* book, QString* error);

}  // namespace sheet
