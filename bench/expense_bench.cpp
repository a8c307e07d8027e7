/*
 * Times the stock expense of one day and of a whole month, through the program and through
 * hand-written SQLite that makes the same writes. Store builds one temporary database, and
 * MonthExecuted runs the month once by hand, so both sides start from a month already executed.
 * Either way a requirement is loaded into a working copy, its expense is run from that copy, and
 * the copy is cleared. A run replaces the lines of its own document, which is why it can be
 * repeated. After the timing, the program benchmarks let the hand-written side redo the work and
 * compare line counts and totals.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/expense_walk.h"
#include "common/app_database.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "common/shared_state.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/statistics.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"
#include "requirement/working_copy.h"

#include "hand_kept_totals.h"
#include "timed_iterations.h"

// A month of real days: 30 approved menu-requirements, each of 40 dishes of 8 products for 10
// types of eaters, over 20,000 lots of 2,000 products (every seventh lot in grams, every fifth
// with a sale-by date). The expense of the month's last day and the recalculation of the whole
// month, each through the program and through SQLite statements written for the purpose that
// make the same writes: one balance query over the lots, the lots taken in consumption order,
// the lines, the document sum, the work balances and the requirement stored again.

namespace {

constexpr int kProducts = 2000;
constexpr int kLots = 20000;
constexpr int kEaterTypes = 10;
constexpr int kDishes = 40;
constexpr int kProductsPerDish = 8;
constexpr int kDays = 30;

// Owns one prepared statement. Writes go through the call operator, which can be repeated with new
// values; reads go through Step and the column getters, valid while Step returns true.
class Statement {
public:
    // A failed prepare prints SQLite's message and leaves statement_ null, which the destructor's
    // finalize accepts.
    Statement(sqlite3* handle, const std::string& sql) {
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(handle));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Binds the values to the question marks from left to right, steps once, which is enough to
    // complete an insert, and resets the statement for the next call. The argument types pick the
    // Bind overload, so nullptr stores a null and an int stays an integer.
    template <typename... Values>
    void operator()(Values... values) {
        int index = 1;
        (Bind(index++, values), ...);
        sqlite3_step(statement_);
        sqlite3_reset(statement_);
    }
    bool Step() { return sqlite3_step(statement_) == SQLITE_ROW; }
    double Number(int column) const { return sqlite3_column_double(statement_, column); }
    int Whole(int column) const { return sqlite3_column_int(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    void Bind(int index, const char* value) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may pass the c_str() of
        // a temporary.
        sqlite3_bind_text(statement_, index, value, -1, SQLITE_TRANSIENT);
    }
    void Bind(int index, std::nullptr_t) { sqlite3_bind_null(statement_, index); }
    sqlite3_stmt* statement_ = nullptr;
};

// Runs one or several statements separated by semicolons; sqlite3_exec stops at the first that
// fails, and its message is printed and freed here.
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

// Requirement 1 falls 30 days before today and requirement 30 on yesterday, so a higher number is
// always a later day.
QDate DayOf(int requirement) {
    return QDate::currentDate().addDays(requirement - kDays - 1);
}

// Fills the database on the first call only, inside one transaction. Requirement, day menu and
// expense document of one day share the number r, and the hand-written SQL relies on that.
jet::Database& Store() {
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
             {"delete from type_eating", "delete from type_menu", "update inf set VestSkl=0",
              "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
              "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
              "insert into type_menu (id, tname, status) values (1, 'Основное', 2)",
              "insert into eating (id, ename) values (1, 'Завтрак')",
              "insert into eating (id, ename) values (2, 'Обед')"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        sqlite3* h = db.handle();
        const QDate today = QDate::currentDate();
        Statement eater(h,
                        "insert into type_eating (id, ename, shname, status, id_type_menu) "
                        "values (?, ?, ?, -1, 1)");
        for (int t = 1; t <= kEaterTypes; ++t) {
            const std::string name = "Тип " + std::to_string(t);
            eater(t, name.c_str(), name.c_str());
        }
        Statement product(h,
                          "insert into products (id, pname, id_ed_izmer, rule_okr) values "
                          "(?, ?, 1, 4)");
        for (int p = 1; p <= kProducts; ++p) {
            const std::string name = "Продукт " + std::to_string(100000 + p);
            product(p, name.c_str());
        }
        // Opening lots dated before the month; small enough that the month runs some out.
        Statement lot(h,
                      "insert into storage (id, id_product, id_ed_izmer, quantity, cost, status, "
                      "IDSS, rddate, date_realization) values (?, ?, ?, ?, ?, -1, 1, ?, ?)");
        // Product p gets ten lots. Kilogram lots hold 1.0 to 2.8, gram lots 800 to 899, so one
        // product can have lots in both units. Receipt dates lie 40 to 339 days back, before the
        // month's first day.
        for (int l = 1; l <= kLots; ++l) {
            const bool grams = l % 7 == 0;
            const int product = 1 + l % kProducts;
            const int unit = grams ? 2 : 1;
            const double quantity = grams ? 800.0 + l % 100 : 1.0 + l % 10 * 0.2;
            const double cost = 10.0 + l % 13;
            const double received = Serial(today.addDays(-40 - l % 300));
            // Sale-by dates run from today to 55 days ahead. The month ends yesterday, so no lot
            // expires within it, but the dates still affect the order of consumption.
            if (l % 5 == 0) {
                lot(l, product, unit, quantity, cost, received, Serial(today.addDays(l % 60)));
            } else {
                lot(l, product, unit, quantity, cost, received, nullptr);
            }
        }
        Statement card(h, "insert into card_recipes (id, cname, cost) values (?, ?, ?)");
        Statement output(h,
                         "insert into output (id_card_recipe, id_type_eating, output1) "
                         "values (?, ?, ?)");
        for (int d = 1; d <= kDishes; ++d) {
            card(100 + d, ("Блюдо " + std::to_string(d)).c_str(), 20.0 + d);
            for (int t = 1; t <= kEaterTypes; ++t) {
                output(100 + d, t, 100 + 20 * t);
            }
        }
        Statement dayMenu(h,
                          "insert into day_menu (id, ddate, id_type_menu, nom, filtr, status) "
                          "values (?, ?, 1, ?, 1, -1)");
        Statement point(h,
                        "insert into day_menu_point (id, id_card_recipe, id_day_menu, "
                        "id_eating) values (?, ?, ?, ?)");
        Statement eaters(h,
                         "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                         "quantity) values (?, ?, ?)");
        Statement header(h,
                         "insert into menutr (idm, \"date\", status, id_ex, nom_m, date_m, "
                         "stoim) values (?, ?, -1, ?, ?, ?, 0)");
        Statement link(h, "insert into menutm (idm, id_day_menu, idskl) values (?, ?, 0)");
        Statement line(h,
                       "insert into menutr_point (idm, id_product, id_type_eating, id_eating, "
                       "id_card, kol, kolv, output) values (?, ?, ?, ?, ?, ?, ?, ?)");
        Statement document(h,
                           "insert into expence_docum (id, ddate, status, \"№docum\") values "
                           "(?, ?, -1, ?)");
        for (int r = 1; r <= kDays; ++r) {
            const double day = Serial(DayOf(r));
            const std::string number = std::to_string(r);
            dayMenu(r, day, number.c_str());
            header(r, day, r, number.c_str(), day);
            link(r, r);
            document(r, day, number.c_str());
            for (int d = 1; d <= kDishes; ++d) {
                // There are 40 dishes, fewer than 100, so r * 100 + d is unique: day 2, dish 5
                // gives 205.
                const int pointId = r * 100 + d;
                const int meal = 1 + d % 2;
                point(pointId, 100 + d, r, meal);
                for (int t = 1; t <= kEaterTypes; ++t) {
                    const int count = 10 + t;
                    eaters(pointId, t, count);
                    // Eight lines for each dish and type of eaters make 3,200 per requirement and
                    // 96,000 for the month. The products used run from 21 to 850, and the lots of
                    // the others only add to what a full balance query has to read.
                    for (int i = 0; i < kProductsPerDish; ++i) {
                        const int p = 1 + (r * 7 + d * 13 + i * 17) % kProducts;
                        const double grams = 5.0 + i + t;
                        // kolv is the weight for all eaters in kilograms, rounded to whole grams:
                        // 6 g for 11 eaters is 66 g, stored as 0.066.
                        line(r, p, t, meal, 100 + d, grams, std::round(grams * count) / 1000.0,
                             100 + 20 * t);
                    }
                }
            }
        }
        db.CommitTrans();
        jet::UpdateStatistics(db);
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// --- The same work in SQLite alone ---

struct HandLot {
    int id = 0;
    int product = 0;
    double factor = 0;
    int decimals = 0;
    double balance = 0;
};

// Every lot's balance at the end of `date` in its own unit, in consumption order, by one query
// over the totals the file keeps per lot; only lots of `products` (an id list) when given, and
// the lines of expense `excludedDocument` left out when given, as the program reads them.
std::vector<HandLot> HandLots(const QDate& date, const std::string& products = {},
                              int excludedDocument = 0) {
    // The day after, compared with "less than", takes in everything dated on the day itself.
    const std::string upTo = std::to_string(Serial(date.addDays(1)));
    // A lot without expenses or write-offs has a null total after the left join, and the case
    // turns it into 0. Lots whose sale-by date is before the day are left out. SQLite sorts nulls
    // first, so within a product the lots without a sale-by date are consumed before the dated
    // ones. Ordering by product first keeps each product's lots together, which HandExpense
    // depends on.
    Statement rows(
        AppDatabase().handle(),
        "with ex as (" + KeptExpenseSql(upTo, excludedDocument) + "), wo as (" +
            KeptWriteOffSql(upTo) +
            ") select s.id, s.id_product, e.koef, pr.rule_okr, pe.koef, s.quantity - case when "
            "ex.q > 0 then ex.q else 0 end - case when wo.q > 0 then wo.q else 0 end from "
            "storage s left join receipt r on r.id = s.id_receipt join ed_izmer e on e.id = "
            "s.id_ed_izmer join products pr on pr.id = s.id_product join ed_izmer pe on pe.id = "
            "pr.id_ed_izmer left join ex on ex.lot = s.id left join wo on wo.lot = s.id where "
            "(case when s.status = -1 then s.status else r.status end) = -1 and (case when "
            "s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end) < " +
            upTo + (products.empty() ? std::string() : " and s.id_product in (" + products + ")") +
            " and (s.date_realization is null or s.date_realization >= " +
            std::to_string(Serial(date)) +
            ") order by s.id_product, s.date_realization, case when s.status = -1 then "
            "coalesce(s.rddate, 32874) else r.rdate end, s.id");
    std::vector<HandLot> lots;
    while (rows.Step()) {
        HandLot lot;
        lot.id = rows.Whole(0);
        lot.product = rows.Whole(1);
        lot.factor = rows.Number(2);
        lot.decimals = LotDecimals(rows.Whole(3) - 1, lot.factor, rows.Number(4));
        // Rounded in the lot's own unit; HandTake later turns the balance into grams through
        // factor.
        lot.balance = jet::RoundHalfEven(rows.Number(5), lot.decimals);
        lots.push_back(lot);
    }
    return lots;
}

struct HandLine {
    int lot = 0;
    double quantity = 0;
};

// One product's need in grams from its lots [first, last): a lot covering the rest closes the
// need; the rest the lots cannot cover lands on the last one.
void HandTake(std::vector<HandLot>& lots, std::size_t first, std::size_t last, double need,
              std::vector<HandLine>& lines) {
    // Tells after the loop whether the last lot visited was emptied, and so whether the last line
    // belongs to it.
    bool took = false;
    // Need 2,500 g, lots of 1.2 kg and 0.8 kg: the first gives 1.2 and leaves 1,300 g, the second
    // gives 0.8 and leaves 500 g, which is then added to its line to make 1.3. With no need or no
    // lots nothing is written.
    for (std::size_t i = first; i < last && need > 0; ++i) {
        HandLot& lot = lots[i];
        const double available = jet::RoundHalfEven(lot.factor * lot.balance, 3);
        // An empty or overdrawn last lot still takes the whole rest, and its balance goes below
        // zero. Earlier lots in that state are passed over without a line.
        if (need <= available || (available <= 0 && i + 1 == last)) {
            lines.push_back({lot.id, jet::RoundHalfEven(need / lot.factor, lot.decimals)});
            lot.balance = jet::RoundHalfEven((available - need) / lot.factor, lot.decimals);
            return;
        }
        took = available > 0;
        if (took) {
            lines.push_back({lot.id, jet::RoundHalfEven(available / lot.factor, lot.decimals)});
            // The lots are changed in place, so the next type of eaters finds only what this one
            // left.
            lot.balance = 0;
            need -= available;
        }
    }
    // The loop ended with need left over, so the last line is that of the last lot; the rest is
    // converted to that lot's unit. The lot's balance stays at 0.
    if (need > 0 && took) {
        lines.back().quantity += need / lots[last - 1].factor;
    }
}

// The expense of requirement `r` from its working copy `copy`, in one transaction.
void HandExpense(int r, int copy) {
    // The transaction opened here is closed by the COMMIT at the end of the last SQL text, so
    // lines, sums, work balances and the stored requirement change together.
    sqlite3* h = AppDatabase().handle();
    const std::string document = std::to_string(r);
    const std::string working = std::to_string(copy);
    Exec("BEGIN");
    // An ordered map: types of eaters are served by ascending id, and that order decides which
    // lots each of them gets.
    std::map<int, std::unordered_map<int, double>> needs;  // type -> product -> grams
    {
        Statement rows(h,
                       "select m.id_type_eating, m.id_product, sum(m.kolv) * e.koef from "
                       "menutr_point1 m join products p on p.id = m.id_product join ed_izmer e "
                       "on e.id = p.id_ed_izmer where m.idm1 = " +
                           working + " group by m.id_type_eating, m.id_product, e.koef");
        while (rows.Step()) {
            needs[rows.Whole(0)][rows.Whole(1)] = rows.Number(2);
        }
    }
    // The lots of the needed products, the document's own lines left out: they are replaced.
    std::set<int> neededProducts;
    for (const auto& [type, products] : needs) {
        for (const auto& [product, grams] : products) {
            neededProducts.insert(product);
        }
    }
    std::string productList;
    for (const int product : neededProducts) {
        productList += (productList.empty() ? "" : ",") + std::to_string(product);
    }
    // Read before the old lines are deleted; passing r leaves them out of the balances, so
    // repeating the expense starts from the same stock.
    std::vector<HandLot> lots = HandLots(DayOf(r), productList, r);
    Exec("delete from expense where id_expence_docum = " + document);
    Statement insert(h,
                     "insert into expense (id_storage, quantity, id_expence_docum, "
                     "id_type_eating) values (?, ?, ?, ?)");
    // All types draw on the same lots vector, which carries the falling balances from one type to
    // the next.
    for (const auto& [type, products] : needs) {
        std::vector<HandLine> lines;
        // Walks the lots one product at a time: last moves to the first lot of another product.
        // This works only because HandLots sorts by product.
        for (std::size_t first = 0; first < lots.size();) {
            std::size_t last = first;
            while (last < lots.size() && lots[last].product == lots[first].product) {
                ++last;
            }
            const auto need = products.find(lots[first].product);
            if (need != products.end()) {
                HandTake(lots, first, last, need->second, lines);
            }
            first = last;
        }
        for (const HandLine& line : lines) {
            insert(line.lot, line.quantity, r, type);
        }
    }
    // The work table is emptied and refilled with the balance of each lot read for this document,
    // after every type has taken its share; eid holds the lot's id.
    Exec("delete from VREM_TAB_KOL");
    {
        Statement work(h,
                       "insert into VREM_TAB_KOL (pid, pname, kol, koef, eid) select ?, pname, "
                       "?, ?, ? from products where id = ?");
        for (const HandLot& lot : lots) {
            work(lot.product, lot.balance, lot.factor, lot.id, lot.product);
        }
    }
    // Comes after the inserts, as it adds up the new lines. Cost and quantity are both per the
    // lot's own unit, so no conversion is needed.
    Exec(
        "update expence_docum set sum = (select round(sum(s.cost * x.quantity), 3) from "
        "expense x join storage s on s.id = x.id_storage where x.id_expence_docum = " +
        document + ") where id = " + document);
    // The planned dish costs: each dish line's distinct outputs times its eaters.
    Exec(
        "update menutr set stoim = (select round(sum(q.quantity * c.v), 3) from day_menu_point "
        "d join quantity_eating q on q.id_day_menu_point = d.id join (select id_card, "
        "id_type_eating, id_eating, sum(output * cost / 100.0) as v from (select distinct "
        "m.id_card, m.id_type_eating, m.id_eating, m.output, cr.cost from menutr_point1 m join "
        "card_recipes cr on cr.id = m.id_card where m.idm1 = " +
        working +
        ") group by id_card, id_type_eating, id_eating) c on c.id_card = d.id_card_recipe and "
        "c.id_type_eating = q.id_type_eating and c.id_eating = d.id_eating where d.id_day_menu "
        "= " +
        document + "), id_ex = " + document + " where idm = " + document +
        "; delete from menutr_point where idm = " + document +
        "; insert into menutr_point (id_product, id_type_eating, id_eating, id_card, kol, kolv, "
        "kolN, kolNv, output, idm) select id_product, id_type_eating, id_eating, id_card, kol, "
        "kolv, kolN, kolNv, output, " +
        document + " from menutr_point1 where idm1 = " + working + " order by idmp1; COMMIT");
}

// Requirement `r` copied into a new working copy with each product's balance on its day.
int HandLoad(int r) {
    // Loads everything in one transaction and returns the new copy's id, which HandExpense and
    // HandClear need.
    sqlite3* h = AppDatabase().handle();
    std::unordered_map<int, double> balances;
    // Sums the lots of each product in kilograms, whatever unit each lot is kept in: 800 g and 1.2
    // kg make 2.0. No document is left out here, so lines the requirement already has are counted
    // as spent.
    for (const HandLot& lot : HandLots(DayOf(r))) {
        balances[lot.product] += lot.balance * lot.factor / 1000.0;
    }
    Exec(
        "BEGIN; insert into menutr1 (\"date\", stoim, status, id_ex, date_m, nom_m, nk) select "
        "\"date\", stoim, status, id_ex, date_m, nom_m, coalesce((select max(nk) from menutr1), "
        "0) + 1 from menutr where idm = " +
        std::to_string(r));
    // Must be read before the next insert, which would replace the last row id.
    const int copy = static_cast<int>(sqlite3_last_insert_rowid(h));
    Exec("insert into menutm1 (idm1, id_day_menu, idskl) values (" + std::to_string(copy) + ", " +
         std::to_string(r) + ", 0)");
    // Read in stored order, so the copy's lines keep the sequence that HandExpense later writes
    // back.
    Statement lines(h,
                    "select id_product, id_type_eating, id_eating, id_card, kol, kolv, output "
                    "from menutr_point where idm = " +
                        std::to_string(r) + " order by idmp");
    Statement insert(h,
                     "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, "
                     "id_card, kol, kolv, output, kolN, kolNv, ost) values (?, ?, ?, ?, ?, ?, "
                     "?, ?, 0, 0, ?)");
    while (lines.Step()) {
        // A product with no lots has no entry in the map, and the lookup then gives 0 as its
        // balance.
        insert(copy, lines.Whole(0), lines.Whole(1), lines.Whole(2), lines.Whole(3),
               lines.Number(4), lines.Number(5), lines.Whole(6),
               std::round(balances[lines.Whole(0)] * 1000.0) / 1000.0);
    }
    Exec("COMMIT");
    return copy;
}

// Removes the copy's header, menu link and lines. Without it, each pass over the month would leave
// 30 more copies behind.
void HandClear(int copy) {
    const std::string working = std::to_string(copy);
    Exec("BEGIN; delete from menutr1 where idm1 = " + working +
         "; delete from menutm1 where idm1 = " + working +
         "; delete from menutr_point1 where idm1 = " + working + "; COMMIT");
}

// Days go in ascending order because each day's balances depend on the expenses of the days before
// it.
void HandRecalc() {
    for (int r = 1; r <= kDays; ++r) {
        const int copy = HandLoad(r);
        HandExpense(r, copy);
        HandClear(copy);
    }
}

// --- The program ---

int ProgramLoad(int r) {
    // Day menu and requirement have the same number in this database. A load that is not done
    // gives 0 in place of a copy's id.
    const WorkingCopyResult copy =
        LoadRequirement(AppDatabase(), {.dayMenuId = r, .requirementId = r});
    return copy.done() ? copy.workingCopyId : 0;
}

// Why the expense was not done; empty when it was.
std::string ProgramExpense(int r, int copy) {
    RequirementExpense expense{.dayMenuId = r, .workId = copy};
    expense.requirementId = r;
    expense.quiet = true;
    expense.backdated = true;
    const RequirementExpenseOutcome outcome = RunRequirementExpense(AppDatabase(), expense);
    return outcome.result == RequirementExpenseOutcome::Result::Done
               ? std::string()
               : "not executed: " + outcome.failure.toStdString();
}

bool ProgramRecalc() {
    // Questions asked during the recalculation are answered Yes, so no one has to be at the
    // screen. The presenter is declared before the scope that uses it and therefore outlives it.
    ui::RecordingPresenter yes(ui::Answer::Yes);
    ui::ScopedPresenter scope(yes);
    return RecalcBatchConsumption(AppDatabase(), {.fromDate = DayOf(1)}) == RecalcResult::Done;
}

void Clear(int copy) {
    ClearTempRequirement(AppDatabase(), copy);
}

// The month's lines: their number, total quantity and the documents' total.
struct Figures {
    int lines = 0;
    double quantity = 0;
    double sum = 0;
};
// Counts the documents numbered from the given one up; as numbers follow the days, 30 means the
// last day alone. Both queries are aggregates without grouping and return exactly one row, so a
// single Step is enough.
Figures MonthFigures(int from = 1) {
    Statement lines(AppDatabase().handle(),
                    "select count(*), sum(quantity) from expense where id_expence_docum >= " +
                        std::to_string(from));
    lines.Step();
    Statement sums(AppDatabase().handle(),
                   "select sum(sum) from expence_docum where id >= " + std::to_string(from));
    sums.Step();
    return {lines.Whole(0), lines.Number(1), sums.Number(0)};
}
// Line counts must match exactly, while quantities may differ by 0.01 and sums by 0.05, leaving
// room for rounding. Zero lines count as a failure, or two sides that wrote nothing would pass.
void Compare(benchmark::State& state, const Figures& program, const Figures& hand) {
    if (program.lines != hand.lines || std::abs(program.quantity - hand.quantity) > 0.01 ||
        std::abs(program.sum - hand.sum) > 0.05 || program.lines == 0) {
        state.SkipWithError(("the two ways differ: " + std::to_string(program.lines) + " / " +
                             std::to_string(program.quantity) + " / " +
                             std::to_string(program.sum) + " against " +
                             std::to_string(hand.lines) + " / " + std::to_string(hand.quantity) +
                             " / " + std::to_string(hand.sum))
                                .c_str());
    }
    state.counters["lines"] = program.lines;
}

// The month executed once, so the last day's expense sees the lines of the days before.
void MonthExecuted() {
    // Runs once per process, whichever benchmark comes first, and by the hand-written way for both
    // sides, so they start from the same month.
    static const bool executed = [] {
        HandRecalc();
        return true;
    }();
    (void)executed;
}

// The working copy is loaded once, outside the timing, and reused by every iteration. Only the
// expense itself is measured.
void BM_DayExpense_Program(benchmark::State& state) {
    Store();
    MonthExecuted();
    const int copy = ProgramLoad(kDays);
    for (auto _ : state) {
        if (const std::string failure = ProgramExpense(kDays, copy); !failure.empty()) {
            state.SkipWithError(failure.c_str());
            // The loop has to be left after SkipWithError, which does not end it by itself.
            break;
        }
    }
    // The program's figures are read before HandExpense runs, because it replaces the lines of the
    // same document. It works from the same copy, so both sides start from the same needs.
    const Figures program = MonthFigures(kDays);
    HandExpense(kDays, copy);
    Compare(state, program, MonthFigures(kDays));
    Clear(copy);
}
void BM_DayExpense_HandWrittenSqlite(benchmark::State& state) {
    Store();
    MonthExecuted();
    const int copy = HandLoad(kDays);
    for (auto _ : state) {
        HandExpense(kDays, copy);
    }
    HandClear(copy);
}

// Here loading and clearing the working copies is part of the timed work, on both sides.
void BM_MonthRecalc_Program(benchmark::State& state) {
    Store();
    MonthExecuted();
    for (auto _ : state) {
        if (!ProgramRecalc()) {
            state.SkipWithError("not recalculated");
            break;
        }
    }
    // Taken first for the same reason: the hand-written month overwrites all 30 documents.
    const Figures program = MonthFigures();
    HandRecalc();
    Compare(state, program, MonthFigures());
}
void BM_MonthRecalc_HandWrittenSqlite(benchmark::State& state) {
    Store();
    MonthExecuted();
    for (auto _ : state) {
        HandRecalc();
    }
}

}  // namespace

BENCHMARK(BM_DayExpense_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayExpense_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
// A set number of iterations replaces the library's own choice, which would repeat the month until
// enough time had passed.
BENCHMARK(BM_MonthRecalc_Program)->Unit(benchmark::kMillisecond)->Iterations(TimedIterations(2));
BENCHMARK(BM_MonthRecalc_HandWrittenSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(TimedIterations(2));

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Builds the database up front; the benchmarks call Store again, and by then it only returns
    // the open database.
    Store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
