#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/new_template_data.h"
#include "requirement_printouts/print_form_positions.h"

// The new-template menu-requirement ("Меню-требование№299") written on the active sheet of a
// workbook made from its template: header, category table, children's dish columns, the
// children's and staff blocks, two rows per product with price, quantities and live sums; the
// working rows and the id column are removed at the end. Answers the positions it used; the
// signature block goes to row lastProductRow() - 1 (as the sheet stands after the removal).
NewTemplatePositions FillNewTemplate(sheet::Workbook& book, const NewTemplateData& data,
                                     const PrintFormOptions& options);

// The columns a strip of pages may begin with, so that no dish's heading prints cut: each dish's
// first column, and the first after the dishes (the totals).
std::vector<int> NewTemplateStripStarts(const sheet::Worksheet& ws, const NewTemplatePositions& at);

// Where each strip of pages repeats the products' columns, the head moves right of them, so that
// nothing of it prints cut at their edge: the approval in the top rows, the category table below
// the institution and the code box. Answers the rows inserted above the category table.
int KeepNewTemplateHeadRightOfRowNames(sheet::Worksheet ws, const NewTemplatePositions& at);

// On a sheet whose strips are set by written column breaks, the first strip's last column widens
// to the code box's codes, the scale falling as far as the strips then need, so that the box
// finds its place on the first page.
void KeepRoomForNewTemplateCodes(sheet::Worksheet ws, int lastColumn);

// Keeps the code box on the first page of a sheet wider than a page: where its codes would print
// past the first page's edge, it moves left to end at it. `lastColumn` is the sheet's last
// printed column.
void KeepNewTemplateCodesOnFirstPage(sheet::Worksheet ws, int lastColumn);
