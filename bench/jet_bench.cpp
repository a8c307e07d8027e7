#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/translator.h"
#include "platform/locale/numeric_locale.h"

// The same statements through the database layer and straight through SQLite on the layer's
// own connection. Repeated statements must cost the layer little more than SQLite itself
// (translation and preparation are cached); translating a fresh text must stay far below a
// millisecond.
namespace {

constexpr int kProducts = 2000;
constexpr int kGroups = 20;

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<jet::Database> database;

    Fixture() {
        database = jet::Database::Create(folder.filePath("bench.mdb"));
        database->Execute(
            "CREATE TABLE products ([id] COUNTER, [pname] STRING(100), [id_group] INTEGER, "
            "[price] DOUBLE, [ddate] DATETIME)");
        database->Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
        database->Execute("CREATE INDEX id_group ON products (id_group)");
        jet::Transaction transaction(*database);
        for (int i = 1; i <= kProducts; ++i) {
            database->Execute(
                "INSERT INTO products (pname, id_group, price, ddate) VALUES (?, ?, ?, ?)",
                {jet::Value(QStringLiteral("Продукт номер %1").arg(i)), jet::Value(i % kGroups),
                 jet::Value(i * 1.25), jet::Value::Date(45000.0 + i)});
        }
        transaction.Commit();
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

struct RawStatement {
    sqlite3_stmt* statement = nullptr;
    explicit RawStatement(const char* sql) {
        sqlite3_prepare_v2(Data().database->handle(), sql, -1, &statement, nullptr);
    }
    ~RawStatement() { sqlite3_finalize(statement); }
};

// The texts are made once, outside the timed loops, as the raw side's are: building a text is
// the caller's work either way.
const QString kLookupSql = QStringLiteral("SELECT pname, price FROM products WHERE id = ?");
const QString kScanSql =
    QStringLiteral("SELECT id, pname, price, ddate FROM products WHERE id_group = ?");
const QString kUpdateSql = QStringLiteral("UPDATE products SET price = ? WHERE id = ?");

// The raw side of a lookup: the key bound, the row's two fields read.
void ReadLookupRow(sqlite3_stmt* statement, int id) {
    sqlite3_bind_int(statement, 1, id);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(statement, 0)));
        benchmark::DoNotOptimize(sqlite3_column_double(statement, 1));
    }
}

// Every key, and one past the last, gives the same rows through the layer as straight
// through SQLite read to the end.
bool SameLookups() {
    RawStatement raw("SELECT pname, price FROM products WHERE id = ?");
    for (int id = 1; id <= kProducts + 1; ++id) {
        jet::Recordset rows = Data().database->OpenRecordset(kLookupSql, {jet::Value(id)},
                                                             jet::RecordsetType::Snapshot);
        sqlite3_bind_int(raw.statement, 1, id);
        for (; sqlite3_step(raw.statement) == SQLITE_ROW; rows.MoveNext()) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw.statement, 0));
            if (rows.EOF_() || rows.value(0).text() != QString::fromUtf8(text) ||
                rows.value(1).number() != sqlite3_column_double(raw.statement, 1)) {
                return false;
            }
        }
        sqlite3_reset(raw.statement);
        if (!rows.EOF_()) {
            return false;
        }
    }
    return true;
}

// One row by its key, two fields read: the most frequent read of the program.
void LookUpThroughLayer(jet::Database& database, int id) {
    jet::Recordset rows =
        database.OpenRecordset(kLookupSql, {jet::Value(id)}, jet::RecordsetType::Snapshot);
    benchmark::DoNotOptimize(rows.value(0));
    benchmark::DoNotOptimize(rows.value(1));
}

// The same straight through SQLite, the statement made ready for the next lookup.
void LookUpRaw(sqlite3_stmt* statement, int id) {
    ReadLookupRow(statement, id);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool LayerGivesTheRawRows(benchmark::State& state) {
    static const bool same = SameLookups();
    if (!same) {
        state.SkipWithError("the layer and SQLite give different rows");
    }
    return same;
}

void BM_LookupLayer(benchmark::State& state) {
    if (!LayerGivesTheRawRows(state)) {
        return;
    }
    jet::Database& database = *Data().database;
    int id = 0;
    for (auto _ : state) {
        id = id % kProducts + 1;
        LookUpThroughLayer(database, id);
    }
}
BENCHMARK(BM_LookupLayer);

void BM_LookupRaw(benchmark::State& state) {
    RawStatement raw("SELECT pname, price FROM products WHERE id = ?");
    int id = 0;
    for (auto _ : state) {
        id = id % kProducts + 1;
        LookUpRaw(raw.statement, id);
    }
}
BENCHMARK(BM_LookupRaw);

// Both sides in alternating turns of a few hundred lookups, so that a shared machine whose
// speed changes from one second to the next slows both alike: the ratio of their median turns
// is the figure to read.
void BM_LookupLayerToRaw(benchmark::State& state) {
    if (!LayerGivesTheRawRows(state)) {
        return;
    }
    constexpr int kTurn = 256;
    jet::Database& database = *Data().database;
    RawStatement raw("SELECT pname, price FROM products WHERE id = ?");
    std::vector<double> layerTurns;
    std::vector<double> rawTurns;
    int id = 0;
    for (auto _ : state) {
        const int first = id;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTurn; ++i) {
            id = id % kProducts + 1;
            LookUpThroughLayer(database, id);
        }
        const auto middle = std::chrono::steady_clock::now();
        id = first;
        for (int i = 0; i < kTurn; ++i) {
            id = id % kProducts + 1;
            LookUpRaw(raw.statement, id);
        }
        const auto end = std::chrono::steady_clock::now();
        layerTurns.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
        rawTurns.push_back(std::chrono::duration<double, std::nano>(end - middle).count());
    }
    const auto median = [](std::vector<double>& turns) {
        std::nth_element(turns.begin(), turns.begin() + turns.size() / 2, turns.end());
        return turns[turns.size() / 2] / kTurn;
    };
    const double layer = median(layerTurns);
    const double rawTime = median(rawTurns);
    state.counters["layer_ns"] = layer;
    state.counters["raw_ns"] = rawTime;
    state.counters["ratio"] = layer / rawTime;
}
BENCHMARK(BM_LookupLayerToRaw);

