/*
 * Compares the program's own builders of plan-menu views with SQL run directly through the SQLite
 * handle, on generated data. Collection makes the database for the day list, and MenuCollection
 * adds a second menu to the same database for the tablet and the summary, so their ids must not
 * meet. Each pair of fills is turned into plain texts, a list of cells or a grid, and compared
 * outside the timed loop; a difference marks the benchmark as failed. The hand-written side
 * therefore has to repeat the program's layout, rounding and punctuation exactly, along with its
 * figures.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <QApplication>
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/figure_text.h"
#include "common/list_view_helpers.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/summary_norms.h"
#include "planmenu/tablet_model.h"
#include "planmenu/tablet_numbers.h"
#include "planmenu/tablet_stats.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"
#include "platform/locale/numeric_locale.h"

// The dishes of one planned day with their outputs for 8 types of eaters, as the plan-menu
// window's list view shows them (6 meals of 5 dishes, 200 cards with 8 outputs each), against
// one query written straight for SQLite that gives the same cells.

namespace {

constexpr int kEaterTypes = 8;
constexpr int kMeals = 6;
constexpr int kDishesPerMeal = 5;
constexpr int kCards = 200;
constexpr int kDay = 1;

// Builds the data on the first call and afterwards just returns the application-wide database. The
// environment variable and settings path are set before any database is opened, so the run works
// in its own temporary folder.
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
        // One transaction for the whole fill spares a commit per row, which matters with 1,600
        // outputs alone.
        db.BeginTrans();
        // The seed rows of a new file are removed first, so the fixed ids below are free and no
        // other meals or types of eaters appear in the list.
        for (const char* sql :
             {"delete from eating", "delete from type_eating", "delete from type_menu",
              "delete from days", "insert into type_menu (id, tname, status) values (1, 'Сад', 2)",
              "insert into days (id, dname, id_type_menu) values (1, 'День 1', 1)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        // The short names run "1.3", "2.4" up to "8.10". The status of -1 is nonzero, so these
        // types count as switched on.
        for (int t = 1; t <= kEaterTypes; ++t) {
            db.Execute(
                QStringLiteral("insert into type_eating (id, shname, ename, status, "
                               "id_type_menu) values (?, ?, ?, -1, 1)"),
                {t, QStringLiteral("%1.%2").arg(t).arg(t + 2), QStringLiteral("Тип %1").arg(t)});
        }
        for (int m = 1; m <= kMeals; ++m) {
            db.Execute(QStringLiteral("insert into eating (id, ename) values (?, ?)"),
                       {m, QStringLiteral("Прием %1").arg(m)});
        }
        // Even cards get a second number and odd ones a null, so both forms of the number cell
        // occur: card 2 shows "2 (102)", card 3 just "3".
        for (int c = 1; c <= kCards; ++c) {
            db.Execute(QStringLiteral("insert into card_recipes (id, cname, [number], numrec) "
                                      "values (?, ?, ?, ?)"),
                       {c, QStringLiteral("Блюдо %1").arg(c), QString::number(c),
                        c % 2 == 0 ? jet::Value(QString::number(c + 100)) : jet::Value()});
            // Each card has an output for each type: card 10 for type 2 gives 100 + 20 + 10 % 7 =
            // 123.
            for (int t = 1; t <= kEaterTypes; ++t) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, ?, ?)"),
                           {c, t, 100 + 10 * t + c % 7});
            }
        }
        int row = 1;
        // 37 shares no factor with 200, so the 30 planned rows name 30 different cards: row 1
        // takes card 38, row 2 card 75.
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

// Builds the list as the window does, through the template and the SQL that BuildDishOutputsList
// returns, and reads the texts back from a tree widget that is never shown.
QStringList ProgramCells() {
    jet::Database& db = Collection();
    const DishOutputsList list = BuildDishOutputsList(db, 1, 2, kDay);
    QTreeWidget view;
    FillListViewTemplate(&view, list.outputsTemplate, list.detailFields, list.mainFields,
                         list.dishesSql, QStringLiteral("p.id"));
    QStringList cells;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        // Column 0 is left out. At least columns 1 to 13 are read, even if the view has fewer:
        // three texts, eight outputs and two ids, the same 13 values per row as the hand-written
        // query selects. A column the view lacks reads as empty and so shows up as a difference.
        for (int c = 1; c < view.columnCount() || c <= 5 + kEaterTypes; ++c) {
            cells << view.topLevelItem(i)->text(c);
        }
    }
    return cells;
}

// One subquery per type of eaters turns the outputs into columns, and a missing output becomes
// null instead of dropping the dish. Joining text with a null gives null in SQL, so coalesce turns
// a missing second number into an empty text. The day is written as 1 in the query and has to
// follow kDay.
std::string HandWrittenSql() {
    std::string sql = "select e.ename, c.cname, c.number || coalesce(' (' || c.numrec || ')', '')";
    for (int t = 1; t <= kEaterTypes; ++t) {
        sql +=
            ", (select o.output1 from output o where o.id_card_recipe = c.id and "
            "o.id_type_eating = " +
            std::to_string(t) + " limit 1)";
    }
    sql +=
        ", c.id, p.id from plan_menu p join card_recipes c on c.id = p.id_card_recipes "
        "join eating e on e.id = p.id_eating where p.id_day = 1 order by e.id, p.id, c.id";
    return sql;
}

// Preparing the statement is part of the measured work, since the SQL is built and prepared anew
// in every call.
QStringList HandWrittenCells() {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Collection().handle(), HandWrittenSql().c_str(), -1, &statement, nullptr);
    QStringList cells;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            const QString value = text == nullptr ? QString() : QString::fromUtf8(text);
            // An empty or null value becomes a single space, the form in which the comparison
            // expects the view's blank cells. The text is copied into a QString here because
            // SQLite's buffer lasts only until the next step.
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
    // Both fills run once more after the loop, so the check adds nothing to the measured time.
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

// A plan menu of 20 days, 6 meals a day and 5 dishes a meal for 5 types of eaters: the tablet
// with the statistics of a dish cell, and the norm summary of the whole period with costs and
// 5 vitamins, each against queries written straight for SQLite that give the same cells.

constexpr int kMenuType = 2;
// The ids of the second menu stay clear of the first: types 11 to 15 against 1 to 8, days 101 to
// 120 against 1, plan rows from 1000 against 1 to 30. Raising kEaterTypes above 10 would make the
// types collide.
constexpr int kPlanDays = 20;
constexpr int kMenuEaterTypes = 5;
constexpr int kFirstMenuEaterType = 11;
constexpr int kVitamins = 5;
constexpr int kProducts = 60;
constexpr int kRecipeLines = 4;

// Adds to the database of Collection instead of making another, and reuses its 200 cards and 6
// meals. The outputs added here belong to types 11 to 15, so the cells of the day list stay the
// same, though its tables grow. In the order of registration the day list is measured before this
// happens.
jet::Database& MenuCollection() {
    static const bool ready = [] {
        jet::Database& db = Collection();
        db.BeginTrans();
        // Tables that feed the norms, vitamins and costs are emptied, so that the sums rest on the
        // generated rows alone.
        for (const char* sql :
             {"delete from vitamin", "delete from card_vitamin", "delete from fnorms",
              "delete from fnorms_vit", "delete from sobblud", "delete from rasps_call",
              "delete from recipes", "delete from storage", "delete from products",
              "delete from ed_izmer",
              "insert into type_menu (id, tname, status, sumdolpotr) values (2, 'Ясли', 2, 85)",
              "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"}) {
            db.Execute(QString::fromUtf8(sql));
        }
        for (int c = 1; c <= kCards; ++c) {
            // The contents are multiples of a quarter, which binary doubles hold exactly. Card 100
            // gets 50 calories, 2 protein, 4.5 fat and 22.5 carbohydrate.
            db.Execute(QStringLiteral("update card_recipes set calories = ?, protein = ?, fat = ?, "
                                      "carbohyd = ? where id = ?"),
                       {40 + c % 90, 0.25 * (c % 23), 0.5 * (c % 13), 1.5 * (c % 17), c});
            // Steps of 13 within 60 products keep the four lines of a card on different products:
            // card 1 uses 8, 21, 34 and 47. The three flags are 0 because the cost query counts
            // just lines where none of them is -1.
            for (int line = 0; line < kRecipeLines; ++line) {
                db.Execute(QStringLiteral("insert into recipes (id_card_recipes, id_product, "
                                          "iscard, brutto, netto, iscomment, isvariant) values "
                                          "(?, ?, 0, ?, ?, 0, 0)"),
                           {c, (c * 7 + line * 13) % kProducts + 1, 10 + (c + line) % 40, 10});
            }
        }
        // Three days back puts the lots before today, so the cost query accepts them.
        const double lotDay = jet::DateToSerial(QDate::currentDate().addDays(-3));
        for (int p = 1; p <= kProducts; ++p) {
            db.Execute(QStringLiteral("insert into products (id, pname, id_ed_izmer, plpris) "
                                      "values (?, ?, 1, ?)"),
                       {p, QStringLiteral("Продукт %1").arg(p), 50 + p % 30});
            // The nonzero status makes the lot's own rddate count, with no receipt needed. With
            // 1000 as the unit's factor, product 1 at cost 41 comes to 0.041 per gram, and its
            // planned price of 51 to 0.051.
            db.Execute(QStringLiteral("insert into storage (id_product, quantity, cost, "
                                      "id_ed_izmer, status, rddate) values (?, 10, ?, 1, -1, ?)"),
                       {p, 40 + p % 50, jet::Value::Date(lotDay)});
        }
        for (int v = 1; v <= kVitamins; ++v) {
            db.Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                      "(?, ?, ?, true)"),
                       {v, QStringLiteral("Витамин %1").arg(v), QStringLiteral("V%1").arg(v)});
            // Starting at v in steps of 2 gives odd vitamins to odd cards and even ones to even
            // cards, so no card holds all five and the sums meet cards without a given vitamin.
            for (int c = v; c <= kCards; c += 2) {
                db.Execute(QStringLiteral("insert into card_vitamin (id_card_recipes, "
                                          "id_vitamin, kol) values (?, ?, ?)"),
                           {c, v, 0.5 * (c % 9 + v)});
            }
        }
        // The short names Я1 to Я5 sort in the same order as the ids, which settles the order of
        // the summary's columns.
        for (int i = 0; i < kMenuEaterTypes; ++i) {
            const int t = kFirstMenuEaterType + i;
            db.Execute(QStringLiteral("insert into type_eating (id, shname, ename, status, "
                                      "id_type_menu) values (?, ?, ?, -1, 2)"),
                       {t, QStringLiteral("Я%1").arg(i + 1), QStringLiteral("Ясли %1").arg(i + 1)});
            // Each type gets exactly one norm row, with idf 111 for type 11. Its vitamin norms
            // hang on the same idf.
            db.Execute(QStringLiteral("insert into fnorms (idf, id_type_eating, nprotein, nfat, "
                                      "ncarbohyd, ncalories) values (?, ?, ?, ?, ?, ?)"),
                       {100 + t, t, 40 + i, 45 + i, 180 + 5 * i, 1300 + 50 * i});
            for (int v = 1; v <= kVitamins; ++v) {
                db.Execute(QStringLiteral("insert into fnorms_vit (idf, id_vitamin, kol) values "
                                          "(?, ?, ?)"),
                           {100 + t, v, 10 * v + i});
            }
            // The status decides whether the upper bound counts, so both forms of the norm occur:
            // meal 1 shows 310, meal 2 shows 320-620.
            for (int m = 1; m <= kMeals; ++m) {
                db.Execute(QStringLiteral("insert into sobblud (id_type_eating, id_eating, "
                                          "objemMin, objemMax, status) values (?, ?, ?, ?, ?)"),
                           {t, m, 300 + 10 * m, 600 + 10 * m, m % 2 == 0});
            }
            // Card 60 for the first type gives 50 + 0 + 180 % 150 = 80.
            for (int c = 1; c <= kCards; ++c) {
                db.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                          "output1) values (?, ?, ?)"),
                           {c, t, 50 + 10 * i + (c * 3) % 150});
            }
        }
        // Meal 3 alone has status 0 and so shows just its lower share, 13, while meal 1 shows
        // 11-21.
        for (int m = 1; m <= kMeals; ++m) {
            db.Execute(QStringLiteral("insert into rasps_call (id_eating, proz1, proz2, status) "
                                      "values (?, ?, ?, ?)"),
                       {m, 10 + m, 20 + m, m != 3});
        }
        int row = 1000;
        for (int d = 1; d <= kPlanDays; ++d) {
            const int day = 100 + d;
            db.Execute(
                QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, 2)"),
                {day, QStringLiteral("День %1").arg(d)});
            for (int m = 1; m <= kMeals; ++m) {
                // Some meals of some days hold fewer dishes: empty places in the tablet.
                const int dishes = (d + m) % 7 == 0 ? kDishesPerMeal - 2 : kDishesPerMeal;
                // Days 7 and 14 have no short meal and hold 30 dishes; each other day has one
                // short meal and holds 28, which makes 564 rows in all. The row number runs on
                // across days, so plan-menu ids are unique. Row 1000 on day 1 gets card 53001 %
                // 200 + 1 = 2.
                for (int k = 0; k < dishes; ++k, ++row) {
                    db.Execute(QStringLiteral("insert into plan_menu (id, id_day, id_eating, "
                                              "id_card_recipes) values (?, ?, ?, ?)"),
                               {row, day, m, (row * 53 + d) % kCards + 1});
                }
            }
        }
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// Runs `sql` with `parameters` (integers or doubles), calling `row` for each row.
template <typename Row>
void EachRow(const std::string& sql, const std::vector<double>& parameters, Row row) {
    sqlite3_stmt* statement = nullptr;
    // A query that does not compile ends the whole program, so a mistake in the SQL cannot pass
    // for an empty result.
    if (sqlite3_prepare_v2(MenuCollection().handle(), sql.c_str(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "hand-written query failed: %s\n%s\n",
                     sqlite3_errmsg(MenuCollection().handle()), sql.c_str());
        std::abort();
    }
    // SQLite numbers parameters from 1, so element 0 of the vector is ?1. Ids are bound as doubles
    // too, which compare equal to the stored integers.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        sqlite3_bind_double(statement, static_cast<int>(i + 1), parameters[i]);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The callback gets the live statement and must copy what it keeps, as texts are valid
        // only until the next step. Returning early from it skips just that row.
        row(statement);
    }
    sqlite3_finalize(statement);
}

// A null column gives a null QString, which compares equal to an empty one.
QString Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? QString() : QString::fromUtf8(text);
}
// Has to be asked before the column is read as another type, because SQLite leaves the reported
// type undefined after a conversion.
bool IsNull(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}
// SQLite reads null as 0.0, and the code below relies on this for missing prices and vitamin
// norms.
double Number(sqlite3_stmt* statement, int column) {
    return sqlite3_column_double(statement, column);
}
QString Rounded(double value, int digits) {
    return FigureText(jet::RoundHalfEven(value, digits));
}

using Grid = std::vector<std::vector<QString>>;

// The texts of the tablet, its cells' keys, then the statistics' lines, one grid.
Grid TabletGrid(const TabletModel& model, const TabletStats& stats) {
    Grid grid;
    for (const auto& row : model.cells) {
        std::vector<QString> texts;
        for (const TabletCell& cell : row) {
            texts.push_back(cell.text);
        }
        grid.push_back(texts);
    }
    // The keys form a second block below the texts, so the comparison also covers which card,
    // meal, day and plan row stand behind each cell.
    for (int row = 0; row < model.rowCount; ++row) {
        std::vector<QString> keys;
        for (int column = 0; column < model.columnCount; ++column) {
            keys.push_back(model.cellKey(row, column));
        }
        grid.push_back(keys);
    }
    for (const TabletStatsRow& row : stats.rows) {
        std::vector<QString> texts;
        // The first two columns of the statistics are left out, since the hand-written side
        // produces the figures alone.
        for (std::size_t c = 2; c < row.cells.size(); ++c) {
            texts.push_back(row.cells[c].text);
        }
        grid.push_back(texts);
    }
    return grid;
}

// The first dish of the first day's first meal.
TabletCellIds StatsCell(const TabletModel& model) {
    return TabletCellIdsAt(model, 2, 1);
}

Grid ProgramTablet() {
    jet::Database& db = MenuCollection();
    const TabletModel model = BuildTabletModel(db, kMenuType, kFirstMenuEaterType);
    TabletStatsRequest request;
    request.menuTypeId = kMenuType;
    request.eaterTypeId = kFirstMenuEaterType;
    // The cell is looked up in the model just built, so the statistics belong to the card actually
    // placed there, card 2 in this data.
    request.cell = StatsCell(model);
    return TabletGrid(model, CalcTabletStats(db, request));
}

// A lower bound with an optional upper one: 320 and 620 with range set print as "320-620", and
// without range the text is just "320".
struct HandNorm {
    double low = 0;
    double high = 0;
    bool range = false;
    QString text() const {
        return FigureText(low) + (range ? QStringLiteral("-") + FigureText(high) : QString());
    }
};

// The output text stays empty when the dish has no output for the type, and grams is then 0, so it
// adds nothing to the volume.
struct HandDish {
    QString key;  // card*meal*day*plan-menu row
    QString caption;
    QString output;
    double grams;
};

// Rebuilds the tablet in three stages: the queries collect dishes, energies and norms in maps, the
// maps are then laid out in a grid with a key grid of the same size, and the five statistics lines
// follow. The layout has to match that of TabletGrid cell for cell.
Grid HandWrittenTablet(const TabletCellIds& cell) {
    const double t = kFirstMenuEaterType;
    std::vector<std::pair<int, QString>> days;
    EachRow("select id, dname from days where id_type_menu = ?1 order by id", {kMenuType},
            [&](sqlite3_stmt* s) { days.emplace_back(sqlite3_column_int(s, 0), Text(s, 1)); });
    std::map<int, int> dayColumn;
    // Each day takes three columns, two of them filled: day 101 starts at column 1, day 102 at 4
    // and day 120 at 58.
    for (std::size_t k = 0; k < days.size(); ++k) {
        dayColumn[days[k].first] = 1 + 3 * static_cast<int>(k);
    }
    // meal -> day -> dishes; the meal's energy per day.
    std::map<int, QString> mealNames;
    std::map<int, std::map<int, std::vector<HandDish>>> dishes;
    std::map<std::pair<int, int>, double> mealEnergy;
    std::map<int, double> dayEnergy;
    // The left join keeps a dish that has no output for this type, with nulls in the last two
    // columns. Sorting by plan-menu id within meal and day sets the order of the dishes in their
    // places.
    EachRow(
        "select p.id_eating, e.ename, p.id_day, p.id, c.id, c.cname || ' - ' || "
        "coalesce(c.number, '') || coalesce(' (' || nullif(c.numrec, '') || ')', ''), "
        "o.output1, o.output1 * c.calories / 100.0 from plan_menu p join days d on d.id = "
        "p.id_day join eating e on e.id = p.id_eating join card_recipes c on c.id = "
        "p.id_card_recipes left join output o on o.id_card_recipe = c.id and "
        "o.id_type_eating = ?2 where d.id_type_menu = ?1 order by p.id_eating, p.id_day, p.id",
        {kMenuType, t}, [&](sqlite3_stmt* s) {
            const int meal = sqlite3_column_int(s, 0);
            const int day = sqlite3_column_int(s, 2);
            mealNames[meal] = Text(s, 1);
            const bool hasOutput = !IsNull(s, 6) && !Text(s, 6).isEmpty();
            // The shown weight is rounded to whole grams and the volume is summed from these
            // rounded weights, whereas the energy comes from the unrounded output in the query.
            const double grams = hasOutput ? jet::RoundHalfEven(Number(s, 6), 0) : 0;
            dishes[meal][day].push_back(HandDish{
                QStringLiteral("%1*%2*%3*%4")
                    .arg(Text(s, 4), QString::number(meal), QString::number(day), Text(s, 3)),
                Text(s, 5), hasOutput ? FigureText(grams) : QString(), grams});
            // A dish without output or calories adds no entry, so a meal made up of such dishes is
            // not found later and its share stays 0.
            if (!IsNull(s, 7)) {
                mealEnergy[{meal, day}] += Number(s, 7);
                dayEnergy[day] += Number(s, 7);
            }
        });
    std::map<int, HandNorm> volumeNorms;
    EachRow("select id_eating, objemMin, objemMax, status from sobblud where id_type_eating = ?1",
            {t}, [&](sqlite3_stmt* s) {
                // The upper bound is taken only with a nonzero status, and an upper bound of 0
                // counts as none.
                HandNorm& norm = volumeNorms[sqlite3_column_int(s, 0)];
                norm.low = Number(s, 1);
                norm.high = sqlite3_column_int(s, 3) != 0 ? Number(s, 2) : 0;
                norm.range = norm.high != 0;
            });
    std::map<int, HandNorm> energyNorms;
    // Later rows overwrite earlier ones in the map, so with descending ids the row with the lowest
    // idrc wins if a meal has several.
    EachRow("select id_eating, proz1, proz2, status from rasps_call order by idrc desc", {},
            [&](sqlite3_stmt* s) {
                HandNorm& norm = energyNorms[sqlite3_column_int(s, 0)];
                norm.low = Number(s, 1);
                norm.high = sqlite3_column_int(s, 3) != 0 ? Number(s, 2) : 0;
                norm.range = norm.high != 0;
            });
    double menuShare = 0;
    EachRow("select sumdolpotr from type_menu where id = ?1", {kMenuType},
            [&](sqlite3_stmt* s) { menuShare = Number(s, 0); });
    // Without a stored share the menu counts as the full 100 percent. This menu stores 85.
    if (menuShare == 0) {
        menuShare = 100;
    }

    // Row 0 is for the day names. Each meal then takes a caption, two rows per place and two lines
    // of totals, with as many places as its fullest day has dishes. Five places give 13 rows, so
    // meals start at rows 1, 14, 27 and so on, and six meals end in a grid of 79 rows.
    int rows = 1;
    std::map<int, int> captionRows;
    std::map<int, int> places;
    for (const auto& [meal, byDay] : dishes) {
        for (const auto& [day, list] : byDay) {
            places[meal] = std::max(places[meal], static_cast<int>(list.size()));
        }
        captionRows[meal] = rows;
        rows += 2 * places[meal] + 3;
    }
    const int columns = 1 + 3 * static_cast<int>(days.size());
    Grid grid(rows, std::vector<QString>(columns));
    Grid keys(rows, std::vector<QString>(columns));
    for (const auto& [day, name] : days) {
        grid[0][dayColumn[day]] = name;
        grid[0][dayColumn[day] + 1] = name;
        // Goes through the meals' caption rows and not through the dishes, so a day that lacks a
        // meal still gets the caption and the lines of totals.
        for (const auto& [meal, h] : captionRows) {
            const int c = dayColumn[day];
            grid[h][c] = grid[h][c + 1] = mealNames[meal];
            int r = h + 1;
            double volume = 0;
            for (const HandDish& dish : dishes[meal][day]) {
                // Dishes stand two rows apart: the first is at h + 1 and gives (1 + 1) / 2 = 1,
                // the second at h + 3 gives 2.
                grid[r][0] = QString::number((r - h + 1) / 2);
                grid[r][c] = dish.caption;
                grid[r][c + 1] = dish.output;
                keys[r][c] = keys[r][c + 1] = dish.key;
                volume += dish.grams;
                r += 2;
            }
            // The totals stand below the places of the fullest day, so they line up across all
            // days even where a meal has fewer dishes.
            const int v = h + 2 * places[meal] + 1;
            grid[v][c] = QStringLiteral("Суммарный объем (") + volumeNorms[meal].text() +
                         QStringLiteral("г)");
            grid[v][c + 1] = FigureText(volume);
            const auto energy = mealEnergy.find({meal, day});
            // Day and meal energy are both rounded to one digit before the division, because
            // rounding just the result could give another last digit. A meal of 300 in a day of
            // 1500 gives 300 / 1500 * 85 = 17 percent. The share is capped at 100 and stays 0 for
            // a day without energy.
            const double dayTotal = jet::RoundHalfEven(dayEnergy[day], 1);
            double share = 0;
            if (energy != mealEnergy.end() && dayTotal != 0) {
                share = std::min(
                    100.0, jet::RoundHalfEven(
                               jet::RoundHalfEven(energy->second, 1) / dayTotal * menuShare, 1));
            }
            grid[v + 1][c] =
                QStringLiteral("Калорийность (") + energyNorms[meal].text() + QStringLiteral("%)");
            grid[v + 1][c + 1] = FigureText(share);
        }
    }

    grid.insert(grid.end(), keys.begin(), keys.end());

    // Statistics: the dish, its meal, its day, the daily average and the norms.
    struct Line {
        bool hasRow = false;
        double pp = 0, ff = 0, car = 0, cal = 0;
    };
    Line lines[5];
    EachRow(
        "select o.output1 * protein / 100.0, o.output1 * fat / 100.0, o.output1 * carbohyd / "
        "100.0, o.output1 * calories / 100.0 from "
        "card_recipes c join output o on o.id_card_recipe = c.id where c.id = ?1 and "
        "o.id_type_eating = ?2",
        {static_cast<double>(cell.cardId), t}, [&](sqlite3_stmt* s) {
            lines[0] = {true, Number(s, 0), Number(s, 1), Number(s, 2), Number(s, 3)};
        });
    // Grouping by the two conditions gives at most three rows: the chosen meal, the rest of its
    // day and all other days. One pass over the plan thus serves three lines.
    EachRow(
        "select p.id_eating = ?3 and p.id_day = ?4, p.id_day = ?4, "
        "sum(o.output1 * protein / 100.0), sum(o.output1 * fat / 100.0), "
        "sum(o.output1 * carbohyd / 100.0), sum(o.output1 * calories / 100.0) from plan_menu p "
        "join days d on d.id = p.id_day join card_recipes c on c.id = p.id_card_recipes join "
        "output o on o.id_card_recipe = c.id join type_eating t on t.id = o.id_type_eating "
        "where d.id_type_menu = ?1 and t.id = ?2 and t.id_type_menu = ?1 and t.status <> 0 "
        "group by 1, 2",
        {kMenuType, t, static_cast<double>(cell.mealId), static_cast<double>(cell.dayId)},
        [&](sqlite3_stmt* s) {
            const double sums[4] = {Number(s, 2), Number(s, 3), Number(s, 4), Number(s, 5)};
            for (int line = 1; line <= 3; ++line) {
                if ((line == 1 && sqlite3_column_int(s, 0) == 0) ||
                    (line == 2 && sqlite3_column_int(s, 1) == 0)) {
                    continue;
                }
                lines[line].hasRow = true;
                lines[line].pp += sums[0];
                lines[line].ff += sums[1];
                lines[line].car += sums[2];
                lines[line].cal += sums[3];
            }
        });
    for (double* value : {&lines[3].pp, &lines[3].ff, &lines[3].car, &lines[3].cal}) {
        *value /= static_cast<double>(days.size());
    }
    EachRow("select nprotein, nfat, ncarbohyd, ncalories from fnorms where id_type_eating = ?1",
            {t}, [&](sqlite3_stmt* s) {
                lines[4] = {true, Number(s, 0), Number(s, 1), Number(s, 2), Number(s, 3)};
            });
    const std::pair<double, double> shares[3] = {{10, 15}, {30, 32}, {55, 60}};
    const double factors[3] = {4, 9, 4};
    for (int line = 0; line < 5; ++line) {
        const Line& values = lines[line];
        // The shares below are worked out from these rounded figures and not from the raw sums, so
        // rounding has to come first.
        const double grams[3] = {jet::RoundHalfEven(values.pp, 2), jet::RoundHalfEven(values.ff, 2),
                                 jet::RoundHalfEven(values.car, 2)};
        const double energy = jet::RoundHalfEven(values.cal, 2);
        std::vector<QString> texts;
        for (int n = 0; n < 3; ++n) {
            texts.push_back(values.hasRow ? FigureText(grams[n]) : QStringLiteral("-"));
            // Each nutrient gives two texts, its amount and its share, and the energy comes last,
            // which makes seven per line. The dish and the meal have a blank for the share, and
            // the norms show fixed ranges such as "10 - 15".
            if (line <= 1) {
                texts.push_back(QStringLiteral(" "));
            } else if (line == 4) {
                texts.push_back(FigureText(shares[n].first) + QStringLiteral(" - ") +
                                FigureText(shares[n].second));
            } else if (!values.hasRow) {
                texts.push_back(QStringLiteral("-"));
            } else {
                // For the day and the average the share is computed: 50 grams with factor 4
                // against an energy of 1600 give 50 * 4 * 100 / 1600 = 12.5. With an energy of 0
                // the text is empty, which avoids the division.
                texts.push_back(energy == 0 ? QString()
                                            : FigureText(jet::RoundHalfEven(
                                                  grams[n] * factors[n] * 100 / energy, 1)));
            }
        }
        texts.push_back(values.hasRow ? FigureText(energy) : QStringLiteral("-"));
        grid.push_back(texts);
    }
    return grid;
}

// The whole-period tab's cells by type of eaters (columns 2 on) and the types' captions.
Grid SummaryGrid(const PlanMenuSummary& summary) {
    Grid grid;
    std::vector<QString> captions;
    // The captions form row 0 of the grid, in the order of the columns, so a different order of
    // types is noticed as well.
    for (std::size_t c = 2; c < summary.layout.size(); ++c) {
        captions.push_back(summary.layout[c].caption);
    }
    grid.push_back(captions);
    for (const TabletStatsRow& row : summary.rows) {
        std::vector<QString> texts;
        for (std::size_t c = 2; c < row.cells.size(); ++c) {
            texts.push_back(row.cells[c].text);
        }
        grid.push_back(texts);
    }
    return grid;
}

// Cost and vitamins are switched on because the hand-written grid always has lines for them. The
// scope is the whole menu, in step with the hand-written queries, which have no condition on the
// day.
Grid ProgramSummary() {
    SummaryRequest request;
    request.menuTypeId = kMenuType;
    request.listsHaveRows = true;
    request.dayId = 101;
    request.groupId = 1;
    request.scope = SummaryScope::WholeMenu;
    request.costShown = true;
    request.vitaminsShown = true;
    return SummaryGrid(CalcPlanMenuSummary(MenuCollection(), request));
}

Grid HandWrittenSummary() {
    std::vector<std::pair<int, QString>> types;
    // The order by short name fixes the columns of the grid, and the ids are mapped to these
    // columns for all later queries.
    EachRow(
        "select id, shname from type_eating where id_type_menu = ?1 and status <> 0 "
        "order by shname",
        {kMenuType},
        [&](sqlite3_stmt* s) { types.emplace_back(sqlite3_column_int(s, 0), Text(s, 1)); });
    std::vector<std::pair<int, QString>> vitamins;
    EachRow("select id, shname from vitamin where ispCard <> 0 order by id", {},
            [&](sqlite3_stmt* s) { vitamins.emplace_back(sqlite3_column_int(s, 0), Text(s, 1)); });
    double dayCount = 0;
    EachRow("select count(*) from days where id_type_menu = ?1", {kMenuType},
            [&](sqlite3_stmt* s) { dayCount = Number(s, 0); });
    // A menu without days divides by 1, so the averages equal the totals instead of dividing by
    // zero.
    const double perDay = dayCount > 0 ? dayCount : 1;
    const int digits = StoredRoundingDigits();
    const int vitaminCount = static_cast<int>(vitamins.size());
    // Lines: heading, 4 nutrients, vitamins, cost, volume; the same again for averages.
    const int half = 7 + vitaminCount;
    // With five vitamins half is 12 and the grid has 25 rows. Totals take rows 2 to 5 for
    // nutrients, 6 to 10 for vitamins, 11 for cost and 12 for volume; the averages stand 12 rows
    // lower, up to row 24. Row 1, the heading of the totals, stays empty.
    Grid grid(1 + 2 * half, std::vector<QString>(types.size()));
    std::map<int, int> columnOf;
    for (std::size_t i = 0; i < types.size(); ++i) {
        grid[0][i] = types[i].second;
        columnOf[types[i].first] = static_cast<int>(i);
    }
    // Joined in the order the rows are planned, so the sums add up in the program's order and
    // round alike at a half.
    EachRow(
        "select t.id, sum(o.output1 * protein / 100.0), sum(o.output1 * fat / 100.0), "
        "sum(o.output1 * carbohyd / 100.0), sum(o.output1 * calories / 100.0), "
        "sum(o.output1), n.nprotein, n.nfat, n.ncarbohyd, n.ncalories from plan_menu p left "
        "join card_recipes c on c.id = p.id_card_recipes left join output o on "
        "o.id_card_recipe = c.id left join days d on d.id = p.id_day left join type_eating t "
        "on t.id = o.id_type_eating left join fnorms n on n.id_type_eating = t.id where "
        "d.id_type_menu = ?1 and t.id_type_menu = ?1 and t.status <> 0 group by t.id",
        {kMenuType}, [&](sqlite3_stmt* s) {
            // The query filters types by the same menu and status as the list of types, so at()
            // finds each of them. It counts on one norm row per type: a second would join every
            // dish twice and double the sums.
            const int column = columnOf.at(sqlite3_column_int(s, 0));
            grid[1 + half][column] = QStringLiteral("Факт(норма)");
            for (int n = 0; n < 4; ++n) {
                grid[2 + n][column] = Rounded(Number(s, 1 + n), digits);
                // The average is divided from the unrounded sum. The norm follows in parentheses
                // after a space, and is left out when the type has no value for it.
                grid[2 + half + n][column] =
                    Rounded(Number(s, 1 + n) / perDay, digits) +
                    (IsNull(s, 6 + n)
                         ? QString()
                         : QStringLiteral(" (") + FigureText(Number(s, 6 + n)) + QLatin1Char(')'));
            }
            grid[half][column] = Rounded(Number(s, 5), 0);
            grid[2 * half][column] = Rounded(Number(s, 5) / perDay, 0);
        });
    std::map<int, int> vitaminLine;
    for (int v = 0; v < vitaminCount; ++v) {
        // Vitamin lines begin right below the four nutrients, in order of vitamin id.
        vitaminLine[vitamins[v].first] = 6 + v;
    }
    // The norm is fetched by a subquery, so it cannot multiply the joined rows and change the sum.
    EachRow(
        "select t.id, v.id_vitamin, sum(o.output1 * v.kol / 100.0), (select n.kol from "
        "fnorms_vit n join fnorms f on f.idf = n.idf where f.id_type_eating = t.id and "
        "n.id_vitamin = v.id_vitamin) from plan_menu p left join card_recipes c on c.id = "
        "p.id_card_recipes left join output o on o.id_card_recipe = c.id left join days d on "
        "d.id = p.id_day left join type_eating t on t.id = o.id_type_eating left join "
        "card_vitamin v on v.id_card_recipes = c.id where d.id_type_menu = ?1 and "
        "t.id_type_menu = ?1 and t.status <> 0 and v.id_vitamin is not null group by t.id, "
        "v.id_vitamin",
        {kMenuType}, [&](sqlite3_stmt* s) {
            const auto line = vitaminLine.find(sqlite3_column_int(s, 1));
            // The query returns every vitamin found on the cards, and those not marked for display
            // have no line and are skipped.
            if (line == vitaminLine.end()) {
                return;
            }
            const int column = columnOf.at(sqlite3_column_int(s, 0));
            const double amount = Number(s, 2);
            // A missing norm reads as 0 and prints no parentheses. Unlike the nutrients, a
            // vitamin's norm follows without a space, and the texts are compared exactly.
            const double norm = jet::RoundHalfEven(Number(s, 3), 4);
            grid[line->second][column] = Rounded(amount, 4);
            grid[line->second + half][column] =
                Rounded(amount / perDay, 4) +
                (norm > 0 ? QLatin1Char('(') + FigureText(norm) + QLatin1Char(')') : QString());
        });
    // Costs: each product by the highest price per gram of its latest lot up to today, and by
    // its planned price; rounded per line, per day and over the days.
    struct DayCost {
        double actual = 0;
        double planned = 0;
    };
    std::map<int, std::map<int, DayCost>> costs;  // type -> day
    // The query asks for dates before tomorrow, which keeps lots from any time of today and leaves
    // out later ones.
    const double tomorrow = jet::DateToSerial(QDate::currentDate().addDays(1));
    // Stands in for the missing date of a lot that is switched on, so that such a lot gives way to
    // any lot with a more recent date.
    const double unknownDay = jet::DateToSerial(QDate(1990, 1, 1));
    // The first part gives each counted lot a price per gram and a date, the second finds the
    // latest date per product, and the third takes the highest price among the lots of that date.
    // The left join on prices keeps products without a lot. A null in one of the three recipe
    // flags also drops the line, since a comparison with null is not true.
    EachRow(
        "with lots as (select s.id_product as pid, s.cost * 1.0 / e.koef as price, case when "
        "s.status <> 0 then coalesce(s.rddate, ?3) else r.rdate end as dd from storage s "
        "left join receipt r on r.id = s.id_receipt left join ed_izmer e on e.id = "
        "s.id_ed_izmer where (case when s.status <> 0 then s.status else r.status end) <> 0), "
        "latest as (select pid, max(dd) as dd from lots where dd < ?2 group by pid), "
        "prices as (select l.pid, max(l.price) as price from lots l join latest m on m.pid = "
        "l.pid and m.dd = l.dd where l.price is not null group by l.pid) "
        "select t.id, p.id_day, r.brutto * o.output1 / 100.0, pr.price, "
        "coalesce(g.plpris, 0) * 1.0 / u.koef from plan_menu p join days d on d.id = p.id_day "
        "join output o on o.id_card_recipe = p.id_card_recipes join type_eating t on t.id = "
        "o.id_type_eating join recipes r on r.id_card_recipes = p.id_card_recipes join "
        "products g on g.id = r.id_product left join ed_izmer u on u.id = g.id_ed_izmer "
        "left join prices pr on pr.pid = r.id_product where d.id_type_menu = ?1 and "
        "t.id_type_menu = ?1 and t.status <> 0 and r.iscard <> -1 and r.iscomment <> -1 and "
        "r.isvariant <> -1",
        {kMenuType, tomorrow, unknownDay}, [&](sqlite3_stmt* s) {
            // The planned price is null when the product has no unit or the unit's factor is null
            // or 0, as SQLite gives null for a division by zero. Such a line adds to neither cost.
            if (IsNull(s, 4)) {
                return;
            }
            DayCost& day = costs[sqlite3_column_int(s, 0)][sqlite3_column_int(s, 1)];
            // The quantity is rounded before it is priced: a gross weight of 20 per 100 and an
            // output of 80 give 16 grams, which at 0.041 cost 0.656, rounded again before it joins
            // the day's sum. A missing lot price counts as 0.
            const double quantity = jet::RoundHalfEven(Number(s, 2), 2);
            day.actual += jet::RoundHalfEven(quantity * Number(s, 3), digits);
            day.planned += jet::RoundHalfEven(quantity * Number(s, 4), digits);
        });
    // Goes through all types, so one without any costs still gets a text made from zeros.
    for (const auto& [type, column] : columnOf) {
        double actual = 0;
        double planned = 0;
        for (const auto& [day, cost] : costs[type]) {
            // Days are added in order of id with the running total rounded each time. The actual
            // cost also has its day sum rounded before it is added, the planned cost does not;
            // merging the two forms could shift a last digit.
            actual = jet::RoundHalfEven(jet::RoundHalfEven(cost.actual, digits) + actual, digits);
            planned = jet::RoundHalfEven(planned + cost.planned, digits);
        }
        // Sums of money show kopecks.
        grid[half - 1][column] =
            MoneyText(actual) + QLatin1Char('(') + MoneyText(planned) + QLatin1Char(')');
        // The averages are taken from the rounded totals, and the rounding of the result is left
        // to MoneyText.
        grid[2 * half - 1][column] = MoneyText(actual / perDay) + QLatin1Char('(') +
                                     MoneyText(planned / perDay) + QLatin1Char(')');
    }
    return grid;
}

void FailUnlessSame(benchmark::State& state, const Grid& program, const Grid& handWritten) {
    if (program == handWritten) {
        return;
    }
    // Prints just the first differing row, which is enough to locate it. Past the end of the
    // shorter grid an empty row stands in, so grids of different length can be compared too.
    for (std::size_t r = 0; r < std::max(program.size(), handWritten.size()); ++r) {
        const std::vector<QString> none;
        const auto& a = r < program.size() ? program[r] : none;
        const auto& b = r < handWritten.size() ? handWritten[r] : none;
        if (a != b) {
            std::fprintf(stderr, "row %zu differs:\n  program: %s\n  by hand: %s\n", r,
                         qPrintable(QStringList(a.begin(), a.end()).join(QStringLiteral(" | "))),
                         qPrintable(QStringList(b.begin(), b.end()).join(QStringLiteral(" | "))));
            break;
        }
    }
    // Called before the timed loop, this keeps the loop from running, so no time is reported for
    // fills that disagree.
    state.SkipWithError("the two fills give different cells");
}

void BM_TabletWithStats_Program(benchmark::State& state) {
    MenuCollection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramTablet());
    }
}
void BM_TabletWithStats_HandWrittenSqlite(benchmark::State& state) {
    // The model is needed here just to find the cell for the statistics. It is built before the
    // loop, so the hand-written side is not charged for it.
    const TabletModel model = BuildTabletModel(MenuCollection(), kMenuType, kFirstMenuEaterType);
    const TabletCellIds cell = StatsCell(model);
    // The comparison of the tablet is made in this benchmark alone; running the program's one by
    // itself checks nothing.
    FailUnlessSame(state, ProgramTablet(), HandWrittenTablet(cell));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenTablet(cell));
    }
}
void BM_SummaryWithCostsAndVitamins_Program(benchmark::State& state) {
    MenuCollection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramSummary());
    }
}
void BM_SummaryWithCostsAndVitamins_HandWrittenSqlite(benchmark::State& state) {
    // Also builds the data on first use, through both fills, before the timer starts.
    FailUnlessSame(state, ProgramSummary(), HandWrittenSummary());
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandWrittenSummary());
    }
}

// These benchmarks, like the day-list pair, have no fixed iteration count, so the library chooses
// one.
BENCHMARK(BM_TabletWithStats_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletWithStats_HandWrittenSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryWithCostsAndVitamins_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryWithCostsAndVitamins_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. The offscreen platform lets the tree widget work on a machine
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full QApplication is needed because the day list is filled into a widget.
    QApplication application(argc, argv);
    // Follows the application object, which on Unix takes over the user's locale in its
    // constructor and with it perhaps a decimal comma.
    numeric_locale::KeepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
