/*
 * Completes a typed database path with the default extension and leaves an empty path empty.
 */
#include "app/database_file_name.h"

#include <QFileInfo>
#include <algorithm>

QString WithDatabaseExtension(const QString& path) {
    if (path.isEmpty()) {
        return path;
    }
    const QString suffix = QFileInfo(path).suffix();
    // Also true for an empty suffix, so "menu" and "menu." both become "menu.mdb".
    const bool digitsOnly =
        std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isDigit(); });
    if (!digitsOnly) {
        return path;
    }
    return path.endsWith(QLatin1Char('.')) ? path + QStringLiteral("mdb")
                                           : path + QStringLiteral(".mdb");
}
