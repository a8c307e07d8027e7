#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The rows of the technology card editor's two lists, read from the database apart from the
// window. Cells are numbered as the list's columns: cell 0 is the empty first column, the last
// cell the row's key ("" for rows that are no record of the card).

namespace cards {

struct TechListRow {
    QStringList cells;
    QList<int> boldCells;      // cells drawn bold
    bool groupHeader = false;  // a menu type's heading in the output list
    std::int32_t key = 0;      // the recipes or output id; 0 for a row without a key
};

// The card's lines: each with its kind ("Комментарий", "или" or a blank), name, weights,
// product or dish id and line id, a variant or comment right after its main line. A nested
// dish shows its heading in bold and, unless it is a variant, is followed by its own products
// and dishes (one level) with the weights scaled to its netto. Empty for card 0.
std::vector<TechListRow> IngredientRows(jet::Database& database, std::int32_t cardId);

// The card's outputs for the types of eaters in use, under a bold heading per menu type, each
// with the type's short name, the output text ("100", "100/50", "100/50/20") and the output id.
std::vector<TechListRow> OutputRows(jet::Database& database, std::int32_t cardId);

// Output parts as the list shows them: the parts up to the last one above 0, "0" for none.
QString OutputText(double output1, double output2, double output3,
                   const QString& separator = QStringLiteral("/"));

// The heading of a nested dish: its name to the first blank, "№", its number, " (n)" for a
// recipe number n other than 0, and ":" unless the line is a variant.
QString NestedDishHeading(const QString& name, const QString& number, double recipeNumber,
                          bool variant);

}  // namespace cards
