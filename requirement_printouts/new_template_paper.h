#pragma once

#include <optional>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_form_options.h"
#include "requirement_printouts/print_form_positions.h"

// The smallest of the sizes the user chose for the table's text (the general one, and the one of
// the quantities for all portions where set): the size that must print readably on paper.
double NewTemplateChosenPoints(const PrintFormOptions& options);

// Lays the filled new-template menu-requirement (its signature block written from
// at.lastProductRow() - 1) out on paper: where it is wider than a page, the products' numbers,
// names and units begin every strip, the head prints right of them on the first page, no dish's
// heading and no product's two rows are parted, and the whole signature block ends the document,
// on the last strip beside the totals. A sheet that fits one page across keeps its layout. The
// text of `chosenPoints` (NewTemplateChosenPoints) takes more strips rather than print smaller
// than reads. The strips are laid for no more than `shrinksTo` per cent. Where the last rows with
// the signatures, at the user's large sizes, shrank the sheet below the scale its strips and head
// were laid for, answers that scale: the sheet filled afresh and laid out for it holds more on a
// strip, the head whole on the first page.
std::optional<int> LayNewTemplateOnPaper(sheet::Worksheet ws, const NewTemplatePositions& at,
                                         double chosenPoints, int shrinksTo = 100);
