#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "db/new_database_without_windows.h"
#include "packages/shipped_fill.h"
#include "platform/jet/database.h"
#include "platform/jet/tabledefs.h"

namespace {

// The program folder and settings of the run live in a temporary folder.
QTemporaryDir& Scratch() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        return true;
    }();
    (void)ready;
    return folder;
}

QString NextPath() {
    static int number = 0;
    return Scratch().filePath(QStringLiteral("bench%1.mdb").arg(++number));
}

const char* SqliteType(const jet::FieldDef& field) {
    switch (field.type) {
        case jet::dbText:
        case jet::dbMemo:
            return "TEXT";
        case jet::dbSingle:
        case jet::dbDouble:
        case jet::dbCurrency:
        case jet::dbDate:
            return "REAL";
        default:
            return "INTEGER";
    }
}

// The sample documents sit above the database layer: the fill measured here makes none.
NewDatabaseFill ShippedFill() {
    return {FillReferencesFromShippedPackages, {}, ShippedCollectionHasPlans};
}

// The tables and indexes of a new database, written as one plain SQLite script.
const std::string& PlainSchemaScript() {
    static const std::string script = [] {
        const QString path = NextPath();
        QString ignored;
        QTextStream out(&ignored);
        RunNewDatabaseWithoutWindows(path, out, ShippedFill());
        std::unique_ptr<jet::Database> database = jet::Database::Open(path);
        QString sql = QStringLiteral("BEGIN;");
        for (const QString& name : database->tableDefs().names()) {
            const jet::TableDef table = *database->tableDefs().find(name);
            QStringList columns;
            for (const jet::FieldDef& field : table.fields) {
                columns << QStringLiteral("\"%1\" %2%3")
                               .arg(field.name, QString::fromLatin1(SqliteType(field)),
                                    (field.attributes & jet::dbAutoIncrField) != 0
                                        ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                                        : QString());
            }
            sql += QStringLiteral("CREATE TABLE \"%1\" (%2);").arg(name, columns.join(", "));
            for (const jet::IndexDef& index : table.indexes) {
                if (index.primary) {
                    continue;
                }
                QStringList indexColumns;
                for (const QString& part : index.fields.split(';')) {
                    indexColumns << u'"' + part.mid(1) + u'"';
                }
                sql += QStringLiteral("CREATE INDEX \"%1_%2\" ON \"%1\" (%3);")
                           .arg(name, index.name, indexColumns.join(", "));
            }
        }
        return (sql + QStringLiteral("COMMIT;")).toStdString();
    }();
    return script;
}

}  // namespace

// A new database as the program makes it (questionnaire answered, every message printed into
// a string), then the open of its next start.
static void BM_CreateNewDatabaseAndFirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        const QString path = NextPath();
        QString printed;
        QTextStream out(&printed);
        if (RunNewDatabaseWithoutWindows(path, out, ShippedFill()) != 0) {
            state.SkipWithError("the database was not made");
            break;
        }
    }
}
BENCHMARK(BM_CreateNewDatabaseAndFirstOpen)->Unit(benchmark::kMillisecond);

// The same tables and indexes put into an empty SQLite file by plain SQL.
static void BM_SameTablesByPlainSql(benchmark::State& state) {
    const std::string& script = PlainSchemaScript();
    for (auto _ : state) {
        const QByteArray path = NextPath().toUtf8();
        sqlite3* connection = nullptr;
        sqlite3_open(path.constData(), &connection);
        if (sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(connection));
        }
        sqlite3_close(connection);
    }
}
BENCHMARK(BM_SameTablesByPlainSql)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
