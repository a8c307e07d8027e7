/*
 * Times the program's fills of two detail lists and a portion's cost calculation, with plain
 * SQLite queries as the yardstick for the lists. Collection builds one temporary database on its
 * first call and hands out the same one afterwards. The program benchmarks keep the row count of
 * their last iteration and, after the timed loop, compare it with the count from the matching
 * query; cell values are not compared. The SQL texts are put together by functions that share the
 * date cut-off and, for the dish, the price tables.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "calc/requirement_receipt_cost.h"
#include "platform/locale/numeric_locale.h"
#include "reference/detail_dish_composition.h"
#include "reference/detail_lots.h"
#include "reference/list_layout.h"

// The detail lists of the dishes and stock windows at realistic size, each through the
// program's fill and against queries written straight for SQLite that give the same cells:
// a dish of 30 lines (3 of them nested dishes of 5 lines each) for 4 types of eaters with
// 5 vitamins shown, priced over 20,000 lots; and the lots of one product in a store.

namespace {

constexpr int kProducts = 2000;
constexpr int kLots = 20000;
constexpr int kEaterTypes = 4;
constexpr int kVitamins = 5;
constexpr int kDish = 1;
constexpr int kNestedDishes = 3;

// The static initialiser runs the lambda once, so the first call fills the database and later
// calls only return it. The folder is declared before it and static too, so the files last until
// the process ends.
jet::Database& Collection() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        // The program's home folder and its user settings are pointed into the temporary folder
        // before any database call, which keeps the run away from the user's own files.
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // One transaction around the whole fill: outside one, SQLite would commit after every
        // insert, and there are more than 20,000 of them.
        db.BeginTrans();
        // The tables that get ids counted from 1 below are emptied first, so that rows already in
        // a newly created file cannot clash with them.
        for (const char* sql : {"delete from vitamin", "delete from storages", "delete from type_eating",
                                "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
                                "insert into storages (IDSS) values (1)",
                                "insert into storages (IDSS) values (2)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                      "(?, ?, ?, true)"),
                       {v, QStringLiteral("Витамин %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int t = 1; t <= kEaterTypes; ++t) {
            db.Execute(QStringLiteral("insert into type_eating (id, ename, shname, status) values "
                                      "(?, ?, ?, -1)"),
                       {t, QStringLiteral("Тип %1").arg(t), QStringLiteral("т%1").arg(t)});
        }
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, protein, fat, "
                                      "carbohyd, calories) values (?, ?, 1, 2, 3, 4, 50)"),
                       {p, QStringLiteral("Продукт %1").arg(p, 5, 10, QLatin1Char('0'))});
            for (int v = 1; v <= kVitamins; ++v) {
                // Odd products get vitamins 1, 3 and 5, even ones 2 and 4, so the vitamin lookups
                // meet both found and absent values.
                if ((p + v) % 2 == 0) {
                    db.Execute(QStringLiteral("insert into vitamin_quantity (id_product, id_vitamin, "
                                              "quantity) values (?, ?, ?)"),
                               {p, v, 0.1 * v});
                }
            }
        }
        const QDate today = QDate::currentDate();
        // 2,000 receipts spread over the last 400 days, today included. Every fifth has status 0,
        // and the queries below leave its lots out.
        for (int r = 1; r <= kLots / 10; ++r) {
            db.Execute(QStringLiteral("insert into receipt (id, rdate, status) values (?, ?, ?)"),
                       {r, jet::Value::Date(today.addDays(-(r % 400))), r % 5 == 0 ? 0 : -1});
        }
        // Both remainders are by 2,000, so product p has ten lots, all on receipt p. Lot 6 goes to
        // product 7, receipt 7 and store 1, as do lots 2006, 4006 and on to 18006. The lots have
        // status 0, so the receipt's status and date decide whether they count.
        for (int l = 1; l <= kLots; ++l) {
            db.Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                      "cost, id_receipt, status, IDSS) values (?, ?, 1, 10, ?, ?, 0, ?)"),
                       {l, 1 + l % kProducts, 40.0 + l % 37, 1 + l % (kLots / 10), 1 + l % 2});
        }
        // The dish: 27 product lines and 3 nested dishes (cards 2-4) of 5 product lines each.
        for (int c = kDish; c <= kDish + kNestedDishes; ++c) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, number, protein, fat, "
                                      "carbohyd, calories, cost) values (?, ?, ?, 3, 4, 5, 90, 60)"),
                       {c, QStringLiteral("Блюдо %1").arg(c), QString::number(c)});
            // Each of the four cards needs an output for each type of eaters, since the
            // composition query joins on it: 160, 170, 180 and 190 for types 1 to 4.
            for (int t = 1; t <= kEaterTypes; ++t) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, ?, ?)"),
                           {c, t, 150 + 10 * t});
            }
        }
        int line = 1;
        for (int i = 0; i < 27; ++i, ++line) {
            db.Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, iscard, "
                                      "brutto, netto, iscomment, isvariant, id_maincard) values "
                                      "(?, ?, ?, 0, 12, 10, 0, 0, 0)"),
                       {line, kDish, 1 + i * 37});
        }
        for (int n = 0; n < kNestedDishes; ++n, ++line) {
            db.Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, iscard, "
                                      "brutto, netto, iscomment, isvariant, id_maincard) values "
                                      "(?, ?, ?, -1, 20, 20, 0, 0, 0)"),
                       {line, kDish, kDish + 1 + n});
            for (int i = 0; i < 5; ++i) {
                db.Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, "
                                          "iscard, brutto, netto, iscomment, isvariant, "
                                          "id_maincard) values (?, ?, ?, 0, 30, 25, 0, 0, 0)"),
                           {1000 + n * 10 + i, kDish + 1 + n, 500 + n * 10 + i});
            }
        }
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into card_vitamin (id_card_recipes, id_vitamin, kol) "
                                      "values (?, ?, ?)"),
                       {kDish, v, 0.2 * v});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Steps through one SQLite query, reading every column as text.
std::size_t HandWritten(const std::string& sql) {
    // The statement is prepared anew on each call, so a timed iteration pays for parsing and
    // planning as well as for stepping.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Collection().handle(), sql.c_str(), -1, &statement, nullptr);
    std::size_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Asking for the text makes SQLite produce and convert each cell; DoNotOptimize keeps
            // the compiler from dropping the unused result.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// The date as the number the tables store, written out for pasting into SQL.
std::string Serial(const QDate& date) {
    return std::to_string(jet::Value::Date(date).toDateSerial());
}

// The latest price per gram of every product on today's date, from its priced lots.
std::string PricesCte() {
    // The cut-off is tomorrow with a strict "less than", so a lot received today counts whatever
    // its time of day.
    const std::string upTo = Serial(QDate::currentDate().addDays(1));
    // A lot with status -1 uses its own date, any other its receipt's status and date. Dividing by
    // a zero koef gives null in SQLite, so the not-null test also drops such lots. Among lots of
    // the latest date the dearest wins: product 1 has ten lots on one receipt, costing 42 to 60 a
    // kilogram, so its price is 0.06. The text ends after a complete table, and the caller goes on
    // with a comma or a select.
    return "with lot as (select s.id_product as pid, round(s.cost / e.koef, 3) as st, "
           "case when s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end as dd "
           "from storage s left join receipt r on r.id = s.id_receipt join ed_izmer e on "
           "e.id = s.id_ed_izmer where (case when s.status = -1 then s.status else r.status end) "
           "= -1 and s.cost / e.koef is not null and (case when s.status = -1 then "
           "coalesce(s.rddate, 32874) else r.rdate end) < " +
           upTo +
           "), latest as (select pid, max(dd) as dd from lot group by pid), price as (select "
           "lot.pid, max(lot.st) as st from lot join latest on latest.pid = lot.pid and "
           "latest.dd = lot.dd group by lot.pid) ";
}

// One row per line and type of eaters (nested dishes' own lines included), with weights,
// nutrients, the price and the five vitamins.
std::string CompositionSql() {
    // A correlated subquery per vitamin keeps one row per line: a missing amount gives null, where
    // an inner join would lose the row and a plain join would multiply it.
    std::string vitamins;
    for (int v = 1; v <= kVitamins; ++v) {
        vitamins += ", (select round(q.quantity * x.netto / 100, 3) from vitamin_quantity q "
                    "where q.id_product = x.pid and q.id_vitamin = " +
                    std::to_string(v) + ")";
    }
    // Three parts make up x: product lines, nested dishes, and the nested dishes' own lines. At
    // output 160 a product line of 12 brutto and 10 netto weighs 19.2 and 16. A nested dish of 20
    // netto weighs 32, and its lines of 30 and 25 are scaled by that 32 to 9.6 and 8. The inner
    // weight is rounded to 2 decimals before it is used again. Nested dishes have a null brutto,
    // so their price cell is null.
    return PricesCte() +
           ", x as (select o.id_type_eating as tid, r.id as rid, r.iscard, p.id as pid, "
           "p.pname, round(r.brutto * o.output1 / 100, 2) as brutto, round(r.netto * o.output1 / "
           "100, 2) as netto from recipes r join output o on o.id_card_recipe = r.id_card_recipes "
           "join products p on p.id = r.id_product where r.id_card_recipes = " +
           std::to_string(kDish) +
           " and r.iscard = 0 union all select o.id_type_eating, r.id, r.iscard, c.id, c.cname, "
           "null, round(r.netto * o.output1 / 100, 2) from recipes r join output o on "
           "o.id_card_recipe = r.id_card_recipes join card_recipes c on c.id = r.id_product where "
           "r.id_card_recipes = " +
           std::to_string(kDish) +
           " and r.iscard = -1 union all select o.id_type_eating, n.id, n.iscard, p.id, p.pname, "
           "round(n.brutto * round(r.netto * o.output1 / 100, 2) / 100, 2), round(n.netto * "
           "round(r.netto * o.output1 / 100, 2) / 100, 2) from recipes r join output o on "
           "o.id_card_recipe = r.id_card_recipes join recipes n on n.id_card_recipes = "
           "r.id_product join products p on p.id = n.id_product where r.id_card_recipes = " +
           std::to_string(kDish) +
           " and r.iscard = -1) select x.*, round(price.st * x.brutto, 3), p.protein * x.netto / "
           "100, p.fat * x.netto / 100, p.carbohyd * x.netto / 100, p.calories * x.netto / 100" +
           vitamins +
           " from x left join price on price.pid = x.pid left join products p on p.id = x.pid "
           "order by x.tid, x.rid";
}

std::string LotsSql(int product) {
    const std::string upTo = Serial(QDate::currentDate().addDays(1));
    // The balance is the lot's quantity less its expenses and write-offs from documents of status
    // -1 up to today. Each sum is wrapped in coalesce, because a lot without such lines would
    // otherwise get a null balance. The result has no fixed order, which is enough for counting
    // rows.
    return "select p.pname, e.ename, round(s.quantity - coalesce((select sum(x.quantity) from "
           "expense x join expence_docum d on d.id = x.id_expence_docum where x.id_storage = s.id "
           "and d.status = -1 and d.ddate < " +
           upTo +
           "), 0) - coalesce((select sum(w.quantity) from spisanie_point w join spisanie d on "
           "d.id = w.id_spisanie where w.id_storage = s.id and d.status = -1 and d.wdate < " +
           upTo +
           "), 0), 3), s.quantity, s.temphr, s.cost, s.date_realization, r.rdate, r.rtime, "
           "r.\"№docum\", s.date_izg, s.izg, s.nom_sert, s.id_receipt, s.id from storage s left "
           "join receipt r on r.id = s.id_receipt join products p on p.id = s.id_product join "
           "ed_izmer e on e.id = s.id_ed_izmer where s.IDSS = 1 and s.id_product = " +
           std::to_string(product) +
           " and s.id_ed_izmer = 1 and (case when s.status = -1 then s.status else r.status end) "
           "= -1 and s.cost / e.koef is not null and (case when s.status = -1 then "
           "coalesce(s.rddate, 32874) else r.rdate end) < " +
           upTo;
}

// The layout is built before the loop and so is not timed. For the check, the query gives 45 rows
// per type of eaters (27 products, 3 nested dishes and their 15 lines), 180 in all, so the fill
// has to return 188 with its 8 extra rows.
void BM_DishComposition_Program(benchmark::State& state) {
    jet::Database& db = Collection();
    const ListColumnLayout layout = BuildModeLayouts(db, 2).detail;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = DishCompositionRows(db, kDish, layout, QDate::currentDate()).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    // Less a header and an output row per type of eaters.
    if (rows - 2 * kEaterTypes != HandWritten(CompositionSql())) {
        state.SkipWithError("the two fills give different rows");
    }
}
void BM_DishComposition_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = CompositionSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql));
    }
}
// The actual cost of one portion, which the fill runs for every output row and nested dish.
void BM_PortionReceiptCost(benchmark::State& state) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        // 160 is the output the fill stores for the first type of eaters, 150 + 10 * 1.
        benchmark::DoNotOptimize(CalcRequirementReceiptCost(db, 0, kDish, 160, QDate::currentDate()));
    }
}

void BM_StockLots_Program(benchmark::State& state) {
    jet::Database& db = Collection();
    const ListColumnLayout layout = BuildModeLayouts(db, 19).detail;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = StockLotRows(db, 7, 1, 1, QDate::currentDate(), layout).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    // Product 7 is odd, so its ten lots all lie in store 1, the one LotsSql asks for, and its
    // receipt has status -1. Both sides should therefore find ten rows; the comparison runs after
    // the timed loop.
    if (rows != HandWritten(LotsSql(7))) {
        state.SkipWithError("the two fills give different rows");
    }
}
void BM_StockLots_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = LotsSql(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql));
    }
}

}  // namespace

BENCHMARK(BM_DishComposition_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DishComposition_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortionReceiptCost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockLots_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockLots_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Filled before any benchmark starts. HandWritten calls Collection inside its timed loop, so a
    // run filtered down to a hand-written benchmark would otherwise time the fill.
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
