// The plan-menu forms with the calculation, "План-меню по блюдам (по СанПиН)" and "План-меню по
// продуктам (по СанПиН)", over a menu type of 10 planned days, 2 active types of eaters and 60
// dishes (6 products each, every fifth with a nested semi-finished card; plan prices, norms in
// groups, physiological norms and the meals' energy shares). Program: printed as the menu
// command prints it, the template opened, filled and saved into the documents folder; Direct:
// the same cells (values, looks, merges, sizes, sheets, page set-up) read with hand-written
// SQLite statements and written with the xlsx writer. Both files are read back and compared
// cell by cell once before timing (which also leaves no one-time start-up in the timed runs).
// Cold: one run, the process's freed memory handed back first; warm: the average of repeated
// runs. The machine's load moves single runs a lot: compare several.
// Run: build/bench/printforms_plan_menu_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <malloc.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "printforms/plan_menu_dishes.h"
#include "printforms/plan_menu_ration.h"

#include "direct_xlsx_looks.h"
#include "hand_statement.h"
#include "xlsx_difference.h"

namespace {

using direct::Statement;

// Only the program's fill functions take this constant. AddPlanMenu and the hand-written SQL spell
// the same id as a literal 1, so a change here has to be made there as well.
constexpr int kMenuType = 1;
constexpr int kDays = 10;
constexpr int kDishes = 60;       // cards 1-60
constexpr int kSemiFinished = 3;  // cards 61-63, nested in every fifth dish
constexpr int kProducts = 120;
constexpr int kMeals = 4;
// Dishes of each meal in one day, 8 together. AddPlanMenu moves on by a literal 8 cards per day,
// so that literal has to follow this sum.
constexpr int kDishesOfMeal[kMeals] = {2, 1, 3, 2};
constexpr int kGroupSize = 6;  // products of a norms group; products 85-120 are in none

// Together with kGroupSize these 14 names place products 1-84 into norms groups. One name has
// spaces round it: the norms query trims gname before it sorts and groups, so the data also goes
// through that step.
const char* const kGroups[] = {"Молоко и кисломолочные продукты",
                               "Творог",
                               "Сметана",
                               "Сыр",
                               "Мясо",
                               "Птица",
                               "Рыба",
                               "Яйцо",
                               " Картофель ",
                               "Овощи",
                               "Фрукты",
                               "Соки",
                               "Хлеб",
                               "Крупы"};
constexpr int kGroupCount = static_cast<int>(std::size(kGroups));

// The directory is created on the first call and, being a static of the function, lasts until the
// process ends normally, when QTemporaryDir deletes it with its contents. The database, the copied
// templates and the printed files lie under it.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Runs `sql` once per row, binding its values in order (a Null where a row holds nothing).
void InsertRows(jet::Database& db, const char* sql,
                const std::vector<std::vector<std::optional<double>>>& rows) {
    // One prepared statement serves all the rows, so the SQL is parsed once per call and not once
    // per row.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i]) {
                // SQLite counts parameters from 1 while the row counts from 0, hence the + 1. Ids
                // and flags are bound as doubles too, as the rows have one element type.
                sqlite3_bind_double(statement, static_cast<int>(i) + 1, *row[i]);
            } else {
                sqlite3_bind_null(statement, static_cast<int>(i) + 1);
            }
        }
        sqlite3_step(statement);
        // A stepped statement must be reset before it can be bound again. The reset keeps the old
        // bindings, so each row has to give a value or a null for every placeholder, or the
        // previous row's value would be inserted again.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

// Units go in first, as products refer to them by id. The names are made so that their order
// differs from the order of ids: product 1 is "Продукт 053" and product 19 is "Продукт 007" (19 *
// 53 = 1007). Sorting by id instead of by name would therefore show up in the ration form.
void AddProducts(jet::Database& db) {
    db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"));
    db.Execute(QStringLiteral("insert into ed_izmer (id, ename, koef) values (2, 'шт', 50)"));
    for (int p = 1; p <= kProducts; ++p) {
        // Every tenth counted in pieces of 50 g; every seventeenth without a plan price.
        db.Execute(
            QStringLiteral("insert into products (id, pname, id_ed_izmer, protein, fat, "
                           "carbohyd, calories, plpris) values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {p, QStringLiteral("Продукт %1").arg((p * 53) % 1000, 3, 10, QLatin1Char('0')),
             p % 10 == 0 ? 2 : 1, 0.5 + p % 9, 0.25 * (p % 11), 1.0 + p % 23, 20.0 + p % 350,
             p % 17 == 0 ? jet::Value() : jet::Value(15.5 + (p * 37) % 190 + 0.25 * (p % 4))});
    }
}

