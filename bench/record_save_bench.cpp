#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QSettings>
#include <QTemporaryDir>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "recordcard/field_layout.h"
#include "recordcard/record_save.h"

// Saving the outputs of every dish of a category (300 dishes, half of them with an output for
// the type of eaters already), timed through the record card's save and against the same
// writes by hand-written SQLite in one transaction. Both leave the same rows (checked once
// before timing).

namespace {

constexpr int kDishes = 300;

jet::Database& Collection() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        BuildTableRegistry();
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        db.Execute(QStringLiteral(
            "insert into type_eating (id, ename, shname, status) values (1, 'Сад', 'С', -1)"));
        db.Execute(QStringLiteral("insert into type_meal (id, tname) values (1, 'Супы')"));
        for (int dish = 1; dish <= kDishes; ++dish) {
            db.Execute(QStringLiteral(
                           "insert into card_recipes (id, cname, id_type_meal) values (?, ?, 1)"),
                       std::vector<jet::Value>{jet::Value(dish),
                                               jet::Value(QStringLiteral("Блюдо %1").arg(dish))});
            if (dish % 2 == 0) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, 1, 100)"),
                           std::vector<jet::Value>{jet::Value(dish)});
            }
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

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

void BySqlite(int output) {
    sqlite3* handle = AppDatabase().handle();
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
    if (OutputsOf(150) != 0 || OutputsOf(151) != kDishes) {
        state.SkipWithError("the save and the hand-written writes disagree");
        return;
    }
    int output = 200;
    for (auto _ : state) {
        RecordCardState again = CategoryCard(++output);
        benchmark::DoNotOptimize(SaveRecordCard(AppDatabase(), again).result);
    }
    state.counters["dishes"] = OutputsOf(output);
}

void BM_CategoryOutputs_HandWrittenSqlite(benchmark::State& state) {
    Collection();
    int output = 1000;
    for (auto _ : state) {
        BySqlite(++output);
    }
    state.counters["dishes"] = OutputsOf(output);
}

BENCHMARK(BM_CategoryOutputs_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryOutputs_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
