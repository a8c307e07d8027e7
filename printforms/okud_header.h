#pragma once

#include <QDate>
#include <QString>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The head of a form with an ОКУД code, laid out by its template: in rows 5 to 7 the
// institution (`naim`), its structural unit (`struktur`) and the materially responsible
// person (the responsible executor, else the storekeeper) from column `valueColumn`; the codes box
// in column `codeColumn`, its code given by the template in row 5, the date in row 6 and the ОКПО
// (`okpo`) in row 7.
void FillOkudHead(jet::Database& database, sheet::Worksheet ws, int valueColumn, int codeColumn,
                  const QDate& date);

// On a sheet printed in strips of pages across, each repeating the columns that name the rows:
// moves the head (rows 1 to 8, columns 1 to `codeColumn`) right of those columns and, where its
// codes box would print past the first page, narrows it to end there, so that the head prints
// once, whole, on the first page. Columns 1 to `lastColumn` print across. Answers the head's
// first column (1 when it stays).
int KeepOkudHeadOnFirstPage(sheet::Worksheet ws, int codeColumn, int lastColumn);
