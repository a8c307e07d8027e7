#pragma once

#include <QDate>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/report_print.h"

// What one child of each type ate by the approved menu-requirements of a period, in proteins,
// fats, carbohydrates and energy, against the type's physiological norm: a copy of the
// template's sheet per type of children with eaters, named by its short name.
std::vector<SheetEnd> FillChemistryReport(jet::Database& database, sheet::Workbook& book,
                                          const QDate& start, const QDate& end, bool brutto);
