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
