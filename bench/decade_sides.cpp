/*
 * Gives each side of a writing benchmark its own database copy and checks that the two sides wrote
 * the same rows. OwnCopy makes a fresh copy of the shared ten-year file; Difference then runs a
 * list of queries on both copies through Rows, which turns each result row into one text, and
 * reports the first mismatch.
 */
#include "decade_sides.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/printout_files.h"
#include "decade_file.h"

void InstallTemplate(const QString& name) {
    QDir().mkpath(QFileInfo(TemplatePath(name)).path());
    // QFile::copy does not overwrite, so a template already at the target stays as it is.
    QFile::copy(QStringLiteral(TEMPLATE_FOLDER) + QLatin1Char('/') + name + QStringLiteral(".xltx"),
                TemplatePath(name));
}

std::unique_ptr<jet::Database> OwnCopy(const QString& name) {
    Db();
    const QString path = File().folder.filePath(name);
    // The copy left by an earlier run has to go first, because QFile::copy fails when the target
    // exists.
    QFile::remove(path);
    if (!QFile::copy(File().path, path)) {
        std::fprintf(stderr, "cannot copy the ten-year file to %s\n", qPrintable(path));
        std::exit(1);
    }
    // QFile::copy carries over the source's permissions; the copy must be writable even if the
    // source is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return jet::Database::Open(path);
}

namespace {

// The rows `sql` gives, each as one text.
std::vector<std::string> Rows(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            row += i == 0 ? "" : " | ";
            switch (sqlite3_column_type(statement, i)) {
                case SQLITE_NULL:
                    row += "null";
                    break;
                case SQLITE_TEXT:
                    row += reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    break;
                default: {
                    char value[64];
                    // Integers and reals get the same form, so 5 and 5.0 both read "5.000000" and
                    // a difference in storage class alone does not count.
                    std::snprintf(value, sizeof value, "%.6f", sqlite3_column_double(statement, i));
                    row += value;
                }
            }
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

std::string Difference(jet::Database& program, jet::Database& hand,
                       const std::vector<std::string>& checks) {
    for (const std::string& sql : checks) {
        const std::vector<std::string> mine = Rows(program.handle(), sql);
        const std::vector<std::string> theirs = Rows(hand.handle(), sql);
        // Checked first, since two empty results would otherwise pass as agreement.
        if (mine.empty()) {
            return "nothing written: " + sql;
        }
        // Rows are paired by position, so a check needs a fixed order. With 2 rows against 3,
        // index 2 compares "-" with the extra row and reports it.
        for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            const std::string a = i < mine.size() ? mine[i] : "-";
            const std::string b = i < theirs.size() ? theirs[i] : "-";
            if (a != b) {
                return sql + "\nrow " + std::to_string(i) + ": " + a + " (program) against " + b;
            }
        }
    }
    return {};
}
