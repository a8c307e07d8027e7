#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/figure_bounds.h"

#include "platform/jet/database.h"

namespace refedit {

// One column of a spreadsheet import: the header caption that finds it in the sheet, how the
// dialog's list shows it, the target field and what the check demands of it.
struct ImportColumn {
    QString caption;
    int alignment = 0;   // 0 left, 1 right, 2 centred
    double divisor = 0;  // the list column is the list's width divided by it
    QString field;
    // Empty, or the table and name field where the cell's text is looked up; its key is stored.
    QString lookupTable;
    QString lookupField;
    // 0 may be empty, 1 must be filled, 2 filled and not yet stored.
    int requirement = 0;
    // Stock only: read as the leading number of the text, kept as given.
    bool numeric = false;
    // The kind of figure the column holds, whose range the check keeps it in.
    std::optional<FigureKind> figure;
};

using ImportLayout = std::vector<ImportColumn>;

// The target field's type code and size (characters for text) as the table definition says.
struct ImportField {
    int type = 0;
    int size = 0;
};

// Whether `mode` imports rows from a workbook.
bool HasImportLayout(int mode);
// The columns of `mode`; the stock price is captioned with the main currency's short name.
// Empty for a mode without import.
ImportLayout ImportLayoutOf(jet::Database& database, int mode);
// The type and size of each layout column's field in `table`; type 0 for a field not found.
std::vector<ImportField> ImportFields(jet::Database& database, const QString& table,
                                      const ImportLayout& layout);

}  // namespace refedit
