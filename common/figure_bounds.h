#pragma once

#include <QDate>
#include <QString>

// The ranges the program keeps its figures in, whichever road a figure comes by: typed into a
// card, imported from a workbook or read from a reference package. A figure outside its range
// is a slip (a sign, a decimal point, a century) that every sum and portion after it would
// carry: it is refused with its field and value named, and never stored.

enum class FigureKind {
    Amount,   // a quantity of a product in its unit; a lot or a line of none is no lot
    Price,    // a price of a unit of a product or of a day's ration
    Eaters,   // a count of eaters, whole
    Grams,    // a weight or volume of a portion or a dish
    Percent,  // a share or a loss
};

// The largest decimal figure any field keeps: the money type's limit, since a larger quantity
// or price makes no sum the store can keep.
inline constexpr double kMaxFigure = 922337203685477.0;

// Whether `number` lies within the range of `kind`. A quantity or a price that is not zero is
// never below what the program shows of it (0,001 of a unit, one kopeck): it would show as 0.
bool FigureWithinBounds(FigureKind kind, double number);
// The range of `kind` as a refusal names it: "от 0 до 100", "0 или от 0,01 до 10000000".
QString FigureBoundsText(FigureKind kind);

// Whether a document's or a lot's date lies within the years the program keeps: from 1 January
// 1990, the date an opening lot without its own counts from, to the end of 2099.
bool DateWithinBounds(const QDate& date);
// That range as a refusal names it: "с 01.01.1990 по 31.12.2099".
QString DateBoundsText();
