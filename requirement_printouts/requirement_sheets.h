#pragma once

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "requirement/requirement_printouts.h"

// The menu-requirement window's own printouts over the working copy it shows.

// The day's menu as the food statistics form lays it out: a block per type of eaters with its
// eaters, its meals and dishes with their outputs and each dish's products per portion and for
// all, net or gross. Answers the row after the table, or 0 when the copy has no lines.
int FillMenuByForm(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                   const RequirementPrintTarget& target, bool brutto);

// The requisition-invoice of the state institutions' forms: what the copy asks for per product
// and, once the stored requirement's expense is approved, what was issued at which price.
int FillIssueRequirement(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                         const RequirementPrintTarget& target);

// Fills the window's two slots with these printouts.
void InstallRequirementSheets(RequirementPrintouts& printouts);
