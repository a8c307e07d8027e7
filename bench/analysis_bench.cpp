#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include <QSettings>
#include <QTemporaryDir>

#include "analysis/energy_analysis.h"
#include "analysis/norm_groups.h"
#include "analysis/norms_analysis.h"
#include "analysis/norms_detail.h"
#include "analysis/plan_quantities.h"
#include "analysis/product_dishes.h"
#include "analysis/repeat_lists.h"
#include "common/app_database.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The four plan-menu analyses of a 20-day menu (5 meals of 4 dishes a day, 3 types of eaters,
// dishes with cards nested 3 deep, 31 norm groups), each against queries written straight for
// SQLite that give the same cells.

namespace {

constexpr int kMenuType = 1;
constexpr int kDays = 20;
constexpr int kMeals = 5;
constexpr int kDishesPerMeal = 4;
constexpr int kEaterTypes = 3;
constexpr int kDishes = 40;
constexpr int kNested = 10;  // cards 101.., each holding 201.., each holding 301..
constexpr int kGroups = 31;
constexpr int kProducts = 2 * kGroups;

jet::Database& Menu() {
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
             {"delete from eating", "delete from type_eating", "delete from type_menu",
              "delete from days", "delete from rasps_call", "delete from norms",
              "delete from recipes", "delete from products", "delete from card_recipes",
              "insert into type_menu (id, tname, status, allDays) values (1, 'Сад', 2, -1)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        for (int m = 1; m <= kMeals; ++m) {
            db.Execute(QStringLiteral("insert into eating (id, ename) values (?, ?)"),
                       {m, QStringLiteral("Прием %1").arg(m)});
            db.Execute(QStringLiteral("insert into rasps_call (id_eating, status, proz1, proz2) "
                                      "values (?, ?, ?, ?)"),
                       {m, m % 2 == 0 ? -1 : 0, 10 + m, 15 + m});
        }
        for (int p = 1; p <= kProducts; ++p) {
            // Tenths and hundredths only: no total lands on an exact half whose side would
            // depend on the order in which an engine adds.
            db.Execute(QStringLiteral("insert into products (id, pname, rule_okr) values (?, ?, ?)"),
                       {p, QStringLiteral("Продукт %1").arg(p, 2, 10, QLatin1Char('0')),
                        2 + p % 2});
        }
        const auto line = [&db](int card, int product, int isCard, double netto) {
            db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, iscard, "
                                      "brutto, netto, iscomment, isvariant) values (?, ?, ?, ?, "
                                      "?, 0, 0)"),
                       {card, product, isCard, netto, netto});
        };
        const auto card = [&db](int id) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, [number], calories) "
                                      "values (?, ?, ?, ?)"),
                       {id, QStringLiteral("Блюдо %1").arg(id, 3, 10, QLatin1Char('0')),
                        QString::number(id), 40 + id % 70});
        };
        for (int k = 1; k <= kNested; ++k) {
            for (int level = 1; level <= 3; ++level) {
                const int id = level * 100 + k;
                card(id);
                for (int i = 0; i < 3; ++i) {
                    line(id, (k * 5 + level * 7 + i * 11) % kProducts + 1, 0, 11.3 + i + k);
                }
                if (level < 3) {
                    line(id, id + 100, -1, 40.7 + k);
                }
            }
        }
        for (int c = 1; c <= kDishes; ++c) {
            card(c);
            for (int i = 0; i < 4; ++i) {
                line(c, (c * 3 + i * 17) % kProducts + 1, 0, 7.9 + 3 * i + c % 5);
            }
            line(c, 100 + c % kNested + 1, -1, 21.7 + c % 4);
        }
        for (int t = 1; t <= kEaterTypes; ++t) {
            db.Execute(QStringLiteral("insert into type_eating (id, shname, ename, status, "
                                      "id_type_menu) values (?, ?, ?, -1, 1)"),
                       {t, QStringLiteral("Тип %1").arg(t), QStringLiteral("Тип %1").arg(t)});
            for (int c = 1; c <= kDishes; ++c) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, ?, ?)"),
                           {c, t, 130 + 20 * t + c % 7});
            }
            for (int g = 1; g <= kGroups; ++g) {
                for (int p : {2 * g - 1, 2 * g}) {
                    db.Execute(QStringLiteral("insert into norms (id_type_eating, id_product, "
                                              "norm, gname) values (?, ?, ?, ?)"),
                               {t, p, 20 + g + t,
                                QStringLiteral("Группа %1").arg(g, 2, 10, QLatin1Char('0'))});
                }
            }
        }
        int row = 1;
        for (int d = 1; d <= kDays; ++d) {
            db.Execute(QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, 1)"),
                       {d, QStringLiteral("День %1").arg(d, 2, 10, QLatin1Char('0'))});
            for (int m = 1; m <= kMeals; ++m) {
                for (int i = 0; i < kDishesPerMeal; ++i, ++row) {
                    db.Execute(QStringLiteral("insert into plan_menu (id, id_day, id_eating, "
                                              "id_card_recipes) values (?, ?, ?, ?)"),
                               {row, d, m, (row * 7) % kDishes + 1});
                }
            }
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

