#pragma once

#include <QDate>
#include <QString>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The head of a form with an ОКУД code, laid out by its template: in rows 5 to 7 the
// institution (`naim`), its structural unit (`struktur`) and the materially responsible
// person from column `valueColumn`; the codes box in column `codeColumn`, its code given
// by the template in row 5, the date in row 6 and the ОКПО (`okpo`) in row 7.
void FillOkudHead(jet::Database& database, sheet::Worksheet ws, int valueColumn, int codeColumn,
                  const QDate& date);
