#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "analysis/analysis_rows.h"
#include "platform/jet/database.h"

// The products a day menu needs, per type of eaters and in all, beside each product's store
// balance on the day menu's date: the list the day menu's expense document is written from.

// Window mode of the list.
inline constexpr int kDayMenuExpenseMode = 33;

struct DayMenuExpenseList {
    QDate date;  // the day menu's date
    // Columns: product, short name of the type of eaters, need of the type, total need,
    // balance, product id. A product's name stands on its first row only, its total and balance
    // on its last; a product whose balance falls short of its total is bold red on every row.
    AnalysisRows rows;
    // A needed product whose counted lots carry no quantity at all (its balance reads "0").
    bool missingStock = false;
};

// A need is the portion of each product line times the line's eater count, rounded by the
// product's rule in the product's unit line by line before the lines are added up. Types of
// eaters other than the active ones get no rows of their own but count in the totals. A
// missing day menu, or a needed product without a unit factor, is thrown as jet::Error.
DayMenuExpenseList DayMenuExpenseRows(jet::Database& database, std::int32_t dayMenuId);

// A quantity as the list shows it: "1250 г (1,25 кг)".
QString QuantityText(double grams, double units, const QString& unitName);
