#pragma once

#include <QString>

// The SQL expression of a type of menu's name as lists show it: its name `nameColumn` followed
// by the season of its `sezon` in brackets (" (осенне-зимний)" for 1 ... " (зимне-весенний)"
// for 7, " (летне-осенний)" for any other value; nothing for an empty or 0 season).
QString MenuTypeNameSql(const QString& nameColumn = QStringLiteral("tname"));