QStringList Cells(const AnalysisRows& rows) {
    QStringList cells;
    for (const AnalysisRow& row : rows) {
        for (std::size_t i = 1; i < row.cells.size(); ++i) {
            cells << row.cells[i].text + (row.cells[i].colour == CellColour::Red ? "!" : "");
        }
    }
    return cells;
}

// round() of the engine the program runs on: an exact half of the decimal form goes to the
// even neighbour, as the program's own SQL rounds.
void HalfEven(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, jet::RoundHalfEven(sqlite3_value_double(arguments[0]),
                                                      sqlite3_value_int(arguments[1])));
}

// A number as a single-precision field keeps it: the shortest decimal of the single.
void Single(sqlite3_context* context, int, sqlite3_value** arguments) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text),
                                   static_cast<float>(sqlite3_value_double(arguments[0])));
    sqlite3_result_double(context, std::strtod(std::string(text, end.ptr).c_str(), nullptr));
}

// sum() as the program's engine adds: one after the other, without compensation.
void PlainSumStep(sqlite3_context* context, int, sqlite3_value** arguments) {
    auto* total = static_cast<double*>(sqlite3_aggregate_context(context, sizeof(double)));
    if (total != nullptr && sqlite3_value_type(arguments[0]) != SQLITE_NULL) {
        *total += sqlite3_value_double(arguments[0]);
    }
}
void PlainSumFinal(sqlite3_context* context) {
    const auto* total = static_cast<double*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_double(context, total == nullptr ? 0 : *total);
}

