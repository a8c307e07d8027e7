#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "platform/sheet/workbook.h"

// The body of a report table: rows of cells written over the template's one styled data row.

// A cell: nothing, a text, a number or a date (kept a number, shown by the column's format). A
// number is a figure: it keeps the template's fixed format where that shows it whole, and
// otherwise shows the decimals it holds (Range::setFigure).
using ReportCell = std::variant<std::monostate, QString, double, QDate>;
using ReportRow = std::vector<ReportCell>;

// Writes `rows` from the template's styled data row `dataRow` down, from `firstColumn`: the
// rows after the first are inserted below it and take its look, so whatever the template
// holds under the table moves down with them. Draws the table's borders over
// `firstColumn`..`lastColumn` from `headRow` (the first heading row) to the last row written.
// Returns the row after the table. `rows` must not be empty.
int WriteReportRows(sheet::Workbook& book, sheet::Worksheet ws, int headRow, int dataRow,
                    int firstColumn, int lastColumn, const std::vector<ReportRow>& rows);

// A money cell for a value, an empty cell for none; a date cell for a date, an empty one for
// none.
ReportCell MoneyOrEmpty(std::optional<double> value);
ReportCell DateOrEmpty(const QDate& date);

// Money and quantities as printed: half to even, 2 and 3 decimals.
double PrintedMoney(double value);
double PrintedQuantity(double value);
