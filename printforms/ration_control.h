#pragma once

#include <QDate>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/report_print.h"

// The ration control statement over the approved menu-requirements of a period: a sheet per
// type of children with eaters, named by its short name, a column per date with the net
// (`brutto`: gross) grams each child got of each product. `groupLines`: the norms' groups over
// their products (the norms editions 3 and 4), else the type's norm rows as stored.
std::vector<SheetEnd> FillRationControl(jet::Database& database, sheet::Workbook& book,
                                        const QDate& start, const QDate& end, bool brutto,
                                        bool groupLines);
