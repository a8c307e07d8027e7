#pragma once

#include "requirement_printouts/print_frame.h"
#include "requirement_printouts/print_settings.h"

namespace sheet {
class Workbook;
class Worksheet;
}  // namespace sheet

// The menu-requirement in the products layout ("Меню-требованиеПродукты"): a header with the
// institution and one block of eaters and costs per type of eaters (one block in all when the
// day menu goes by dish categories), one row per dish and type of eaters, one pair of columns
// per product, totals per type and in all as formulas, and the signatures below.

// The header, rows 1 to 14 of the active sheet.
void WriteProductsHeader(RequirementPrintRun& run, const LayoutSettings& settings);
// The table's heading over the dishes' names.
inline constexpr const char* kDishNamesHeading = "Наименование блюда";

// Rows of the written table: its products' codes, the categories' totals below them and the
// signature block below those.
struct ProductsTableRows {
    int codeRow = 0;
    int signatureTop = 0;
    // The smallest of the sizes the user chose for the table's text, in points.
    double chosenPoints = 0.0;
};

// The table from row 15 and the signatures; `printBrut` prints gross quantities.
ProductsTableRows WriteProductsTable(RequirementPrintRun& run, const LayoutSettings& settings,
                                     bool printBrut);

// Sets the filled sheet on paper: as many pages across as keep it readable; printed in strips,
// each strip begins with the dish rows' names and headings and ends between two products, the
// header and the signature block print once, whole, on the first page across and beside the
// table's last rows.
void LayProductsOnPaper(sheet::Worksheet ws, const ProductsTableRows& rows);

// The printout for the frame.
RequirementPrintout ProductsPrintout(bool printBrut);
