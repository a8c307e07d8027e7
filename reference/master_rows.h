#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/list_view_helpers.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "reference/list_layout.h"

// One row of a list as texts: cells[0] is the (empty) sort key, cells[1..] the columns of the
// layout, the last one the record key.
struct ListRowCells {
    QStringList cells;
    // A norms list's closing row of a product group: no key, drawn in bold.
    bool groupRow = false;
};

// The caption of a norms list's group row.
inline const QString kNormGroupRowCaption = QStringLiteral("Норма по группе продуктов, г");

// The rows of `source` (a table name or a query) for a master list of `mode` (any mode but the
// norms): CR LF becomes a blank, an empty document sum shows 0, the day-menu journal names
// the menu types and days a composite day menu was made from, and "$"/"#" columns show the
// vitamin content or loss of the row's product, card or physiological norm ("0" when there is
// none). A cell whose field cannot be read stays empty. A source that cannot be opened throws.
std::vector<ListRowCells> ReadMasterRows(jet::Database& database, int mode, const QString& source,
                                         const ListColumnLayout& layout);

// The norms list: the product rows in the query's order, each group (consecutive rows of one
// group name and one norm) showing its name on its first row and closed by a group row that
// repeats the norm. A source that cannot be opened throws.
std::vector<ListRowCells> ReadNormRows(jet::Database& database, const QString& source,
                                       const ListColumnLayout& layout);

// Removes leading and trailing blanks from every stored group name of the norms.
void TrimNormGroupNames(jet::Database& database);

// A field of the rows by name; none when the source has no such field.
std::optional<jet::Value> OptionalField(const jet::Recordset& rows, const QString& name);
