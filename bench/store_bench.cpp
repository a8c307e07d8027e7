/*
 * Times the program's row lists and its selection of expired lots against hand-written SQL on one
 * database, and reports an error for a program case whose answer disagrees with the SQL. Store
 * creates and fills the database on its first call, and both sides take their connection from it.
 * The two benchmarks of a pair share one SQL builder: the hand-written one times it through
 * HandWritten, the program one runs it once after its timed loop as the reference. The column
 * number given to HandWritten must point at the sum in that builder's select list.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "calc/expired_write_off.h"
#include "common/app_database.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/statistics.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "store/document_layouts.h"
#include "store/document_rows.h"

#include "hand_kept_totals.h"

// The rows lists of the store-document editor and the selection of expired lots at realistic
// size, each through the program and against queries written straight for SQLite that give the
// same rows and totals: an expense of 500 lines and a receipt of 500 lots among 20,000 lots and
// 200,000 expense lines; a day menu of 40 dishes for 4 types of eaters by each price basis; the
// expired lots (2,000 of 20,000).

namespace {

// Lots are dealt out by `l % kProducts`, so each product gets exactly ten of them (20,000 /
// 2,000).
constexpr int kProducts = 2000;
constexpr int kLots = 20000;
constexpr int kReceipts = 400;  // 50 lots each; receipt 1 holds 500
// Counted within kLots, not on top of it: lots 1 to 500 go to receipt 1 and the other 19,500 are
// spread over receipts 2 to 400, about 49 each. kBigExpenseLines is taken out of kExpenseLines in
// the same way.
constexpr int kBigReceiptLots = 500;
constexpr int kExpenseLines = 200000;
constexpr int kExpenses = 2000;  // 100 lines each; expense 1 holds 500
constexpr int kBigExpenseLines = 500;
constexpr int kEaterTypes = 4;
constexpr int kDishes = 40;
constexpr int kNestedCards = 5;
// The fill does not read this number. It follows from every tenth lot being past its date (20,000
// / 10), so it has to change together with `l % 10` in Store.
constexpr int kExpired = 2000;

// One statement run on the connection with its values bound, for the bulk rows.
class Insert {
public:
    // Compiles the SQL once; each later call only binds new values and runs it again.
    Insert(sqlite3* handle, const char* sql) {
        sqlite3_prepare_v2(handle, sql, -1, &statement_, nullptr);
    }
    ~Insert() { sqlite3_finalize(statement_); }
    template <typename... Values>
    void operator()(Values... values) {
        // The comma fold runs left to right, so the arguments fill the placeholders in the order
        // written. Pass one value for each `?`: SQLite keeps bindings across a reset, so a
        // placeholder left out would silently take the previous row's value.
        int index = 1;
        (Bind(index++, values), ...);
        sqlite3_step(statement_);
        // Without the reset the next row's binds would be refused, because SQLite does not bind to
        // a statement that has been stepped and not reset.
        sqlite3_reset(statement_);
    }

private:
    // The argument's C++ type picks the overload and with it the bound type: `10 + t` is bound as
    // an integer, `10.0 + i` as a real.
    void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    void Bind(int index, const char* value) {
        // SQLITE_TRANSIENT makes SQLite copy the text. The binding outlives the call, while many
        // callers pass c_str() of a temporary string that is gone by the next statement.
        sqlite3_bind_text(statement_, index, value, -1, SQLITE_TRANSIENT);
    }
    sqlite3_stmt* statement_ = nullptr;
};

// The result is a double, so dates go through Bind's double overload, and UpTo prints them with a
// decimal point.
double Serial(const QDate& date) {
    return jet::Value::Date(date).toDateSerial();
}

// Returns the application's database, filled on the first call: initializing `ready` runs the
// lambda once, and later calls go straight to AppDatabase(). `folder` is declared before it
// because the lambda builds its paths there, and the folder lasts until static objects are
// destroyed at exit.
jet::Database& Store() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        // The environment variable and the settings path are set before anything is opened.
        // QSettings::setPath has no effect on QSettings objects that already exist, so moving it
        // below the opens could leave some on the user's own configuration.
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // One transaction round the whole fill: outside one, SQLite would commit each of the more
        // than 220,000 inserts separately.
        db.BeginTrans();
        // Three tables are emptied first, so that the fixed ids below cannot collide with rows
        // already there and type_eating ends up with exactly kEaterTypes rows. The unit's koef of
        // 1000 is the divisor PriceCte uses to turn a price per kilogram into one per gram.
        for (const char* sql :
             {"delete from storages", "delete from type_eating", "delete from type_menu",
              "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
              "insert into storages (IDSS, name) values (1, 'Основной')",
              "insert into storages (IDSS, name) values (2, 'Овощной')",
              "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
              "insert into eating (id, ename) values (1, 'Завтрак')",
              "insert into eating (id, ename) values (2, 'Обед')",
              "insert into day_menu (id, ddate, id_type_menu, nom) values (1, Date(), 1, '1')"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        // The bulk rows use the database's own connection. The block around them ends before the
        // commit, so each Insert has finalized its statement by then.
        sqlite3* h = db.handle();
        {
            Insert eater(h,
                         "insert into type_eating (id, ename, shname, status, id_type_menu) "
                         "values (?, ?, ?, -1, 1)");
            for (int t = 1; t <= kEaterTypes; ++t) {
                const std::string name = "Тип " + std::to_string(t);
                eater(t, name.c_str(), name.c_str());
            }
            Insert product(h,
                           "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) "
                           "values (?, ?, 1, ?, ?)");
            for (int p = 1; p <= kProducts; ++p) {
                // Adding 100000 gives every name a six-digit number, so ordering by pname is also
                // ordering by product id.
                const std::string name = "Продукт " + std::to_string(100000 + p);
                product(p, name.c_str(), 50.0 + p % 90, p % 4);
            }
            const QDate today = QDate::currentDate();
            Insert receipt(
                h, "insert into receipt (id, rdate, status, \"№docum\") values (?, ?, ?, ?)");
            for (int r = 1; r <= kReceipts; ++r) {
                // Receipts date from 1 to 300 days back, all before the limit UpTo sets. Every
                // seventh has status 0; since the lots below have status 0 themselves, kLotCounts
                // leaves out the lots of those receipts.
                receipt(r, Serial(today.addDays(-(r % 300) - 1)), r % 7 == 0 ? 0 : -1,
                        std::to_string(r).c_str());
            }
            Insert lot(h,
                       "insert into storage (id, id_product, id_ed_izmer, quantity, cost, "
                       "id_receipt, status, IDSS, date_realization, izg) values (?, ?, 1, 10, "
                       "?, ?, 0, ?, ?, 'Завод')");
            for (int l = 1; l <= kLots; ++l) {
                // For l = 501 this gives 2 + 1 % 399 = 3, and for l = 899 it gives 2 + 399 % 399 =
                // 2, so receipt 1 gets no lots beyond its 500.
                const int receiptId =
                    l <= kBigReceiptLots ? 1 : 2 + (l - kBigReceiptLots) % (kReceipts - 1);
                // Every tenth lot is past its sale-by date.
                const int saleBy = l % 10 == 0 ? -(1 + l % 20) : 5 + l % 30;
                lot(l, 1 + l % kProducts, 40.0 + l % 37 + 0.125, receiptId, 1 + l % 2,
                    Serial(today.addDays(saleBy)));
            }
            Insert expenseDoc(h,
                              "insert into expence_docum (id, ddate, status, \"№docum\") "
                              "values (?, ?, -1, ?)");
            for (int e = 1; e <= kExpenses; ++e) {
                expenseDoc(e, Serial(today.addDays(-(e % 200))), std::to_string(e).c_str());
            }
            Insert line(h,
                        "insert into expense (id_storage, quantity, id_expence_docum, "
                        "id_type_eating) values (?, ?, ?, ?)");
            for (int x = 1; x <= kExpenseLines; ++x) {
                const int document =
                    x <= kBigExpenseLines ? 1 : 2 + (x - kBigExpenseLines) % (kExpenses - 1);
                // 7 shares no factor with 20,000, so each run of 20,000 lines touches every lot
                // once and each lot ends up with ten lines. They draw 0.19 to 0.21 in all from a
                // quantity of 10, so no lot is used up by the expenses.
                line(1 + (x * 7) % kLots, 0.01 * (1 + x % 3), document, 1 + x % kEaterTypes);
            }
            // Dishes 101..140: 8 product lines and one nested card (501..505) of 3 lines.
            Insert card(h,
                        "insert into card_recipes (id, cname, number, cost, fat, protein, "
                        "carbohyd, calories, b1, b2, c, ca, fe, id_type_meal) values (?, ?, "
                        "?, ?, 3, 4, 5, 90, 0.1, 0.2, 3, 20, 1, 1)");
            Insert recipe(h,
                          "insert into recipes (id_card_recipes, id_product, iscard, brutto, "
                          "netto, iscomment, isvariant) values (?, ?, ?, ?, ?, 0, 0)");
            Insert output(h,
                          "insert into output (id_card_recipe, id_type_eating, output1) "
                          "values (?, ?, ?)");
            // The nested cards hold product lines only (iscard 0). DayMenuSql opens nested cards
            // one level deep, so a card placed inside one of these would be missing from its cost.
            for (int n = 0; n < kNestedCards; ++n) {
                const std::string name = "Основа " + std::to_string(n);
                card(501 + n, name.c_str(), std::to_string(n).c_str(), 20.0);
                for (int i = 0; i < 3; ++i) {
                    recipe(501 + n, 1 + (n * 31 + i * 7) % kProducts, 0, 30.0, 25.0);
                }
            }
            Insert point(h,
                         "insert into day_menu_point (id, id_card_recipe, id_day_menu, "
                         "id_eating) values (?, ?, 1, ?)");
            Insert eaters(h,
                          "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                          "quantity) values (?, ?, ?)");
            for (int d = 1; d <= kDishes; ++d) {
                const int id = 100 + d;
                const std::string name = "Блюдо " + std::to_string(d);
                card(id, name.c_str(), std::to_string(d).c_str(), 40.0 + d);
                for (int i = 0; i < 8; ++i) {
                    recipe(id, 1 + (d * 13 + i * 17) % kProducts, 0, 10.0 + i, 8.0 + i);
                }
                // With iscard -1 the id_product column holds a card's id instead of a product's.
                // The ids 501 to 505 are also valid product ids, so queries must test iscard
                // before joining.
                recipe(id, 501 + d % kNestedCards, -1, 20.0, 20.0);
                point(d, id, 1 + d % 2);
                // Each dish gets an output and a head count for every type of eaters, and the day
                // menu query joins the two on that type: 40 dishes by 4 types give 160 rows.
                for (int t = 1; t <= kEaterTypes; ++t) {
                    output(id, t, 100 + 20 * t);
                    eaters(d, t, 10 + t);
                }
            }
        }
        db.CommitTrans();
        // The figures the program gathers at every open of a file, so the planner sees these
        // rows as it would in a file opened with them.
        jet::UpdateStatistics(db);
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Steps through one SQLite query, reading every column as text; the rows and the sum of the
// column `sumColumn` (-1: none).
struct HandResult {
    // Only the row count and one sum are kept; Check compares these two and not the rows
    // themselves.
    std::size_t rows = 0;
    double total = 0;
};
HandResult HandWritten(const std::string& sql, int sumColumn) {
    sqlite3_stmt* statement = nullptr;
    // Preparing is part of each call, so the hand-written timings include compiling the SQL. On
    // failure `statement` stays null, the loop below ends at once and the result is empty, which a
    // program case then reports as a difference.
    if (sqlite3_prepare_v2(Store().handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(Store().handle()));
    }
    HandResult result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Reading each column makes SQLite produce its value as text, and DoNotOptimize keeps
            // the compiler from dropping the reads.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        }
        if (sumColumn >= 0) {
            result.total += sqlite3_column_double(statement, sumColumn);
        }
        ++result.rows;
    }
    sqlite3_finalize(statement);
    return result;
}

// Tomorrow's serial, used with `<` so that all of today is included. It is pasted into the SQL as
// a literal.
std::string UpTo() {
    return std::to_string(Serial(QDate::currentDate().addDays(1)));
}

// A lot counts when its own status is -1 or, failing that, when its receipt's is. A lot with
// neither, including one without a receipt, gives 0 or null and is filtered out.
const std::string kLotCounts = "(case when s.status = -1 then s.status else r.status end) = -1";
// Follows the same choice as kLotCounts: a lot that counts by its own status is dated by its own
// rddate, any other by its receipt. Both expressions need the aliases s and r in the query.
const std::string kLotDate =
    "(case when s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end)";

// Column 4, counted from zero, is the line's sum, rounded to 2 places before it is added up.
std::string ExpenseSql() {
    return "select p.pname, x.quantity, e.ename, round(s.cost, 3), round(s.cost * x.quantity, "
           "2), t.shname, coalesce(r.\"№docum\", 'Без № поставки'), st.name, s.id, d.id, x.id "
           "from expense x join expence_docum d on d.id = x.id_expence_docum join storage s on "
           "s.id = x.id_storage join storages st on st.IDSS = s.IDSS join products p on p.id = "
           "s.id_product join ed_izmer e on e.id = s.id_ed_izmer join type_eating t on t.id = "
           "x.id_type_eating left join receipt r on r.id = s.id_receipt where d.id = 1 and "
           "x.quantity > 0 order by p.pname";
}

// Column 9 is the line's sum, here rounded to 3 places. SQLite reads a bare number as a Julian
// day, so adding 2415018.5 shifts a serial counted from 30.12.1899: serial 2 prints as 01.01.1900.
std::string ReceiptSql() {
    return "select p.pname, s.quantity, e.ename, round(s.cost, 3), coalesce(s.temphr, ' '), "
           "strftime('%d.%m.%Y', s.date_realization + 2415018.5), s.date_izg, s.izg, s.nom_sert, "
           "round(s.cost * s.quantity, 3), "
           "coalesce(s.sum_NDS, ' '), st.name, r.id, s.id from storage s join storages st on "
           "st.IDSS = s.IDSS join ed_izmer e on e.id = s.id_ed_izmer join products p on p.id = "
           "s.id_product join receipt r on r.id = s.id_receipt where r.id = 1 order by p.pname";
}

// The price per gram by `basis` of the products of the CTE lines (prod), as a CTE named price
// (pid, st); the latest lots are looked for only among those products, as the program does.
std::string PriceCte(CostBasis basis) {
    if (basis == CostBasis::PlanProductPrices) {
        return "price as (select p.id as pid, p.plpris * 1.0 / e.koef as st from products p join "
               "ed_izmer e on e.id = p.id_ed_izmer)";
    }
    // For each product, `latest` finds the newest lot date and `price` takes the dearest lot of
    // that date, so several lots of one day still give a single row. The filter on `lines` means
    // the caller must define that CTE earlier in the same `with`.
    return "lot as (select s.id_product as pid, s.cost * 1.0 / e.koef as st, " + kLotDate +
           " as dd from storage s left join receipt r on r.id = s.id_receipt join ed_izmer e on "
           "e.id = s.id_ed_izmer where s.id_product in (select prod from lines) and " +
           kLotCounts + " and " + kLotDate + " < " + UpTo() +
           "), latest as (select pid, max(dd) as dd from lot group by pid), price as (select "
           "lot.pid, max(lot.st) as st from lot join latest on latest.pid = lot.pid and "
           "latest.dd = lot.dd group by lot.pid)";
}

// One row per dish and type of eaters, with its portion cost by `basis` and the line's sum.
std::string DayMenuSql(CostBasis basis) {
    // `c.cost` is the card's own cost per 100 of output, while `cost.c` is the sum from the CTE.
    // With the card cost, a dish costing 41 at an output of 120 comes to 41 * 120 / 100 = 49.2.
    const std::string portion = basis == CostBasis::PlanCardCost
                                    ? std::string("c.cost * o.output1 / 100.0")
                                    : std::string("coalesce(cost.c, 0)");
    // The planned card cost needs no product prices.
    const std::string costs =
        basis == CostBasis::PlanCardCost
            ? std::string("with cost as (select 0 as tid, 0 as point, 0 as c)")
            : "with lines as (select o.id_type_eating as tid, dmp.id as point, r.id_product as "
              "prod, "
              "round(r.brutto * o.output1 / 100.0, 2) as br from day_menu_point dmp join "
              "output o on "
              "o.id_card_recipe = dmp.id_card_recipe join recipes r on r.id_card_recipes = "
              "dmp.id_card_recipe where dmp.id_day_menu = 1 and r.iscard = 0 union all select "
              "o.id_type_eating, dmp.id, n.id_product, round(n.brutto * (r.netto * o.output1 / "
              "100.0) / 100.0, 2) from day_menu_point dmp join output o on o.id_card_recipe = "
              "dmp.id_card_recipe join recipes r on r.id_card_recipes = dmp.id_card_recipe and "
              "r.iscard = -1 join recipes n on n.id_card_recipes = r.id_product and n.iscard = "
              "0 "
              "where dmp.id_day_menu = 1), " +
                  PriceCte(basis) +
                  ", cost as (select tid, point, "
                  "round(sum(round(price.st * "
                  "lines.br, 3)), 3) as c from lines left join price on price.pid = lines.prod "
                  "group "
                  "by tid, point)";
    // The sum is taken from the portion cost before its rounding to 2 places: 1.234 for 11 eaters
    // gives 13.57, although the portion shows as 1.23. Multiplying the shown figure would give
    // 13.53 and move the total in column 6.
    return costs +
           " select te.shname, qe.quantity, ee.ename, c.cname || ' №' || c.number, "
           "o.output1, round(" +
           portion + ", 2) as portion, round(qe.quantity * (" + portion +
           "), 2) as summ, round(c.fat * o.output1 / 100, 2), round(c.protein * "
           "o.output1 / 100, 2), round(c.carbohyd * o.output1 / 100, 2), round(c.calories * "
           "o.output1 / 100, 2), round(c.b1 * o.output1 / 100, 3), round(c.b2 * o.output1 / "
           "100, 3), round(c.c * o.output1 / 100, 3), round(c.ca * o.output1 / 100, 3), "
           "round(c.fe * o.output1 / 100, 3), te.id, dmp.id from day_menu_point dmp join "
           "card_recipes c on c.id = dmp.id_card_recipe join output o on o.id_card_recipe = "
           "dmp.id_card_recipe join quantity_eating qe on qe.id_day_menu_point = dmp.id and "
           "qe.id_type_eating = o.id_type_eating join type_eating te on te.id = "
           "qe.id_type_eating join eating ee on ee.id = dmp.id_eating left join cost on cost.tid "
           "= o.id_type_eating and cost.point = dmp.id where dmp.id_day_menu = 1 order by ee.id, "
           "dmp.id";
}

// Each lot's balance from the totals the file keeps, as the program reads them for every lot.
std::string ExpiredSql() {
    const std::string upTo = UpTo();
    // The joins need the columns `lot` and `q` from both CTEs. A lot missing from one of them has
    // a null `q`, which the case turns into 0, as it does a negative total; without that the
    // balance would be null and the lot would drop out.
    return "with ex as (" + KeptExpenseSql(upTo) + "), wo as (" + KeptWriteOffSql(upTo) +
           ") select s.id, s.id_product, p.pname, p.rule_okr, ost from (select s.id, "
           "s.id_product, s.quantity - case when ex.q > 0 then ex.q else 0 end - case when wo.q "
           "> 0 then wo.q else 0 end as ost from storage s join storages st on st.IDSS = s.IDSS "
           "left join receipt r on r.id = s.id_receipt left join ex on ex.lot = s.id left join "
           "wo on wo.lot = s.id where " +
           kLotCounts + " and " + kLotDate + " < " + upTo + " and s.date_realization < " + upTo +
           ") s join products p on p.id = s.id_product where round(ost, 3) > 0 order by p.pname";
}

// The sums may differ by up to 0.01, since adding doubles in another order or precision leaves
// small remainders. Callers run this after the timed loop, so the reference query does not count
// towards the time.
void Check(benchmark::State& state, const DocumentRows& rows, const HandResult& hand) {
    if (rows.rows.size() != hand.rows || std::abs(rows.total - hand.total) > 0.01) {
        state.SkipWithError(("the two fills differ: " + std::to_string(rows.rows.size()) + " / " +
                             std::to_string(rows.total) + " against " + std::to_string(hand.rows) +
                             " / " + std::to_string(hand.total))
                                .c_str());
    }
}

// The layout is built outside the loop, so only listing the rows is timed. Document 1 is the
// expense with 500 lines, the one ExpenseSql selects.
void BM_ExpenseRows_Program(benchmark::State& state) {
    jet::Database& db = Store();
    const StoreDocumentLayout layout = DocumentLayout(22, {"руб.", 0, {}});
    DocumentRows rows;
    for (auto _ : state) {
        rows = ListDocumentRows(db, layout, {1, {}, {}}, StoredRoundingDigits());
        benchmark::DoNotOptimize(rows.rows.size());
    }
    Check(state, rows, HandWritten(ExpenseSql(), 4));
}
void BM_ExpenseRows_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = ExpenseSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql, 4));
    }
}

void BM_ReceiptRows_Program(benchmark::State& state) {
    jet::Database& db = Store();
    const StoreDocumentLayout layout = DocumentLayout(24, {"руб.", 0, {}});
    DocumentRows rows;
    for (auto _ : state) {
        rows = ListDocumentRows(db, layout, {1, {}, {}}, StoredRoundingDigits());
        benchmark::DoNotOptimize(rows.rows.size());
    }
    Check(state, rows, HandWritten(ReceiptSql(), 9));
}
void BM_ReceiptRows_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = ReceiptSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql, 9));
    }
}

// The benchmark's argument is cast to CostBasis and goes to both the program and DayMenuSql, so
// each basis is checked against its own query.
void BM_DayMenuRows_Program(benchmark::State& state) {
    jet::Database& db = Store();
    const auto basis = static_cast<CostBasis>(state.range(0));
    const StoreDocumentLayout layout = DocumentLayout(11, {"руб.", 2, {}});
    DocumentRows rows;
    for (auto _ : state) {
        rows =
            ListDocumentRows(db, layout, {1, basis, QDate::currentDate()}, StoredRoundingDigits());
        benchmark::DoNotOptimize(rows.rows.size());
    }
    Check(state, rows, HandWritten(DayMenuSql(basis), 6));
}
void BM_DayMenuRows_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = DayMenuSql(static_cast<CostBasis>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql, 6));
    }
}

void BM_ExpiredLots_Program(benchmark::State& state) {
    jet::Database& db = Store();
    std::vector<ExpiredLot> lots;
    for (auto _ : state) {
        lots = SelectExpiredLots(db, QStringLiteral("Dok"), QDate::currentDate());
        benchmark::DoNotOptimize(lots.size());
    }
    double balances = 0;
    for (const ExpiredLot& lot : lots) {
        balances += lot.balance;
    }
    const HandResult hand = HandWritten(ExpiredSql(), 4);
    // The lower bound stops two empty or nearly empty selections from passing as equal. It is half
    // of kExpired because lots on receipts with status 0, about one in seven, are rightly left
    // out.
    if (lots.size() != hand.rows || std::abs(balances - hand.total) > 0.01 ||
        lots.size() < kExpired / 2) {
        state.SkipWithError("the two selections differ");
    }
}
void BM_ExpiredLots_HandWrittenSqlite(benchmark::State& state) {
    const std::string sql = ExpiredSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWritten(sql, 4));
    }
}

}  // namespace

BENCHMARK(BM_ExpenseRows_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseRows_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptRows_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptRows_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
// DenseRange(0, 2) runs the case for 0, 1 and 2, one for each price basis; a new basis needs a
// wider range in both lines.
BENCHMARK(BM_DayMenuRows_Program)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayMenuRows_HandWrittenSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpiredLots_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpiredLots_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

// Written out instead of using BENCHMARK_MAIN because the application object and the filled store
// must exist first.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // std::to_string follows the C locale, which QCoreApplication may take from the environment on
    // Unix. A decimal comma would break the literal UpTo puts into the SQL, so this call comes
    // after the application object and before any query.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Fills the store ahead of the runs. Otherwise a hand-written case chosen alone by a filter
    // would do the filling inside its timed loop, through HandWritten.
    Store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
