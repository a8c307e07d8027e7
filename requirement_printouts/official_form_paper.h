#pragma once

#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_form_positions.h"

// Lays the filled official form 0504202 (its signature block written from at.E - 1) out on
// paper: where it is wider than a page, the products' names, codes and units begin every strip,
// the head prints right of them on the first page, its pages end between two products where the
// paper does, and the whole signature block ends the document, on the last strip beside the
// quantities. A sheet that fits one page across keeps its layout. The form is the workbook's
// active sheet.
void LayOfficialFormOnPaper(sheet::Workbook& book, const OfficialFormPositions& at);
