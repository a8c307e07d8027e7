/*
 * Keeps a table with the sum of line amounts and the first and last document date for each key,
 * counting only lines of approved, dated documents. Objects builds the SQL of that table and of
 * the triggers on lines and documents that recount the affected keys after a change.
 * EnsureKeptSums compares this SQL with the file's schema and, on a difference, rebuilds
 * everything and fills the table; KeptSumsPresent only looks for the objects.
 */
#include "platform/jet/kept_sums.h"

#include <QStringList>
#include <array>

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/jet/sqlite_statement.h"

#include <sqlite3.h>

namespace jet {
namespace {

using detail::QuoteIdentifier;

// An object as sqlite_master describes it. The sql is compared with the stored text character for
// character, so any change in its wording makes EnsureKeptSums rebuild.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

// Counts anew the keys of the lines that meet `lineCondition` (over the lines as "l").
QString CountLines(const KeptSumsDefinition& d, const QString& lineCondition) {
    // Lines without a matching document drop out in the join, and a key with no counting line gets
    // no row rather than a zero. Amounts 5 and 7 in approved documents and 4 in an unapproved one
    // give a total of 12. It is a plain INSERT, so rows of the same keys must be gone beforehand.
    // All names go in by a single arg call, which keeps a "%1" inside a name from being replaced.
    return QStringLiteral(
               "INSERT INTO %1 (%2, total, first_date, last_date) SELECT l.%2, sum(l.%3), "
               "min(d.%4), max(d.%4) FROM %5 AS l JOIN %6 AS d ON d.id = l.%7 WHERE %8 AND d.%9 "
               "= -1 AND d.%4 IS NOT NULL GROUP BY l.%2;")
        .arg(QuoteIdentifier(d.table), QuoteIdentifier(d.key), QuoteIdentifier(d.amount),
             QuoteIdentifier(d.date), QuoteIdentifier(d.lines), QuoteIdentifier(d.documents),
             QuoteIdentifier(d.lineDocument), lineCondition, QuoteIdentifier(d.approved));
}

// Counts the keys `keys` (an SQL list or subquery) anew.
QString CountKeys(const KeptSumsDefinition& d, const QString& keys) {
    // The old rows go first, so a key whose last counting line has vanished ends up without a row.
    // Counting anew also covers the dates: a removed minimum or maximum could not be worked out
    // from the kept row. A NULL among the keys matches nothing in IN and is passed over.
    const QString key = QuoteIdentifier(d.key);
    return QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3); ")
               .arg(QuoteIdentifier(d.table), key, keys) +
           CountLines(d, QStringLiteral("l.%1 IN (%2)").arg(key, keys));
}

QString Trigger(const QString& name, const QString& event, const QString& when,
                const QString& body) {
    // AFTER matters: the body reads the tables with the change already in them.
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2%3 BEGIN %4 END")
        .arg(QuoteIdentifier(name), event,
             when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when, body);
}

// Everything the definition puts into the file, in the order it is made.
std::array<SchemaObject, 7> Objects(const KeptSumsDefinition& d) {
    const QString lines = QuoteIdentifier(d.lines);
    const QString documents = QuoteIdentifier(d.documents);
    const QString key = QuoteIdentifier(d.key);
    const QString amount = QuoteIdentifier(d.amount);
    const QString lineDocument = QuoteIdentifier(d.lineDocument);
    const QString date = QuoteIdentifier(d.date);
    const QString approved = QuoteIdentifier(d.approved);
    // The keys of a document's lines.
    const auto documentKeys = [&](const QString& ids) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
            .arg(key, lines, lineDocument, ids);
    };
    // UPDATE OF fires when a column is merely named in SET, so this condition skips updates that
    // leave the values as they were. IS NOT treats NULL as a value: NULL to 5 counts as a change,
    // where <> would give NULL and the trigger would not run. A real change recounts both the OLD
    // and the NEW side, so a line moved from key 3 to key 5 corrects both totals.
    const auto changed = [](const QStringList& fields) {
        QStringList tests;
        for (const QString& field : fields) {
            tests << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(field);
        }
        return tests.join(QLatin1String(" OR "));
    };
    // Left unquoted, because the names are also looked up in sqlite_master; quoting happens where
    // they enter SQL.
    const QString prefix = d.table + QLatin1Char('_');
    // No declared types: the sums and dates are kept as SQLite gives them, whole numbers as
    // whole numbers, as a sum taken at reading time would be.
    return {{
        {QStringLiteral("table"), d.table,
         QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, total, first_date, last_date)")
             .arg(QuoteIdentifier(d.table), key)},
        {QStringLiteral("trigger"), prefix + QStringLiteral("line_added"),
         Trigger(prefix + QStringLiteral("line_added"), QStringLiteral("INSERT ON ") + lines, {},
                 CountKeys(d, QStringLiteral("NEW.") + key))},
        {QStringLiteral("trigger"), prefix + QStringLiteral("line_changed"),
         Trigger(prefix + QStringLiteral("line_changed"),
                 QStringLiteral("UPDATE OF %1, %2, %3 ON %4").arg(key, amount, lineDocument, lines),
                 changed({key, amount, lineDocument}),
                 CountKeys(d, QStringLiteral("OLD.%1, NEW.%1").arg(key)))},
        {QStringLiteral("trigger"), prefix + QStringLiteral("line_deleted"),
         Trigger(prefix + QStringLiteral("line_deleted"), QStringLiteral("DELETE ON ") + lines, {},
                 CountKeys(d, QStringLiteral("OLD.") + key))},
        // A document made with the id of lines that lost theirs makes them count again.
        {QStringLiteral("trigger"), prefix + QStringLiteral("document_added"),
         Trigger(prefix + QStringLiteral("document_added"), QStringLiteral("INSERT ON ") + documents,
                 {}, CountKeys(d, documentKeys(QStringLiteral("NEW.id"))))},
        {QStringLiteral("trigger"), prefix + QStringLiteral("document_changed"),
         Trigger(prefix + QStringLiteral("document_changed"),
                 QStringLiteral("UPDATE OF id, %1, %2 ON %3").arg(approved, date, documents),
                 changed({QStringLiteral("id"), approved, date}),
                 CountKeys(d, documentKeys(QStringLiteral("OLD.id, NEW.id"))))},
        {QStringLiteral("trigger"), prefix + QStringLiteral("document_deleted"),
         Trigger(prefix + QStringLiteral("document_deleted"), QStringLiteral("DELETE ON ") + documents,
                 {}, CountKeys(d, documentKeys(QStringLiteral("OLD.id"))))},
    }};
}

