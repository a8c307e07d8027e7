#pragma once

#include <QDate>
#include <QString>

#include "platform/jet/database.h"

// Numbers proposed for new day menus and store documents: the number of the document of the
// same kind created last in the current year, increased by one in its own form (leading
// zeros and a suffix kept), skipping numbers already taken that year. Numbers restart every
// year. Nothing is reserved: two documents proposed before either is saved get one number.

// The SQL condition that `dateField` (a quoted column) lies in the year of `date`, the whole of
// 31 December included: the documents a number must differ from.
QString DatedInYearOf(const QString& dateField, const QDate& date);

// The proposed number of a new day menu.
QString NextDayMenuNumber();

// The proposed number of a new store document of `kind`: 22 expense, 24 receipt,
// 25 write-off, 28 order.
QString NextDocumentNumber(int kind);
// The same on a given database.
QString NextDocumentNumber(jet::Database& database, int kind);

// The number text increased by one: "009" gives "010", "99" gives "100", "15а" gives "16а",
// a text without leading digits gets "1" in front ("Н-4" gives "1Н-4"). `text` is replaced by
// its leading digits ("0" when it has none).
QString IncrementNumberText(QString& text);
