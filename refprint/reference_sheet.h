#pragma once

#include <QString>

#include "platform/jet/database.h"
#include "refprint/print_context.h"

namespace sheet {
class Range;
class Workbook;
}  // namespace sheet

// A list text that reads as a number: an optional sign, digits and at most one "," or "."
// followed by digits, blanks around it ignored.
bool IsNumericText(const QString& text);

// A list text into a cell as a number when it is one, else as text.
void WriteByNumberRule(sheet::Range cell, const QString& text);
// A list text into a cell as text (line breaks as blanks), except a number not starting with
// "0", which the sheet reads as a number. A blank text leaves the cell empty.
void WriteByTextRule(sheet::Range cell, const QString& text);

// The stored column choice of the mode's printout ("<mode>Spr"), one character per column of
// a list whose last column index is `lastColumn`: trimmed, filled up with "1" and cut to size.
QString PrintColumnChoice(int mode, int lastColumn);

// Copies the chosen rows of the printed list into the active sheet from row 4 (the number
// column first when the mode numbers its rows), removes the columns the choice leaves out,
// frames and fits the table, and writes the title and, for the store journals, the totals.
// Returns the number of rows copied.
int FillReferenceSheet(jet::Database& database, sheet::Workbook& book, const PrintContext& context);

// The journals' totals row below `copied` rows: "ИТОГО", the sum of the sum column in the
// stored precision (0 without rows), framed to `lastTableColumn`.
void WriteJournalTotals(sheet::Workbook& book, int mode, int copied, int lastTableColumn);
