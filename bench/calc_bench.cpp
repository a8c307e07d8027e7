/*
 * Fills a temporary database with generated cards, lots and documents, then times two calculations
 * on it: the products of the top cards and the balance of each lot. Both calculations exist twice,
 * once through the program's query layer and once as raw SQLite statements, and each returns a map
 * from id to figure. Run() compares the two maps and times only its first template argument. All
 * rows share the one database that Collection() builds on its first call and registers as the
 * application database, so no calculation may change the data it reads.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <random>

#include "calc/card_expansion.h"
#include "calc/lot_balance.h"
#include "common/app_database.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"

// A collection of realistic size: 300 technology cards nested up to four levels, 500
// products, 2,000 lots, 20,000 expense and write-off lines. Each calculation is timed through
// the program's routine and against one query written straight for SQLite; both give the same
// figures (checked once before timing).

namespace {

// Card ids follow the levels: 1 to 60 are the top cards, 61 to 140 the second level, 141 to 220
// the third and 221 to 300 the last. The expansions start from the first kLevels[0] ids, so the
// top level has to stay first.
constexpr int kLevels[] = {60, 80, 80, 80};  // cards per nesting level
constexpr int kCards = 300;
constexpr int kProducts = 500;
constexpr int kLots = 2000;
constexpr int kExpenseLines = 15000;
constexpr int kWriteOffLines = 5000;

// The statics are initialised in order on the first call: the folder has to exist before the
// lambda builds paths in it, and the lambda runs once however often this is called. The folder
// lives until the process exits, as the open database lies inside it.
jet::Database& Collection() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        // The home folder and the settings path are redirected before the first database call, so
        // that what is read from them afterwards comes from the temporary folder and not from the
        // user's own.
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // A fixed seed makes the draws the same on each run, as the standard fixes the sequence of
        // mt19937. Plain remainders are used on it, while the standard distributions may differ
        // between libraries.
        std::mt19937 random(7);
        // One transaction spans all the inserts; without it each of the more than 20,000
        // statements would be committed on its own.
        db.BeginTrans();
        db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
        db.Execute(
            QStringLiteral("insert into type_eating (id, ename, status) values (1, 'Сад', -1)"));
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(
                QStringLiteral("insert into products (id, pname, id_ed_izmer) values (?,?,1)"),
                {p, QStringLiteral("Продукт %1").arg(p)});
        }
        // `first` and `next` bound the ids of the current level. At level 0 they are 1 and 61, so
        // a nested line there points to 61 + (0 to 79), which is a card of level 1.
        int first = 1;
        for (std::size_t level = 0; level < std::size(kLevels); ++level) {
            const int next = first + kLevels[level];
            for (int card = first; card < next; ++card) {
                db.Execute(QStringLiteral("insert into card_recipes (id, cname) values (?,?)"),
                           {card, QStringLiteral("Блюдо %1").arg(card)});
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, 1, 200)"),
                           {card});
                // Products are drawn with repetition, so one card may list a product twice; the
                // expansions therefore have to add lines up rather than keep one per product. The
                // braces fix the order of the two draws from left to right.
                for (int line = 0; line < 8; ++line) {
                    db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, "
                                              "iscard, brutto, netto, iscomment, isvariant) "
                                              "values (?,?,0,?,?,0,0)"),
                               {card, static_cast<int>(random() % kProducts) + 1,
                                static_cast<int>(random() % 40) + 5, 10});
                }
                // Cards of the last level get no nested lines, and the others point only one level
                // down. The nesting thus has no cycles and the recursive query comes to an end.
                if (level + 1 < std::size(kLevels)) {
                    for (int nested = 0; nested < 2; ++nested) {
                        db.Execute(
                            QStringLiteral("insert into recipes (id_card_recipes, id_product, "
                                           "iscard, brutto, netto, iscomment, isvariant) "
                                           "values (?,?,-1,?,?,0,0)"),
                            {card, next + static_cast<int>(random() % kLevels[level + 1]), 20,
                             static_cast<int>(random() % 40) + 10});
                    }
                }
            }
            first = next;
        }
        const QDate today = QDate::currentDate();
        // Dates run from today back to 299 days ago. Each tenth receipt has status 0, which keeps
        // its lots out of the balance.
        for (int r = 1; r <= 200; ++r) {
            db.Execute(QStringLiteral("insert into receipt (id, rdate, status) values (?,?,?)"),
                       {r, jet::Value::Date(today.addDays(-static_cast<int>(random() % 300))),
                        r % 10 == 0 ? 0 : -1});
        }
        // Lots are dealt evenly, ten to each of the 200 receipts. The 20 receipts with status 0
        // hold 200 lots, so 1,800 of the 2,000 remain in the balance.
        for (int lot = 1; lot <= kLots; ++lot) {
            db.Execute(QStringLiteral("insert into storage (id, id_product, quantity, id_receipt, "
                                      "status, IDSS) values (?,?,?,?,0,1)"),
                       {lot, static_cast<int>(random() % kProducts) + 1, 100, (lot % 200) + 1});
        }
        // An expense document and a write-off with the same number share date and status. Each
        // seventh has status 0, and its lines must not lower a balance.
        for (int d = 1; d <= 500; ++d) {
            const jet::Value date =
                jet::Value::Date(today.addDays(-static_cast<int>(random() % 300)));
            const int status = d % 7 == 0 ? 0 : -1;
            db.Execute(
                QStringLiteral("insert into expence_docum (id, ddate, status) values (?,?,?)"),
                {d, date, status});
            db.Execute(QStringLiteral("insert into spisanie (id, wdate, status) values (?,?,?)"),
                       {d, date, status});
        }
        // The first 15,000 lines go to expenses and the rest to write-offs. Quantities are 0.25 to
        // 2 in quarter steps, which binary floating point holds exactly, so the order of adding
        // does not alter a sum.
        for (int line = 0; line < kExpenseLines + kWriteOffLines; ++line) {
            db.Execute(line < kExpenseLines
                           ? QStringLiteral("insert into expense (id_storage, quantity, "
                                            "id_expence_docum) values (?,?,?)")
                           : QStringLiteral("insert into spisanie_point (id_storage, quantity, "
                                            "id_spisanie) values (?,?,?)"),
                       {static_cast<int>(random() % kLots) + 1, 0.25 * (random() % 8 + 1),
                        static_cast<int>(random() % 500) + 1});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

using Sums = std::map<int, double>;

// Brutto grams per portion of each product of the top cards, through the program's routine.
Sums ExpansionByProgram(jet::Database& db) {
    Sums sums;
    for (int card = 1; card <= kLevels[0]; ++card) {
        // The text is asked for again for each card, as the card id is one of its arguments. One
        // product turns up under many cards, hence the += into a map shared by all of them.
        jet::Recordset rows = db.OpenRecordset(CardProductsSql(db, card, 1, 25));
        for (; !rows.EOF_(); rows.MoveNext()) {
            sums[rows.value(QStringLiteral("id")).toInt()] +=
                rows.value(QStringLiteral("ww")).toDouble();
        }
    }
    return sums;
}

// The same through one recursive query written for SQLite.
Sums ExpansionBySqlite(jet::Database& db) {
    // The walk carries the grams of each card reached. With an output of 200 g, a nested line of
    // netto 30 gives 30*200/100 = 60 g of that card, and its product line of brutto 20 adds
    // 20*60/100 = 12 g. UNION ALL keeps a card reached by two lines twice, as both portions count.
    static const char* const kSql =
        "WITH RECURSIVE walk(card, grams) AS ("
        " SELECT id_card_recipe, output1 FROM output WHERE id_card_recipe=?1 AND id_type_eating=1"
        " UNION ALL SELECT r.id_product, r.netto*w.grams/100.0 FROM recipes r JOIN walk w"
        " ON r.id_card_recipes=w.card WHERE r.iscard=-1 AND r.iscomment=0 AND r.isvariant=0"
        " AND r.id_product<>w.card)"
        " SELECT r.id_product, SUM(r.brutto*w.grams/100.0) FROM walk w JOIN recipes r"
        " ON r.id_card_recipes=w.card JOIN products p ON p.id=r.id_product"
        " WHERE r.iscard=0 AND r.iscomment<>-1 AND r.isvariant<>-1 GROUP BY r.id_product";
    Sums sums;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(), kSql, -1, &statement, nullptr);
    for (int card = 1; card <= kLevels[0]; ++card) {
        sqlite3_bind_int(statement, 1, card);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sums[sqlite3_column_int(statement, 0)] += sqlite3_column_double(statement, 1);
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so
        // without this the next card id would not take effect.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return sums;
}

// Build() has to come before the read, since it sets up the named query that is then opened. The
// name read ends in the same suffix that is given to the chain, so the two must be changed
// together.
Sums BalanceByProgram(jet::Database& db) {
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Bench");
    chain.date = QDate::currentDate();
    chain.Build(db);
    Sums sums;
    jet::Recordset rows = db.OpenRecordset(QStringLiteral("select * from ostatokStorBench"));
    for (; !rows.EOF_(); rows.MoveNext()) {
        sums[rows.value(QStringLiteral("id")).toInt()] =
            rows.value(QStringLiteral("ostatok")).toDouble();
    }
    return sums;
}

// A lot with status -1 counts by its own status and date, another by those of its receipt. SUM
// over no rows is NULL, and IFNULL turns it into 0; otherwise a lot without expenses would lose
// its whole balance.
Sums BalanceBySqlite(jet::Database& db) {
    static const char* const kSql =
        "SELECT s.id, s.quantity"
        " - IFNULL((SELECT SUM(e.quantity) FROM expense e JOIN expence_docum d"
        " ON d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 AND d.ddate<?1), 0)"
        " - IFNULL((SELECT SUM(w.quantity) FROM spisanie_point w JOIN spisanie h"
        " ON h.id=w.id_spisanie WHERE w.id_storage=s.id AND h.status=-1 AND h.wdate<?1), 0)"
        " FROM storage s LEFT JOIN receipt r ON r.id=s.id_receipt"
        " WHERE (CASE WHEN s.status=-1 THEN s.status ELSE r.status END)=-1"
        " AND (CASE WHEN s.status=-1 THEN IFNULL(s.rddate, 32874) ELSE r.rdate END)<?1";
    Sums sums;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(), kSql, -1, &statement, nullptr);
    // The query compares with "less than", so the bound is tomorrow: everything dated today
    // counts, even with a time of day.
    sqlite3_bind_double(statement, 1, jet::DateToSerial(QDate::currentDate().addDays(1)));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        sums[sqlite3_column_int(statement, 0)] = sqlite3_column_double(statement, 1);
    }
    sqlite3_finalize(statement);
    return sums;
}

// With equal sizes and unique keys, finding each id of `a` in `b` proves the same set of ids. The
// tolerance is a thousandth of the value but at least 0.001: 500 may differ by 0.5, and 0.2 by
// 0.001.
bool Same(const Sums& a, const Sums& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [id, value] : a) {
        const auto other = b.find(id);
        if (other == b.end() ||
            std::abs(other->second - value) > 1e-3 * std::max(1.0, std::abs(value))) {
            return false;
        }
    }
    return true;
}

// The comparison comes before the timing loop and is repeated whenever the library calls the
// function again to settle its number of iterations. On a mismatch the row is reported as an error
// and nothing is timed.
template <Sums (*Compute)(jet::Database&), Sums (*Reference)(jet::Database&)>
void Run(benchmark::State& state) {
    jet::Database& db = Collection();
    if (!Same(Compute(db), Reference(db))) {
        state.SkipWithError("the routine and the hand-written query disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Compute(db));
    }
    state.counters["rows"] = static_cast<double>(Compute(db).size());
}

// The two rows of a pair swap the template arguments: both make the same comparison, but each
// times a different side.
void BM_CardExpansion_Program(benchmark::State& state) {
    Run<ExpansionByProgram, ExpansionBySqlite>(state);
}
void BM_CardExpansion_HandWrittenSqlite(benchmark::State& state) {
    Run<ExpansionBySqlite, ExpansionByProgram>(state);
}
void BM_LotBalance_Program(benchmark::State& state) {
    Run<BalanceByProgram, BalanceBySqlite>(state);
}
void BM_LotBalance_HandWrittenSqlite(benchmark::State& state) {
    Run<BalanceBySqlite, BalanceByProgram>(state);
}

}  // namespace

BENCHMARK(BM_CardExpansion_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardExpansion_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotBalance_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotBalance_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

// On Unix the Qt application object sets the process locale from the environment, so the call
// about number formats comes after it. Collection() is called before the rows run to keep the
// building of the data out of their time.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
