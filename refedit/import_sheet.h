#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "refedit/import_layouts.h"

namespace refedit {

struct ImportSheet {
    enum class Status { Read, NoStockSheet, Unreadable };
    Status status = Status::Read;
    // Unreadable: why.
    QString error;
    // One entry per sheet row below the header row, one text per layout column.
    std::vector<QStringList> rows;
    // The sheet the rows come from, and the number of each row in it.
    QString sheetName;
    std::vector<int> sheetRows;
    // Captions of columns of level 1 or 2 that the header row lacks.
    QStringList missingCaptions;
};

// Reads the import rows of `mode` from the workbook at `path` (.xlsx or .xls): the stock from
// the sheet "По приходам", the other modes from the active sheet. The header row is the first
// row holding a caption of the layout; every row below it up to the sheet's last cell gives a
// row, empty ones included. Cells give their stored values as text (decimal comma, dates
// dd.MM.yyyy); texts are cut to their text field's size; the stock's numeric columns read the
// leading number rounded to two decimals.
ImportSheet ReadImportSheet(const QString& path, int mode, const ImportLayout& layout,
                            const std::vector<ImportField>& fields);

}  // namespace refedit
