#pragma once

#include <QString>
#include <vector>

#include "analysis/analysis_rows.h"
#include "platform/jet/recordset.h"

// The plan of one product against its norm group, as the norms lists show it.
struct NormLine {
    QString day;        // empty unless the list runs over several days
    QString eaterType;  // short name of the type of eaters
    QString group;
    double norm = 0;
    QString product;
    double plan = 0;
};

// The lines of the rows left in `rows`, read from its columns tt (the type of eaters), gname,
// norm, pp (the product) and plan, and dd (the day) when `withDay`; a row without a product
// is passed over.
std::vector<NormLine> ReadNormLines(jet::Recordset& rows, bool withDay);

// The five columns of the norms lists: product, plan, norm, deviation, plan to norm in %.
inline constexpr int kNormColumns = 5;

// A heading in column 1 (bold; a type of eaters in the highlight colour), one blank in
// columns 4 and 5.
AnalysisRow NormHeading(const QString& text, CellColour colour = CellColour::Default);

// Appends the lines grouped by day (when `byDay`), type of eaters and norm group: a heading at
// every change of day and of type, a group row at every change of group and after each of
// those headings, then the product rows. A group row holds the group's total plan, its first
// line's norm, total − norm and total / norm × 100 (0 for a zero norm), both to 2 decimals,
// in bold; outside 95..105 % the group row is red.
void AppendNormGroups(AnalysisRows& rows, const std::vector<NormLine>& lines, bool byDay);