// How many of the objects are in the file exactly as the definition makes them.
int ObjectsInPlace(sqlite3* handle, const std::array<SchemaObject, 7>& objects, bool compareSql) {
    // SQLite's object names ignore letter case, hence NOCASE.
    const detail::StatementHandle statement = detail::PrepareStatement(
        handle, "SELECT type, sql FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE");
    int found = 0;
    for (const SchemaObject& object : objects) {
        detail::BindValues(statement.get(), {Value(object.name)});
        detail::StatementReset reset(statement.get());
        const int step = sqlite3_step(statement.get());
        // Checked before the row test, so that an error is not taken for a missing object.
        detail::CheckSqlite(handle, step);
        if (step != SQLITE_ROW) {
            continue;
        }
        const auto text = [&](int column) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column)));
        };
        // The type must agree as well: a view under the table's name does not count.
        if (text(0) == object.type && (!compareSql || text(1) == object.sql)) {
            ++found;
        }
    }
    return found;
}

}  // namespace

void EnsureKeptSums(Database& database, const KeptSumsDefinition& definition) {
    detail::Connection& connection = database.impl().live();
    sqlite3* handle = connection.handle();
    const std::array<SchemaObject, 7> objects = Objects(definition);
    // The usual case once the objects are made: nothing is written.
    if (ObjectsInPlace(handle, objects, true) == static_cast<int>(objects.size())) {
        return;
    }
    // Dropping, filling and creating the triggers belong together; a table without its triggers
    // would go stale unnoticed.
    detail::Savepoint savepoint(handle, "kept_sums");
    for (const SchemaObject& object : objects) {
        // The triggers sit on the lines and documents tables, so dropping the sums table does not
        // remove them and each is dropped by name. Any of them may be missing, hence IF EXISTS.
        detail::ExecuteSql(handle, QStringLiteral("DROP %1 IF EXISTS main.%2")
                                       .arg(object.type.toUpper(), QuoteIdentifier(object.name)));
    }
    detail::ExecuteSql(handle, objects.front().sql);
    // Without this condition the lines with a NULL key would form a group of their own, and SQLite
    // would store it under a made-up number, the key being an INTEGER PRIMARY KEY.
    detail::ExecuteSql(handle, CountLines(definition, QStringLiteral("l.%1 IS NOT NULL")
                                                          .arg(QuoteIdentifier(definition.key))));
    // Starts at 1 because the table, first in the array, has been made above.
    for (std::size_t i = 1; i < objects.size(); ++i) {
        detail::ExecuteSql(handle, objects[i].sql);
    }
    savepoint.Release();
    connection.SchemaChanged();
}

// Compares names and types but not the SQL, so objects made with other wording still count as
// present. Nothing in the file is changed, and the sums themselves are not checked.
bool KeptSumsPresent(Database& database, const KeptSumsDefinition& definition) {
    const std::array<SchemaObject, 7> objects = Objects(definition);
    return ObjectsInPlace(database.impl().live().handle(), objects, false) ==
           static_cast<int>(objects.size());
}

}  // namespace jet
