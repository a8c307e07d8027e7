#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "recordcard/card_loading.h"

// Opening the record card on a collection of realistic size: a product card (mode 12) with
// 60 vitamins among 5,000 products, and an expense row (mode 22) whose lot list covers 2,000
// lots. Each is timed through the card's loading and against the same rows and lists read by
// hand-written SQLite.

namespace {

constexpr int kVitamins = 60;
constexpr int kProducts = 5000;
constexpr int kLots = 2000;

QString DatabasePath() {
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("bench.mdb"));
}

jet::Database& Collection() {
    static const bool ready = [] {
        const QString path = DatabasePath();
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        BuildTableRegistry();
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        for (const char* table : {"vitamin", "ed_izmer", "product_group", "STORAGES", "type_eating"}) {
            db.Execute(QStringLiteral("delete from ") + QString::fromLatin1(table));
        }
        db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
        db.Execute(QStringLiteral("insert into product_group (id, pname) values (1, 'Крупы')"));
        db.Execute(QStringLiteral("insert into STORAGES (IDSS, name) values (1, 'Основной')"));
        db.Execute(QStringLiteral("insert into type_eating (id, ename, shname, status) values (1, 'Сад', 'Сад', -1)"));
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values (?,?,?,-1)"),
                       {v, QStringLiteral("Вещество %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, id_product_group, "
                                      "time_period, rule_okr) values (?,?,1,1,2,3)"),
                       {p, QStringLiteral("Продукт %1").arg(p)});
            for (int v = 1; v <= kVitamins; v += 6) {
                db.Execute(QStringLiteral("insert into vitamin_quantity (id_product, id_vitamin, "
                                          "quantity) values (?,?,?)"),
                           {p, v, 0.5 * v});
            }
        }
        for (int lot = 1; lot <= kLots; ++lot) {
            db.Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                      "cost, status, rddate, IDSS) values (?,?,1,100,?,-1,#01/10/2024#,1)"),
                       {lot, (lot % kProducts) + 1, 10.0 + lot % 7});
            db.Execute(QStringLiteral("insert into expense (id, id_storage, quantity, id_type_eating) "
                                      "values (?,?,1,1)"),
                       {lot, lot});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

void OpenCard(benchmark::State& state, int mode, int id) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        RefKind = mode;
        CurrentRecordId = id;
        CopyRowFlag = false;
        CardRowRefId = id;
        RecordCardState card;
        benchmark::DoNotOptimize(LoadRecordCard(db, card));
        benchmark::DoNotOptimize(card.fields.size());
    }
}

void BM_ProductCard(benchmark::State& state) {
    OpenCard(state, 12, 2500);
}
void BM_ExpenseRowCard(benchmark::State& state) {
    OpenCard(state, 22, 1000);
}

// The same reads written straight for SQLite on the same file.
int Rows(sqlite3* handle, const char* sql, int parameter = 0) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    if (parameter != 0) {
        sqlite3_bind_int(statement, 1, parameter);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_ProductCardBySqlite(benchmark::State& state) {
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        int rows = Rows(handle, "select * from products where id=?", 2500);
        rows += Rows(handle, "select id, shname from vitamin");
        rows += Rows(handle, "select id_vitamin, quantity from vitamin_quantity where id_product=?", 2500);
        rows += Rows(handle, "select id, pname from product_group order by pname");
        rows += Rows(handle, "select id, ename from ed_izmer order by id");
        rows += Rows(handle, "select shnamev from valuta where status=-1");
        benchmark::DoNotOptimize(rows);
    }
}

void BM_ExpenseRowCardBySqlite(benchmark::State& state) {
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        int rows = Rows(handle, "select * from expense where id=?", 1000);
        rows += Rows(handle,
                     "select s.id, p.pname, s.quantity - coalesce((select sum(e.quantity) from "
                     "expense e where e.id_storage=s.id), 0) as rest, u.ename, s.cost from storage s "
                     "join products p on p.id=s.id_product join ed_izmer u on u.id=s.id_ed_izmer "
                     "order by p.pname");
        rows += Rows(handle, "select id, shname from type_eating where status<>0 order by shname");
        rows += Rows(handle, "select name from storages ss join storage s on s.IDSS=ss.IDSS where s.id=?", 1000);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_ProductCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCardBySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseRowCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseRowCardBySqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir settingsFolder;
    qputenv("NUTRICON_HOME", settingsFolder.filePath("home").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.filePath("config"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
