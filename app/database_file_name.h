#pragma once

#include <QString>

// The path of a database file as the user typed it in a save dialog, with ".mdb" added when the
// name has no extension of its own, so that the file shows in the program's open dialog. A
// name ending in a date ("Копия 12.12.2026") has no extension: one of digits only is none.
QString WithDatabaseExtension(const QString& path);
