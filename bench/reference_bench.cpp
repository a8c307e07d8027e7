#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "reference/list_layout.h"
#include "reference/master_rows.h"
#include "reference/master_sources.h"

// Refreshes of three reference lists at realistic size, each through the program's list query
// and row fill and against one query written straight for SQLite that gives the same rows:
// technology cards (2,000 cards of one category, 5 vitamins shown), products (10,000 of one
// group) and receipts (20,000, 5,000 of them in the period).

namespace {

constexpr int kCards = 2000;
constexpr int kVitamins = 5;
constexpr int kProducts = 10000;
constexpr int kReceipts = 20000;
constexpr int kReceiptsInPeriod = 5000;

QDate PeriodStart() {
    return QDate(2026, 1, 1);
}

jet::Database& Collection() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        for (const char* sql :
             {"delete from vitamin", "delete from receptur", "delete from type_culinary",
              "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
              "insert into type_culinary (id, cname) values (1, 'Варка')",
              "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
              "insert into supplier (id, sname) values (1, 'Поставщик')"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                      "(?, ?, ?, true)"),
                       {v, QStringLiteral("Витамин %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int c = 1; c <= kCards; ++c) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, number, id_type_meal, "
                                      "id_type_culinary, id_receptur, protein, fat, carbohyd, "
                                      "calories) values (?, ?, ?, 1, 1, 1, 5, 6, 7, 120)"),
                       {c, QStringLiteral("Блюдо %1").arg(c), QString::number(c)});
            for (int v = 1; v <= kVitamins; ++v) {
                if ((c + v) % 3 != 0) {
                    db.Execute(QStringLiteral("insert into card_vitamin (id_card_recipes, "
                                              "id_vitamin, kol, kolpr) values (?, ?, ?, ?)"),
                               {c, v, 0.5 * v, 10 + v});
                }
            }
        }
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, "
                                      "id_product_group, protein, fat, time_storage, time_period, "
                                      "rule_okr) values (?, ?, 1, 1, 2, 3, 5, 2, 3)"),
                       {p, QStringLiteral("Продукт %1").arg(p, 5, 10, QLatin1Char('0'))});
        }
        for (int r = 1; r <= kReceipts; ++r) {
            const QDate day = r <= kReceiptsInPeriod ? PeriodStart().addDays(r % 7)
                                                     : PeriodStart().addDays(-30 - r % 300);
            db.Execute(QStringLiteral("insert into receipt (id, rdate, status, sum, id_supplier, "
                                      "[№docum]) values (?, ?, -1, ?, 1, ?)"),
                       {r, jet::Value::Date(day), 100.0 + r / 7.0, QString::number(r)});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

std::size_t ProgramRefresh(int mode, std::optional<std::int32_t> chosen) {
    jet::Database& db = Collection();
    const ModeLayouts layouts = BuildModeLayouts(db, mode);
    MasterQueryInput input;
    input.chosenId = chosen;
    input.start = PeriodStart();
    input.end = PeriodStart().addDays(6);
    const QString source = BuildMasterSource(db, mode, input);
    return ReadMasterRows(db, mode, source, layouts.master).size();
}

// Steps through one SQLite query, reading every column as text.
std::size_t HandWritten(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Collection().handle(), sql, -1, &statement, nullptr);
    std::size_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

constexpr const char* kCardsSql =
    "select c.number, c.numrec, c.cname, c.protein, c.fat, c.carbohyd, c.calories, "
    "coalesce(v1.kol, 0), coalesce(v2.kol, 0), coalesce(v3.kol, 0), coalesce(v4.kol, 0), "
    "coalesce(v5.kol, 0), tc.cname, r.namesh, c.cost, c.pr_protein, c.pr_fat, c.pr_carbohyd, "
    "c.pr_calories, coalesce(v1.kolpr, 0), coalesce(v2.kolpr, 0), coalesce(v3.kolpr, 0), "
    "coalesce(v4.kolpr, 0), coalesce(v5.kolpr, 0), c.description, c.orgOc, c.id "
    "from card_recipes c join type_culinary tc on tc.id = c.id_type_culinary "
    "join receptur r on r.id = c.id_receptur "
    "left join card_vitamin v1 on v1.id_card_recipes = c.id and v1.id_vitamin = 1 "
    "left join card_vitamin v2 on v2.id_card_recipes = c.id and v2.id_vitamin = 2 "
    "left join card_vitamin v3 on v3.id_card_recipes = c.id and v3.id_vitamin = 3 "
    "left join card_vitamin v4 on v4.id_card_recipes = c.id and v4.id_vitamin = 4 "
    "left join card_vitamin v5 on v5.id_card_recipes = c.id and v5.id_vitamin = 5 "
    "where c.id_type_meal = 1 order by c.id";

constexpr const char* kProductsSql =
    "select p.pname, e.ename, p.schif, p.protein, p.fat, p.carbohyd, p.calories, "
    "p.time_storage || ' сут.', 'сотых (1,55)', p.procNe, p.plpris, p.P_NDS, p.id "
    "from products p join ed_izmer e on e.id = p.id_ed_izmer where p.id_product_group = 1 "
    "order by p.pname";

std::string ReceiptsSql() {
    const double start = jet::Value::Date(PeriodStart()).toDateSerial();
    return "select case r.status when -1 then 'Выполнен' when 0 then 'Черновик' else '' end, "
           "r.rdate, r.\"№docum\", printf('%.3f', round(r.sum, 3)), s.sname, r.nomerNaklText, "
           "r.comment, r.id from receipt r left join supplier s on s.id = r.id_supplier "
           "where r.rdate >= " +
           std::to_string(start) + " and r.rdate <= " + std::to_string(start + 6);
}

void Check(std::size_t program, std::size_t handWritten, benchmark::State& state) {
    if (program != handWritten) {
        state.SkipWithError("the two refreshes give different rows");
    }
}

void BM_TechCards_Program(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(32, 1));
    }
    Check(ProgramRefresh(32, 1), HandWritten(kCardsSql), state);
}
void BM_TechCards_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(kCardsSql));
    }
}
void BM_Products_Program(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(12, 1));
    }
    Check(ProgramRefresh(12, 1), HandWritten(kProductsSql), state);
}
void BM_Products_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(kProductsSql));
    }
}
void BM_Receipts_Program(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(24, std::nullopt));
    }
    Check(ProgramRefresh(24, std::nullopt), HandWritten(ReceiptsSql().c_str()), state);
}
void BM_Receipts_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = ReceiptsSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql.c_str()));
    }
}

}  // namespace

BENCHMARK(BM_TechCards_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechCards_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receipts_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receipts_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
