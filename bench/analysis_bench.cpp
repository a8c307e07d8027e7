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
#include "common/figure_text.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The four plan-menu analyses of a 20-day menu (5 meals of 4 dishes a day, 3 types of eaters,
// dishes with cards nested 3 deep, 31 norm groups), each against queries written straight for
// SQLite that give the same cells. The norms and the products by dishes also leave work tables
// in the file; each has a second hand-written case that writes the same rows, so that both
// sides do the same work.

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

// The menu's connection, with the engine's functions the hand-written queries need; null when
// they could not be added.
sqlite3* Sqlite() {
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
    return registered ? Menu().handle() : nullptr;
}

// The rows of a statement, each column as text.
std::vector<QStringList> Rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::vector<QStringList> rows;
    sqlite3* db = Sqlite();
    if (db == nullptr ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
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

bool Run(const char* sql) {
    sqlite3* db = Sqlite();
    return db != nullptr && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every row of a select written through one prepared insert.
bool CopyRows(const std::string& select, const char* insert) {
    sqlite3* db = Sqlite();
    sqlite3_stmt* reader = nullptr;
    sqlite3_stmt* writer = nullptr;
    bool ok = db != nullptr &&
              sqlite3_prepare_v2(db, select.c_str(), -1, &reader, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, insert, -1, &writer, nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(reader)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(reader); ++i) {
            sqlite3_bind_value(writer, i + 1, sqlite3_column_value(reader, i));
        }
        ok = sqlite3_step(writer) == SQLITE_DONE && sqlite3_reset(writer) == SQLITE_OK;
    }
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(writer);
    sqlite3_finalize(reader);
    return ok;
}

// The writes commit together, or none stays when one fails.
template <typename Writes>
bool InOneTransaction(Writes writes) {
    if (!Run("BEGIN")) {
        return false;
    }
    if (writes() && Run("COMMIT")) {
        return true;
    }
    Run("ROLLBACK");
    return false;
}

// A table's rows in a fixed order, each as one text.
QStringList TableRows(const std::string& table, const std::string& columns) {
    QStringList rows;
    for (const QStringList& row :
         Rows("select " + columns + " from " + table + " order by " + columns)) {
        rows << row.join(QLatin1Char('|'));
    }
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

// As the hand-written norms, but first leaving the work tables the program leaves for the day
// detail and the printout, and reading the lists back from them.
QStringList HandWrittenNormsEqualWork() {
    const std::string days = std::to_string(kDays) + ".0";
    const std::string listed =
        kQuantities +
        ", cc(tid, pid, p) as (select tid, pid, reven(psum(plano),2) from q group by tid, pid)"
        " select t.id_type_menu, n.id_product, t.id, t.shname, p.pname, reven(coalesce(cc.p,0)/" +
        days + ", 2), n.norm, iif(n.norm>0, reven(coalesce(cc.p,0)/n.norm/" + days +
        "*100, 2), 0), iif(n.norm>0, reven(coalesce(cc.p,0)/" + days +
        "-n.norm, 2), 0), n.gname from norms n join type_eating t on t.id=n.id_type_eating left"
        " join cc on cc.tid=n.id_type_eating and cc.pid=n.id_product left join products p on"
        " p.id=n.id_product where n.norm is not null and t.id_type_menu=1 and t.status=-1";
    const std::string day =
        kQuantities +
        ", cc(did, tid, pid, p) as (select did, tid, pid, reven(psum(plano),2) from q where"
        " did=1 group by did, tid, pid)"
        " select distinct t.id_type_menu, cc.did, d.dname, t.id, t.shname, p.pname, cc.p, n.norm,"
        " n.gname from norms n join type_eating t on t.id=n.id_type_eating join cc on"
        " cc.tid=n.id_type_eating and cc.pid=n.id_product join days d on d.id=cc.did left join"
        " products p on p.id=n.id_product where n.norm is not null and t.id_type_menu=1 and"
        " t.status=-1 and cc.p>0";
    const bool written = InOneTransaction([&] {
        return Run("drop table if exists jjj") &&
               Run("create table jjj (id_type_menu INTEGER, id_product INTEGER, id INTEGER, tt"
                   " TEXT, pp TEXT, plan REAL, norm NUMERIC, otkl REAL, otklRazn REAL, gname"
                   " TEXT)") &&
               CopyRows(listed, "insert into jjj values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") &&
               Run("drop table if exists ref2") &&
               Run("create table ref2 (id_type_menu INTEGER, did INTEGER, dd TEXT, tid INTEGER,"
                   " ss TEXT, pp TEXT, plan REAL, norm NUMERIC, gname TEXT)") &&
               CopyRows(day, "insert into ref2 values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    });
    if (!written) {
        return {};
    }
    AnalysisRows main;
    main.push_back(NormHeading(QStringLiteral("Итог")));
    AppendNormGroups(
        main,
        NormLines("select z1.tt, z1.gname, z1.norm, z1.pp, z1.plan from jjj as z1 where"
                  " z1.id_type_menu=1 and z1.pp is not null and (z1.plan>0 or (not exists (select"
                  " * from jjj as z2 where z2.id=z1.id and z2.gname=z1.gname and z2.plan>0) and"
                  " z1.id_product=(select min(z3.id_product) from jjj as z3 where z3.id=z1.id and"
                  " z3.gname=z1.gname and z3.pp is not null))) order by z1.tt, z1.id, z1.gname,"
                  " z1.pp",
                  false),
        false);
    main.emplace_back(kNormColumns);
    AnalysisRows dayRows;
    AppendNormGroups(dayRows,
                     NormLines("select ss, gname, norm, pp, plan from ref2 where id_type_menu=1"
                               " order by did, ss, tid, gname, pp",
                               false),
                     false);
    dayRows.emplace_back(kNormColumns);
    return Cells(main) + Cells(dayRows);
}

QStringList NormsWorkTables() {
    return TableRows("jjj", "id_type_menu, id_product, id, tt, pp, plan, norm, otkl, otklRazn,"
                            " gname") +
           TableRows("ref2", "id_type_menu, did, dd, tid, ss, pp, plan, norm, gname");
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
        cells << row[0] << (row[1].isEmpty() ? QString() : FigureText(row[1].toDouble())) << row[2];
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

// As the hand-written products, but first leaving the work table the second list reads on a
// product's click, and reading the first list back from it.
QStringList HandWrittenProductsEqualWork() {
    const std::string rows =
        "with recursive reach(dish, card) as (select pm.id_card_recipes, r.id_product from"
        " plan_menu pm join days d on d.id=pm.id_day join recipes r on"
        " r.id_card_recipes=pm.id_card_recipes where d.id_type_menu=1 and r.iscard=-1 and"
        " r.iscomment<>-1 and r.isvariant<>-1 union select reach.dish, r.id_product from reach"
        " join recipes r on r.id_card_recipes=reach.card where r.iscard=-1 and r.iscomment=0 and"
        " r.isvariant=0),"
        // Distinct by ids: a product's name follows from its id, and comparing names is slow.
        " own(pid, did, cid) as (select distinct r.id_product, d.id, pm.id_card_recipes from days"
        " d join plan_menu pm on pm.id_day=d.id join recipes r on"
        " r.id_card_recipes=pm.id_card_recipes where r.iscomment<>-1 and r.iscard=0 and"
        " r.isvariant<>-1 and d.id_type_menu=1),"
        " nested(pid, did, cid, dish) as (select distinct r.id_product, d.id, reach.card,"
        " reach.dish from reach join plan_menu pm on pm.id_card_recipes=reach.dish join days d on"
        " d.id=pm.id_day join recipes r on r.id_card_recipes=reach.card where r.iscomment<>-1 and"
        " r.iscard=0 and r.isvariant<>-1 and d.id_type_menu=1)"
        " select p.id, p.pname, own.did, own.cid, 0 from own join products p on p.id=own.pid"
        " union all select p.id, p.pname, nested.did, nested.cid, nested.dish from nested join"
        " products p on p.id=nested.pid";
    const bool written = InOneTransaction([&] {
        return Run("delete from VREMANPROD") &&
               CopyRows(rows, "insert into VREMANPROD (pid, pname, did, cid, cidpr) values (?, ?,"
                              " ?, ?, ?)");
    });
    if (!written) {
        return {};
    }
    QStringList cells;
    for (const QStringList& row :
         Rows("select pname, pid from VREMANPROD group by pid order by pname, pid")) {
        cells << row[0] << row[1];
    }
    return cells;
}

QStringList ProductsWorkTable() {
    return TableRows("VREMANPROD", "pid, pname, did, cid, cidpr");
}

template <typename Program, typename HandWritten>
void Compare(benchmark::State& state, Program program, HandWritten handWritten) {
    const QStringList ours = program();
    const QStringList theirs = handWritten();
    if (ours != theirs || ours.isEmpty()) {
        state.SkipWithError("the program and the hand-written queries give different cells");
    }
}

// The cells as Compare, and the work tables each side leaves after one run.
template <typename Program, typename HandWritten, typename Tables>
void CompareWrites(benchmark::State& state, Program program, HandWritten handWritten,
                   Tables tables) {
    const QStringList ours = program();
    const QStringList ourTables = tables();
    const QStringList theirs = handWritten();
    const QStringList theirTables = tables();
    if (ours != theirs || ours.isEmpty()) {
        state.SkipWithError("the program and the hand-written queries give different cells");
    } else if (ourTables != theirTables || ourTables.isEmpty()) {
        state.SkipWithError("the program and the hand-written writes leave different tables");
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
void BM_Norms_HandWrittenEqualWork(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenNormsEqualWork());
    }
    CompareWrites(state, ProgramNorms, HandWrittenNormsEqualWork, NormsWorkTables);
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
        benchmark::DoNotOptimize(Cells(DishRepeatRows(Menu(), kMenuType, 0)));
    }
    Compare(
        state, [] { return Cells(DishRepeatRows(Menu(), kMenuType, 0)); }, HandWrittenRepeats);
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
void BM_Products_HandWrittenEqualWork(benchmark::State& state) {
    Menu();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenProductsEqualWork());
    }
    CompareWrites(state, ProgramProducts, HandWrittenProductsEqualWork, ProductsWorkTable);
}

BENCHMARK(BM_Norms_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Norms_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Norms_HandWrittenEqualWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Energy_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Energy_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeats_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeats_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Products_HandWrittenEqualWork)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
