/*
 * Times one order calculation done in two ways on the same generated database, and reports an
 * error instead of a time when their results disagree. Kindergarten builds that database once and
 * returns the application's shared connection, which is passed to both RunByProgram and
 * RunBySqlite. Each of these writes an order and returns the shortfalls it finds in VREM_TAB,
 * summed per product. Run compares the two maps with Same, then times only its first template
 * argument and empties the order tables after each timed pass.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "common/app_database.h"
#include "db/open_database.h"
#include "orders/order_run.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"

// One automatic order run of a kindergarten of realistic size: two menu types of five days
// with three types of eaters each, ten dishes a day out of 100 cards of eight products, 500
// products, 2,000 lots in two stores, 15,000 expense and 5,000 write-off lines. The run is timed
// through the program and against statements written straight for SQLite that write the same
// work tables and order and give the same shortfalls per product (checked once before timing).

namespace {

// Ids run from 1 to these counts and pick draws from the same range, so a random reference always
// finds its row. The 200 receipts and 500 documents are plain literals further down and must keep
// the same match with their own draws.
constexpr int kProducts = 500;
constexpr int kCards = 100;
constexpr int kLots = 2000;
constexpr int kExpenseLines = 15000;
constexpr int kWriteOffLines = 5000;
constexpr int kDaysPerMenuType = 5;
constexpr int kDishesPerDay = 10;
// One entry for each eater type of a menu type; the loop that reads it runs to a literal 3.
constexpr int kEaterCounts[] = {20, 30, 50};

// The data is built on the first call, in the initializer of a local static; later calls only
// return the connection. The folder is static too, so the file stays until the program ends.
jet::Database& Kindergarten() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        // QSettings::setPath affects only settings objects made after it, so it comes before the
        // database calls.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // The fixed seed repeats the same draws in every run, and braced argument lists are
        // evaluated left to right, so the order of draws is fixed too. Adding or moving a pick
        // changes all the draws after it. Only the dates shift, as they count back from today.
        std::mt19937 random(11);
        const auto pick = [&random](int count) { return static_cast<int>(random() % count) + 1; };
        const QDate today = QDate::currentDate();
        // Without one transaction around the inserts, each of the more than 20,000 rows would be a
        // commit of its own.
        db.BeginTrans();
        db.Execute(QStringLiteral("delete from storages"));
        db.Execute(QStringLiteral("insert into storages (IDSS, name) values (1, 'Склад 1')"));
        db.Execute(QStringLiteral("insert into storages (IDSS, name) values (2, 'Склад 2')"));
        db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
        // With rule_okr 3 the hand-written run rounds to 3 - 1 = 2 decimals; plpris 50 is its
        // price for a product without a lot.
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, rule_okr, "
                                      "plpris) values (?,?,1,3,50)"),
                       {p, QStringLiteral("Продукт %1").arg(p)});
        }
        for (int menuType = 1; menuType <= 2; ++menuType) {
            db.Execute(QStringLiteral("insert into type_menu (id, tname) values (?,?)"),
                       {menuType, QStringLiteral("Меню %1").arg(menuType)});
            db.Execute(QStringLiteral("insert into AvtZak (IDAvt, id_storge, id_type_menu, day) "
                                      "values (?,0,?,?)"),
                       {menuType, menuType, kDaysPerMenuType});
            for (int i = 0; i < 3; ++i) {
                // Numbers run on across the menu types: 1 to 3 for the first, 4 to 6 for the
                // second.
                const int eaterType = (menuType - 1) * 3 + i + 1;
                db.Execute(QStringLiteral("insert into type_eating (id, shname, status, "
                                          "id_type_menu) values (?,?,-1,?)"),
                           {eaterType, QStringLiteral("Тип %1").arg(eaterType), menuType});
                db.Execute(QStringLiteral("insert into AvtZak_Point (IDAvt, id_type_eating, kol) "
                                          "values (?,?,?)"),
                           {menuType, eaterType, kEaterCounts[i]});
            }
            for (int d = 1; d <= kDaysPerMenuType; ++d) {
                // Gives days 1 to 5 to the first menu type and 6 to 10 to the second.
                const int day = (menuType - 1) * kDaysPerMenuType + d;
                db.Execute(
                    QStringLiteral("insert into days (id, dname, id_type_menu) values (?,?,?)"),
                    {day, QStringLiteral("День %1").arg(d), menuType});
                // The same card can be drawn twice for a day. Each row joins separately in NEEDS,
                // so its products are then needed twice.
                for (int dish = 0; dish < kDishesPerDay; ++dish) {
                    db.Execute(QStringLiteral("insert into plan_menu (id_day, id_card_recipes) "
                                              "values (?,?)"),
                               {day, pick(kCards)});
                }
            }
        }
        for (int card = 1; card <= kCards; ++card) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname) values (?,?)"),
                       {card, QStringLiteral("Блюдо %1").arg(card)});
            // An output1 of 100 makes the factor output1 / 100 in NEEDS equal to one, so brutto
            // counts unchanged.
            for (int eaterType = 1; eaterType <= 6; ++eaterType) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?,?,100)"),
                           {card, eaterType});
            }
            // Brutto lies between 5 and 44. For 50 eaters a line of 24 needs 50 * 24 / 1000 = 1.2
            // units. A product drawn twice for one card is summed.
            for (int line = 0; line < 8; ++line) {
                db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, "
                                          "iscard, brutto, netto, iscomment, isvariant) values "
                                          "(?,?,0,?,10,0,0)"),
                           {card, pick(kProducts), pick(40) + 4});
            }
        }
        // Every tenth receipt gets status 0, which keeps its lots out of the balances: 20 receipts
        // with ten lots each, so 200 of the 2,000 lots.
        for (int r = 1; r <= 200; ++r) {
            db.Execute(QStringLiteral("insert into receipt (id, rdate, status) values (?,?,?)"),
                       {r, jet::Value::Date(today.addDays(-pick(300))), r % 10 == 0 ? 0 : -1});
        }
        // Status 0 on the lot itself leaves the decision to its receipt, for both status and date.
        // Receipt and store follow from the lot number: lot 9 goes to receipt 10 and store 2.
        for (int lot = 1; lot <= kLots; ++lot) {
            db.Execute(QStringLiteral("insert into storage (id, id_product, quantity, "
                                      "id_ed_izmer, id_receipt, status, IDSS, cost) values "
                                      "(?,?,10,1,?,0,?,?)"),
                       {lot, pick(kProducts), (lot % 200) + 1, lot % 2 + 1, pick(90) + 10});
        }
        // Every seventh document gets status 0, so its lines are not subtracted from any lot. An
        // expense and a write-off document of the same number share date and status.
        for (int d = 1; d <= 500; ++d) {
            const jet::Value date = jet::Value::Date(today.addDays(-pick(300)));
            const int status = d % 7 == 0 ? 0 : -1;
            db.Execute(
                QStringLiteral("insert into expence_docum (id, ddate, status) values (?,?,?)"),
                {d, date, status});
            db.Execute(QStringLiteral("insert into spisanie (id, wdate, status) values (?,?,?)"),
                       {d, date, status});
        }
        // Quantities are 0.25, 0.5, 0.75 or 1, all exact in binary, so summing them adds no
        // rounding error.
        for (int line = 0; line < kExpenseLines + kWriteOffLines; ++line) {
            db.Execute(line < kExpenseLines
                           ? QStringLiteral("insert into expense (id_storage, quantity, "
                                            "id_expence_docum) values (?,?,?)")
                           : QStringLiteral("insert into spisanie_point (id_storage, quantity, "
                                            "id_spisanie) values (?,?,?)"),
                       {pick(kLots), 0.25 * pick(4), pick(500)});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

using Shortfalls = std::map<int, double>;

Shortfalls RunByProgram(jet::Database& db) {
    // The first port answers with the first day offered, which needs a non-empty list; the
    // hand-written run takes min(id) for the same purpose. The second port ignores its argument.
    const OrderRunPorts ports{[](const OrderDayChoice& choice) -> std::optional<std::int32_t> {
                                  return choice.days.front().id;
                              },
                              [](std::int32_t) {}};
    RunAutoOrder(db, ports, QDate::currentDate());
    Shortfalls shortfalls;
    // A product can have a row for each menu type that is short of it, so the rows are summed
    // before comparing.
    jet::Recordset rows = db.OpenRecordset(
        QStringLiteral("select id_product, sum(quantity) as q from VREM_TAB group by id_product"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        shortfalls[rows.value(0).toInt()] = rows.value(1).toDouble();
    }
    return shortfalls;
}

// Prepares and steps once, so sql must be a single statement that returns no rows needed by the
// caller. A repeated ?1 is one parameter, so one bind fills every place; statements without
// parameters ignore today.
void Exec(sqlite3* handle, const char* sql, double today = 0) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    if (sqlite3_bind_parameter_count(statement) > 0) {
        sqlite3_bind_double(statement, 1, today);
    }
    sqlite3_step(statement);
    sqlite3_finalize(statement);
}

// Each lot's balance up to the end of ?1 in its store, in its unit.
#define LOT_BALANCES                                                                        \
    "SELECT s.id_product AS p, s.IDSS AS st, e.id AS u, e.koef AS k, s.quantity - "         \
    "IFNULL(x.r, 0) - IFNULL(w.s, 0) AS q FROM storage s JOIN storages ss ON "              \
    "ss.IDSS=s.IDSS JOIN ed_izmer e ON e.id=s.id_ed_izmer JOIN products pr ON "             \
    "pr.id=s.id_product LEFT JOIN receipt r ON r.id=s.id_receipt LEFT JOIN (SELECT "        \
    "x.id_storage, SUM(x.quantity) AS r FROM expense x JOIN expence_docum d ON "            \
    "d.id=x.id_expence_docum WHERE d.status=-1 AND d.ddate<?1 GROUP BY x.id_storage) x ON " \
    "x.id_storage=s.id LEFT JOIN (SELECT w.id_storage, SUM(w.quantity) AS s FROM "          \
    "spisanie_point w JOIN spisanie h ON h.id=w.id_spisanie WHERE h.status=-1 AND "         \
    "h.wdate<?1 GROUP BY w.id_storage) w ON w.id_storage=s.id WHERE (CASE WHEN "            \
    "s.status=-1 THEN s.status ELSE r.status END)=-1 AND (CASE WHEN s.status=-1 THEN "      \
    "IFNULL(s.rddate, 32874) ELSE r.rdate END)<?1"

// Each menu type's need of each product over all its days, in the product's unit.
#define NEEDS                                                                                  \
    "SELECT a.id_type_menu AS m, r.id_product AS p, pe.id AS u, pe.koef AS k, pr.pname AS n, " \
    "SUM(ROUND(ap.kol * ROUND(r.brutto * o.output1 / 100.0, 2) / pe.koef, 2)) AS q FROM "      \
    "AvtZak a JOIN AvtZak_Point ap ON ap.IDAvt=a.IDAvt JOIN type_eating t ON "                 \
    "t.id=ap.id_type_eating AND t.status=-1 JOIN days dd ON dd.id_type_menu=a.id_type_menu "   \
    "JOIN plan_menu pm ON pm.id_day=dd.id JOIN recipes r ON "                                  \
    "r.id_card_recipes=pm.id_card_recipes AND r.iscard=0 AND r.iscomment<>-1 AND "             \
    "r.isvariant<>-1 JOIN output o ON o.id_card_recipe=pm.id_card_recipes AND "                \
    "o.id_type_eating=t.id JOIN products pr ON pr.id=r.id_product JOIN ed_izmer pe ON "        \
    "pe.id=pr.id_ed_izmer GROUP BY a.id_type_menu, r.id_product"

// Both menu types order for every store and all their days: the first sets its needs against
// the balances of all stores, the second against what the first left (nothing of a product
// the first was short of). The run's work tables and the order are written as the program
// writes them, in one transaction: the balances per product and store, each menu type's needs,
// the shortfalls, the order's lines at each product's latest lot price, its menu types and
// its sum; the shortfalls are then read back. Differences within binary noise count as none,
// as the run's single-precision work tables make them.
Shortfalls RunBySqlite(jet::Database& db) {
    // The handle still belongs to db and is not closed here. Using the same connection lets both
    // runs work on the same tables.
    sqlite3* h = db.handle();
    const double today = jet::DateToSerial(QDate::currentDate());
    // The balances compare with < ?1, so passing the start of tomorrow includes everything dated
    // today, whatever its time.
    const double tomorrow = today + 1;
    Exec(h, "BEGIN");
    for (const char* table : {"VREM_TAB", "VREM_OS", "VREM_TAB_KOL"}) {
        Exec(h, (std::string("DELETE FROM ") + table).c_str());
    }
    // Lots are summed per store and product, then multiplied by koef: balances of 4.25 and 3.5
    // give 7.75, stored as 7750. The shortfall query divides by koef again.
    Exec(h,
         "INSERT INTO VREM_OS (pid, idss, pname, osted, bolll, koef) SELECT l.p, l.st, "
         "pr.pname, ROUND(ROUND(SUM(l.q), 3) * l.k, CASE WHEN pr.rule_okr>0 THEN pr.rule_okr-1 "
         "ELSE 2 END), 0, l.k FROM (" LOT_BALANCES
         ") l JOIN products pr ON pr.id=l.p GROUP BY "
         "l.st, l.u, l.p",
         tomorrow);
    // A temporary table lasts as long as the connection, so later runs find it already there with
    // the previous needs, which the next statement removes.
    Exec(h,
         "CREATE TEMP TABLE IF NOT EXISTS hand_needs (m INTEGER, p INTEGER, u INTEGER, k REAL, n "
         "TEXT, q REAL)");
    Exec(h, "DELETE FROM hand_needs");
    Exec(h, "INSERT INTO hand_needs " NEEDS);
    // VREM_TAB_KOL holds one menu type at a time and ends with the second. The shortfalls are
    // computed from hand_needs, not from this table.
    for (const char* menuType : {"1", "2"}) {
        Exec(h, "DELETE FROM VREM_TAB_KOL");
        Exec(h, (std::string("INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid, idss_verm) "
                             "SELECT p, n, q, k, u, 0 FROM hand_needs WHERE m=") +
                 menuType)
                    .c_str());
    }
    // With 7.75 available and needs of 10 and 3, the first menu type is short 2.25 and leaves 0,
    // so the second is short 3. With needs of 5 and 3, 2.75 is left and only the second is short,
    // by 0.25. A product the first does not use has a null need1 and passes on its whole balance.
    Exec(h,
         "INSERT INTO VREM_TAB (id_product, id_ed_izmer, quantity, idss) "
         "WITH av AS (SELECT pr.id AS p, pr.id_ed_izmer AS u, IFNULL((SELECT SUM(o.osted) FROM "
         "VREM_OS o WHERE o.pid=pr.id), 0) * 1.0 / pe.koef AS avail, n.q AS need1 FROM products pr "
         "JOIN ed_izmer pe ON pe.id=pr.id_ed_izmer LEFT JOIN hand_needs n ON n.p=pr.id AND "
         "n.m=1), lft AS (SELECT p, u, avail, need1, CASE WHEN need1 IS NULL THEN avail WHEN "
         "need1 - avail > 1e-9 THEN 0 ELSE avail - need1 END AS left1 FROM av) "
         "SELECT p, u, need1 - avail, 0 FROM lft WHERE need1 - avail > 1e-9 "
         "UNION ALL SELECT l.p, l.u, n.q - l.left1, 0 FROM lft l JOIN hand_needs n ON n.p=l.p "
         "AND n.m=2 WHERE n.q - l.left1 > 1e-9");
    // Has to follow the shortfall insert, which reads osted and fills the VREM_TAB list used here.
    // It clears a short product in every store.
    Exec(h, "UPDATE VREM_OS SET osted=0, bolll=-1 WHERE pid IN (SELECT id_product FROM VREM_TAB)");
    // The order starts with a sum of 0 because its lines need its id first; the sum is filled in
    // at the end.
    Exec(h, "INSERT INTO orders (odate, \"SUM\", \"№docum\", status) VALUES (?1, 0, '1', -1)",
         today);
    // Read before the next insert, which would replace the last rowid.
    const auto order = std::to_string(sqlite3_last_insert_rowid(h));
    // The price comes from the lot with the latest date, ties going to date_realization and then
    // the higher id; the lot's receipt status is not checked. Shortfalls of 2.25 and 3 for one
    // product become one line of 5.25, since idss is 0 in each row.
    Exec(h, ("INSERT INTO order_point (id_product, id_orders, id_ed_izmer, cost, IDSS, quantity, "
             "quantity1) SELECT v.id_product, " +
             order +
             ", v.id_ed_izmer, IFNULL((SELECT s.cost FROM storage s LEFT JOIN receipt r ON "
             "r.id=s.id_receipt WHERE s.id_product=v.id_product ORDER BY CASE WHEN s.status=-1 "
             "THEN IFNULL(s.rddate, 32874) ELSE r.rdate END DESC, s.date_realization DESC, s.id "
             "DESC LIMIT 1), pr.plpris), v.idss, ROUND(SUM(v.quantity), CASE WHEN pr.rule_okr>0 "
             "THEN pr.rule_okr-1 ELSE 2 END), ROUND(SUM(v.quantity), CASE WHEN pr.rule_okr>0 "
             "THEN pr.rule_okr-1 ELSE 2 END) FROM VREM_TAB v JOIN products pr ON "
             "pr.id=v.id_product GROUP BY v.id_product, v.idss")
                .c_str());
    // Stores the lowest day id of each menu type, here 1 and 6.
    Exec(h, ("INSERT INTO ZAKAZ (id_type_menu, id_day, id_orders) SELECT id_type_menu, min(id), " +
             order + " FROM days GROUP BY id_type_menu")
                .c_str());
    Exec(h, ("UPDATE orders SET \"SUM\"=(SELECT SUM(cost*quantity) FROM order_point WHERE "
             "id_orders=" +
             order + ") WHERE id=" + order)
                .c_str());
    Exec(h, "COMMIT");
    Shortfalls shortfalls;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(h, "SELECT id_product, SUM(quantity) FROM VREM_TAB GROUP BY id_product", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        shortfalls[sqlite3_column_int(statement, 0)] = sqlite3_column_double(statement, 1);
    }
    sqlite3_finalize(statement);
    return shortfalls;
}

// Compares sizes first, then each product of a in b, and stops at the first difference. The
// messages go to stderr, where "first" means a.
bool Same(const Shortfalls& a, const Shortfalls& b) {
    if (a.size() != b.size()) {
        std::fprintf(stderr, "%zu products against %zu\n", a.size(), b.size());
        for (const auto& [id, value] : a) {
            if (!b.contains(id)) {
                std::fprintf(stderr, "  product %d: %g only in the first\n", id, value);
            }
        }
        return false;
    }
    for (const auto& [id, value] : a) {
        const auto other = b.find(id);
        // The tolerance is 0.0001 for values up to 1 and relative above that: 250 may differ by
        // 0.025. A missing product is printed as NAN.
        if (other == b.end() ||
            std::abs(other->second - value) > 1e-4 * std::max(1.0, std::abs(value))) {
            std::fprintf(stderr, "product %d: %g against %g\n", id, value,
                         other == b.end() ? NAN : other->second);
            return false;
        }
    }
    return true;
}

// Both functions are template arguments, so one body serves both benchmarks.
template <Shortfalls (*Compute)(jet::Database&), Shortfalls (*Reference)(jet::Database&)>
void Run(benchmark::State& state) {
    jet::Database& db = Kindergarten();
    // The comparison runs outside the timed loop. The library may call a benchmark function
    // several times to settle the iteration count, and the check is then repeated.
    const Shortfalls computed = Compute(db);
    if (!Same(computed, Reference(db))) {
        state.SkipWithError("the run and the hand-written query disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Compute(db));
        // Each run starts from the same documents: the order just written goes.
        state.PauseTiming();
        db.Execute(QStringLiteral("delete from order_point"));
        db.Execute(QStringLiteral("delete from ZAKAZ"));
        db.Execute(QStringLiteral("delete from orders"));
        state.ResumeTiming();
    }
    // Reports how many products were short, as a measure of the work done.
    state.counters["products"] = static_cast<double>(computed.size());
}

void BM_OrderRun_Program(benchmark::State& state) {
    Run<RunByProgram, RunBySqlite>(state);
}
void BM_OrderRun_HandWrittenSqlite(benchmark::State& state) {
    // The roles are swapped, so this timing also depends on both ways agreeing.
    Run<RunBySqlite, RunByProgram>(state);
}

}  // namespace

BENCHMARK(BM_OrderRun_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRun_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Comes after the application object, whose constructor on Unix applies the user's locale to
    // the C library.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Builds the data before any benchmark starts, so the calls in Run only fetch the connection.
    Kindergarten();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
