/*
 * Times refreshes of three reference lists, once through the program's layout, source and row-fill
 * functions and once through a single SQLite query with hand-made cells. Both sides read one
 * temporary database, which Collection fills at its first call with values chosen to exercise
 * missing entries, code texts and rounding. ProgramRefresh and HandWritten each turn a list into
 * rows of cell texts. Before its timed loop, each program benchmark compares the two results cell
 * by cell and reports an error at the first difference, so a change to what a list shows must be
 * made on both sides.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "common/app_database.h"
#include "db/open_database.h"
#include "hand_texts.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"
#include "reference/list_layout.h"
#include "reference/master_rows.h"
#include "reference/master_sources.h"

// Refreshes of three reference lists at realistic size, each through the program's list query
// and row fill and against one query written straight for SQLite that gives the same rows:
// technology cards (2,000 cards of one category, 5 vitamins shown), products (10,000 of one
// group) and receipts (20,000, 5,000 of them in the period).

namespace {

constexpr int kCards = 2000;
// kCardsSql spells out one pair of columns and one join for each of the ids 1 to 5, so changing
// this number means changing that query too.
constexpr int kVitamins = 5;
constexpr int kProducts = 10000;
constexpr int kReceipts = 20000;
constexpr int kReceiptsInPeriod = 5000;

// First day of the seven-day period. The set-up, the program's input and the hand-written query
// all take it from here, so they stay in step.
QDate PeriodStart() {
    return QDate(2026, 1, 1);
}

// Builds and fills the database at the first call and afterwards returns the same one. The folder
// is declared before the initializer because the set-up places the home directory, the settings
// and the database file in it.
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
        // Rows that the new database may already hold are cleared from three tables, so that the
        // fixed ids are free and the cards show just the five vitamins added below. Cards,
        // products and receipts then refer to these ids, all of them 1.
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
                // Leaves one or two vitamins out of each card. Card 1 lacks 2 and 5, since 1 + 2
                // and 1 + 5 divide by 3, and has 1, 3 and 4; for vitamin 3 it stores 1.5 and 13.
                // The gaps test how a list shows a vitamin the card does not have.
                if ((c + v) % 3 != 0) {
                    db.Execute(QStringLiteral("insert into card_vitamin (id_card_recipes, "
                                              "id_vitamin, kol, kolpr) values (?, ?, ?, ?)"),
                               {c, v, 0.5 * v, 10 + v});
                }
            }
        }
        // The number in the name is padded to five digits, from 00001 to 10000, so sorting by name
        // gives the same order as sorting by id.
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, "
                                      "id_product_group, protein, fat, time_storage, time_period, "
                                      "rule_okr) values (?, ?, 1, 1, 2, 3, 5, 2, 3)"),
                       {p, QStringLiteral("Продукт %1").arg(p, 5, 10, QLatin1Char('0'))});
        }
        for (int r = 1; r <= kReceipts; ++r) {
            // Receipts 1 to 5000 fall on the seven days from the start, as r % 7 runs from 0 to 6.
            // The others lie 30 to 329 days before it, so none of them touches the period.
            const QDate day = r <= kReceiptsInPeriod ? PeriodStart().addDays(r % 7)
                                                     : PeriodStart().addDays(-30 - r % 300);
            // Dividing by 7 gives sums with long fractions, so the rounding to two places is
            // really tested: receipt 1 has 100.142857 and must show as 100,14.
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

// One whole refresh as the program does it: layouts for the mode, then the source query, then the
// rows read by the master layout. The period is set for all modes and ends on the seventh day, six
// days after the start; chosen is the group or category whose rows are wanted, or empty for a list
// without one.
std::vector<ListRowCells> ProgramRefresh(int mode, std::optional<std::int32_t> chosen) {
    jet::Database& db = Collection();
    const ModeLayouts layouts = BuildModeLayouts(db, mode);
    MasterQueryInput input;
    input.chosenId = chosen;
    input.start = PeriodStart();
    input.end = PeriodStart().addDays(6);
    const QString source = BuildMasterSource(db, mode, input);
    return ReadMasterRows(db, mode, source, layouts.master);
}

using CellRows = std::vector<QStringList>;

// A stored number as the list shows it, empty for Null.
QString NumberCell(sqlite3_stmt* statement, int column) {
    // Goes by the type of the stored value, not of the column, since SQLite may hold an integer in
    // one row and a real number in the next.
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(statement, column));
        default:
            return direct::NumberText(sqlite3_column_double(statement, column));
    }
}

// Steps through one SQLite query and makes every row's list cells as `makeRow` says, behind the
// empty sort-key cell every list row starts with.
template <typename MakeRow>
CellRows HandWritten(const char* sql, MakeRow makeRow) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Collection().handle(), sql, -1, &statement, nullptr);
    CellRows rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList cells;
        // Room for the query's columns and the leading cell; makeRow may join columns, so a row
        // can end up shorter.
        cells.reserve(sqlite3_column_count(statement) + 1);
        // Added before makeRow runs, so makeRow must only append and the query's first column
        // lands in cell 1.
        cells.append(QString());
        makeRow(statement, cells);
        rows.push_back(std::move(cells));
    }
    sqlite3_finalize(statement);
    return rows;
}

// Each vitamin has its own left join, which adds at most one row because the set-up stores a card
// and vitamin pair once. A card without the vitamin is kept, and coalesce turns the missing amount
// into 0. The columns follow the order of the list's cells.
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

// Takes the columns as they come: text is shown unchanged and the rest goes through NumberCell,
// which also makes a Null an empty cell.
CellRows HandWrittenCards() {
    return HandWritten(kCardsSql, [](sqlite3_stmt* statement, QStringList& cells) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            cells.append(sqlite3_column_type(statement, i) == SQLITE_TEXT
                             ? direct::ColumnText(statement, i)
                             : NumberCell(statement, i));
        }
    });
}

constexpr const char* kProductsSql =
    "select p.pname, e.ename, p.schif, p.protein, p.fat, p.carbohyd, p.calories, "
    "p.time_storage, p.time_period, p.rule_okr, p.procNe, p.plpris, p.P_NDS, p.id "
    "from products p join ed_izmer e on e.id = p.id_ed_izmer where p.id_product_group = 1 "
    "order by p.pname";

CellRows HandWrittenProducts() {
    // The position in the list is the stored code, so the order must not change. Position 0 is a
    // filler, as the codes start at 1.
    static const QStringList periods = {QString(),
                                        QStringLiteral("час."),
                                        QStringLiteral("сут."),
                                        QStringLiteral("нед."),
                                        QStringLiteral("мес."),
                                        QStringLiteral("г.")};
    static const QStringList roundings = {
        QString(), QStringLiteral("целых (1)"), QStringLiteral("десятых (1,5)"),
        QStringLiteral("сотых (1,55)"), QStringLiteral("тысячных (1,555)")};
    return HandWritten(kProductsSql, [](sqlite3_stmt* statement, QStringList& cells) {
        for (int i = 0; i < 7; ++i) {
            cells.append(i < 2 ? direct::ColumnText(statement, i) : NumberCell(statement, i));
        }
        // Two columns make one cell here: the set-up's 5 and 2 give "5 сут.". A Null reads as 0,
        // and a code outside 1 to 5 leaves the unit empty but keeps the number and the space.
        const int period = sqlite3_column_int(statement, 8);
        cells.append(NumberCell(statement, 7) + QLatin1Char(' ') +
                     (period >= 1 && period <= 5 ? periods[period] : QString()));
        // The set-up's code 3 gives "сотых (1,55)"; Null or a code outside 1 to 4 gives an empty
        // cell.
        const int rule = sqlite3_column_int(statement, 9);
        cells.append(rule >= 1 && rule <= 4 ? roundings[rule] : QString());
        // Columns 7 to 9 are used up by the two cells above, so the plain numbers go on from 10
        // and end with the id in 13.
        for (int i = 10; i < 14; ++i) {
            cells.append(NumberCell(statement, i));
        }
    });
}

std::string ReceiptsSql() {
    // Dates are compared as day numbers. Both ends are included, so start + 6 is the seventh day,
    // the same end that ProgramRefresh passes.
    const double start = jet::Value::Date(PeriodStart()).toDateSerial();
    return "select r.status, r.rdate, r.rtime, r.\"№docum\", round(r.sum, 2), s.sname, "
           "r.nomerNaklText, r.comment, r.id from receipt r left join supplier s on "
           "s.id = r.id_supplier where r.rdate >= " +
           std::to_string(start) + " and r.rdate <= " + std::to_string(start + 6);
}

CellRows HandWrittenReceipts(const std::string& sql) {
    return HandWritten(sql.c_str(), [](sqlite3_stmt* statement, QStringList& cells) {
        // -1 and 0 have a text and other values give an empty cell. A Null status reads as 0 and
        // so shows like 0.
        const int status = sqlite3_column_int(statement, 0);
        cells.append(status == -1  ? QStringLiteral("Выполнен")
                     : status == 0 ? QStringLiteral("Черновик")
                                   : QString());
        // Date and time are separate columns but share one cell, with a space between them.
        cells.append(direct::DayText(sqlite3_column_double(statement, 1)) + QLatin1Char(' ') +
                     direct::ColumnText(statement, 2));
        cells.append(direct::ColumnText(statement, 3));
        // The sum gets exactly two decimals and then a comma for the point, so 100.14 becomes
        // "100,14". This needs snprintf to write a point, or at least the comma wanted here; 32
        // characters are ample for sums that stay below 3,000.
        char sum[32];
        const int length =
            std::snprintf(sum, sizeof sum, "%.2f", sqlite3_column_double(statement, 4));
        std::replace(sum, sum + length, '.', ',');
        cells.append(QString::fromLatin1(sum, length));
        for (int i = 5; i < 8; ++i) {
            cells.append(direct::ColumnText(statement, i));
        }
        cells.append(NumberCell(statement, 8));
    });
}

// Both sides must show the same cells before either is timed.
void Check(const std::vector<ListRowCells>& program, const CellRows& handWritten,
           benchmark::State& state) {
    // Comparing sizes first keeps the index below within both lists.
    if (program.size() != handWritten.size()) {
        state.SkipWithError("the two refreshes give different numbers of rows");
        return;
    }
    for (std::size_t row = 0; row < program.size(); ++row) {
        // Rows are matched by position, so the two sides must agree on order as well as content.
        if (program[row].cells != handWritten[row]) {
            // The row number is filled in first and the two cell texts together in one call, so a
            // percent sign with a digit inside a cell is not taken for a place to fill.
            const std::string message =
                QStringLiteral("row %1 differs: program [%2], hand-written [%3]")
                    .arg(row)
                    .arg(program[row].cells.join(QLatin1Char('|')),
                         handWritten[row].join(QLatin1Char('|')))
                    .toStdString();
            state.SkipWithError(message.c_str());
            return;
        }
    }
}

void BM_TechCards_Program(benchmark::State& state) {
    // Mode 32 is the card list, and 1 is the meal type that kCardsSql selects. The comparison runs
    // before the loop, so it is not timed; if it reports an error, the loop does not run.
    Check(ProgramRefresh(32, 1), HandWrittenCards(), state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(32, 1));
    }
}
void BM_TechCards_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenCards());
    }
}
void BM_Products_Program(benchmark::State& state) {
    // Mode 12 is the product list, and 1 is the product group named in kProductsSql.
    Check(ProgramRefresh(12, 1), HandWrittenProducts(), state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(12, 1));
    }
}
void BM_Products_HandWrittenSqlite(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenProducts());
    }
}
void BM_Receipts_Program(benchmark::State& state) {
    // Mode 24 is the receipt list. It has no chosen id and is limited by the period alone.
    Check(ProgramRefresh(24, std::nullopt), HandWrittenReceipts(ReceiptsSql()), state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramRefresh(24, std::nullopt));
    }
}
void BM_Receipts_HandWrittenSqlite(benchmark::State& state) {
    // The text is the same for all passes, so it is made once, outside the timed loop.
    const std::string sql = ReceiptsSql();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenReceipts(sql));
    }
}

}  // namespace

BENCHMARK(BM_TechCards_Program)->Unit(benchmark::kMillisecond);
// The hand-written benchmarks make no comparison themselves. When a filter runs one alone, nothing
// has confirmed that its cells match the program's.
BENCHMARK(BM_TechCards_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receipts_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receipts_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Has to follow the application object, whose constructor takes over the system's locale on
    // Unix. std::to_string in ReceiptsSql and snprintf in the receipt cells both write the decimal
    // sign of the current locale, and a comma in the query's numbers would break it.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Fills the database before the benchmarks start, so the long set-up is not part of the first
    // one.
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
