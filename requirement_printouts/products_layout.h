#pragma once

#include "requirement_printouts/print_frame.h"
#include "requirement_printouts/print_settings.h"

namespace sheet {
class Workbook;
}

// The menu-requirement in the products layout ("Меню-требованиеПродукты"): a header with the
// institution and one block of eaters and costs per type of eaters (one block in all when the
// day menu goes by dish categories), one row per dish and type of eaters, one pair of columns
// per product, totals per type and in all as formulas, and the signatures below.

// The header, rows 1 to 14 of the active sheet.
void WriteProductsHeader(RequirementPrintRun& run, const LayoutSettings& settings);
// The table from row 15 and the signatures; `printBrut` prints gross quantities.
void WriteProductsTable(RequirementPrintRun& run, const LayoutSettings& settings, bool printBrut);

// The printout for the frame.
RequirementPrintout ProductsPrintout(bool printBrut);
