#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "refedit/import_layouts.h"

namespace refedit {

// A row of the import dialog's list: its mark ("удалить" once it failed a check), one text
// per layout column, and whether the user selected it.
struct ImportListRow {
    QString mark;
    QStringList cells;
    bool selected = false;
    int sheetRow = 0;  // the row's number in its sheet
};

// A cell whose text its field cannot take: a number or date that does not read as one, a
// figure out of its kind's range, a date out of the program's years, or a sale-by date before
// its lot's delivery.
struct ImportRefusal {
    int sheetRow = 0;
    QString column;  // the layout column's caption
    QString value;
    QString why;  // what the value fails, as the message tells it
};

// The list of refused cells by sheet, row and column, each with what it fails.
QString ImportRefusalsMessage(const QString& sheetName, const std::vector<ImportRefusal>& refusals);

inline const QString kRemoveMark = QStringLiteral("удалить");

// Where the rows go.
struct ImportTarget {
    int mode = 0;
    QString table;
    ImportLayout layout;
    std::vector<ImportField> fields;
    // Stock: the store of the new lots. Planned days: their menu type.
    std::int32_t storeId = 0;
    std::int32_t menuTypeId = 0;
};

// The check pass: tests every row against the layout and the target table, then drops the
// failed rows and, of rows equal in a column of level 2, all but the first. Writes nothing.
// Returns the number of rows left; the cells that failed a row for their value are added to
// `refusals` when given.
int CheckImportRows(jet::Database& database, const ImportTarget& target,
                    std::vector<ImportListRow>& rows,
                    std::vector<ImportRefusal>* refusals = nullptr);

struct ImportOutcome {
    int stored = 0;
    // Rows that passed the tests but that the database would not take.
    int refused = 0;
    // Cells whose values their fields cannot take; when there are any nothing is stored.
    std::vector<ImportRefusal> refusedValues;
};

// The import pass over the selected rows when two or more are selected, else over all: every
// row that passes the tests is stored before the next is tested, in one transaction. A row
// holding a value its field cannot take stops the pass before anything is written. Throws
// jet::Error when the transaction cannot be written; nothing is stored then.
ImportOutcome AppendImportRows(jet::Database& database, const ImportTarget& target,
                               const std::vector<ImportListRow>& rows);

}  // namespace refedit
