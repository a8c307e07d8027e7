#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "store/document_printout_rows.h"

namespace sheet {
class Workbook;
}

// Fills the printed form of a store document into the active sheet of a workbook made from
// the kind's template (or an empty one), at the fixed cells the templates are made for: the
// header above the table, one inserted row per printed row below the template's last row
// above the table, the table's borders and the totals, which the inserted rows push down.

// What the header shows; a value that could not be read stays unset and leaves its cell as
// the template has it.
struct PrintedHeader {
    std::optional<QString> institution;
    std::optional<QString> director;
    std::optional<QString> number;
    std::optional<QDate> date;
    std::optional<QString> supplier;
};

// The template's last row above the table for a printed kind (expense, receipt, write-off,
// order); 0 for another kind.
int TableTopRow(int kind);

// `currency` is the main currency's short name, written after a write-off's total. Prices and
// sums print in kopecks, and the totals add the sums as printed.
void FillDocumentSheet(sheet::Workbook& book, int kind, const PrintedHeader& header,
                       const std::vector<DocumentPrintedRow>& rows, const QString& currency);
