#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The rows of a store document's printed form: one entry per printed table row.
//
// A row prints the quantity the document moved, not one rounded by the product's rule: the
// paper is signed for what left or entered the store, and its quantity times its price must
// give its sum and the document's total. The rule gives the decimals the quantity is shown
// with (rule_okr - 1, or 3 for a product without a rule or not found); a quantity with more
// decimals than its rule shows them, up to kMostQuantityDecimals.

inline constexpr int kMostQuantityDecimals = 6;

struct DocumentPrintedRow {
    QString name;
    QString unit;
    double price = 0;
    double quantity = 0;       // as moved, to `quantityDecimals`
    int quantityDecimals = 3;  // the rule's, or more where the quantity has more
    double sum = 0;            // in kopecks (kMoneyDecimals)
    QString reason;            // a write-off's reason; empty for the other kinds
};

// The printed rows of an expense, receipt or order from its rows list as the editor shows it
// (cells of columns 1 to n: 1 product, 2 quantity, 3 unit, 4 price, `sumColumn` the sum).
// Consecutive list rows of one product, unit and price (as texts, letter case included) make
// one printed row whose quantity and sum add theirs; equal rows apart from each other stay
// apart.
std::vector<DocumentPrintedRow> GroupListRows(jet::Database& database,
                                              const std::vector<QStringList>& listRows,
                                              int sumColumn);

// The printed rows of a stored write-off, by product name: its lines of one product, unit,
// price and reason add up into one row. Errors of the query go to the caller.
std::vector<DocumentPrintedRow> WriteOffRows(jet::Database& database, std::int32_t writeOffId);
