/*
 * Times the program's requirement routines and, for most of them, SQLite statements doing the same
 * work. Master builds one database file, stores a computed requirement in it and closes it; Fresh
 * then makes a new copy of it the application database, which the helpers reach through
 * AppDatabase(). Computing and loading write a working copy into menutr1 and menutr_point1,
 * storing moves such a copy into menutr_point, and refreshing rewrites its balances. HandBalances
 * supplies the stock figures for the hand-written side. The program's compute, load and refresh
 * are checked against that side after their timed loops, and Clear removes the working copies.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/app_database.h"
#include "common/program_values.h"
#include "common/rule_rounding.h"
#include "common/shared_state.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/statistics.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "requirement/balance_refresh.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_cost.h"
#include "requirement/requirement_load.h"
#include "requirement/working_copy.h"

// The menu-requirement of a real day: 10 types of eaters, 40 dishes of 8 products, each with a
// nested card of 3 products that holds another of 3, against 20,000 lots and 200,000 expense
// lines; the day menu's approved requirement was executed by expense 1 (500 lines), which the
// balances leave out. Computing, loading, storing and one window activation's balances, each
// through the program and through SQLite statements written for the purpose that give the same
// lines.

namespace {

// The 2,000 products share the 20,000 lots, ten each, and each lot gets ten of the 200,000 expense
// lines.
constexpr int kProducts = 2000;
constexpr int kLots = 20000;
constexpr int kExpenseLines = 200000;
constexpr int kExpenses = 2000;
constexpr int kBigExpenseLines = 500;
constexpr int kEaterTypes = 10;
constexpr int kDishes = 40;
// Card ids are kept apart by range: dishes from 101, outer cards from 501 and inner cards from
// 601. More than 400 dishes or 100 outer cards would run into the next range.
constexpr int kInnerCards = 5;
constexpr int kOuterCards = 10;
constexpr int kStoredRequirement = 1;

// Owns one prepared statement and finalizes it on destruction, so an instance must not be copied
// and must be gone before its database is closed. Calling it binds the arguments and runs a write;
// Step and the readers walk through a query's rows.
class Statement {
public:
    Statement(sqlite3* handle, const std::string& sql) {
        // A failed prepare prints SQLite's message and leaves the pointer null, which
        // sqlite3_finalize accepts.
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    template <typename... Values>
    void operator()(Values... values) {
        // The fold over the comma operator runs from left to right, so the arguments take
        // placeholders 1, 2, 3 in the order they are written.
        int index = 1;
        (Bind(index++, values), ...);
        sqlite3_step(statement_);
        // Without the reset the next call's bindings would be refused.
        sqlite3_reset(statement_);
    }
    bool Step() { return sqlite3_step(statement_) == SQLITE_ROW; }
    // A NULL reads as 0 here and in Whole; a caller that must tell the two apart asks IsNull
    // first.
    double Number(int column) const { return sqlite3_column_double(statement_, column); }
    int Whole(int column) const { return sqlite3_column_int(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    // Overloading picks the storage type from the C++ argument: an int is bound as an integer, a
    // double as a real.
    void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    void Bind(int index, const char* value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the characters of a temporary string
        // such as std::to_string(e) may be passed.
        sqlite3_bind_text(statement_, index, value, -1, SQLITE_TRANSIENT);
    }
    sqlite3_stmt* statement_ = nullptr;
};

// Runs on whichever database is the application's at the moment. The text may hold several
// statements, as in HandCommit; sqlite3_exec stops at the first that fails, and its message has to
// be released with sqlite3_free.
void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(AppDatabase().handle(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
    }
}

double Serial(const QDate& date) {
    return jet::Value::Date(date).toDateSerial();
}

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Declared here because Master calls it, while its definition relies on HandCompute and HandCommit
// further down.
void StoreComputed();

// The day's file, made once and closed: each benchmark works on its own copy (Fresh).
const QString& Master() {
    static const QString made = [] {
        QTemporaryDir& folder = Folder();
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        // User-scope INI settings created from here on go to the temporary folder, which is why
        // this precedes opening the database.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        // koef is the number of grams in a unit: 1000 for a kilogram, 1 for a gram and 40 for a
        // piece. Types of eaters and menus already present are deleted first, because rows with
        // fixed ids are inserted and their counts must come out as planned.
        for (const char* sql :
             {"delete from type_eating", "delete from type_menu",
              "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
              "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
              "insert into ed_izmer (id, ename, koef) values (3, 'шт', 40)",
              "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
              "insert into eating (id, ename) values (1, 'Завтрак')",
              "insert into eating (id, ename) values (2, 'Обед')",
              "insert into day_menu (id, ddate, id_type_menu, nom, sum) values (1, Date(), 1, "
              "'1', 100)",
              "insert into menutr (idm, status, id_ex, nom_m) values (1, -1, 1, '1')",
              "insert into menutm (idm, id_day_menu, idskl) values (1, 1, 0)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        sqlite3* h = db.handle();
        // Dates are set relative to today, as the balances are also taken up to today; fixed dates
        // would make the figures depend on when the benchmark runs.
        const QDate today = QDate::currentDate();
        {
            // The statements live in a block of their own, so they are finalized at its end, ahead
            // of the commit and of closing the database.
            Statement eater(h,
                            "insert into type_eating (id, ename, shname, status, id_type_menu) "
                            "values (?, ?, ?, -1, 1)");
            for (int t = 1; t <= kEaterTypes; ++t) {
                const std::string name = "Тип " + std::to_string(t);
                eater(t, name.c_str(), name.c_str());
            }
            Statement product(h,
                              "insert into products (id, pname, id_ed_izmer, rule_okr) values "
                              "(?, ?, ?, ?)");
            for (int p = 1; p <= kProducts; ++p) {
                // Adding 100000 gives the names equal length, so sorting by name follows the ids.
                const std::string name = "Продукт " + std::to_string(100000 + p);
                // Each 50th product is counted in pieces, the others in kilograms. p % 5 goes
                // through the rounding rules 0 to 4, so HandCompute's choice of decimals meets
                // each of them.
                product(p, name.c_str(), p % 50 == 0 ? 3 : 1, p % 5);
            }
            // Lots in kilograms, every seventh in grams; half of them in a second store.
            Statement lot(h,
                          "insert into storage (id, id_product, id_ed_izmer, quantity, status, "
                          "IDSS, rddate) values (?, ?, ?, ?, -1, ?, ?)");
            for (int l = 1; l <= kLots; ++l) {
                const bool grams = l % 7 == 0;
                // Product 8, for example, has lot 7 with 2,507 g and lot 2007 with 28.5 kg, so its
                // balance has to add up different units. The lots date from 1 to 300 days ago.
                lot(l, 1 + l % kProducts,
                    grams                           ? 2
                    : (1 + l % kProducts) % 50 == 0 ? 3
                                                    : 1,
                    grams ? 2500.0 + l % 100 : 25.0 + l % 10 * 0.5, 1 + l % 2,
                    Serial(today.addDays(-(l % 300) - 1)));
            }
            Statement document(h,
                               "insert into expence_docum (id, ddate, status, \"№docum\") "
                               "values (?, ?, -1, ?)");
            for (int e = 1; e <= kExpenses; ++e) {
                // Dates run from today back to 199 days ago; expense 1 falls on yesterday.
                document(e, Serial(today.addDays(-(e % 200))), std::to_string(e).c_str());
            }
            Statement line(h,
                           "insert into expense (id_storage, quantity, id_expence_docum) values "
                           "(?, ?, ?)");
            for (int x = 1; x <= kExpenseLines; ++x) {
                // The first 500 lines go to expense 1 and the rest in turn to documents 2 to 2000,
                // about 100 each.
                const int doc =
                    x <= kBigExpenseLines ? 1 : 2 + (x - kBigExpenseLines) % (kExpenses - 1);
                // 7 and 20,000 have no common factor, so the lines pass through all lots before
                // one repeats, ten lines to a lot. Ten lines take at most 7.5 units, well under
                // the 25 or more in a lot, so no lot goes negative.
                line(1 + (x * 7) % kLots, 0.25 * (1 + x % 3), doc);
            }
            Statement card(h, "insert into card_recipes (id, cname) values (?, ?)");
            Statement recipe(h,
                             "insert into recipes (id_card_recipes, id_product, iscard, brutto, "
                             "netto, iscomment, isvariant) values (?, ?, ?, ?, ?, 0, 0)");
            Statement output(h,
                             "insert into output (id_card_recipe, id_type_eating, output1) "
                             "values (?, ?, ?)");
            for (int n = 0; n < kInnerCards; ++n) {
                card(601 + n, ("Основа " + std::to_string(n)).c_str());
                for (int i = 0; i < 3; ++i) {
                    recipe(601 + n, 1 + (n * 37 + i * 11) % kProducts, 0, 30.0, 25.0);
                }
            }
            for (int n = 0; n < kOuterCards; ++n) {
                card(501 + n, ("Соус " + std::to_string(n)).c_str());
                for (int i = 0; i < 3; ++i) {
                    recipe(501 + n, 1 + (n * 31 + i * 7) % kProducts, 0, 20.0, 16.0);
                }
                // With iscard = -1 the id_product column holds a card's id instead of a product's.
                // This is the second level of nesting; the dishes below point to the outer cards
                // in the same way.
                recipe(501 + n, 601 + n % kInnerCards, -1, 40.0, 40.0);
            }
            Statement point(h,
                            "insert into day_menu_point (id, id_card_recipe, id_day_menu, "
                            "id_eating) values (?, ?, 1, ?)");
            Statement eaters(h,
                             "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                             "quantity) values (?, ?, ?)");
            for (int d = 1; d <= kDishes; ++d) {
                const int id = 100 + d;
                card(id, ("Блюдо " + std::to_string(d)).c_str());
                for (int i = 0; i < 8; ++i) {
                    recipe(id, 1 + (d * 13 + i * 17) % kProducts, 0, 10.0 + i, 8.0 + i);
                }
                recipe(id, 501 + d % kOuterCards, -1, 20.0, 20.0);
                point(d, id, 1 + d % 2);
                for (int t = 1; t <= kEaterTypes; ++t) {
                    // Portions grow from 120 to 300 with the type, and the number of eaters from
                    // 11 to 20, so no two types give the same lines.
                    output(id, t, 100 + 20 * t);
                    eaters(d, t, 10 + t);
                }
            }
        }
        db.CommitTrans();
        // Comes after the commit, when the tables filled above hold their full contents.
        jet::UpdateStatistics(db);
        // Works through AppDatabase(), so it has to run before the file is closed. Closing then
        // leaves a finished file for Fresh to copy.
        StoreComputed();
        CloseAppDatabase();
        return path;
    }();
    return made;
}

// A copy of the day's file of its own for the benchmark about to run, so that none reads what
// another wrote, in whatever order they run.
jet::Database& Fresh() {
    static int copies = 0;
    const QString& master = Master();
    // Master may just have built the file, using the application database to do so, and is
    // therefore asked for first. The previous copy is closed before another takes its place.
    CloseAppDatabase();
    // The names alternate between copy-0 and copy-1, so no more than two copies lie in the folder,
    // and the file removed next is not the one closed a moment ago.
    const QString path = Folder().filePath(QStringLiteral("copy-%1.mdb").arg(copies++ % 2));
    // QFile::copy refuses to overwrite an existing file, so an older copy of this name has to go.
    QFile::remove(path);
    if (!QFile::copy(master, path)) {
        fprintf(stderr, "cannot copy the day's file\n");
        std::exit(1);
    }
    SetAppDatabase(jet::Database::Open(path));
    return AppDatabase();
}

std::string UpTo() {
    // Tomorrow's serial, used as an exclusive bound so that today's documents still count.
    // std::to_string follows the C locale, and a decimal comma would break the SQL this goes into.
    return std::to_string(Serial(QDate::currentDate().addDays(1)));
}

// Each lot's expense before `upTo`, expense 1 left out, from the totals the file keeps per lot,
// as the program reads them: a lot whose last expense is older takes its total (less expense
// 1's lines when that document's date lies within the lot's dates), any other counts its lines.
std::string KeptExpense(const std::string& upTo) {
    // Gives NULL when document 1 is missing or not approved. Neither date test is then true, and
    // nothing is subtracted.
    const std::string excludedDate =
        "(select d.ddate from expence_docum d where d.id = 1 and d.status = -1)";
    // In the day's file the expenses are dated before tomorrow, so lots take the first branch,
    // with coalesce giving 0 for a lot that expense 1 did not touch. The recount serves lots with
    // later documents. A lot whose first expense is not before upTo gives no row, and the left
    // join in HandBalances then counts it as unspent.
    return "select t.id_storage as lot, case when t.last_date < " + upTo +
           " then t.total - case when t.first_date <= " + excludedDate +
           " and t.last_date >= " + excludedDate +
           " then coalesce((select sum(l.quantity) from expense l where l.id_expence_docum = 1 "
           "and l.id_storage = t.id_storage), 0) else 0 end else (select sum(l.quantity) from "
           "expense l join expence_docum d on d.id = l.id_expence_docum where d.status = -1 and "
           "d.ddate < " +
           upTo +
           " and d.id <> 1 and l.id_storage = t.id_storage) end as q from __lot_expense_totals t "
           "where t.first_date < " +
           upTo;
}

// Each lot's write-off before `upTo`, from the kept totals in the same way.
std::string KeptWriteOff(const std::string& upTo) {
    // No document is left out here, so the kept total is used as it stands. A lot without an
    // earlier write-off gives no row.
    return "select t.id_storage as lot, case when t.last_date < " + upTo +
           " then t.total else (select sum(l.quantity) from spisanie_point l join spisanie d on "
           "d.id = l.id_spisanie where d.status = -1 and d.wdate < " +
           upTo +
           " and l.id_storage = t.id_storage) end as q from __lot_writeoff_totals t where "
           "t.first_date < " +
           upTo;
}

// Balance per product in its own unit on today, leaving expense 1 out, in SQLite alone.
std::map<int, double> HandBalances(bool wholeGrams) {
    const std::string upTo = UpTo();
    // The callers differ in rounding: HandCompute takes exact grams and rounds by the product's
    // rule, while HandLoad and HandRefresh take whole grams, so 31,007.4 g becomes 31.007 kg.
    const std::string grams = wholeGrams ? "round(g.g)" : "g.g";
    // A lot with status -1 counts by its own status and date, another by those of its receipt.
    // What is left of each lot is turned into grams by the lot's unit, summed by product and
    // divided by the product's unit: 2,507 g and 28.5 kg make 31,007 g, or 31.007 kg. Expense and
    // write-off are subtracted where above 0; a missing one is NULL and counts as 0.
    Statement rows(
        AppDatabase().handle(),
        "with lots as (select s.id, s.id_product, s.quantity, s.id_ed_izmer from storage s left "
        "join receipt r on r.id = s.id_receipt where (case when s.status = -1 then s.status "
        "else r.status end) = -1 and (case when s.status = -1 then coalesce(s.rddate, 32874) "
        "else r.rdate end) < " +
            upTo + "), ex as (" + KeptExpense(upTo) + "), wo as (" + KeptWriteOff(upTo) +
            "), g as (select l.id_product as pid, sum((l.quantity - case "
            "when ex.q > 0 then ex.q else 0 end - case when wo.q > 0 then wo.q else 0 end) * "
            "e.koef) as g from lots l left join ex on ex.lot = l.id left join wo on wo.lot = l.id "
            "join ed_izmer e on e.id = l.id_ed_izmer group by l.id_product) select g.pid, " +
            grams +
            " * 1.0 / e.koef from g join products p on p.id = g.pid join ed_izmer e on e.id = "
            "p.id_ed_izmer");
    std::map<int, double> balances;
    while (rows.Step()) {
        // The sum is NULL if none of the product's lots gives a number. Such a product is left
        // out, like one without lots, and the callers take 0 for it.
        if (!rows.IsNull(1)) {
            balances[rows.Whole(0)] = rows.Number(1);
        }
    }
    return balances;
}

int HandHeader(sqlite3* h, double cost) {
    // Copies day menu 1 into a new working header, numbered one above the highest nk, or 1 in an
    // empty table. Both inserts run inside the transaction that the caller has begun.
    Statement header(h,
                     "insert into menutr1 (\"date\", stoim, status, id_ex, date_m, nom_m, nk) "
                     "select ddate, ?, 0, 0, ddate, nom, coalesce((select max(nk) from menutr1), "
                     "0) + 1 from day_menu where id = 1");
    header(cost);
    // Has to be read before the next insert, which may change it.
    const int copy = static_cast<int>(sqlite3_last_insert_rowid(h));
    Statement link(h, "insert into menutm1 (idm1, id_day_menu, idskl) values (?, 1, 0)");
    link(copy);
    return copy;
}

// A working copy of day menu 1 computed by SQLite: the dishes' products through their nested
// cards by a recursive query, rounded by each product's rule.
int HandCompute() {
    sqlite3* h = AppDatabase().handle();
    // Fetched for all products at once, so a line costs a map lookup instead of a query of its
    // own.
    const std::map<int, double> balances = HandBalances(false);
    // walk follows nested cards, scaling by netto per 100 g, and portion sums the products met at
    // each level. Dish 101 weighs 120 g for type 1: its outer card 502 has netto 20, so 24 g, and
    // inner card 602 netto 40, so 9.6 g; a product there with brutto 30 comes to 2.88 g. union all
    // keeps a card reached by two paths, so both amounts count.
    Statement lines(
        h,
        "with recursive dish(card, tid, grams) as (select distinct d.id_card_recipe, "
        "q.id_type_eating, o.output1 from day_menu_point d join quantity_eating q on "
        "q.id_day_menu_point = d.id join output o on o.id_card_recipe = d.id_card_recipe and "
        "o.id_type_eating = q.id_type_eating where d.id_day_menu = 1 and q.quantity > 0), "
        "walk(top, tid, card, grams) as (select card, tid, card, grams from dish union all "
        "select w.top, w.tid, r.id_product, r.netto * w.grams / 100.0 from walk w join recipes r "
        "on r.id_card_recipes = w.card and r.iscard = -1 and r.iscomment <> -1 and r.isvariant "
        "<> -1), portion as (select w.top, w.tid, r.id_product as pid, sum(r.brutto * w.grams "
        "/ 100.0) as ww, sum(r.netto * w.grams / 100.0) as nn from walk w join recipes r on "
        "r.id_card_recipes = w.card and r.iscard = 0 and r.iscomment <> -1 and r.isvariant <> "
        "-1 group by w.top, w.tid, r.id_product) select d.id_card_recipe, q.id_type_eating, "
        "d.id_eating, q.quantity, p.pid, p.ww, p.nn, pr.rule_okr, e.koef, o.output1 from "
        "day_menu_point d join quantity_eating q on q.id_day_menu_point = d.id join output o on "
        "o.id_card_recipe = d.id_card_recipe and o.id_type_eating = q.id_type_eating join "
        "portion p on p.top = d.id_card_recipe and p.tid = q.id_type_eating join products pr "
        "on pr.id = p.pid join ed_izmer e on e.id = pr.id_ed_izmer where d.id_day_menu = 1 "
        "and q.quantity > 0 order by d.id, q.id, pr.pname");
    // One transaction takes in the header and all lines, instead of a commit for each insert.
    Exec("BEGIN");
    const int copy = HandHeader(h, 100);
    Statement insert(h,
                     "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, "
                     "id_card, kol, kolN, kolv, kolNv, output, ost) values (?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?)");
    while (lines.Step()) {
        const int rule = lines.Whole(7);
        // Rule 0 gives three decimals, and rules 1 to 4 give 0 to 3.
        const int decimals = rule == 0 ? 3 : rule - 1;
        const double factor = std::nearbyint(lines.Number(8));
        const double eaters = lines.Number(3);
        const double ww = lines.Number(5);
        const double nn = lines.Number(6);
        const auto balance = balances.find(lines.Whole(4));
        // kol and kolN are for one eater, in grams; kolv and kolNv are for all of them, in the
        // product's unit. The latter start from unrounded grams, so that a rounding error is not
        // multiplied by the eaters. Product 14 in dish 101 is 12 g for type 1, and 12 * 11 eaters
        // / 1000 gives 0.132 kg.
        insert(copy, lines.Whole(4), lines.Whole(1), lines.Whole(2), lines.Whole(0),
               RoundByRule(ww, decimals), RoundByRule(nn, decimals),
               RoundByRule(ww * eaters / factor, decimals),
               RoundByRule(nn * eaters / factor, decimals), lines.Whole(9),
               balance == balances.end() ? 0.0 : jet::RoundHalfEven(balance->second, decimals));
    }
    Exec("COMMIT");
    return copy;
}

int HandLoad() {
    sqlite3* h = AppDatabase().handle();
    // The balance is the one figure worked out anew when loading; quantities and outputs are taken
    // over from the stored lines.
    const std::map<int, double> balances = HandBalances(true);
    Exec("BEGIN");
    const int copy = HandHeader(h, 100);
    // Reading by idmp keeps the lines in the order they were stored. kolN and kolNv may be NULL,
    // which becomes 0 in the working copy.
    Statement lines(h,
                    "select id_product, id_type_eating, id_eating, id_card, kol, kolv, output, "
                    "coalesce(kolN, 0), coalesce(kolNv, 0) from menutr_point where idm = " +
                        std::to_string(kStoredRequirement) + " order by idmp");
    Statement insert(h,
                     "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, "
                     "id_card, kol, kolv, output, kolN, kolNv, ost) values (?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?)");
    while (lines.Step()) {
        const auto balance = balances.find(lines.Whole(0));
        insert(copy, lines.Whole(0), lines.Whole(1), lines.Whole(2), lines.Whole(3),
               lines.Number(4), lines.Number(5), lines.Whole(6), lines.Number(7), lines.Number(8),
               balance == balances.end() ? 0.0 : balance->second);
    }
    Exec("COMMIT");
    return copy;
}

void HandCommit(int copy) {
    const std::string id = std::to_string(kStoredRequirement);
    const std::string working = std::to_string(copy);
    // Replaces the stored lines by delete and insert, so storing the same copy again leaves the
    // same lines and the benchmark can repeat it. Inserting by idmp1 passes the line order on to
    // idmp, which HandLoad sorts by. id_ex comes from the working header, where HandHeader writes
    // 0, and ost is not carried over.
    Exec(
        "BEGIN; update menutr set stoim = 100, status = 0, id_ex = (select id_ex from menutr1 "
        "where idm1 = " +
        working + "), nom_m = (select nom_m from menutr1 where idm1 = " + working +
        "), date_m = (select date_m from menutr1 where idm1 = " + working + ") where idm = " + id +
        "; update menutm set idskl = 0 where idm = " + id +
        "; delete from menutr_point where idm = " + id +
        "; insert into menutr_point (id_product, id_type_eating, id_eating, id_card, kol, kolv, "
        "kolN, kolNv, output, idm) select id_product, id_type_eating, id_eating, id_card, kol, "
        "kolv, kolN, kolNv, output, " +
        id + " from menutr_point1 where idm1 = " + working + " order by idmp1; COMMIT");
}

// Both ways clean up through the same program routine, which the benchmarks call outside the
// measured time.
void Clear(int copy) { ClearTempRequirement(AppDatabase(), copy); }

// Lines, their total to issue and their total balance: the same for both ways.
struct Figures {
    int lines = 0;
    double issue = 0;
    double balance = 0;
};
// An aggregate without group by gives one row even when nothing matches, so the single Step needs
// no check; the sums are then NULL and read as 0.
Figures CopyFigures(int copy) {
    Statement sums(AppDatabase().handle(),
                   "select count(*), sum(kolv), sum(ost) from menutr_point1 where idm1 = " +
                       std::to_string(copy));
    sums.Step();
    return {sums.Whole(0), sums.Number(1), sums.Number(2)};
}
void Compare(benchmark::State& state, const Figures& program, const Figures& hand) {
    // The totals add up many doubles, possibly in a different order, so 0.01 is allowed between
    // them. Zero lines count as a failure, since two empty copies would otherwise agree.
    if (program.lines != hand.lines || std::abs(program.issue - hand.issue) > 0.01 ||
        std::abs(program.balance - hand.balance) > 0.01 || program.lines == 0) {
        state.SkipWithError(("the two ways differ: " + std::to_string(program.lines) + " / " +
                             std::to_string(program.issue) + " / " +
                             std::to_string(program.balance) + " against " +
                             std::to_string(hand.lines) + " / " + std::to_string(hand.issue) +
                             " / " + std::to_string(hand.balance))
                                .c_str());
    }
}

int ProgramCompute() {
    const WorkingCopyResult copy =
        ComputeRequirement(AppDatabase(), {.dayMenuId = 1, .quiet = true});
    // 0 stands for failure. SQLite hands out row ids from 1, so CopyFigures then finds no lines
    // and Compare reports an error.
    return copy.done() ? copy.workingCopyId : 0;
}

int ProgramLoad() {
    const WorkingCopyResult copy =
        LoadRequirement(AppDatabase(), {.dayMenuId = 1, .requirementId = kStoredRequirement});
    return copy.done() ? copy.workingCopyId : 0;
}

// The stored requirement holds the computed lines.
void StoreComputed() {
    // Runs once, on the master file. HandCommit sets the status to 0 and takes id_ex 0 from the
    // working header, which is why both are put back afterwards.
    const int copy = HandCompute();
    HandCommit(copy);
    Clear(copy);
    // Still the approved requirement executed by expense 1.
    Exec("update menutr set status = -1, id_ex = 1 where idm = " +
         std::to_string(kStoredRequirement));
}

void BM_Compute_Program(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, and
    // each call starts from an untouched copy.
    Fresh();
    Figures figures;
    for (auto _ : state) {
        const int copy = ProgramCompute();
        // Summing and clearing stay out of the time. Clearing in each round keeps the working
        // tables from growing as the rounds go on.
        state.PauseTiming();
        figures = CopyFigures(copy);
        Clear(copy);
        state.ResumeTiming();
    }
    // The figures of the last round are checked after timing, against a hand-written copy made in
    // the same file.
    const int hand = HandCompute();
    Compare(state, figures, CopyFigures(hand));
    Clear(hand);
}
void BM_Compute_HandWrittenSqlite(benchmark::State& state) {
    Fresh();
    // The result needs no check here; BM_Compute_Program compares the two ways.
    for (auto _ : state) {
        const int copy = HandCompute();
        state.PauseTiming();
        Clear(copy);
        state.ResumeTiming();
    }
}

void BM_Load_Program(benchmark::State& state) {
    Fresh();
    Figures figures;
    for (auto _ : state) {
        const int copy = ProgramLoad();
        state.PauseTiming();
        // Has to come before Clear, which removes the lines being summed.
        figures = CopyFigures(copy);
        Clear(copy);
        state.ResumeTiming();
    }
    const int hand = HandLoad();
    Compare(state, figures, CopyFigures(hand));
    Clear(hand);
}
void BM_Load_HandWrittenSqlite(benchmark::State& state) {
    Fresh();
    for (auto _ : state) {
        const int copy = HandLoad();
        state.PauseTiming();
        Clear(copy);
        state.ResumeTiming();
    }
}

void BM_Commit_Program(benchmark::State& state) {
    Fresh();
    // One working copy serves all rounds, so computing it is not timed; each round stores it over
    // requirement 1 again.
    const int copy = ProgramCompute();
    for (auto _ : state) {
        RequirementCommit commit{1, copy, kStoredRequirement, 100, false, false, false};
        if (!CommitMenuRequirement(AppDatabase(), commit).done()) {
            state.SkipWithError("not stored");
        }
    }
    Clear(copy);
}
void BM_Commit_HandWrittenSqlite(benchmark::State& state) {
    Fresh();
    // The copy comes from HandCompute, so the program's calculation takes no part in this side.
    const int copy = HandCompute();
    for (auto _ : state) {
        HandCommit(copy);
    }
    Clear(copy);
}

// One activation of a requirement window: every line's balance for all stores.
void HandRefresh(int copy) {
    const std::map<int, double> balances = HandBalances(true);
    sqlite3* h = AppDatabase().handle();
    // The lines are collected before updating, so the select is not walking through menutr_point1
    // while its rows change.
    std::vector<std::pair<int, double>> lines;
    Statement rows(
        h, "select idmp1, id_product from menutr_point1 where idm1 = " + std::to_string(copy));
    while (rows.Step()) {
        const auto balance = balances.find(rows.Whole(1));
        lines.emplace_back(rows.Whole(0), balance == balances.end() ? 0.0 : balance->second);
    }
    Exec("BEGIN");
    Statement update(h, "update menutr_point1 set ost = ? where idmp1 = ?");
    for (const auto& [line, balance] : lines) {
        update(balance, line);
    }
    Exec("COMMIT");
}

void BM_Refresh_Program(benchmark::State& state) {
    Fresh();
    const int copy = ProgramCompute();
    for (auto _ : state) {
        if (!RefreshRequirementBalances(AppDatabase(), {copy, 1, 0, 1}).done()) {
            state.SkipWithError("not refreshed");
        }
    }
    // Read before HandRefresh, which overwrites ost in the same lines. It leaves the line count
    // and the issue alone, so the balance is what this comparison tests.
    const Figures program = CopyFigures(copy);
    HandRefresh(copy);
    Compare(state, program, CopyFigures(copy));
    Clear(copy);
}
void BM_Refresh_HandWrittenSqlite(benchmark::State& state) {
    Fresh();
    const int copy = HandCompute();
    for (auto _ : state) {
        HandRefresh(copy);
    }
    Clear(copy);
}

// What a requirement window does on every activation, without the window: the balances of
// every line, then the sum by the products' planned prices (one cost per dish line and type of
// eaters).
void BM_ActivationAndSum_Program(benchmark::State& state) {
    Fresh();
    // Both updates go to this run's own copy, so the other benchmarks keep their data. Prices run
    // from 10 to 106.
    AppDatabase().Execute(QStringLiteral("update products set plpris = 10 + id mod 97"));
    AppDatabase().Execute(QStringLiteral("update day_menu set filtr = 1 where id = 1"));
    const int copy = ProgramCompute();
    for (auto _ : state) {
        if (!RefreshRequirementBalances(AppDatabase(), {copy, 1, 0, 1}).done()) {
            state.SkipWithError("not refreshed");
        }
        // Works on the copy whose balances were refreshed a moment ago, so one round covers both
        // steps in the order a window takes them.
        const RequirementCost sum = CalcRequirementSum(AppDatabase(), 1, copy, 0);
        if (!sum.value) {
            state.SkipWithError("no sum");
        }
        // Keeps the compiler from dropping the sum as unused.
        benchmark::DoNotOptimize(sum.value);
    }
    Clear(copy);
}

}  // namespace

BENCHMARK(BM_Compute_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compute_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
// Has no hand-written counterpart, so its time stands alone.
BENCHMARK(BM_ActivationAndSum_Program)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Comes after the QCoreApplication, whose constructor may bring in a locale with a decimal
    // comma, and before Master, whose helpers write numbers into SQL text.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Builds the file before the benchmarks start, so that Fresh has just a copy to make.
    Master();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
