#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "cards/tech_card_layout.h"
#include "cards/tech_card_lists.h"
#include "cards/tech_card_save.h"
#include "common/app_database.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"

// The technology card editor on a card of realistic size: 40 lines, 6 of them nested dishes of
// 10 lines each, outputs for 8 types of eaters, and 30 vitamins shown on cards. Both lists and
// a save of the card are timed, each against the same rows read or written by hand-written
// SQLite.

namespace {

constexpr int kCard = 1000;
constexpr int kLines = 40;
constexpr int kNested = 6;
constexpr int kNestedLines = 10;
constexpr int kEaterTypes = 8;
constexpr int kVitamins = 30;

QString DatabasePath() {
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("bench.mdb"));
}

jet::Database& Collection() {
    static const bool ready = [] {
        const QString path = DatabasePath();
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        db.BeginTrans();
        for (const char* table : {"vitamin", "type_eating", "type_menu", "type_meal",
                                  "type_culinary", "receptur"}) {
            db.Execute(QStringLiteral("delete from ") + QString::fromLatin1(table));
        }
        db.Execute(QStringLiteral("insert into type_meal (id, tname) values (1, 'Супы')"));
        db.Execute(QStringLiteral("insert into type_culinary (id, cname) values (1, 'Варка')"));
        db.Execute(QStringLiteral("insert into receptur (id, namesh) values (1, 'Сборник')"));
        db.Execute(QStringLiteral("insert into type_menu (id, tname, status) values (1, 'Основное', 1)"));
        db.Execute(QStringLiteral("insert into type_menu (id, tname, status) values (2, 'Диета', 1)"));
        for (int t = 1; t <= kEaterTypes; ++t) {
            db.Execute(QStringLiteral("insert into type_eating (id, ename, shname, status, id_type_menu) "
                                      "values (?,?,?,-1,?)"),
                       {t, QStringLiteral("Тип %1").arg(t), QStringLiteral("Т%1").arg(t), 1 + t % 2});
            db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, output1, "
                                      "output2) values (?,?,100,?)"),
                       {kCard, t, 10 * t});
        }
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values (?,?,?,-1)"),
                       {v, QStringLiteral("Вещество %1").arg(v), QStringLiteral("V%1").arg(v)});
        }
        for (int p = 1; p <= 200; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname) values (?,?)"),
                       {p, QStringLiteral("Продукт %1").arg(p)});
        }
        db.Execute(QStringLiteral("insert into card_recipes (id, cname, [number], numrec, "
                                  "id_type_meal, id_type_culinary, id_receptur, vih) values "
                                  "(?, 'Обед', '1', '1', 1, 1, 1, 100)"),
                   {jet::Value(kCard)});
        for (int n = 1; n <= kNested; ++n) {
            const int dish = kCard + n;
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, [number], numrec) "
                                      "values (?,?,?,'5')"),
                       {dish, QStringLiteral("Блюдо %1").arg(n), QString::number(n)});
            for (int l = 1; l <= kNestedLines; ++l) {
                db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                          "brutto, netto, iscomment, isvariant, id_maincard) "
                                          "values (?,?,0,?,?,0,0,0)"),
                           {dish, 10 * n + l, 12.5, 10.0});
            }
            db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                      "brutto, netto, iscomment, isvariant, id_maincard) "
                                      "values (?,?,-1,0,50,0,0,0)"),
                       {kCard, dish});
        }
        for (int l = kNested + 1; l <= kLines; ++l) {
            db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                      "brutto, netto, iscomment, isvariant, id_maincard) "
                                      "values (?,?,0,?,?,0,0,0)"),
                       {kCard, 100 + l, 30.0, 25.0});
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

void BM_TechCardLists(benchmark::State& state) {
    jet::Database& db = Collection();
    for (auto _ : state) {
        std::size_t rows = cards::IngredientRows(db, kCard).size();
        rows += cards::OutputRows(db, kCard).size();
        benchmark::DoNotOptimize(rows);
    }
}