// Cards 1-60 are dishes and 61-63 semi-finished ones; both kinds share one table and one id range.
// The recipe lines and outputs are collected first and inserted in bulk afterwards, while the
// cards, which hold text, go through Execute one by one.
void AddCards(jet::Database& db) {
    for (int d = 1; d <= kDishes + kSemiFinished; ++d) {
        db.Execute(QStringLiteral("insert into card_recipes (id, cname, numRec, protein, fat, "
                                  "carbohyd, calories, c) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {d,
                    d <= kDishes ? QStringLiteral("Блюдо %1").arg(d, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("Полуфабрикат %1").arg(d - kDishes),
                    QString::number(100 + d), 2.0 + (d % 7) * 0.55, 1.5 + (d % 5) * 0.73,
                    8.0 + (d % 11) * 1.1, 60.0 + (d % 13) * 7.3, (d % 6) * 0.45});
    }
    std::vector<std::vector<std::optional<double>>> lines, outputs;
    for (int d = 1; d <= kDishes; ++d) {
        for (int j = 0; j < 6; ++j) {
            // Amounts are grams per 100 g of the finished card. Dish 1 starts with product 8 (1 *
            // 7 % 120 + 1) at 5 + 1 * 4.5 = 9.5 g net. The gross amount equals the net one or
            // exceeds it by 2.5 or 5 g, so mixing the two up changes the printed figures.
            const double netto = 5.0 + ((d + j) % 9) * 4.5;
            lines.push_back({double(d), double((d * 7 + j * 13) % kProducts + 1), 0, netto,
                             netto + (j % 3) * 2.5});
        }
        if (d % 5 == 0) {
            // With iscard = -1 the product column holds a card id. Dish 5 gets 40 g of card 63 (60
            // + 1 + 5 % 3), dish 15 gets 40 g of card 61.
            lines.push_back({double(d), double(kDishes + 1 + d % kSemiFinished), -1, 40, 40});
        }
        if (d % 29 != 0) {  // two dishes the nursery does not eat
            outputs.push_back({double(d), 1, 150.0 + (d % 5) * 10});
        } else {
            // A stored zero, not a missing row: the reading side must treat an output of 0 as no
            // output. This concerns dishes 29 and 58, which are both in the plan, so the first
            // type's sheet has rows with a name and recipe number but no figures.
            outputs.push_back({double(d), 1, 0});
        }
        outputs.push_back({double(d), 2, 200.0 + (d % 4) * 10});
    }
    for (int s = 1; s <= kSemiFinished; ++s) {
        for (int j = 0; j < 3; ++j) {
            // Semi-finished cards use products 105-107, 110-112 and 115-117, which are in no norms
            // group, so they end up in the ration form's closing group of other products.
            lines.push_back(
                {double(kDishes + s), double(100 + s * 5 + j), 0, 20.0 + j * 7.5, 25.0 + j * 7.5});
        }
    }
    InsertRows(db,
               "insert into recipes (id_card_recipes, id_product, iscard, netto, brutto, "
               "iscomment, isvariant) values (?, ?, ?, ?, ?, 0, 0)",
               lines);
    InsertRows(db, "insert into output (id_card_recipe, id_type_eating, output1) values (?, ?, ?)",
               outputs);
}

void AddPlanMenu(jet::Database& db) {
    // An update, not an insert: it relies on the newly created database already having a row in
    // INF, and would change nothing without one.
    db.Execute(QStringLiteral("update INF set naim='МБДОУ «Детский сад №5»'"));
    db.Execute(
        QStringLiteral("insert into type_menu (id, tname, status) values (1, 'Основное', 1)"));
    db.Execute(
        QStringLiteral("insert into type_eating (id, ename, shname, status, id_type_menu) "
                       "values (1, 'Ясли (от 1 до 3 лет)', 'Ясли', -1, 1)"));
    db.Execute(
        QStringLiteral("insert into type_eating (id, ename, shname, status, id_type_menu) "
                       "values (2, 'Сад (от 3 до 7 лет)', 'Сад', -1, 1)"));
    // Status 0 makes this type inactive. The forms take types with status -1, so this one must get
    // no sheet.
    db.Execute(
        QStringLiteral("insert into type_eating (id, ename, shname, status, id_type_menu) "
                       "values (3, 'Кратковременное пребывание', 'КП', 0, 1)"));
    const char* const meals[kMeals] = {"Завтрак", "Второй завтрак", "Обед", "Полдник"};
    for (int m = 1; m <= kMeals; ++m) {
        db.Execute(QStringLiteral("insert into eating (id, ename) values (?, ?)"),
                   {m, QString::fromUtf8(meals[m - 1])});
    }
    // The columns are meal, status, lower share and upper share. A non-zero status turns the share
    // into a range: meal 3 reads "30 - 35", while meal 1 has just "20".
    InsertRows(db, "insert into rasps_call (id_eating, status, proz1, proz2) values (?, ?, ?, ?)",
               {{1, 0, 20, 0}, {2, 0, 5, 0}, {3, -1, 30, 35}, {4, 0, 10, 0}});
    InsertRows(db,
               "insert into FNORMS (id_type_eating, nprotein, nfat, ncarbohyd, ncalories, nC) "
               "values (?, ?, ?, ?, ?, ?)",
               {{1, 42, 47, 203, 1400, 45}, {2, 54, 60, 261, 1800, 50}});
    std::vector<std::vector<std::optional<double>>> days, plan, norms;
    int planRow = 0;
    for (int day = 1; day <= kDays; ++day) {
        db.Execute(QStringLiteral("insert into days (id, dname, id_type_menu) values (?, ?, 1)"),
                   {day, QStringLiteral("День %1").arg(day)});
        int k = 0;
        for (int m = 1; m <= kMeals; ++m) {
            for (int n = 0; n < kDishesOfMeal[m - 1]; ++n, ++k) {
                // The running row id keeps dishes in serving order, as the reader sorts by it
                // within a meal. Cards follow one another through the days and wrap after 60: day
                // 8 starts at card 57 (7 * 8 % 60 + 1) and its fifth dish is card 1 again. The 80
                // plan rows thus cover each dish, and cards 1-20 twice.
                plan.push_back({double(++planRow), double(day), double(m),
                                double(((day - 1) * 8 + k) % kDishes + 1)});
            }
        }
    }
    InsertRows(db,
               "insert into plan_menu (id, id_day, id_eating, id_card_recipes) values (?, ?, ?, ?)",
               plan);
    for (int type = 1; type <= 2; ++type) {
        for (int g = 0; g < kGroupCount; ++g) {
            for (int p = 1 + g * kGroupSize; p <= (g + 1) * kGroupSize; ++p) {
                // All six products of a group carry the same norm, because a change of the norm
                // starts a new group when the rows are read back. For type 1 the first group has
                // 10 + 5 = 15 g, for type 2 it has 20 g.
                db.Execute(QStringLiteral("insert into norms (id_type_eating, norm, id_product, "
                                          "gname) values (?, ?, ?, ?)"),
                           {type, 10.0 * (g + 1) + 5 * type, p, QString::fromUtf8(kGroups[g])});
            }
        }
    }
}

// Builds the whole environment on the first call and afterwards just returns the database. The
// static's initializer runs once, so Run can call this before each benchmark without filling the
// tables again.
jet::Database& Store() {
    static const bool ready = [] {
        // The home folder and the settings path are set before any template, database or form is
        // touched, so that the run works inside the temporary folder and not on a user's real
        // files. ProgramFile reads the same variable later.
        qputenv("NUTRICON_HOME", Folder().filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder().filePath("config"));
        // QFile::copy does not create missing directories, so both folders must exist before the
        // templates are copied and the forms are saved.
        QDir(Folder().path()).mkpath(QStringLiteral("home/Шаблоны"));
        QDir(Folder().path()).mkpath(QStringLiteral("home/Документы"));
        for (const QString& form : {kPlanMenuDishes, kPlanMenuRation}) {
            const QString name = form + QStringLiteral(" (шаблон)");
            // TEMPLATE_FOLDER comes from the build and has to be a string literal, since it is
            // joined to "/" at compile time.
            QFile::copy(QStringLiteral(TEMPLATE_FOLDER "/") + name + QStringLiteral(".xltx"),
                        TemplatePath(name));
        }
        shell::SetDesktopOpeningEnabled(false);
        const QString path = Folder().filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        jet::Database& db = AppDatabase();
        // One transaction round all the inserts spares a commit for each of the many single-row
        // statements.
        db.BeginTrans();
        AddProducts(db);
        AddCards(db);
        AddPlanMenu(db);
        db.CommitTrans();
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

// ---- the program ----

// Answers every message as the user would close it, keeping the last one.
class QuietPresenter : public ui::MessagePresenter {
public:
    ui::Answer Show(const ui::Message& message) override {
        last = message.text;
        return ui::Answer::Ok;
    }
    QString Input(const ui::InputRequest&) override { return {}; }
    QString last;
};

// The name contains the menu type's tname as AddPlanMenu inserts it. If that text changes, this
// path no longer points at the printed file, and neither the removal before printing nor the
// comparison in main would find it.
QString ProgramFile(const QString& form) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME"))
        .filePath(QStringLiteral("Документы/") + form + QStringLiteral(" Основное.xlsx"));
}

// The flag picks both the form's name and its fill function at compile time, which gives each form
// its own parameterless function for Run to take. Store must have run before, since the fill
// functions work on AppDatabase.
template <bool kDishesForm>
bool PrintByProgram() {
    const QString form = kDishesForm ? kPlanMenuDishes : kPlanMenuRation;
    QFile::remove(ProgramFile(form));  // the save then lands on the same name each run
    // Declared before the scope object, the presenter is destroyed after it and so is still alive
    // as long as the scope is.
    QuietPresenter presenter;
    const ui::ScopedPresenter scope(presenter);
    return PrintForm(form, [](sheet::Workbook& book) {
        return kDishesForm ? FillPlanMenuDishes(AppDatabase(), book, kMenuType, true)
                           : FillPlanMenuRation(AppDatabase(), book, kMenuType, true);
    });
}

// ---- the same by hand ----

// Half to even on the shortest decimal form of the number, as the forms round.
double HalfEven(double value, int decimals) {
    if (value == 0 || !std::isfinite(value)) {
        return value;
    }
    // Fixed notation writes out every place, so a very large or very small double takes more than
    // 300 characters. Fixed is required, as the code below looks for the point and would misread
    // an exponent.
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    std::string digits(text, written.ptr);
    const std::size_t point = digits.find('.');
    // With no fraction, or one no longer than asked for, there is nothing to round. This also
    // guarantees that rest below has at least one character.
    if (point == std::string::npos || digits.size() - point - 1 <= std::size_t(decimals)) {
        return value;
    }
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
    const std::string rest = digits.substr(point + 1 + decimals);
    // A first dropped digit of 5 is above half only if something other than zeros follows: 1.2351
    // leaves rest "51" and goes up to 1.24, whereas rest "5" is an exact tie.
    const bool above =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool half = rest[0] == '5' && !above;
    if (above || (half && (kept.back() - '0') % 2 == 1)) {
        int i = static_cast<int>(kept.size()) - 1;
        // Carries through trailing nines. 9.995 keeps "999" and rounds up to "000"; the index then
        // runs below zero and a leading 1 gives "1000", that is 10.00. The decimal point is not in
        // the string, so the carry passes over it freely.
        for (; i >= 0 && kept[i] == '9'; --i) {
            kept[i] = '0';
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i];
        }
    }
    // The digits are read back with an exponent, "268e-2" for 2.68, which yields the double
    // nearest to the decimal result. The cell comparison can then meet equal numbers, without the
    // error a binary multiplication might add.
    const std::string result = kept + "e-" + std::to_string(decimals);
    double rounded = 0;
    std::from_chars(result.data(), result.data() + result.size(), rounded);
    return value < 0 ? -rounded : rounded;
}

// A number as the database's text joining writes it: no trailing zeros, a comma before the
// fraction.
std::string NumberText(double value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    std::string result(text, written.ptr);
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

// What both forms read: the menu type, its active types of eaters and days, the plan prices
// and the cards' products through their nested cards.
struct HandType {
    int id;
    std::string name, shortName;
};
struct HandProduct {
    int id;
    double netto, brutto;
};
struct HandDish {
    int day, meal, card;
};
// Missing entries carry meaning: a card absent from outputs is not served to that type, and a
// product absent from prices has no usable price. The products map has an entry for each planned
// card, possibly an empty one, so later lookups with at() succeed.
struct HandCommon {
    std::string menuType, institution;
    std::vector<HandType> types;
    std::vector<int> days;
    std::vector<HandDish> dishes;
    std::map<int, std::map<int, double>> outputs;      // by type, card
    std::map<int, double> prices;                      // per kg
    std::map<int, std::vector<HandProduct>> products;  // of the cards in the plan, by product
};

struct RecipeLine {
    int id;
    bool nested;
    double netto, brutto;
};

// Adds up a card's products, following nested cards. Card amounts are per 100 g, so 40 g of a
// nested card scale its lines by 0.4: dish 5 takes 40 g of card 63, whose first product has 20 g
// net and 25 g gross, and gets 8 g and 10 g of it. The caller starts with a share of 1 and an
// empty path.
void Expand(const std::map<int, std::vector<RecipeLine>>& recipes, int card, double share,
            std::vector<int>& path, std::map<int, HandProduct>& sums) {
    // Stops a card that contains itself, directly or through others, from recursing endlessly. The
    // path holds just the cards now being expanded, and each is removed on the way out, so a card
    // nested twice in separate branches is still counted twice.
    if (std::find(path.begin(), path.end(), card) != path.end()) {
        return;
    }
    path.push_back(card);
    const auto lines = recipes.find(card);
    if (lines != recipes.end()) {
        for (const RecipeLine& line : lines->second) {
            if (line.nested) {
                Expand(recipes, line.id, share * line.netto / 100.0, path, sums);
                continue;
            }
            // A new map entry starts with zero amounts, and an existing one is added to, so a
            // product that comes both directly and through a nested card ends up as one sum.
            HandProduct& sum = sums[line.id];
            sum.id = line.id;
            sum.netto += line.netto * share;
            sum.brutto += line.brutto * share;
        }
    }
    path.pop_back();
}

// Reads in one pass what both hand-written forms need. The orderings matter: types by id give the
// order of sheets, and dishes by day, meal and plan id let MenuRows find the end of a meal by
// comparing neighbours.
HandCommon ReadCommon(sqlite3* h) {
    HandCommon c;
    Statement menu(h, "select tname from type_menu where id=1");
    if (menu.step()) {
        c.menuType = menu.utf8(0);
    }
    Statement inf(h, "select naim from INF");
    if (inf.step()) {
        c.institution = inf.utf8(0);
    }
    // A blank or null short name falls back to the full name; the result becomes the sheet's name.
    Statement types(h,
                    "select id, ename, coalesce(nullif(trim(shname), ''), ename) from type_eating "
                    "where id_type_menu=1 and status=-1 order by id");
    while (types.step()) {
        c.types.push_back({types.integer(0), types.utf8(1), types.utf8(2)});
    }
    Statement days(h, "select id from days where id_type_menu=1 order by id");
    while (days.step()) {
        c.days.push_back(days.integer(0));
    }
    Statement dishes(h,
                     "select pm.id_day, pm.id_eating, pm.id_card_recipes from plan_menu pm join "
                     "days d on d.id=pm.id_day where d.id_type_menu=1 order by pm.id_day, "
                     "pm.id_eating, pm.id");
    while (dishes.step()) {
        c.dishes.push_back({dishes.integer(0), dishes.integer(1), dishes.integer(2)});
    }
    Statement outputs(h,
                      "select id_type_eating, id_card_recipe, output1 from output where "
                      "output1>0 order by id");
    while (outputs.step()) {
        // emplace keeps the first row for a type and card, so with duplicates the lowest id wins.
        // Outputs that are zero or null are already dropped by the query.
        c.outputs[outputs.integer(0)].emplace(outputs.integer(1), outputs.number(2));
    }
    // Turns the price of a unit into a price per kg through the unit's weight in grams. A kilogram
    // unit (1000) leaves it as it is, while a 50 g piece at 196 gives 3920 per kg. A unit without
    // a positive weight leaves the product unpriced instead of dividing by zero.
    Statement prices(h,
                     "select p.id, p.plpris * 1000.0 / e.koef from products p join ed_izmer e "
                     "on e.id=p.id_ed_izmer where p.plpris is not null and e.koef>0");
    while (prices.step()) {
        c.prices[prices.integer(0)] = prices.number(1);
    }
    std::map<int, std::vector<RecipeLine>> recipes;
    Statement lines(h,
                    "select id_card_recipes, id_product, isCard, netto, brutto from recipes "
                    "where iscomment=0 and isvariant=0 order by id_card_recipes, id");
    while (lines.step()) {
        recipes[lines.integer(0)].push_back(
            {lines.integer(1), lines.integer(2) == -1, lines.number(3), lines.number(4)});
    }
    for (const HandDish& dish : c.dishes) {
        // A card planned on several days is expanded once. Its entry is created even when it has
        // no recipe lines, which the lookups with at() depend on.
        if (c.products.count(dish.card) == 0) {
            std::map<int, HandProduct> sums;
            std::vector<int> path;
            Expand(recipes, dish.card, 1.0, path, sums);
            auto& products = c.products[dish.card];
            for (const auto& [id, product] : sums) {
                products.push_back(product);
            }
        }
    }
    return c;
}

// Gives no value both for a type without any outputs and for a card not served to the type;
// callers then leave the cells blank or skip the dish.
std::optional<double> OutputFor(const HandCommon& c, int type, int card) {
    const auto outputs = c.outputs.find(type);
    if (outputs == c.outputs.end()) {
        return std::nullopt;
    }
    const auto found = outputs->second.find(card);
    return found == outputs->second.end() ? std::nullopt : std::optional<double>(found->second);
}

using direct::Looks;
using Look = direct::CellLook;

// Rows 1-3 of both forms over columns 1-`last` (`firstAdded`-`lastAdded` the columns added to
// the template's) and the page set-up.
void WriteSheetTop(lxw_worksheet* ws, Looks& looks, const HandCommon& c, const HandType& type,
                   const char* title, int last, int firstAdded = 0, int lastAdded = -1) {
    Look titleLook;
    titleLook.bold = true;
    titleLook.size = 12;
    titleLook.horizontal = LXW_ALIGN_CENTER;
    titleLook.vertical = LXW_ALIGN_VERTICAL_CENTER;
    titleLook.wrap = true;
    // The merge must come before the loop, since it fills the rest of the range with blank cells
    // and would wipe out titles written earlier. Inside the loop c is the column and hides the
    // parameter of that name, which is visible again below.
    worksheet_merge_range(ws, 0, 0, 0, last - 1, title, looks(titleLook));
    // The templates hold the title in every merged cell; day columns added later hold none.
    for (int c = 2; c <= last; ++c) {
        if (c < firstAdded || c > lastAdded) {
            worksheet_write_string(ws, 0, c - 1, title, looks(titleLook));
        }
    }
    Look institution;
    institution.horizontal = LXW_ALIGN_CENTER;
    institution.wrap = true;
    worksheet_merge_range(ws, 1, 0, 1, last - 1, c.institution.c_str(), looks(institution));
    Look parameters;
    parameters.horizontal = LXW_ALIGN_CENTER;
    const std::string line = "План-меню «" + c.menuType + "», возрастная категория: " + type.name;
    worksheet_merge_range(ws, 2, 0, 2, last - 1, line.c_str(), looks(parameters));
    worksheet_set_row(ws, 0, 36, nullptr);
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);
    worksheet_set_margins(ws, 0.8, 0.4, 0.8, 0.8);
    lxw_header_footer_options footer{};
    footer.margin = 0.3;
    worksheet_set_footer_opt(ws, "&CЛист &P из &N", &footer);
    // One page wide and as many pages high as needed. The next call repeats the zero-based row 3,
    // the heading row, on each printed page.
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_repeat_rows(ws, 3, 3);
}

// The table's lines: a medium outline round rows `top`-`bottom`, columns 1-`last`; thin inside.
void Frame(Look& look, int row, int column, int top, int bottom, int last) {
    look.left = column == 1 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.right = column == last ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.top = row == top ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.bottom = row == bottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

// ---- the example menu ----

constexpr int kFigures = 5;
using Figures = std::array<double, kFigures>;

// The figures stand in the order of the sheet's columns 4-8: protein, fat, carbohydrates, energy,
// vitamin C. Index 3 is the energy, which MenuRows uses for the meals' shares.
struct DishCard {
    std::string name, recipe;
    Figures per100g;
};
struct MealRow {
    std::string name, norm;
};

// One table row of the example menu: texts in columns 1, 2 and 9, numbers in 3-8 and 10.
struct MenuRow {
    std::string meal, caption, recipe;
    std::optional<double> output;
    std::array<std::optional<double>, kFigures> figures;
    std::optional<double> cost;
    bool bold = false;
    int decimals = 2;  // of the figures
};

// Sums are kept unrounded, and rounding happens when a cell is written. A printed total can
// therefore differ by a last digit from the sum of the printed rows above it.
struct MenuSums {
    Figures figures{};
    double cost = 0;
    void Add(const MenuSums& other) {
        for (int i = 0; i < kFigures; ++i) {
            figures[i] += other.figures[i];
        }
        cost += other.cost;
    }
};

MenuRow TotalRow(const std::string& caption, const MenuSums& sums) {
    MenuRow row;
    row.caption = caption;
    for (int i = 0; i < kFigures; ++i) {
        row.figures[i] = sums.figures[i];
    }
    row.cost = sums.cost;
    row.bold = true;
    return row;
}

// Builds one type's table from top to bottom: for each day a caption, the dishes with a total
// after each meal, and the day's total; then the period, the daily mean, the norm, the deviation
// and each meal's energy share. Meal sums flow into the day's and these into the period's. Every
// planned card and meal must be present in the maps, as at() throws otherwise.
std::vector<MenuRow> MenuRows(const HandCommon& c, const HandType& type,
                              const std::map<int, DishCard>& cards,
                              const std::map<int, MealRow>& meals,
                              const std::optional<Figures>& norms) {
    std::vector<MenuRow> rows;
    MenuSums period;
    std::map<int, double> mealEnergy;
    std::set<int> mealIds;
    for (std::size_t d = 0; d < c.days.size(); ++d) {
        MenuRow caption;
        caption.meal = "День " + std::to_string(d + 1);
        caption.bold = true;
        rows.push_back(caption);
        MenuSums day, meal;
        int mealId = 0;
        bool open = false;
        for (const HandDish& dish : c.dishes) {
            if (dish.day != c.days[d]) {
                continue;
            }
            // A change of meal closes the one before: its total is printed, its energy noted and
            // its sum passed to the day before being cleared. The flag keeps the first dish of a
            // day from closing a meal that never began.
            if (open && dish.meal != mealId) {
                rows.push_back(TotalRow("Итого за прием", meal));
                mealEnergy[mealId] += meal.figures[3];
                day.Add(meal);
                meal = MenuSums();
            }
            MenuRow row;
            if (!open || dish.meal != mealId) {
                row.meal = meals.at(dish.meal).name;
            }
            mealId = dish.meal;
            mealIds.insert(mealId);
            open = true;
            const DishCard& card = cards.at(dish.card);
            row.caption = card.name;
            row.recipe = card.recipe;
            // A dish without an output keeps its row but adds nothing to the totals. Dish 1 has
            // 2.55 g of protein per 100 g, so an output of 160 g prints 4.08.
            if (const std::optional<double> output = OutputFor(c, type.id, dish.card)) {
                row.output = *output;
                MenuSums sums;
                for (int i = 0; i < kFigures; ++i) {
                    sums.figures[i] = card.per100g[i] * *output / 100.0;
                    row.figures[i] = sums.figures[i];
                }
                for (const HandProduct& product : c.products.at(dish.card)) {
                    const auto price = c.prices.find(product.id);
                    if (price != c.prices.end()) {
                        // Cost goes by gross weight: grams per 100 g times the output, then to kg,
                        // times the price per kg. Dish 1 has 9.5 g of product 8 at 121.50 per kg;
                        // 160 g served need 15.2 g, which cost 1.8468. Products without a price
                        // add nothing.
                        sums.cost += product.brutto * *output / 100.0 / 1000.0 * price->second;
                    }
                }
                row.cost = sums.cost;
                meal.Add(sums);
            }
            rows.push_back(row);
        }
        // The day's last meal has no following dish to close it, so it is closed here. A day with
        // no dishes skips this and prints just its caption and a zero total.
        if (open) {
            rows.push_back(TotalRow("Итого за прием", meal));
            mealEnergy[mealId] += meal.figures[3];
            day.Add(meal);
        }
        rows.push_back(TotalRow("Итого за день", day));
        period.Add(day);
    }
    rows.push_back(TotalRow("Итого за период", period));
    const double dayCount = static_cast<double>(c.days.size());
    MenuSums mean;
    for (int i = 0; i < kFigures; ++i) {
        // The mean divides by all days of the menu type, including days on which nothing is
        // served.
        mean.figures[i] = period.figures[i] / dayCount;
    }
    mean.cost = period.cost / dayCount;
    rows.push_back(TotalRow("Среднее значение за день", mean));
    MenuRow norm;
    norm.caption = "Норма";
    norm.bold = true;
    MenuRow deviation;
    deviation.caption = "Отклонение от нормы, %";
    deviation.bold = true;
    deviation.decimals = 1;
    if (norms) {
        for (int i = 0; i < kFigures; ++i) {
            norm.figures[i] = (*norms)[i];
            // A zero norm leaves the deviation blank, as the division has no result. With a norm
            // of 1400 and a mean of 1330 the row shows -5.
            if ((*norms)[i] != 0) {
                deviation.figures[i] = (mean.figures[i] - (*norms)[i]) / (*norms)[i] * 100;
            }
        }
    }
    rows.push_back(norm);
    rows.push_back(deviation);
    // Walks the meals that occur in the plan, in order of id. The share is the meal's energy over
    // the whole period against the period's energy, so the shares add up to 100 before rounding.
    for (int id : mealIds) {
        const MealRow& meal = meals.at(id);
        MenuRow share;
        share.caption = "Доля энергии за прием, %: " + meal.name;
        if (!meal.norm.empty()) {
            share.caption += " (норма " + meal.norm + ")";
        }
        share.decimals = 1;
        if (period.figures[3] != 0) {
            share.figures[3] = mealEnergy[id] / period.figures[3] * 100;
        }
        rows.push_back(share);
    }
    return rows;
}

bool WriteDishesByHand(const QString& path) {
    sqlite3* h = AppDatabase().handle();
    const HandCommon c = ReadCommon(h);
    std::map<int, DishCard> cards;
    Statement cardRows(h,
                       "select id, cname, numRec, protein, fat, carbohyd, calories, c from "
                       "card_recipes where id in (select pm.id_card_recipes from plan_menu pm "
                       "join days d on d.id=pm.id_day where d.id_type_menu=1)");
    while (cardRows.step()) {
        cards[cardRows.integer(0)] = {cardRows.utf8(1),
                                      cardRows.utf8(2),
                                      {cardRows.number(3), cardRows.number(4), cardRows.number(5),
                                       cardRows.number(6), cardRows.number(7)}};
    }
    std::map<int, MealRow> meals;
    Statement mealRows(h,
                       "select e.id, e.ename, w.status, w.proz1, w.proz2 from eating e left join "
                       "rasps_call w on w.id_eating=e.id order by e.id, w.idrc");
    // The left join keeps meals without a share and can return several rows for one meal. emplace
    // keeps the first, the one with the lowest idrc. A null lower share leaves the text empty, and
    // the caption then omits the norm.
    while (mealRows.step()) {
        MealRow meal{mealRows.utf8(1), std::string()};
        if (!mealRows.null(3)) {
            meal.norm = NumberText(mealRows.number(3));
            if (mealRows.integer(2) != 0) {
                meal.norm += " - " + NumberText(mealRows.number(4));
            }
        }
        meals.emplace(mealRows.integer(0), meal);
    }
    std::map<int, Figures> norms;
    Statement normRows(h,
                       "select id_type_eating, nprotein, nfat, ncarbohyd, ncalories, nC from "
                       "FNORMS order by IDF");
    // With several norm rows for one type the lowest IDF wins, since emplace does not replace an
    // entry.
    while (normRows.step()) {
        norms.emplace(normRows.integer(0),
                      Figures{normRows.number(1), normRows.number(2), normRows.number(3),
                              normRows.number(4), normRows.number(5)});
    }

    constexpr int kLast = 10;
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    Looks looks(book);
    for (const HandType& type : c.types) {
        lxw_worksheet* ws = workbook_add_worksheet(book, type.shortName.c_str());
        WriteSheetTop(ws, looks, c, type, "Примерное меню и пищевая ценность приготовляемых блюд",
                      kLast);
        worksheet_set_column(ws, 0, 0, 13, nullptr);
        worksheet_set_column(ws, 1, 1, 36, nullptr);
        worksheet_set_column(ws, 2, 2, 9, nullptr);
        worksheet_set_column(ws, 3, 5, 10, nullptr);
        worksheet_set_column(ws, 6, 6, 16, nullptr);
        worksheet_set_column(ws, 7, 7, 10, nullptr);
        worksheet_set_column(ws, 8, 9, 11, nullptr);
        worksheet_set_row(ws, 3, 42, nullptr);
        const auto found = norms.find(type.id);
        const std::vector<MenuRow> rows =
            MenuRows(c, type, cards, meals,
                     found == norms.end() ? std::nullopt : std::optional<Figures>(found->second));
        // The heading is row 4 and the data starts at row 5, so n rows end at row 4 + n.
        const int bottom = 4 + static_cast<int>(rows.size());
        const char* const headings[kLast] = {"Прием пищи",
                                             "Наименование блюда",
                                             "Выход, г",
                                             "Белки, г",
                                             "Жиры, г",
                                             "Углеводы, г",
                                             "Энергетическая ценность, ккал",
                                             "Витамин С, мг",
                                             "№ рецептуры",
                                             "Стоимость порции, руб."};
        for (int col = 1; col <= kLast; ++col) {
            Look look;
            look.bold = true;
            look.wrap = true;
            look.horizontal = LXW_ALIGN_CENTER;
            look.vertical = LXW_ALIGN_VERTICAL_CENTER;
            Frame(look, 4, col, 4, bottom, kLast);
            worksheet_write_string(ws, 3, col - 1, headings[col - 1], looks(look));
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MenuRow& row = rows[i];
            const int r = 5 + static_cast<int>(i);
            const auto look = [&](int col) {
                Look l;
                l.bold = row.bold;
                l.vertical = LXW_ALIGN_VERTICAL_CENTER;
                l.wrap = col <= 2;
                l.horizontal = col == 9 ? LXW_ALIGN_CENTER : LXW_ALIGN_NONE;
                // The format depends on the column alone. Rows with one decimal, such as the
                // deviation, are rounded to 1 place in value but still shown with two digits after
                // the point.
                l.numberFormat = col == 3 ? "0.0" : col >= 4 && col != 9 ? "0.00" : "";
                Frame(l, r, col, 4, bottom, kLast);
                return looks(l);
            };
            const auto text = [&](int col, const std::string& value, bool written) {
                if (written) {
                    worksheet_write_string(ws, r - 1, col - 1, value.c_str(), look(col));
                } else {
                    worksheet_write_blank(ws, r - 1, col - 1, look(col));
                }
            };
            const auto number = [&](int col, std::optional<double> value, int decimals) {
                if (value) {
                    worksheet_write_number(ws, r - 1, col - 1, HalfEven(*value, decimals),
                                           look(col));
                } else {
                    worksheet_write_blank(ws, r - 1, col - 1, look(col));
                }
            };
            text(1, row.meal, !row.meal.empty());
            text(2, row.caption, !row.caption.empty());
            number(3, row.output, 1);
            for (int f = 0; f < kFigures; ++f) {
                number(4 + f, row.figures[f], row.decimals);
            }
            text(9, row.recipe, !row.recipe.empty());
            number(10, row.cost, 2);
        }
    }
    // Closing is what writes the file and frees the workbook with its sheets and formats, so
    // nothing of the book may be used afterwards. Its result tells whether the file could be
    // saved.
    return workbook_close(book) == LXW_NO_ERROR;
}

// ---- the ration control statement ----

struct RationLine {
    bool group = false;
    int number = 0;
    std::string name;
    std::optional<double> norm;
    std::vector<double> grams;
    std::optional<double> price;
    double cost = 0;
};

struct NormRow {
    std::string group, product;
    double norm;
    int id;
};

// Works in two stages: first the grams of each product for each day, then the groups, each
// followed by its products. Amounts and costs use net weight, unlike the dish costs of the menu
// form, which use gross weight.
std::vector<RationLine> RationLines(const HandCommon& c, const HandType& type,
                                    const std::vector<NormRow>& normRows,
                                    const std::map<int, std::string>& names) {
    const std::size_t dayCount = c.days.size();
    // Grams per child of each product per day.
    std::map<int, std::vector<double>> grams;
    for (std::size_t d = 0; d < dayCount; ++d) {
        for (const HandDish& dish : c.dishes) {
            const std::optional<double> output = OutputFor(c, type.id, dish.card);
            if (dish.day != c.days[d] || !output) {
                continue;
            }
            for (const HandProduct& product : c.products.at(dish.card)) {
                auto& days = grams[product.id];
                // The list gets its zeros the first time the product is met; later calls find it
                // at full length and change nothing. Dish 1 on day 1 adds 9.5 * 160 / 100 = 15.2 g
                // of product 8 for the first type.
                days.resize(dayCount, 0.0);
                days[d] += product.netto * *output / 100.0;
            }
        }
    }
    const auto product = [&](int id, const std::string& name) {
        RationLine line;
        line.name = name;
        const auto found = grams.find(id);
        line.grams = found == grams.end() ? std::vector<double>(dayCount, 0.0) : found->second;
        const auto price = c.prices.find(id);
        if (price != c.prices.end()) {
            line.price = price->second;
            for (double g : line.grams) {
                line.cost += g / 1000.0 * price->second;
            }
        }
        return line;
    };
    const auto consumed = [&](int id) {
        const auto found = grams.find(id);
        return found != grams.end() && std::any_of(found->second.begin(), found->second.end(),
                                                   [](double g) { return g != 0; });
    };
    std::vector<RationLine> lines;
    int groups = 0;
    // Adds the group's row and then those of its products that are used on some day; unused ones
    // still pass through the sums as zeros. Costs of 10.124 and 5.124 count as 10.12 and 5.12, so
    // the group shows 15.24 and not the 15.25 of the unrounded sum.
    const auto addGroup = [&](const std::string& name, std::optional<double> norm,
                              const std::vector<std::pair<std::string, int>>& products) {
        RationLine group;
        group.group = true;
        group.number = ++groups;
        group.name = name;
        group.norm = norm;
        group.grams.assign(dayCount, 0.0);
        std::vector<RationLine> members;
        for (const auto& [productName, id] : products) {
            RationLine line = product(id, productName);
            for (std::size_t d = 0; d < dayCount; ++d) {
                group.grams[d] += line.grams[d];
            }
            // The group's cost adds its products' as they print, in kopecks.
            group.cost += HalfEven(line.cost, 2);
            if (consumed(id)) {
                members.push_back(std::move(line));
            }
        }
        lines.push_back(std::move(group));
        lines.insert(lines.end(), members.begin(), members.end());
    };
    std::set<int> placed;
    std::vector<std::pair<std::string, int>> members;
    std::string groupName;
    double groupNorm = 0;
    bool any = false;
    for (const NormRow& row : normRows) {
        // Rows arrive sorted by group name, so a group ends where the name or the norm changes. A
        // group whose products carry different norms is therefore split into several rows.
        if (!any || row.group != groupName || row.norm != groupNorm) {
            if (any) {
                addGroup(groupName, groupNorm, members);
            }
            members.clear();
            groupName = row.group;
            groupNorm = row.norm;
            any = true;
        }
        // A product counts in the first group that lists it. Skipping it later keeps its grams and
        // cost from entering the total twice.
        if (placed.insert(row.id).second) {
            members.emplace_back(row.product, row.id);
        }
    }
    // The loop closes a group when the next one begins, so the last group is closed here.
    if (any) {
        addGroup(groupName, groupNorm, members);
    }
    std::vector<std::pair<std::string, int>> others;
    for (const auto& [id, days] : grams) {
        // Collects products that were eaten but belong to no norms group, so that the total covers
        // everything priced. They are sorted by name and then by id, since the map gives them in
        // order of id.
        if (placed.count(id) == 0 && consumed(id)) {
            const auto name = names.find(id);
            others.emplace_back(name == names.end() ? std::string() : name->second, id);
        }
    }
    if (!others.empty()) {
        std::sort(others.begin(), others.end());
        // The position is remembered, not a reference, because addGroup extends the vector and may
        // move its elements.
        const std::size_t other = lines.size();
        addGroup("Прочая продукция", std::nullopt, others);
        lines[other].number = 0;  // the rest is no group of the norms
    }
    return lines;
}

bool WriteRationByHand(const QString& path) {
    sqlite3* h = AppDatabase().handle();
    const HandCommon c = ReadCommon(h);
    std::map<int, std::string> names;
    Statement nameRows(h, "select id, pname from products");
    while (nameRows.step()) {
        names[nameRows.integer(0)] = nameRows.utf8(1);
    }
    std::map<int, std::vector<NormRow>> norms;
    // Trimming in the sort as well as in the selected column brings equal names together even if
    // some rows have spaces round them. Within a group the products come out by name.
    Statement normRows(h,
                       "select n.id_type_eating, trim(n.gname), n.norm, n.id_product, p.pname "
                       "from norms n left join products p on p.id=n.id_product order by "
                       "n.id_type_eating, trim(n.gname), p.pname, n.id");
    while (normRows.step()) {
        norms[normRows.integer(0)].push_back(
            {normRows.utf8(1), normRows.utf8(4), normRows.number(2), normRows.integer(3)});
    }

    const int dayCount = static_cast<int>(c.days.size());
    // Columns are 1-based: number, name, norm, then the days from 4 on. With 10 days these take
    // 4-13, the average 14, deviation 15, price 16 and cost 17. Passing 5 to average - 1 to
    // WriteSheetTop marks the days after the first as added columns.
    const int average = 4 + dayCount;
    const int last = average + 3;
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    Looks looks(book);
    for (const HandType& type : c.types) {
        lxw_worksheet* ws = workbook_add_worksheet(book, type.shortName.c_str());
        WriteSheetTop(ws, looks, c, type, "Ведомость контроля за рационом питания по план-меню",
                      last, 5, average - 1);
        worksheet_set_column(ws, 0, 0, 5, nullptr);
        worksheet_set_column(ws, 1, 1, 34, nullptr);
        worksheet_set_column(ws, 2, 2, 9, nullptr);
        worksheet_set_column(ws, 3, average - 2, 8, nullptr);
        worksheet_set_column(ws, average - 1, average - 1, 10, nullptr);
        worksheet_set_column(ws, average, average, 12, nullptr);
        worksheet_set_column(ws, average + 1, average + 1, 10, nullptr);
        worksheet_set_column(ws, average + 2, average + 2, 12, nullptr);
        worksheet_set_row(ws, 3, 54, nullptr);
        const auto found = norms.find(type.id);
        const std::vector<RationLine> lines = RationLines(
            c, type, found == norms.end() ? std::vector<NormRow>() : found->second, names);
        const int bottom = 5 + static_cast<int>(lines.size());  // with the total
        // The list must end up with exactly as many headings as there are columns: 3, one per day,
        // and 4 more, which makes 17 for 10 days. The loop below indexes it up to the last column.
        std::vector<std::string> headings = {"№ п/п", "Наименование группы пищевой продукции",
                                             "Норма, г нетто"};
        for (int d = 1; d <= dayCount; ++d) {
            headings.push_back("День " + std::to_string(d));
        }
        for (const char* heading : {"В среднем за период", "Отклонение от нормы, %",
                                    "Цена, руб./кг", "Стоимость за период, руб."}) {
            headings.emplace_back(heading);
        }
        for (int col = 1; col <= last; ++col) {
            Look look;
            look.bold = true;
            look.wrap = true;
            look.horizontal = LXW_ALIGN_CENTER;
            look.vertical = LXW_ALIGN_VERTICAL_CENTER;
            Frame(look, 4, col, 4, bottom, last);
            worksheet_write_string(ws, 3, col - 1, headings[col - 1].c_str(), looks(look));
        }
        // Filled by the write lambda as the group rows pass through it, and started afresh for
        // each sheet. The total row therefore has to be written last.
        double total = 0;
        // Writes one row; a null pointer asks for the total row, which holds just its name and the
        // summed cost.
        const auto write = [&](int r, const RationLine* line) {
            const bool bold = line == nullptr || line->group;
            const auto look = [&](int col) {
                Look l;
                l.bold = bold;
                l.vertical = LXW_ALIGN_VERTICAL_CENTER;
                l.horizontal = col == 1 ? LXW_ALIGN_CENTER : LXW_ALIGN_NONE;
                l.wrap = col == 2;
                l.numberFormat = col >= 3 && col <= average + 1 ? "0.0"
                                 : col > average + 1            ? "0.00"
                                                                : "";
                Frame(l, r, col, 4, bottom, last);
                return looks(l);
            };
            // One element more than there are columns, so that the index is the 1-based column
            // number; element 0 stays unused.
            std::vector<std::optional<double>> numbers(last + 1);
            std::string name = "Итого";
            if (line != nullptr) {
                name = line->name;
                if (line->number > 0) {
                    numbers[1] = line->number;
                }
                if (line->norm) {
                    numbers[3] = HalfEven(*line->norm, 1);
                }
                double sum = 0;
                for (int d = 0; d < dayCount; ++d) {
                    numbers[4 + d] = HalfEven(line->grams[d], 1);
                    // The mean is taken from the unrounded grams, not from the rounded day cells,
                    // so it can differ slightly from the average of what is printed.
                    sum += line->grams[d];
                }
                const double mean = sum / dayCount;
                numbers[average] = HalfEven(mean, 1);
                if (line->norm && *line->norm != 0) {
                    numbers[average + 1] = HalfEven((mean - *line->norm) / *line->norm * 100, 1);
                }
                if (line->price) {
                    numbers[average + 2] = HalfEven(*line->price, 2);
                }
                // A product without a price leaves its cost blank, whereas a group shows a cost
                // even if it is zero.
                if (line->price || line->group) {
                    numbers[average + 3] = HalfEven(line->cost, 2);
                }
                // Product rows are left out because their costs are already contained in their
                // group's.
                if (line->group) {
                    total += line->cost;
                }
            } else {
                numbers[last] = HalfEven(total, 2);
            }
            for (int col = 1; col <= last; ++col) {
                if (col == 2) {
                    worksheet_write_string(ws, r - 1, 1, name.c_str(), look(2));
                } else if (numbers[col]) {
                    worksheet_write_number(ws, r - 1, col - 1, *numbers[col], look(col));
                } else {
                    worksheet_write_blank(ws, r - 1, col - 1, look(col));
                }
            }
        };
        int r = 5;
        for (const RationLine& line : lines) {
            write(r++, &line);
        }
        write(r++, nullptr);
        Look footer;
        for (const char* text :
             {"Рекомендации по корректировке меню:", "Подпись медицинского работника и дата:",
              "Подпись руководителя и дата ознакомления:"}) {
            // After the total row r is the 1-based number of the next row, but it is used here as
            // a zero-based index. This leaves one empty row below the table, and the step of 2
            // leaves one between the lines.
            worksheet_write_string(ws, r, 0, text, looks(footer));
            r += 2;
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

QString HandFile(const char* name) {
    return Folder().filePath(QString::fromLatin1(name));
}

// These two wrappers fix the file name, so that the writers fit the parameterless signature Run
// expects. The names must match the ones main compares.
bool DishesByHand() {
    return WriteDishesByHand(HandFile("dishes-direct.xlsx"));
}
bool RationByHand() {
    return WriteRationByHand(HandFile("ration-direct.xlsx"));
}

template <bool (*Print)()>
void Run(benchmark::State& state) {
    // Called outside the timed loop, so that setting up the database could never count as printing
    // time; after main's own call it returns at once.
    Store();
    if (state.max_iterations == 1) {
        // A cold run gets no pages another run has touched.
        malloc_trim(0);
    }
    for (auto _ : state) {
        // The whole print is timed, including opening, filling and saving the file. After an error
        // the function must leave the loop at once, so a failed run reports no time.
        if (!Print()) {
            state.SkipWithError("printing failed");
            return;
        }
    }
}

void BM_DishesProgram(benchmark::State& state) {
    Run<PrintByProgram<true>>(state);
}
void BM_DishesDirect(benchmark::State& state) {
    Run<DishesByHand>(state);
}
void BM_RationProgram(benchmark::State& state) {
    Run<PrintByProgram<false>>(state);
}
void BM_RationDirect(benchmark::State& state) {
    Run<RationByHand>(state);
}

}  // namespace

// Each function is registered twice, and benchmarks run in order of registration by default, so
// the four cold runs come before the repeated ones. One fixed iteration makes Run hand memory back
// first.
BENCHMARK(BM_DishesProgram)
    ->Name("Cold/Dishes/Program")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DishesDirect)
    ->Name("Cold/Dishes/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RationProgram)
    ->Name("Cold/Ration/Program")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RationDirect)
    ->Name("Cold/Ration/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Without a fixed count the library chooses the number of iterations itself, after half a second
// of untimed warm-up.
BENCHMARK(BM_DishesProgram)
    ->Name("Warm/Dishes/Program")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DishesDirect)
    ->Name("Warm/Dishes/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RationProgram)
    ->Name("Warm/Ration/Program")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RationDirect)
    ->Name("Warm/Ration/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come first: it takes the library's own options out of the arguments before anything
    // else happens.
    benchmark::Initialize(&argc, argv);
    Store();
    // Prints each form once on both sides, stopping at the first failure. The files are needed for
    // the comparison below.
    if (!PrintByProgram<true>() || !DishesByHand() || !PrintByProgram<false>() || !RationByHand()) {
        std::fprintf(stderr, "printing failed\n");
        return 1;
    }
    for (const auto& [form, hand] : {std::pair(kPlanMenuDishes, "dishes-direct.xlsx"),
                                     std::pair(kPlanMenuRation, "ration-direct.xlsx")}) {
        // An empty result means that the files agree. Any difference ends the program before
        // timing, as times for two sides doing different work could not be compared.
        if (const QString difference = XlsxDifference(ProgramFile(form), HandFile(hand));
            !difference.isEmpty()) {
            std::fprintf(stderr, "%s: the program and the hand-written side differ: %s\n",
                         qPrintable(form), qPrintable(difference));
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
