#pragma once

#include <QString>

#include "platform/jet/database.h"

// The saved queries a calculation rebuilds right before it reads them.

// Makes or replaces a query of the connection: rebuilding it writes nothing into the file, and
// the same text again leaves it as it is, so a calculation repeated for every day or type of
// eaters does not rebuild what has not changed. A stored query of the name, kept by an old
// file, stays there unread.
void CreateQuery(jet::Database& database, const QString& name, const QString& sql);

// A lot's date in queries over `storage` as s joined to its receipt: its own for an opening
// lot (1 January 1990 when it has none), else its receipt's.
inline const QString kLotDateSql =
    QStringLiteral("iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate)");

// A lot that has a price per gram, in queries over `storage` as s joined to its unit as e. A
// receipt line without a price is no price: a price by the last delivery is the last priced one.
inline const QString kPricedLotSql = QStringLiteral("not (s.cost/e.koef) is null");
