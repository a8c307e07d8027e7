/*
 * Times the record card's save against equivalent SQLite writes, for the outputs of a whole dish
 * category and for a single expense or write-off line. Collection fills one temporary database per
 * process, and every benchmark writes to it, so each must leave it fit for the next pass. The
 * category benchmarks do this by overwriting the same 300 rows with a new number. The line
 * benchmarks delete the line they added while the timer is paused, and recognise it by a quantity
 * below 0.01, which no generated line has.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "common/message_box.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "recordcard/field_layout.h"
#include "recordcard/record_save.h"

// Saving the outputs of every dish of a category (300 dishes, half of them with an output for
// the type of eaters already), and saving an expense line and a write-off line over 2,000 lots
// and 20,000 document lines, timed through the record card's save and against the same
// balance and writes by hand-written SQLite in one transaction. The category outputs of both
// ways are checked to agree once before timing.

namespace {

constexpr int kDishes = 300;
constexpr int kLots = 2000;
constexpr int kLines = 10000;  // expense lines, and as many write-off lines
constexpr int kDocuments = 500;
// Gets every fortieth generated line, which makes it the lot with the longest history to sum.
constexpr int kLot = 17;
// A multiple of 7, which is what gives it status 0 in Collection.
constexpr int kDocument = 7;  // not executed

jet::Database& Collection() {
    // Static, so the folder outlives every benchmark, and declared ahead of ready because the
    // initializer below uses it.
    static QTemporaryDir folder;
    static const bool ready = [] {
        // Set before the database is first opened, so that settings and home lookups made from
        // then on land in the temporary folder.
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        db.Execute(QStringLiteral(
            "insert into type_eating (id, ename, shname, status) values (1, 'Сад', 'С', -1)"));
        db.Execute(QStringLiteral("insert into type_meal (id, tname) values (1, 'Супы')"));
        for (int dish = 1; dish <= kDishes; ++dish) {
            db.Execute(QStringLiteral(
                           "insert into card_recipes (id, cname, id_type_meal) values (?, ?, 1)"),
                       {jet::Value(dish), jet::Value(QStringLiteral("Блюдо %1").arg(dish))});
            // Only even dishes start with an output, so the first category write finds 150 rows to
            // update and 150 to insert.
            if (dish % 2 == 0) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, 1, 100)"),
                           {jet::Value(dish)});
            }
        }
        // Jet date literals put the month first: this is 5 January 2026, and the documents below
        // are dated 1 February. Both fall before the 1 March used by the cards. The lots have
        // status 0 and so depend on this receipt's status -1.
        db.Execute(
            QStringLiteral("insert into receipt (id, rdate, status) values (1, #01/05/2026#, -1)"));
        // A million units per lot keeps shortages out of the timing: lot 17 is used by 510 lines
        // of 0.5, which is 255 at the very most.
        for (int lot = 1; lot <= kLots; ++lot) {
            db.Execute(
                QStringLiteral(
                    "insert into storage (id, id_product, quantity, cost, id_receipt, status, "
                    "IDSS) values (?, 1, 1000000, 10, 1, 0, 1)"),
                {jet::Value(lot)});
        }
        for (int d = 1; d <= kDocuments; ++d) {
            const jet::Value status(d % 7 == 0 ? 0 : -1);
            db.Execute(
                QStringLiteral(
                    "insert into expence_docum (id, ddate, status) values (?, #02/01/2026#, ?)"),
                {jet::Value(d), status});
            db.Execute(QStringLiteral(
                           "insert into spisanie (id, wdate, status) values (?, #02/01/2026#, ?)"),
                       {jet::Value(d), status});
        }
        for (int line = 0; line < 2 * kLines; ++line) {
            const jet::Value lot(line % 40 == 0 ? kLot : line % kLots + 1);
            const jet::Value document(line % kDocuments + 1);
            db.Execute(
                line < kLines
                    ? QStringLiteral("insert into expense (id_storage, quantity, id_expence_docum, "
                                     "id_type_eating) values (?, 0.5, ?, 1)")
                    : QStringLiteral("insert into spisanie_point (id_storage, quantity, "
                                     "id_spisanie) values (?, 0.5, ?)"),
                {lot, document});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Fills the three inputs by their position in the mode 51 layout: category, type of eaters and
// first output. The ids chosen are the ones Collection inserted, so the save reaches all 300
// dishes.
RecordCardState CategoryCard(int output) {
    RecordCardState state;
    state.mode = 51;
    for (const FieldRow& row : BuildFieldLayout(AppDatabase(), 51, {}).rows) {
        CardField field;
        field.row = row;
        state.fields.push_back(field);
    }
    state.fields[0].items = {{QStringLiteral("Супы"), 1}};
    state.fields[0].listIndex = 0;
    state.fields[0].text = QStringLiteral("Супы");
    state.fields[1].items = {{QStringLiteral("С"), 1}};
    state.fields[1].listIndex = 0;
    state.fields[1].text = QStringLiteral("С");
    state.fields[2].text = QString::number(output);
    return state;
}

// Sets the output of every dish in the category, updating the rows that exist and then inserting
// the missing ones. The first run on fresh data does 150 of each; later runs update 300 and insert
// none.
void BySqlite(int output) {
    sqlite3* handle = AppDatabase().handle();
    // A savepoint opened outside a transaction starts one, and releasing it commits, so both
    // statements are written in a single commit.
    sqlite3_exec(handle, "SAVEPOINT bench", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(
        handle,
        "UPDATE output SET output1=?1, output2=0, output3=0 WHERE id_type_eating=1 AND "
        "id_card_recipe IN (SELECT id FROM card_recipes WHERE id_type_meal=1)",
        -1, &update, nullptr);
    sqlite3_bind_int(update, 1, output);
    sqlite3_step(update);
    sqlite3_finalize(update);
    sqlite3_stmt* insert = nullptr;
    // NOT EXISTS limits the insert to dishes without a row for this type of eaters, so running it
    // again adds no duplicates.
    sqlite3_prepare_v2(
        handle,
        "INSERT INTO output (id_card_recipe, id_type_eating, output1, output2, output3) "
        "SELECT c.id, 1, ?1, 0, 0 FROM card_recipes c WHERE c.id_type_meal=1 AND NOT EXISTS "
        "(SELECT 1 FROM output o WHERE o.id_card_recipe=c.id AND o.id_type_eating=1)",
        -1, &insert, nullptr);
    sqlite3_bind_int(insert, 1, output);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "RELEASE bench", nullptr, nullptr, nullptr);
}

// Counts the rows that hold exactly this number, which tells how many dishes the latest write
// reached.
double OutputsOf(int output) {
    jet::Recordset rs = AppDatabase().OpenRecordset(
        QStringLiteral("select count(*) as n from output where id_type_eating=1 and output1=?"),
        std::vector<jet::Value>{jet::Value(output)});
    return rs.value(0).toDouble();
}

void BM_CategoryOutputs_Save(benchmark::State& state) {
    Collection();
    ui::RecordingPresenter answers(ui::Answer::Yes);
    ui::ScopedPresenter scoped(answers);
    RecordCardState card = CategoryCard(150);
    SaveRecordCard(AppDatabase(), card);
    BySqlite(151);
    // The second write covers each dish, so 300 rows must now hold 151. A second row for some dish
    // would push the count above kDishes and skip the benchmark.
    if (OutputsOf(150) != 0 || OutputsOf(151) != kDishes) {
        state.SkipWithError("the save and the hand-written writes disagree");
        return;
    }
    int output = 200;
    for (auto _ : state) {
        // A new card is built for each pass because the save receives it by reference. Building
        // it, layout included, is part of the measured time. The rising output makes each pass
        // write a value different from the one before.
        RecordCardState again = CategoryCard(++output);
        benchmark::DoNotOptimize(SaveRecordCard(AppDatabase(), again).result);
    }
    // Counts the rows with the last number written; 300 means the final save reached every dish.
    state.counters["dishes"] = OutputsOf(output);
}

void BM_CategoryOutputs_HandWrittenSqlite(benchmark::State& state) {
    Collection();
    // Starts well above the numbers the checks in BM_CategoryOutputs_Save write, and rises by one
    // per pass.
    int output = 1000;
    for (auto _ : state) {
        BySqlite(++output);
    }
    state.counters["dishes"] = OutputsOf(output);
}

// Prepares a new line of lot 17 in document 7, for an expense (22) or a write-off (25). Indexes 0,
// 2 and 3 follow the order of rows in the layout, and field 3 is filled only for an expense.
RecordCardState StockLine(int mode) {
    RecordCardState state;
    state.mode = mode;
    state.request.documentId = kDocument;
    state.isModified = true;
    // The dates are fixed rather than taken from the clock, so the balance covers the same
    // documents whenever the benchmark runs.
    state.today = QDate(2026, 3, 1);
    state.rowDocumentDate = QDate(2026, 3, 1);
    for (const FieldRow& row : BuildFieldLayout(AppDatabase(), mode, {}).rows) {
        CardField field;
        field.row = row;
        state.fields.push_back(field);
    }
    state.fields[0].items = {{QStringLiteral("Лот"), kLot}};
    state.fields[0].listIndex = 0;
    state.fields[0].text = QStringLiteral("Лот");
    // The same 0.001 that SaveLineBySqlite inserts. It has to stay below 0.01, or RemoveSavedLine
    // and SavedLines would miss the line.
    state.fields[2].text = QStringLiteral("0,001");
    if (mode == 22) {
        state.fields[3].items = {{QStringLiteral("С"), 1}};
        state.fields[3].listIndex = 0;
        state.fields[3].text = QStringLiteral("С");
    }
    return state;
}

// Deletes the line just added and leaves the document's generated lines, all of 0.5, in place. The
// document's sum is not put back, but SaveLineBySqlite recomputes it from the lines, so nothing
// builds up over the passes.
void RemoveSavedLine(int mode) {
    AppDatabase().Execute(
        mode == 22
            ? QStringLiteral("delete from expense where id_expence_docum=? and quantity<0.01")
            : QStringLiteral("delete from spisanie_point where id_spisanie=? and quantity<0.01"),
        {jet::Value(kDocument)});
}

// The lot's balance on the date, the line and the document's new sum.
void SaveLineBySqlite(int mode) {
    sqlite3* handle = AppDatabase().handle();
    // The day after the card's date, used with a strict comparison so that all of 1 March is
    // included.
    const double date = jet::DateToSerial(QDate(2026, 3, 2));
    sqlite3_exec(handle, "SAVEPOINT bench", nullptr, nullptr, nullptr);
    sqlite3_stmt* balance = nullptr;
    sqlite3_prepare_v2(
        handle,
        "SELECT s.quantity - IFNULL((SELECT SUM(e.quantity) FROM expense e JOIN expence_docum d ON "
        "d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 AND d.ddate<?1), 0) - "
        "IFNULL((SELECT SUM(w.quantity) FROM spisanie_point w JOIN spisanie h ON "
        "h.id=w.id_spisanie "
        "WHERE w.id_storage=s.id AND h.status=-1 AND h.wdate<?1), 0) FROM storage s LEFT JOIN "
        "receipt r ON r.id=s.id_receipt WHERE s.id=?2 AND r.status=-1 AND r.rdate<?1",
        -1, &balance, nullptr);
    sqlite3_bind_double(balance, 1, date);
    sqlite3_bind_int(balance, 2, kLot);
    sqlite3_step(balance);
    // The balance is read before the statement is finalized, as its columns are gone afterwards.
    // DoNotOptimize keeps the otherwise unused value.
    benchmark::DoNotOptimize(sqlite3_column_double(balance, 0));
    sqlite3_finalize(balance);
    const char* insert =
        mode == 22 ? "INSERT INTO expense (id_storage, quantity, id_expence_docum, id_type_eating) "
                     "VALUES (?1, 0.001, ?2, 1)"
                   : "INSERT INTO spisanie_point (id_storage, quantity, id_spisanie) "
                     "VALUES (?1, 0.001, ?2)";
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(handle, insert, -1, &line, nullptr);
    sqlite3_bind_int(line, 1, kLot);
    sqlite3_bind_int(line, 2, kDocument);
    sqlite3_step(line);
    sqlite3_finalize(line);
    // Runs after the insert so that the new line is counted. Document 7 has 20 generated lines of
    // 0.5 at cost 10, which make 100; the added 0.001 brings the sum to 100.01.
    const char* sum =
        mode == 22
            ? "UPDATE expence_docum SET sum=(SELECT ROUND(SUM(e.quantity*s.cost), 3) FROM expense "
              "e JOIN storage s ON s.id=e.id_storage WHERE e.id_expence_docum=?1) WHERE id=?1"
            : "UPDATE spisanie SET sum=(SELECT ROUND(SUM(w.quantity*s.cost), 3) FROM "
              "spisanie_point w JOIN storage s ON s.id=w.id_storage WHERE w.id_spisanie=?1) WHERE "
              "id=?1";
    sqlite3_stmt* total = nullptr;
    sqlite3_prepare_v2(handle, sum, -1, &total, nullptr);
    sqlite3_bind_int(total, 1, kDocument);
    sqlite3_step(total);
    sqlite3_finalize(total);
    sqlite3_exec(handle, "RELEASE bench", nullptr, nullptr, nullptr);
}

// Counts the benchmark's own lines of lot 17 in document 7: 0 on untouched data and 1 after a
// single save.
int SavedLines(int mode) {
    jet::Recordset count = AppDatabase().OpenRecordset(
        mode == 22 ? QStringLiteral("select count(*) from expense where id_expence_docum=? and "
                                    "id_storage=? and quantity<0.01")
                   : QStringLiteral("select count(*) from spisanie_point where id_spisanie=? "
                                    "and id_storage=? and quantity<0.01"),
        {jet::Value(kDocument), jet::Value(kLot)});
    return count.value(0).toInt();
}

// Tries each way of saving once before timing, and removes its line before the other way runs, so
// both start from the same document and must each leave exactly one line.
void SaveLines(benchmark::State& state, int mode) {
    Collection();
    ui::RecordingPresenter answers(ui::Answer::Yes);
    ui::ScopedPresenter scoped(answers);
    // Both sides write the same line into the same document.
    SaveLineBySqlite(mode);
    const int byHand = SavedLines(mode);
    RemoveSavedLine(mode);
    RecordCardState first = StockLine(mode);
    SaveRecordCard(AppDatabase(), first);
    const int bySave = SavedLines(mode);
    RemoveSavedLine(mode);
    if (byHand != 1 || bySave != 1) {
        state.SkipWithError("the save and the hand-written writes disagree");
        return;
    }
    for (auto _ : state) {
        // Built anew for each save, inside the timed part, so no state left by one save carries
        // over into the next.
        RecordCardState line = StockLine(mode);
        if (SaveRecordCard(AppDatabase(), line).result != SaveResult::Closed) {
            // The messages recorded while saving become the error text, since they tell why the
            // card did not close.
            state.SkipWithError(answers.texts().join(QLatin1Char('\n')).toStdString().c_str());
            return;
        }
        // One line of the lot per document: the next save starts from the same document.
        state.PauseTiming();
        RemoveSavedLine(mode);
        state.ResumeTiming();
    }
}

void BM_ExpenseLine_Save(benchmark::State& state) {
    SaveLines(state, 22);
}
void BM_ExpenseLine_HandWrittenSqlite(benchmark::State& state) {
    Collection();
    for (auto _ : state) {
        SaveLineBySqlite(22);
        // The deletion is kept out of the time, in the same way as in SaveLines, so both sides
        // carry the same cost of pausing.
        state.PauseTiming();
        RemoveSavedLine(22);
        state.ResumeTiming();
    }
}
void BM_WriteOffLine_Save(benchmark::State& state) {
    SaveLines(state, 25);
}
void BM_WriteOffLine_HandWrittenSqlite(benchmark::State& state) {
    Collection();
    for (auto _ : state) {
        SaveLineBySqlite(25);
        state.PauseTiming();
        RemoveSavedLine(25);
        state.ResumeTiming();
    }
}

// Benchmarks run in the order registered here, so the first one selected builds the collection,
// ahead of its timed loop.
BENCHMARK(BM_ExpenseLine_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpenseLine_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOffLine_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOffLine_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryOutputs_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryOutputs_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

// The library's stock main does no setup of its own for the database, which is why each benchmark
// calls Collection() first.
BENCHMARK_MAIN();