// What a program without a statement cache pays: the text prepared for every run.
void BM_LookupRawPreparedEachTime(benchmark::State& state) {
    int id = 0;
    for (auto _ : state) {
        id = id % kProducts + 1;
        RawStatement raw("SELECT pname, price FROM products WHERE id = ?");
        ReadLookupRow(raw.statement, id);
    }
}
BENCHMARK(BM_LookupRawPreparedEachTime);

// A hundred rows of four fields each, every field read.
void BM_ScanLayer(benchmark::State& state) {
    jet::Database& database = *Data().database;
    int group = 0;
    for (auto _ : state) {
        group = (group + 1) % kGroups;
        jet::Recordset rows =
            database.OpenRecordset(kScanSql, {jet::Value(group)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            for (int i = 0; i < 4; ++i) {
                benchmark::DoNotOptimize(rows.value(i));
            }
        }
    }
}
BENCHMARK(BM_ScanLayer);

void BM_ScanRaw(benchmark::State& state) {
    RawStatement raw("SELECT id, pname, price, ddate FROM products WHERE id_group = ?");
    int group = 0;
    for (auto _ : state) {
        group = (group + 1) % kGroups;
        sqlite3_bind_int(raw.statement, 1, group);
        while (sqlite3_step(raw.statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(raw.statement, 0));
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw.statement, 1));
            benchmark::DoNotOptimize(
                QString::fromUtf8(text, sqlite3_column_bytes(raw.statement, 1)));
            benchmark::DoNotOptimize(sqlite3_column_double(raw.statement, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(raw.statement, 3));
        }
        sqlite3_reset(raw.statement);
        sqlite3_clear_bindings(raw.statement);
    }
}
BENCHMARK(BM_ScanRaw);

// One row changed by its key, inside a transaction so that the disk does not decide.
void BM_UpdateLayer(benchmark::State& state) {
    jet::Database& database = *Data().database;
    jet::Transaction transaction(database);
    int id = 0;
    for (auto _ : state) {
        id = id % kProducts + 1;
        database.Execute(kUpdateSql, {jet::Value(id * 2.5), jet::Value(id)});
    }
}
BENCHMARK(BM_UpdateLayer);

void BM_UpdateRaw(benchmark::State& state) {
    jet::Transaction transaction(*Data().database);
    RawStatement raw("UPDATE products SET price = ? WHERE id = ?");
    int id = 0;
    for (auto _ : state) {
        id = id % kProducts + 1;
        sqlite3_bind_double(raw.statement, 1, id * 2.5);
        sqlite3_bind_int(raw.statement, 2, id);
        sqlite3_step(raw.statement);
        sqlite3_reset(raw.statement);
        sqlite3_clear_bindings(raw.statement);
    }
}
BENCHMARK(BM_UpdateRaw);

// Translating a text never seen before: the cost of the first run of every statement.
void BM_TranslateFresh(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        const QString sql =
            QStringLiteral(
                "SELECT p.pname & ' (' & g.gname & ')' AS caption, p.id, "
                "IIf(p.price > 10, 'дорого', 'дёшево') AS kind FROM products AS p "
                "LEFT JOIN groups AS g ON p.id_group = g.id WHERE p.ddate >= "
                "#01/01/2024# AND p.pname LIKE 'Х*' AND p.id <> %1 ORDER BY p.pname")
                .arg(++n);
        benchmark::DoNotOptimize(jet::detail::Translate(sql));
    }
}
BENCHMARK(BM_TranslateFresh);

// A lookup whose text is new every time, as texts with the key written in are: translated,
// prepared and run.
void BM_FreshLookupLayer(benchmark::State& state) {
    jet::Database& database = *Data().database;
    int n = 0;
    for (auto _ : state) {
        ++n;
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT pname, price FROM products WHERE id = %1 AND %2 = %2")
                .arg(n % kProducts + 1)
                .arg(n),
            jet::RecordsetType::Snapshot);
        benchmark::DoNotOptimize(rows.value(0));
    }
}
BENCHMARK(BM_FreshLookupLayer);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
