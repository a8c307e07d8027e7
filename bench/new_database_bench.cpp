#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/app_database.h"
#include "common/program_values.h"
#include "db/new_database_without_windows.h"
#include "packages/shipped_fill.h"
#include "platform/jet/functions_sqlite.h"
#include "platform/locale/numeric_locale.h"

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

// The sample documents sit above the database layer: the fill measured here makes none.
NewDatabaseFill ShippedFill() {
    return {FillReferencesFromShippedPackages, {}, ShippedCollectionHasPlans};
}

bool MakeByProgram(const QString& path) {
    QString printed;
    QTextStream out(&printed);
    return RunNewDatabaseWithoutWindows(path, out, ShippedFill()) == 0;
}

void Exec(sqlite3* handle, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.substr(0, 200).c_str(), error);
        sqlite3_free(error);
        std::exit(1);
    }
}

// The file's text columns are declared with the program's collation, which SQLite needs to
// make and read their indexes.
sqlite3* OpenPlain(const std::string& path) {
    sqlite3* handle = nullptr;
    if (sqlite3_open(path.c_str(), &handle) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sqlite3_errmsg(handle));
        std::exit(1);
    }
    jet::detail::RegisterTextCollation(handle);
    return handle;
}

// One stored value, kept with its own type so that it is written back exactly.
struct Cell {
    int type = SQLITE_NULL;
    sqlite3_int64 whole = 0;
    double number = 0;
    std::string bytes;
};

// One table's rows and the statement that inserts one of them.
struct TableRows {
    std::string insert;
    std::vector<std::vector<Cell>> rows;
};

// A new database as the statements that make it: its tables and indexes, the rows they hold,
// then its triggers and views, read from a file the program made.
struct PlainDatabase {
    std::string schema;
    std::vector<TableRows> tables;
    std::vector<std::vector<Cell>> sequences;  // sqlite_sequence
    std::string triggers;
    int userVersion = 0;
};

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + '"';
}

std::vector<std::vector<Cell>> ReadRows(sqlite3* handle, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr);
    std::vector<std::vector<Cell>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<Cell>& row = rows.emplace_back(sqlite3_column_count(statement));
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            Cell& cell = row[i];
            cell.type = sqlite3_column_type(statement, i);
            if (cell.type == SQLITE_INTEGER) {
                cell.whole = sqlite3_column_int64(statement, i);
            } else if (cell.type == SQLITE_FLOAT) {
                cell.number = sqlite3_column_double(statement, i);
            } else if (cell.type != SQLITE_NULL) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
                cell.bytes.assign(data != nullptr ? data : "", sqlite3_column_bytes(statement, i));
            }
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string Text(const Cell& cell) {
    return cell.bytes;
}

const PlainDatabase& ProgramFileAsStatements() {
    static const PlainDatabase plain = [] {
        const QString path = NextPath();
        if (!MakeByProgram(path)) {
            std::fprintf(stderr, "the program made no database\n");
            std::exit(1);
        }
        CloseAppDatabase();
        sqlite3* handle = OpenPlain(path.toStdString());
        PlainDatabase result;
        // Tables and indexes in the order the file lists them; the sums' triggers after the
        // rows, which already hold what they would count.
        for (const auto& row : ReadRows(handle,
                                        "select type, name, sql from sqlite_master where sql is "
                                        "not null order by rowid")) {
            const std::string type = Text(row[0]);
            const std::string sql = Text(row[2]) + ";";
            if (Text(row[1]).rfind("sqlite_", 0) == 0) {
                continue;  // made by SQLite itself
            }
            if (type == "table" || type == "index") {
                result.schema += sql;
            } else {
                result.triggers += sql;
            }
            if (type != "table") {
                continue;
            }
            TableRows table;
            table.rows = ReadRows(handle, "select * from " + Quoted(Text(row[1])));
            if (table.rows.empty()) {
                continue;
            }
            table.insert = "insert into " + Quoted(Text(row[1])) + " values (?";
            for (std::size_t i = 1; i < table.rows.front().size(); ++i) {
                table.insert += ",?";
            }
            table.insert += ")";
            result.tables.push_back(std::move(table));
        }
        result.sequences = ReadRows(handle, "select name, seq from sqlite_sequence");
        result.userVersion = ReadRows(handle, "pragma user_version").front().front().whole;
        sqlite3_close(handle);
        return result;
    }();
    return plain;
}

