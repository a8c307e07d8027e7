#include <sqlite3.h>

#include <algorithm>

#include "db/new_database_layout.h"
#include "platform/jet/querydefs.h"
#include "tests/db/database_fixture.h"

namespace {

// A cell with its storage class, so that 1 and 1.0 and "1" differ.
QString Cell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return QStringLiteral("null");
        case SQLITE_INTEGER:
            return QStringLiteral("i:") + QString::number(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return QStringLiteral("r:") +
                   QString::number(sqlite3_column_double(statement, column), 'g', 17);
        case SQLITE_BLOB:
            return QStringLiteral("b:") +
                   QString::fromLatin1(
                       QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                  sqlite3_column_bytes(statement, column))
                           .toHex());
        default:
            return QStringLiteral("t:") + QString::fromUtf8(reinterpret_cast<const char*>(
                                              sqlite3_column_text(statement, column)));
    }
}

// Every row of a plain SQLite query, cells joined by " | ".
QStringList Rows(sqlite3* handle, const QString& sql) {
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr),
              SQLITE_OK)
        << sql.toStdString();
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            cells << Cell(statement, i);
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    sqlite3_finalize(statement);
    return rows;
}

// Everything a file holds, one line each: the tables, fields and indexes as the layer reports
// them, in its order; its saved queries; every object of SQLite's schema with its statement;
// and every row of every table with its rowid, the layer's own tables, the auto-increment
// counters and the query statistics included.
QStringList Content(jet::Database& database) {
    QStringList lines;
    for (const QString& name : database.tableDefs().names()) {
        const jet::TableDef table = database.tableDefs().find(name).value();
        lines << QStringLiteral("table %1").arg(table.name);
        for (const jet::FieldDef& field : table.fields) {
            lines << QStringLiteral("  field %1 type %2 size %3 attributes %4")
                         .arg(field.name)
                         .arg(field.type)
                         .arg(field.size)
                         .arg(field.attributes);
        }
        for (const jet::IndexDef& index : table.indexes) {
            lines << QStringLiteral("  index %1 on %2 primary %3 unique %4")
                         .arg(index.name, index.fields)
                         .arg(index.primary)
                         .arg(index.unique);
        }
    }
    for (const QString& name : database.queryDefs().names()) {
        lines << QStringLiteral("query %1: %2").arg(name, database.queryDefs().sql(name));
    }
    sqlite3* handle = database.handle();
    lines << Rows(handle, QStringLiteral("PRAGMA user_version"));
    lines << Rows(handle, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                         "ORDER BY type, name"));
    const QStringList tables =
        Rows(handle,
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (QString table : tables) {
        table = table.mid(2);
        lines << QStringLiteral("rows of %1").arg(table);
        lines << Rows(handle,
                      QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
    }
    return lines;
}

bool HasField(jet::Database& database, const QString& table, const QString& field) {
    const jet::TableDef definition = database.tableDefs().find(table).value();
    return std::any_of(definition.fields.begin(), definition.fields.end(),
                       [&](const jet::FieldDef& each) {
                           return each.name.compare(field, Qt::CaseInsensitive) == 0;
                       });
}

// The lines of one content missing from the other, for a readable failure.
QString Difference(const QStringList& expected, const QStringList& actual) {
    QString text;
    for (const QString& line : expected) {
        if (!actual.contains(line)) {
            text += QStringLiteral("\n- ") + line;
        }
    }
    for (const QString& line : actual) {
        if (!expected.contains(line)) {
            text += QStringLiteral("\n+ ") + line;
        }
    }
    return text;
}

}  // namespace

class NewDatabaseLayoutTest : public DatabaseTest {};

// The layout a new file is given directly is the file the base tables, the upgrade pass and
// the first open make, down to the rows of the layer's own tables and the statistics; its own
// first open changes nothing, and later opens treat both alike.
TEST_F(NewDatabaseLayoutTest, NewFileEqualsTheFileTheUpgradePassMakes) {
    const QString passPath = scratchPath("pass.mdb");
    const QString directPath = scratchPath("direct.mdb");
    {
        std::unique_ptr<jet::Database> byPass = jet::Database::Create(passPath);
        byPass->DeferDiskWrites();
        ASSERT_TRUE(BuildNewDatabaseFile(*byPass));
    }
    ASSERT_TRUE(OpenAndUpgradeDatabase(passPath, OpenMode::Open));
    QStringList direct;
    {
        std::unique_ptr<jet::Database> byPass = Open(passPath);
        std::unique_ptr<jet::Database> made = jet::Database::Create(directPath);
        made->DeferDiskWrites();
        WriteNewDatabaseLayout(*made);
        const QStringList expected = Content(*byPass);
        direct = Content(*made);
        EXPECT_EQ(expected, direct) << Difference(expected, direct).toStdString();
        // The layout is the whole schema, not a part of it.
        EXPECT_GE(byPass->tableDefs().names().size(), 70);
        EXPECT_EQ(Count(*made, "select * from inf"), 1);
        // Both renamed fields are there from the start, so no open rebuilds their tables.
        EXPECT_TRUE(HasField(*made, "order_point", "quantity1"));
        EXPECT_TRUE(HasField(*made, "card_recipes", "number1"));
    }
    EXPECT_EQ(messages(), QStringList());
    ASSERT_TRUE(OpenAndUpgradeDatabase(directPath, OpenMode::Open));
    const QStringList opened = Content(*Open(directPath));
    EXPECT_EQ(direct, opened) << Difference(direct, opened).toStdString();
    ASSERT_TRUE(OpenAndUpgradeDatabase(passPath, OpenMode::Open));
    const QStringList expected = Content(*Open(passPath));
    EXPECT_EQ(expected, opened) << Difference(expected, opened).toStdString();
}

// A file that already holds tables is refused whole: the layout is for new files only.
TEST_F(NewDatabaseLayoutTest, FileWithTablesIsRefusedAndKeptAsItWas) {
    std::unique_ptr<jet::Database> database = jet::Database::Create(scratchPath("used.mdb"));
    database->Execute("CREATE TABLE INF ([id] COUNTER, [naim] STRING(50))");
    database->Execute("INSERT INTO INF (naim) VALUES (\"Прежний\")");
    EXPECT_THROW(WriteNewDatabaseLayout(*database), jet::Error);
    EXPECT_EQ(database->tableDefs().names(), QStringList{"INF"});
    EXPECT_EQ(Lookup(*database, "select * from inf", "naim").toString(), "Прежний");
}