// The rows of a statement, each column as text.
std::vector<QStringList> Rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::vector<QStringList> rows;
    static const bool registered = sqlite3_create_function(Menu().handle(), "reven", 2,
                                                           SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                           nullptr, HalfEven, nullptr,
                                                           nullptr) == SQLITE_OK &&
                                     sqlite3_create_function(Menu().handle(), "single", 1,
                                                             SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                             nullptr, Single, nullptr,
                                                             nullptr) == SQLITE_OK &&
                                     sqlite3_create_function(Menu().handle(), "psum", 1,
                                                             SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                             nullptr, nullptr, PlainSumStep,
                                                             PlainSumFinal) == SQLITE_OK;
    if (!registered ||
        sqlite3_prepare_v2(Menu().handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row << (text == nullptr ? QString() : QString::fromUtf8(text));
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// Every product row of the plan menu per portion, nested cards included, as the work table
// holds it (single precision).
const std::string kQuantities =
    "with recursive nest(tid, did, card, w, lvl) as ("
    " select t.id, d.id, r.id_product, reven(r.netto*o.output1/100.0, 4), 1 from plan_menu pm"
    " join days d on d.id=pm.id_day join recipes r on r.id_card_recipes=pm.id_card_recipes"
    " join output o on o.id_card_recipe=pm.id_card_recipes join type_eating t on"
    " t.id=o.id_type_eating where d.id_type_menu=1 and t.id_type_menu=1 and t.status=-1 and"
    " r.iscard=-1 and r.iscomment<>-1 and r.isvariant<>-1"
    " union all select n.tid, n.did, r.id_product, reven(reven(r.netto/100.0,4)*n.w,4),"
    " n.lvl+1 from nest n join recipes r on r.id_card_recipes=n.card where r.iscard=-1 and"
    " r.iscomment=0 and r.isvariant=0 and n.lvl<20),"
    " q(tid, did, pid, plano) as ("
    " select t.id, d.id, p.id, single(reven(r.netto*o.output1/100.0, case when p.rule_okr>0"
    " then p.rule_okr-1 else 3 end)) from plan_menu pm join days d on d.id=pm.id_day join recipes r"
    " on r.id_card_recipes=pm.id_card_recipes join products p on p.id=r.id_product join output"
    " o on o.id_card_recipe=pm.id_card_recipes join type_eating t on t.id=o.id_type_eating"
    " where d.id_type_menu=1 and t.id_type_menu=1 and t.status=-1 and r.iscard=0 and"
    " r.iscomment<>-1 and r.isvariant<>-1"
    " union all select n.tid, n.did, p.id, single(reven(reven(r.netto/100.0, case when"
    " p.rule_okr>0 then p.rule_okr-1 else 3 end)*n.w, case when p.rule_okr>0 then"
    " p.rule_okr-1 else 3 end))"
    " from nest n join recipes r on r.id_card_recipes=n.card join products p on"
    " p.id=r.id_product where r.iscard=0 and r.iscomment<>-1 and r.isvariant<>-1)";

std::vector<NormLine> NormLines(const std::string& sql, bool byDay) {
    std::vector<NormLine> lines;
    for (const QStringList& row : Rows(sql)) {
        lines.push_back({byDay ? row[5] : QString(), row[0], row[1], row[2].toDouble(), row[3],
                         row[4].toDouble()});
    }
    return lines;
}

QStringList HandWrittenNorms() {
    const std::string select =
        " select t.shname, n.gname, n.norm, p.pname, ";
    const std::string from =
        " from norms n join type_eating t on t.id=n.id_type_eating join products p on"
        " p.id=n.id_product join cc on cc.tid=n.id_type_eating and cc.pid=n.id_product where"
        " t.id_type_menu=1 and t.status=-1 and n.norm is not null and cc.p>0";
    AnalysisRows main;
    main.push_back(NormHeading(QStringLiteral("Итог")));
    AppendNormGroups(
        main,
        NormLines(kQuantities +
                      ", cc(tid, pid, p) as (select tid, pid, reven(psum(plano),2) from q group by"
                      " tid, pid)" +
                      select + "reven(cc.p/" + std::to_string(kDays) + ".0, 2)" + from +
                      " order by t.shname, t.id, n.gname, p.pname",
                  false),
        false);
    main.emplace_back(kNormColumns);
    AnalysisRows day;
    AppendNormGroups(day,
                     NormLines(kQuantities +
                                   ", cc(tid, pid, p) as (select tid, pid, reven(psum(plano),2)"
                                   " from q where did=1 group by tid, pid)" +
                                   select + "cc.p" + from + " order by t.shname, t.id, n.gname,"
                                   " p.pname",
                               false),
                     false);
    day.emplace_back(kNormColumns);
    return Cells(main) + Cells(day);
}

QStringList ProgramNorms() {
    jet::Database& db = Menu();
    CalcNormsAnalysis(db, kMenuType);
    return Cells(NormsListRows(db, kMenuType)) + Cells(NormsDayRows(db, kMenuType, 1));
}

// Meal, share and norm of every data row of both lists (all days, then day by day), without
// the headings.
QStringList HandWrittenEnergy() {
    const std::string amount = "reven(sum(o.output1*c.calories/100.0),1)";
    const std::string plan =
        " from plan_menu pl join card_recipes c on c.id=pl.id_card_recipes join output o on"
        " o.id_card_recipe=c.id join days on days.id=pl.id_day join type_eating t on"
        " t.id=o.id_type_eating where days.id_type_menu=1 and t.id_type_menu=1 and t.status<>0";
    const std::string norm = "case when w.status then w.proz1 || ' - ' || w.proz2 else w.proz1 end";
    QStringList cells;
    const auto add = [&cells](const QStringList& row) {
        cells << row[0] << (row[1].isEmpty() ? QString() : AnalysisNumber(row[1].toDouble()))
              << row[2];
    };
    for (const QStringList& row : Rows(
             "with tot(tid, calf) as (select t.id, " + amount + plan + " group by t.id),"
             " meal(tid, shname, eid, cal) as (select t.id, t.shname, pl.id_eating, " + amount +
             plan + " group by t.id, t.shname, pl.id_eating)"
             " select e.ename, reven(meal.cal/tot.calf*100, 1), " + norm + " from eating e join"
             " rasps_call w on w.id_eating=e.id left join meal on meal.eid=e.id left join tot on"
             " tot.tid=meal.tid order by e.id, meal.shname, meal.tid")) {
        add(row);
    }
    for (const QStringList& row : Rows(
             "with dt(did, tid, calf) as (select pl.id_day, o.id_type_eating, " + amount +
             " from plan_menu pl join card_recipes c on c.id=pl.id_card_recipes join output o on"
             " o.id_card_recipe=c.id join days on days.id=pl.id_day where days.id_type_menu=1"
             " group by pl.id_day, o.id_type_eating),"
             " meal(did, tid, shname, eid, cal) as (select days.id, t.id, t.shname, pl.id_eating, " +
             amount + plan + " group by days.id, t.id, t.shname, pl.id_eating)"
             " select e.ename, reven(meal.cal/dt.calf*100, 1), " + norm + " from meal join dt on"
             " dt.did=meal.did and dt.tid=meal.tid left join eating e on e.id=meal.eid left join"
             " rasps_call w on w.id_eating=e.id order by meal.did, meal.shname, meal.eid")) {
        add(row);
    }
    return cells;
}

QStringList ProgramEnergy() {
    QStringList cells;
    const EnergyLists lists = CalcEnergyDistribution(Menu(), kMenuType, EnergyFactor::Calories);
    for (const AnalysisRows* rows : {&lists.summary, &lists.byDay}) {
        for (const AnalysisRow& row : *rows) {
            if (!row.cells[1].bold) {
                cells << row.cells[1].text << row.cells[2].text << row.cells[3].text;
            }
        }
    }
    return cells;
}

// A dish repeats when it stands on a day at most two places away in the cycle, or twice on one.
QStringList HandWrittenRepeats() {
    QStringList cells;
    for (const QStringList& row : Rows(
             "with n(id, pos) as (select id, row_number() over (order by id) - 1 from days"
             " where id_type_menu=1), c(cnt) as (select count(*) from n),"
             " pr(pid, card, pos) as (select p.id, p.id_card_recipes, n.pos from plan_menu p"
             " join n on n.id=p.id_day)"
             " select distinct cr.cname, cr.number, cr.id, exists (select 1 from pr a join pr b"
             " on a.card=b.card and a.pid<>b.pid, c where a.card=cr.id and (((a.pos-b.pos+"
             "c.cnt) % c.cnt) in (0, 1, 2, c.cnt-1, c.cnt-2))) from pr join card_recipes cr on"
             " cr.id=pr.card order by cr.cname, cr.id")) {
        const QString mark = row[3] == QStringLiteral("1") ? QStringLiteral("!") : QString();
        cells << row[1] + mark << row[0] + mark << row[2] + mark;
    }
    return cells;
}

QStringList HandWrittenProducts() {
    QStringList cells;
    for (const QStringList& row : Rows(
             "with recursive nest(card) as (select r.id_product from plan_menu pm join days d on"
             " d.id=pm.id_day join recipes r on r.id_card_recipes=pm.id_card_recipes where"
             " d.id_type_menu=1 and r.iscard=-1 and r.iscomment<>-1 and r.isvariant<>-1 union"
             " select r.id_product from nest join recipes r on r.id_card_recipes=nest.card where"
             " r.iscard=-1 and r.iscomment=0 and r.isvariant=0),"
             " cards(card) as (select pm.id_card_recipes from plan_menu pm join days d on"
             " d.id=pm.id_day where d.id_type_menu=1 union select card from nest)"
             " select distinct p.pname, p.id from cards join recipes r on r.id_card_recipes="
             "cards.card join products p on p.id=r.id_product where r.iscard=0 and"
             " r.iscomment<>-1 and r.isvariant<>-1 order by p.pname, p.id")) {
        cells << row[0] << row[1];
    }
    return cells;
}

QStringList ProgramProducts() {
    FillPlanDishProducts(Menu(), kMenuType);
    return Cells(DishProductRows(Menu()));
}

template <typename Program, typename HandWritten>
void Compare(benchmark::State& state, Program program, HandWritten handWritten) {
    const QStringList ours = program();
    const QStringList theirs = handWritten();
    if (ours != theirs || ours.isEmpty()) {
        state.SkipWithError("the program and the hand-written queries give different cells");
    }
}

void BM_Norms_Program(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramNorms());
    }
    Compare(state, ProgramNorms, HandWrittenNorms);
}
void BM_Norms_HandWrittenSqlite(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenNorms());
    }
}
void BM_Energy_Program(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramEnergy());
    }
    Compare(state, ProgramEnergy, HandWrittenEnergy);
}
void BM_Energy_HandWrittenSqlite(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenEnergy());
    }
}
void BM_Repeats_Program(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cells(DishRepeatRows(Menu(), kMenuType)));
    }
    Compare(state, [] { return Cells(DishRepeatRows(Menu(), kMenuType)); }, HandWrittenRepeats);
}
void BM_Repeats_HandWrittenSqlite(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenRepeats());
    }
}
void BM_Products_Program(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramProducts());
    }
    Compare(state, ProgramProducts, HandWrittenProducts);
}
void BM_Products_HandWrittenSqlite(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenProducts());
    }
}

BENCHMARK(BM_Norms_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Norms_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Energy_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Energy_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeats_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeats_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
