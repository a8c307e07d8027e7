#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The rows of a store document's printed form: one entry per printed table row.
// `roundingDigits` is the precision of totals (StoredRoundingDigits), read once per printout.

struct DocumentPrintedRow {
    QString name;
    QString unit;
    double price = 0;
    double quantity = 0;  // rounded by the product's rule
    double sum = 0;
    QString reason;  // a write-off's reason; empty for the other kinds
};

// The printed rows of an expense, receipt or order from its rows list as the editor shows it
// (cells of columns 1 to n: 1 product, 2 quantity, 3 unit, 4 price, `sumColumn` the sum).
// Quantities print with the decimals of the product's rounding rule less one, or 3 when the
// product has no rule (null or 0) or cannot be found.
// Consecutive list rows of one product, unit and price (as texts, letter case included) make
// one printed row whose quantity adds the rounded quantities and whose sum adds the sums;
// equal rows apart from each other stay apart.
std::vector<DocumentPrintedRow> GroupListRows(jet::Database& database,
                                              const std::vector<QStringList>& listRows,
                                              int sumColumn, int roundingDigits);

// The printed rows of a stored write-off, by product name: its lines of one product, unit,
// price and reason add up into one row; sums are rounded to `roundingDigits` (halves to even).
// Errors of the query go to the caller.
std::vector<DocumentPrintedRow> WriteOffRows(jet::Database& database, std::int32_t writeOffId,
                                             int roundingDigits);
