/*
 * Times the stock checks of an expense line and a write-off line on one lot, and an SQLite query
 * that works out the same available quantity. Collection fills a temporary database once per
 * process, and the benchmarks then share it through AppDatabase. The mode, 22 for an expense line
 * and 25 for a write-off line, picks the check, the card fields and the SQL. ByChecks compares the
 * figure in the check's question with the query's result before its timed loop and skips the
 * benchmark when they differ.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "common/app_database.h"
#include "common/message_box.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"
#include "recordcard/field_layout.h"
#include "recordcard/record_checks.h"

// The stock checks of an expense line and of a write-off line over 2,000 lots and 20,000
// expense and write-off lines, timed through the checks and against the same lot's available
// quantity computed by hand-written SQLite. Both give the same figure (checked once before
// timing, through the quantity the shortage question offers).

namespace {

constexpr int kLots = 2000;
constexpr int kExpenseLines = 10000;
constexpr int kWriteOffLines = 10000;
constexpr int kDocuments = 500;
// At least every fortieth generated line uses this lot, so its sums run over 500 lines or more. It
// must stay within 1..kLots and lead to a receipt whose number is not a multiple of 10, since
// those receipts get status 0.
constexpr int kLot = 17;
// Has to be a multiple of 7, because Collection gives status 0 to just those documents.
constexpr int kDocument = 7;  // not executed: its other lines are taken off the balance

QDate Today() {
    return QDate::currentDate();
}

// The first call creates, fills and publishes the database; later calls pass over the static
// initializer and return the same one.
jet::Database& Collection() {
    // Declared before ready, whose initializer uses it. Being static, the folder stays on disk
    // until the process ends.
    static QTemporaryDir folder;
    static const bool ready = [] {
        // Both paths are redirected before the first open, so code that reads them from then on
        // gets the temporary folder and not the user's own.
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // The fixed seed repeats the same lots, quantities and day offsets on each run; only the
        // calendar dates move, as they count back from today.
        std::mt19937 random(11);
        // One transaction holds all 23,202 inserts, which SQLite would otherwise commit one by
        // one.
        db.BeginTrans();
        db.Execute(
            QStringLiteral("insert into type_eating (id, ename, status) values (1, 'Сад', -1)"));
        for (int r = 1; r <= 200; ++r) {
            // random() is unsigned, so the remainder is cast to int before it is negated. Offsets
            // run from 0 to 299 days back, which keeps every receipt dated today or earlier.
            db.Execute(QStringLiteral("insert into receipt (id, rdate, status) values (?,?,?)"),
                       {r, jet::Value::Date(Today().addDays(-static_cast<int>(random() % 300))),
                        r % 10 == 0 ? 0 : -1});
        }
        for (int lot = 1; lot <= kLots; ++lot) {
            // Lot 17 belongs to receipt 18, approved.
            db.Execute(QStringLiteral("insert into storage (id, id_product, quantity, id_receipt, "
                                      "status, IDSS) values (?,?,1000,?,0,1)"),
                       {lot, lot % 500 + 1, (lot % 200) + 1});
        }
        for (int d = 1; d <= kDocuments; ++d) {
            const jet::Value date =
                jet::Value::Date(Today().addDays(-static_cast<int>(random() % 300)));
            const int status = d % 7 == 0 ? 0 : -1;
            db.Execute(
                QStringLiteral("insert into expence_docum (id, ddate, status) values (?,?,?)"),
                {d, date, status});
            db.Execute(QStringLiteral("insert into spisanie (id, wdate, status) values (?,?,?)"),
                       {d, date, status});
        }
        for (int line = 0; line < kExpenseLines + kWriteOffLines; ++line) {
            const int lot = line % 40 == 0 ? kLot : static_cast<int>(random() % kLots) + 1;
            // Quantities run from 0.25 to 2 in steps of 0.25. Doubles hold these exactly, so the
            // order of summing cannot change a balance.
            db.Execute(
                line < kExpenseLines
                    ? QStringLiteral("insert into expense (id_storage, quantity, "
                                     "id_expence_docum, id_type_eating) values (?,?,?,1)")
                    : QStringLiteral("insert into spisanie_point (id_storage, quantity, "
                                     "id_spisanie) values (?,?,?)"),
                {lot, 0.25 * (random() % 8 + 1), static_cast<int>(random() % kDocuments) + 1});
        }
        // The random lines may never pair lot 17 with document 7, so one such line is added. It
        // gives the mode 22 query at least 1.5 to take off for the document's own lines.
        db.Execute(QStringLiteral("insert into expense (id_storage, quantity, id_expence_docum, "
                                  "id_type_eating) values (?,1.5,?,1)"),
                   {kLot, kDocument});
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Fills the card by position in the layout's rows: 0 is the lot, 2 the quantity and, in mode 22, 3
// the type of eaters. Reordering those rows in BuildFieldLayout means changing the indexes here.
RecordCardState Line(int mode, const QString& quantity) {
    RecordCardState state;
    state.mode = mode;
    state.request.documentId = kDocument;
    state.today = Today();
    state.rowDocumentDate = Today();
    for (const FieldRow& row : BuildFieldLayout(AppDatabase(), mode, {}).rows) {
        CardField field;
        field.row = row;
        state.fields.push_back(field);
    }
    state.fields[0].items = {{QStringLiteral("Лот"), kLot}};
    state.fields[0].listIndex = 0;
    state.fields[2].text = quantity;
    if (mode == 22) {
        state.fields[3].items = {{QStringLiteral("Сад"), 1}};
        state.fields[3].listIndex = 0;
    }
    return state;
}

bool Check(int mode, RecordCardState& line) {
    return mode == 22 ? CheckExpenseLine(AppDatabase(), line).passed
                      : ValidateFields(AppDatabase(), line).passed;
}

// The available quantity the check offers for a line asking for far too much.
double OfferedByCheck(int mode) {
    // The recorded texts are the only way the figure gets out of the check. The presenter is
    // declared before scoped so that it is destroyed after it.
    ui::RecordingPresenter answers(ui::Answer::No);
    ui::ScopedPresenter scoped(answers);
    RecordCardState line = Line(mode, QStringLiteral("1000000"));
    Check(mode, line);
    const QString text = answers.texts().join(QString());
    const QString prefix = QStringLiteral("Доступно: ");
    const int at = text.indexOf(prefix);
    // Takes the first word after the prefix and swaps the decimal comma for a dot, so "437,25"
    // becomes 437.25. Without the prefix the result is -1, which cannot match the non-negative
    // figure ByChecks requires.
    return at < 0 ? -1
                  : text.mid(at + prefix.size())
                        .section(QLatin1Char(' '), 0, 0)
                        .replace(QLatin1Char(','), QLatin1Char('.'))
                        .toDouble();
}

// Starts from the lot's quantity and subtracts approved expenses and write-offs dated up to today.
// A lot with status -1 is judged by its own date, any other by its receipt's status and date. When
// no row qualifies the result is -1.
double AvailableBySqlite(int mode) {
    // Document 7 has status 0, so the approved sums leave its lines out and subtracting them here
    // does not count them twice.
    const QString other = mode == 22 ? QStringLiteral(
                                           " - IFNULL((SELECT SUM(quantity) FROM expense WHERE "
                                           "id_expence_docum=?2 AND id_storage=s.id), 0)")
                                     : QString();
    const QByteArray sql =
        (QStringLiteral(
             "SELECT s.quantity"
             " - IFNULL((SELECT SUM(e.quantity) FROM expense e JOIN expence_docum d"
             " ON d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 AND "
             "d.ddate<?1), 0)"
             " - IFNULL((SELECT SUM(w.quantity) FROM spisanie_point w JOIN spisanie h"
             " ON h.id=w.id_spisanie WHERE w.id_storage=s.id AND h.status=-1 AND h.wdate<?1), 0)") +
         other +
         QStringLiteral(
             " FROM storage s JOIN storages t ON t.IDSS=s.IDSS LEFT JOIN receipt r ON "
             "r.id=s.id_receipt WHERE s.id=?3 AND (CASE WHEN s.status=-1 THEN s.status ELSE "
             "r.status END)=-1 AND (CASE WHEN s.status=-1 THEN IFNULL(s.rddate, 32874) ELSE "
             "r.rdate END)<?1"))
            .toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(AppDatabase().handle(), sql.constData(), -1, &statement, nullptr);
    // The bound is tomorrow and the comparison is strict, so entries dated today count whatever
    // their time of day.
    sqlite3_bind_double(statement, 1, jet::DateToSerial(Today().addDays(1)));
    // Without the extra term the SQL has no ?2, yet ?3 keeps index 3 because the parameters are
    // numbered explicitly.
    if (mode == 22) {
        sqlite3_bind_int(statement, 2, kDocument);
    }
    sqlite3_bind_int(statement, 3, kLot);
    double available = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        available = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
    return std::round(available * 1000) / 1000;
}

void ByChecks(benchmark::State& state, int mode) {
    Collection();
    const double expected = AvailableBySqlite(mode);
    if (expected < 0 || std::abs(OfferedByCheck(mode) - expected) > 1e-6) {
        state.SkipWithError("the check and the hand-written query disagree");
        return;
    }
    ui::RecordingPresenter answers(ui::Answer::Yes);
    ui::ScopedPresenter scoped(answers);
    RecordCardState line = Line(mode, QStringLiteral("0,5"));
    // One prepared line serves all iterations, so building the card stays out of the measured
    // time.
    for (auto _ : state) {
        benchmark::DoNotOptimize(Check(mode, line));
    }
    state.counters["available"] = expected;
}

// Each pass prepares, binds, steps and finalizes the statement, so compiling the SQL is part of
// the time.
void BySqlite(benchmark::State& state, int mode) {
    Collection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AvailableBySqlite(mode));
    }
}

void BM_ExpenseLineStock_Checks(benchmark::State& state) {
    ByChecks(state, 22);
}
void BM_ExpenseLineStock_HandWrittenSqlite(benchmark::State& state) {
    BySqlite(state, 22);
}
void BM_WriteOffLineStock_Checks(benchmark::State& state) {
    ByChecks(state, 25);
}
void BM_WriteOffLineStock_HandWrittenSqlite(benchmark::State& state) {
    BySqlite(state, 25);
}

}  // namespace

BENCHMARK(BM_ExpenseLineStock_Checks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseLineStock_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOffLineStock_Checks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOffLineStock_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Comes after the application object, because on Unix Qt's constructor applies the system
    // locale to the C library.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    // Fills the database before any benchmark starts; the calls inside the benchmarks then just
    // return it.
    Collection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
