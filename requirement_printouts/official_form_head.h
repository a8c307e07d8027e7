#pragma once

#include "platform/sheet/workbook.h"

// Where the first page of the form 0504202 printed in strips holds fewer of the head's columns
// than the head takes right of the row names (KeepOfficialHeadRightOfRowNames inserted `added`
// rows above the category table, whose last row is `categoryBottom` as written; the first page
// ends with column `lastColumn`): the title takes the approval's room its word does not need, the
// head's name and its caption go under its signature's line, the date line and the institution's
// lines one a row under the code box, and the category table's blocks the page does not hold
// beside its captions into tiers under them, so that the whole head prints on page 1. Each part
// moves only where it runs past the page. Answers the rows inserted above the products' table.
int KeepOfficialHeadWithinFirstPage(sheet::Worksheet ws, int categoryBottom, int added,
                                    int lastColumn);