int Rows(sqlite3* handle, const char* sql, int parameter) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, parameter);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_TechCardListsBySqlite(benchmark::State& state) {
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        sqlite3_stmt* lines = nullptr;
        sqlite3_prepare_v2(handle,
                           "select r.id, r.id_product, r.iscard, r.iscomment, r.isvariant, "
                           "r.id_maincard, r.brutto, r.netto, r.comment, p.pname, c.cname, "
                           "c.number, c.numrec from recipes r left join products p on "
                           "p.id=r.id_product left join card_recipes c on c.id=r.id_product where "
                           "r.id_card_recipes=? order by case when r.id_maincard<>0 then "
                           "r.id_maincard else r.id end, r.id",
                           -1, &lines, nullptr);
        sqlite3_bind_int(lines, 1, kCard);
        int rows = 0;
        while (sqlite3_step(lines) == SQLITE_ROW) {
            ++rows;
            if (sqlite3_column_int(lines, 2) != 0) {
                rows += Rows(handle,
                             "select r.id, r.id_product, r.iscard, r.brutto, r.netto, p.pname, "
                             "c.cname, c.number from recipes r left join products p on "
                             "p.id=r.id_product left join card_recipes c on c.id=r.id_product "
                             "where r.id_card_recipes=? and r.isvariant=0 and r.iscomment=0 "
                             "order by r.iscard<>0, r.id",
                             sqlite3_column_int(lines, 1));
            }
        }
        sqlite3_finalize(lines);
        rows += Rows(handle,
                     "select o.id, o.output1, o.output2, o.output3, t.shname, t.ename, tp.tname "
                     "from output o join type_eating t on t.id=o.id_type_eating left join "
                     "type_menu tp on tp.id=t.id_type_menu where t.status=-1 and "
                     "o.id_card_recipe=? order by tp.tname, t.ename",
                     kCard);
        benchmark::DoNotOptimize(rows);
    }
}

cards::TechCardInput SavedInput() {
    cards::TechCardInput input;
    input.fields = {{}, {"Супы", true, 1}, {"1", false, 0}, {"1", false, 0}, {"Обед", false, 0},
                    {"Варить", false, 0}, {"Варка", true, 1}, {"Сборник", true, 1},
                    {"10", false, 0}, {}, {"", false, 0}, {}};
    for (int i = 0; i < 4 + kVitamins; ++i) {
        input.composition.push_back(QString::number(i + 1) + QStringLiteral(",5"));
        input.compositionTags.push_back(QString());
        input.losses.push_back(QStringLiteral("10"));
    }
    input.grams = input.gramsTag = QStringLiteral("150");
    return input;
}

void BM_TechCardSave(benchmark::State& state) {
    jet::Database& db = Collection();
    const std::vector<cards::FormField> fields = cards::TechCardFormFields(QString());
    const std::vector<cards::NutrientEntry> nutrients = cards::TechCardNutrients(db);
    const cards::TechCardInput input = SavedInput();
    for (auto _ : state) {
        cards::TechCardState card{kCard, false, true};
        benchmark::DoNotOptimize(cards::SaveTechCard(db, fields, nutrients, input, card, 0).saved);
    }
}

void BM_TechCardSaveBySqlite(benchmark::State& state) {
    sqlite3* handle = Collection().handle();
    for (auto _ : state) {
        sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
        int rows = Rows(handle, "select cname from card_recipes where cname='Обед' and id<>?", kCard);
        rows += Rows(handle,
                     "select count(id) from card_recipes where id_receptur=1 and id<>? and "
                     "number='1' and numrec='1'",
                     kCard);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(handle,
                           "update card_recipes set id_type_meal=1, number='1', numrec='1', "
                           "cname='Обед', description='Варить', id_type_culinary=1, "
                           "id_receptur=1, cost=10, orgOc=null, protein=1, protein_vih=1.5, "
                           "pr_protein=10, fat=1.67, fat_vih=2.5, pr_fat=10, carbohyd=2.33, "
                           "carbohyd_vih=3.5, pr_carbohyd=10, calories=3, calories_vih=4.5, "
                           "pr_calories=10, vih=150 where id=?",
                           -1, &update, nullptr);
        sqlite3_bind_int(update, 1, kCard);
        sqlite3_step(update);
        sqlite3_finalize(update);
        rows += Rows(handle, "delete from card_vitamin where id_card_recipes=?", kCard);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle,
                           "insert into card_vitamin (id_vitamin, id_card_recipes, kol, kol_vih, "
                           "kolpr, vih) values (?,?,?,?,10,150)",
                           -1, &insert, nullptr);
        for (int v = 1; v <= kVitamins; ++v) {
            sqlite3_bind_int(insert, 1, v);
            sqlite3_bind_int(insert, 2, kCard);
            sqlite3_bind_double(insert, 3, (v + 4.5) * 100 / 150);
            sqlite3_bind_double(insert, 4, v + 4.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_TechCardLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechCardListsBySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechCardSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TechCardSaveBySqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    QTemporaryDir settingsFolder;
    qputenv("NUTRICON_HOME", settingsFolder.filePath("home").toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.filePath("config"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
