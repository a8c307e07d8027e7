#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/list_view_helpers.h"
#include "db/open_database.h"
#include "planmenu/plan_menu_list.h"
#include "platform/jet/database.h"

// The dishes of one planned day with their outputs for 8 types of eaters, as the plan-menu
// window's list view shows them (6 meals of 5 dishes, 200 cards with 8 outputs each), against
// one query written straight for SQLite that gives the same cells.

namespace {

constexpr int kEaterTypes = 8;
constexpr int kMeals = 6;
constexpr int kDishesPerMeal = 5;
constexpr int kCards = 200;
constexpr int kDay = 1;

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
        for (const char* sql : {"delete from eating", "delete from type_eating",
                                "delete from type_menu", "delete from days",
                                "insert into type_menu (id, tname, status) values (1, 'Сад', 2)",
                                "insert into days (id, dname, id_type_menu) values (1, 'День 1', 1)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        for (int t = 1; t <= kEaterTypes; ++t) {
            db.Execute(QStringLiteral("insert into type_eating (id, shname, ename, status, "
                                      "id_type_menu) values (?, ?, ?, -1, 1)"),
                       {t, QStringLiteral("%1.%2").arg(t).arg(t + 2), QStringLiteral("Тип %1").arg(t)});
        }
        for (int m = 1; m <= kMeals; ++m) {
            db.Execute(QStringLiteral("insert into eating (id, ename) values (?, ?)"),
                       {m, QStringLiteral("Прием %1").arg(m)});
        }
        for (int c = 1; c <= kCards; ++c) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, [number], numrec) "
                                      "values (?, ?, ?, ?)"),
                       {c, QStringLiteral("Блюдо %1").arg(c), QString::number(c),
                        c % 2 == 0 ? jet::Value(QString::number(c + 100)) : jet::Value()});
            for (int t = 1; t <= kEaterTypes; ++t) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, ?, ?)"),
                           {c, t, 100 + 10 * t + c % 7});
            }
        }
        int row = 1;
        for (int m = 1; m <= kMeals; ++m) {
            for (int d = 0; d < kDishesPerMeal; ++d, ++row) {
                db.Execute(QStringLiteral("insert into plan_menu (id, id_day, id_eating, "
                                          "id_card_recipes) values (?, ?, ?, ?)"),
                           {row, kDay, m, (row * 37) % kCards + 1});
            }
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

QStringList ProgramCells() {
    jet::Database& db = Collection();
    const DishOutputsList list = BuildDishOutputsList(db, 1, 2, kDay);
    QTreeWidget view;
    FillListViewTemplate(&view, list.outputsTemplate, list.detailFields, list.mainFields,
                         list.dishesSql, QStringLiteral("p.id"));
    QStringList cells;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        for (int c = 1; c < view.columnCount() || c <= 5 + kEaterTypes; ++c) {
            cells << view.topLevelItem(i)->text(c);
        }
    }
    return cells;
}

std::string HandWrittenSql() {
    std::string sql = "select e.ename, c.cname, c.number || coalesce(' (' || c.numrec || ')', '')";
    for (int t = 1; t <= kEaterTypes; ++t) {
        sql += ", (select o.output1 from output o where o.id_card_recipe = c.id and "
               "o.id_type_eating = " + std::to_string(t) + " limit 1)";
    }
    sql += ", c.id, p.id from plan_menu p join card_recipes c on c.id = p.id_card_recipes "
           "join eating e on e.id = p.id_eating where p.id_day = 1 order by e.id, p.id, c.id";
    return sql;
}

QStringList HandWrittenCells() {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Collection().handle(), HandWrittenSql().c_str(), -1, &statement, nullptr);
    QStringList cells;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            const QString value = text == nullptr ? QString() : QString::fromUtf8(text);
            cells << (value.isEmpty() ? QStringLiteral(" ") : value);
        }
    }
    sqlite3_finalize(statement);
    return cells;
}

void BM_DayDishesWithOutputs_Program(benchmark::State& state) {
    Collection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramCells());
    }
    if (ProgramCells() != HandWrittenCells()) {
        state.SkipWithError("the two fills give different cells");
    }
}
void BM_DayDishesWithOutputs_HandWrittenSqlite(benchmark::State& state) {
    Collection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenCells());
    }
}

BENCHMARK(BM_DayDishesWithOutputs_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayDishesWithOutputs_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
