#pragma once

#include <optional>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_form_positions.h"

// Lays the filled official form 0504202 (its signature block written from at.E - 1) out on
// paper: where it is wider than a page, the products' names, codes and units begin every strip,
// the head prints right of them on the first page, its pages end between two products where the
// paper does, and the whole signature block ends the document, on the last strip beside the
// quantities. A sheet that fits one page across keeps its layout. The form is the workbook's
// active sheet. Its strips are laid for no more than `shrinksTo` per cent. Where the signatures'
// captions, widened on the last strip at the user's large sizes, shrank the sheet below the scale
// its strips and head were laid for, answers that scale: the sheet filled afresh and laid out for
// it holds more on a strip and more of the head on the first page.
std::optional<int> LayOfficialFormOnPaper(sheet::Workbook& book, const OfficialFormPositions& at,
                                          int shrinksTo = 100);
