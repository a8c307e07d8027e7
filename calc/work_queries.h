#pragma once

#include <QString>
#include <QStringList>

#include "platform/jet/database.h"

// The saved queries a calculation rebuilds right before it reads them.

// Deletes those of `names` that exist, the latest made first.
void DeleteQueries(jet::Database& database, const QStringList& names);

// Makes or replaces a query of the connection: rebuilding it writes nothing into the file.
void CreateQuery(jet::Database& database, const QString& name, const QString& sql);

// A lot's date in queries over `storage` as s joined to its receipt: its own for an opening
// lot (1 January 1990 when it has none), else its receipt's.
inline const QString kLotDateSql =
    QStringLiteral("iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate)");
