#pragma once

#include <optional>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/official_form_data.h"
#include "requirement_printouts/print_form_positions.h"

// The menu-requirement in the official form 0504202 written on the active sheet of a workbook
// made from its template: header, category table, children's and staff dish columns, the
// quantity block, two rows per product (split into pages under a copy of the table header when
// asked), quantities and live sums per category; the key rows and the id column are removed at
// the end and every header copy starts a printed page. Answers the positions it used; the
// signature block goes to row E - 1 (as the sheet stands after the removal).
OfficialFormPositions FillOfficialForm(sheet::Workbook& book, const OfficialFormData& data,
                                       const PrintFormOptions& options);

// Where each strip of pages repeats the products' columns, the form's head moves right of them,
// so that nothing of it prints cut at their edge: the approval, its date line and the title
// after it in the top rows, the category table (its last row `categoryBottom`, the day's total
// under it) below the institution and the code box. Answers the rows inserted above the category
// table.
int KeepOfficialHeadRightOfRowNames(sheet::Worksheet ws, int categoryBottom);

// On a day whose table is narrower than the form's head, printed in strips that begin with the
// row names: once the head is right of them (KeepOfficialHeadRightOfRowNames), its side and code
// box move left under the approval, over the category table, the title's number over the codes,
// so that the whole head prints within the table's first strip. Answers the head's last column.
int StackOfficialHeadRightOfRowNames(sheet::Worksheet ws);

// Where the sheet was fitted to one page across by its table (`lastColumn`, its last column)
// while the form's head reaches further: the head's side (the date line, the institution, ИНН,
// the subdivision, the responsible person) and the code box.
struct StackedHead {
    int addedRows = 0;   // inserted above the category table
    int lastColumn = 0;  // the sheet's last printed column since
};

// On a day whose table is narrower than the form's head, where the sheet fitted to one page
// across with the head would print its text below a readable size: the category table (its last
// row `categoryBottom`) goes below the head's side, and the side with the code box moves left
// next to the approval, over the table, the title's number following the codes; the sheet then
// prints about at its own size. None where the sheet is left as written.
std::optional<StackedHead> StackOfficialHeadOverNarrowTable(sheet::Worksheet ws, int categoryBottom,
                                                            int lastColumn);

// The column the form's code box has its codes in as written (the key column gone).
inline constexpr int kOfficialCodesColumn = 31;

// Keeps the form's head on the first page of a sheet wider than a page: where the code box's
// codes print in column `codes` (the last that the first page holds at their width, as
// paper::CodesColumnOnFirstPage finds it) rather than in their own, the box and the title's
// number move left to end there, the texts beside them ending before them; where the head's
// texts leave no room for that, as far left as they do. The column the codes print in then.
int KeepOfficialHeadOnFirstPage(sheet::Worksheet ws, int codes);