void Bind(sqlite3_stmt* statement, int index, const Cell& cell) {
    switch (cell.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(statement, index, cell.whole);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(statement, index, cell.number);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(statement, index, cell.bytes.data(),
                              static_cast<int>(cell.bytes.size()), SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(statement, index, cell.bytes.data(),
                              static_cast<int>(cell.bytes.size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(statement, index);
    }
}

void InsertRows(sqlite3* handle, const std::string& sql,
                const std::vector<std::vector<Cell>>& rows) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(handle));
        std::exit(1);
    }
    for (const std::vector<Cell>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            Bind(statement, static_cast<int>(i) + 1, row[i]);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(handle));
            std::exit(1);
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

// The same file by plain SQLite as the program makes it: under a temporary name with its
// commits not waiting for the disk, every table, index, row and trigger, then flushed to the
// disk, renamed into place and opened once more to store the program's version.
bool MakeByHand(const std::string& path) {
    const PlainDatabase& plain = ProgramFileAsStatements();
    const std::string temporary = path + ".new";
    sqlite3* handle = OpenPlain(temporary);
    Exec(handle,
         "PRAGMA locking_mode = EXCLUSIVE; PRAGMA user_version = 1; PRAGMA journal_mode = "
         "MEMORY; PRAGMA synchronous = OFF; BEGIN");
    Exec(handle, plain.schema);
    for (const TableRows& table : plain.tables) {
        InsertRows(handle, table.insert, table.rows);
    }
    Exec(handle, "delete from sqlite_sequence");
    InsertRows(handle, "insert into sqlite_sequence (name, seq) values (?, ?)", plain.sequences);
    Exec(handle, plain.triggers + "PRAGMA user_version = " + std::to_string(plain.userVersion) +
                     "; COMMIT");
    sqlite3_close(handle);

    const int file = ::open(temporary.c_str(), O_RDWR);
    const bool flushed = file >= 0 && ::fsync(file) == 0;
    if (file >= 0) {
        ::close(file);
    }
    if (!flushed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    // The next start: the program's version stored, then the statistics of the tables.
    handle = OpenPlain(path);
    Exec(handle,
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; select count(*) from "
         "sqlite_master; PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; update INF set "
         "appMajor = " +
             std::to_string(kProgramMajor) + ", appMinor = " + std::to_string(kProgramMinor) +
             ", appRevision = " + std::to_string(kProgramRevision) +
             "; PRAGMA analysis_limit = 1000; ANALYZE main; PRAGMA optimize");
    sqlite3_close(handle);
    return true;
}

// Every table, index and trigger of the file with its rows, as text: two files that give the
// same text hold the same database.
std::map<std::string, std::string> Contents(const QString& path) {
    sqlite3* handle = OpenPlain(path.toStdString());
    std::map<std::string, std::string> contents;
    for (const auto& row :
         ReadRows(handle, "select type, name, sql from sqlite_master order by name")) {
        std::string& text = contents[Text(row[0]) + " " + Text(row[1])];
        text = Text(row[2]) + "\n";
        if (Text(row[0]) != "table") {
            continue;
        }
        for (const auto& cells :
             ReadRows(handle, "select * from " + Quoted(Text(row[1])) + " order by 1, 2")) {
            for (const Cell& cell : cells) {
                char number[32];
                std::snprintf(number, sizeof number, "%.17g", cell.number);
                text += std::to_string(cell.type) + ":" + std::to_string(cell.whole) + ":" +
                        number + ":" + cell.bytes + "|";
            }
            text += "\n";
        }
    }
    contents["user_version"] = std::to_string(ReadRows(handle, "pragma user_version")[0][0].whole);
    sqlite3_close(handle);
    return contents;
}

// Both ways make the same file once before either is timed; the parts that differ are named.
bool SameFiles(benchmark::State& state) {
    static const std::string differences = [] {
        const QString program = NextPath();
        const QString hand = NextPath();
        if (!MakeByProgram(program) || !MakeByHand(hand.toStdString())) {
            return std::string("a database was not made");
        }
        CloseAppDatabase();
        const auto a = Contents(program);
        const auto b = Contents(hand);
        std::string differ;
        for (const auto& [name, text] : a) {
            const auto other = b.find(name);
            if (other == b.end() || other->second != text) {
                differ += " " + name;
            }
        }
        for (const auto& [name, text] : b) {
            if (a.count(name) == 0) {
                differ += " " + name;
            }
        }
        return differ;
    }();
    if (!differences.empty()) {
        state.SkipWithError(("the two files differ:" + differences).c_str());
        return false;
    }
    return true;
}

}  // namespace

// A new database as the program makes it (questionnaire answered, every message printed into
// a string), then the open of its next start.
static void BM_CreateNewDatabaseAndFirstOpen(benchmark::State& state) {
    if (!SameFiles(state)) {
        return;
    }
    for (auto _ : state) {
        if (!MakeByProgram(NextPath())) {
            state.SkipWithError("the database was not made");
            break;
        }
    }
}
BENCHMARK(BM_CreateNewDatabaseAndFirstOpen)->Unit(benchmark::kMillisecond);

// The same file made by plain SQLite statements.
static void BM_SameFileByPlainSql(benchmark::State& state) {
    if (!SameFiles(state)) {
        return;
    }
    for (auto _ : state) {
        if (!MakeByHand(NextPath().toStdString())) {
            state.SkipWithError("the file was not placed");
            break;
        }
    }
}
BENCHMARK(BM_SameFileByPlainSql)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
