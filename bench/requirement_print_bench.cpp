// The menu-requirement printouts of 150 products for 8 types of eaters (30 dishes of 10
// products, 2,400 stored lines). Printout: the whole command through the frame: template,
// checks, reading, filling the workbook layer and saving. Direct: the same data read by
// hand-written SQLite statements and the same grid of cells (values, merges, the bordered empty
// cells of the table, a few formats and the total formulas) written with libxlsxwriter straight
// into a new file, without a template and without the cook's second sheet. Products: one row per
// dish and type, a pair of columns per product; cook: one column per dish and type (and a total per
// dish), a pair of rows per product. Run: build/bench/requirement_print_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "platform/shell/open_document.h"
#include "requirement_direct.h"
#include "requirement_printouts/cook_layout.h"
#include "requirement_printouts/products_layout.h"
#include "xlsx_difference.h"

namespace {

// Times two printouts of one requirement, each made in two ways: by the program's
// PrintRequirement() and by code that writes the cells itself. The first call of Database() makes
// a temporary home folder with the templates and a filled database; later calls return the same
// one. ScratchPath() and the direct writers rely on the environment variable and the application
// database it sets, so Database() has to run before them. main() lets SidesAgree() compare the
// files of both ways and starts the timing only when both pairs match.
constexpr int kTypes = 8;
constexpr int kDishes = 30;
constexpr int kProducts = 150;
// The products of a dish lie 15 apart among 150, so 10 is the most that stay different: an
// eleventh would be the first again.
constexpr int kPerDish = 10;

void Exec(sqlite3* handle, const std::string& sql) {
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
}

// std::to_string gives six decimals, enough for the smallest value stored, 0.0045, and follows the
// C locale; a decimal comma there would split the number in two inside the SQL.
std::string Num(double value) {
    return std::to_string(value);
}

// The folder is declared before the lambda that fills it. Being static, it lives until the process
// ends, when QTemporaryDir deletes it with its contents.
jet::Database& Database() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
        QDir(folder.path()).mkpath(QStringLiteral("home/Документы"));
        for (const QString& name :
             {QStringLiteral("Меню-требованиеПродукты"), QStringLiteral("Меню-требование")}) {
            QFile::copy(QStringLiteral(TEMPLATE_FOLDER "/") + name + QStringLiteral(".xltx"),
                        TemplatePath(name));
        }
        shell::SetDesktopOpeningEnabled(false);
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        sqlite3* h = AppDatabase().handle();
        // One transaction for all the rows; otherwise SQLite would commit each of the thousands of
        // inserts by itself.
        Exec(h, "begin");
        Exec(h,
             "update INF set naim='Детский сад №5', famdir='Петрова', imdir='Анна', "
             "famb='Иванова', imb='Ольга', otchb='Петровна'");
        Exec(h, "insert into type_menu (id, tname, status) values (1, 'Основное', 2)");
        Exec(h, "insert into eating (id, ename) values (1, 'Завтрак')");
        Exec(h, "insert into eating (id, ename) values (2, 'Обед')");
        Exec(h, "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)");
        for (int t = 1; t <= kTypes; ++t) {
            Exec(h, "insert into type_eating (id, ename, shname, status, id_type_menu) values (" +
                        std::to_string(t) + ", 'Группа', 'Группа " + std::to_string(t) +
                        "', -1, 1)");
        }
        for (int p = 1; p <= kProducts; ++p) {
            Exec(h, "insert into products (id, pname, schif, id_ed_izmer) values (" +
                        std::to_string(p) + ", 'Продукт " + std::to_string(1000 + p) + "', '" +
                        std::to_string(p) + "', 1)");
        }
        Exec(h,
             "insert into day_menu (id, ddate, id_type_menu, nom, sum, status) values "
             "(1, 45000, 1, '12', 5000, 0)");
        Exec(h, "insert into menutr (idm, status) values (5, 0)");
        Exec(h, "insert into menutm (idm, id_day_menu) values (5, 1)");
        for (int k = 1; k <= kDishes; ++k) {
            const std::string card = std::to_string(k);
            const std::string meal = std::to_string(1 + k % 2);
            Exec(h, "insert into card_recipes (id, cname, id_type_meal) values (" + card +
                        ", 'Блюдо " + card + "', 1)");
            Exec(h,
                 "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
                 "values (" +
                     card + ", 1, " + card + ", " + meal + ")");
            for (int t = 1; t <= kTypes; ++t) {
                const std::string type = std::to_string(t);
                Exec(h, "insert into output (id_card_recipe, id_type_eating, output1) values (" +
                            card + ", " + type + ", " + std::to_string(100 + 10 * t) + ")");
                Exec(h,
                     "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                     "quantity) values (" +
                         card + ", " + type + ", " + std::to_string(10 + t) + ")");
                for (int j = 0; j < kPerDish; ++j) {
                    // Dish 1 gets products 1, 16, 31 and so on to 136. Dish 16 starts 15 further
                    // on and so has the same ten, in the other meal and with other amounts:
                    // product 16 takes 0.015 in dish 1 (j = 1) and 0.005 in dish 16 (j = 0). Each
                    // product thus occurs in exactly two dishes.
                    const int product = (k - 1 + j * 15) % kProducts + 1;
                    const double kol = 0.005 + 0.01 * j;
                    // kolv and kolNv are the amounts for all portions, 10 + t being the count
                    // written to quantity_eating above: for t = 1 and j = 0, 0.005 and 0.0045
                    // become 0.055 and 0.0495.
                    Exec(h,
                         "insert into menutr_point (idm, id_card, id_eating, id_type_eating, "
                         "id_product, output, kol, kolN, kolv, kolNv) values (5, " +
                             card + ", " + meal + ", " + type + ", " + std::to_string(product) +
                             ", " + std::to_string(100 + 10 * t) + ", " + Num(kol) + ", " +
                             Num(kol * 0.9) + ", " + Num(kol * (10 + t)) + ", " +
                             Num(kol * 0.9 * (10 + t)) + ")");
                }
            }
        }
        Exec(h, "commit");
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

using direct::A1;
using direct::DirectData;
using direct::DirectRow;
using direct::Formats;
using direct::ReadDirectly;
using direct::Signatures;

// The day menu and stored requirement of the week's file.
constexpr HandFormRequest kWeek{.dayMenuId = 1, .requirementId = 5, .storeId = 0};

bool ProductsDirectly(const QString& path) {
    return direct::ProductsDirectly(AppDatabase().handle(), kWeek, path);
}

bool CookDirectly(const QString& path) {
    const DirectData d = ReadDirectly(AppDatabase().handle(), kWeek, true);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист2");
    const Formats f(book);
    // The title is fixed text, so it has to follow the number 12 and the day 45000 stored by
    // Database(); that day is 15.03.2023.
    worksheet_merge_range(ws, 1, 2, 2, 20, "МЕНЮ-ТРЕБОВАНИЕ №12 на 15.03.2023", f.bold);
    // Dish area: one column per row, a total column after each dish.
    std::vector<std::pair<int, int>> columns;  // the row of a type's column, -1 for a total
    // A change of dish closes the previous one with a total, which works only while the rows of a
    // dish stand together. The total keeps the index of its dish's last row, from which the dish
    // name is read later. With 30 dishes of 8 types this makes 240 type columns and 30 totals.
    for (int k = 0; k < static_cast<int>(d.rows.size()); ++k) {
        if (k > 0 && d.rows[k].dish != d.rows[k - 1].dish) {
            columns.emplace_back(-1, k - 1);
        }
        columns.emplace_back(k, k);
    }
    // The last dish has no row after it to close it. This needs at least one row to have been
    // read.
    columns.emplace_back(-1, static_cast<int>(d.rows.size()) - 1);
    // Columns count from 1 here and in A1(), but from 0 in the writer's calls. The grid starts at
    // column 10 (J), so 270 grid columns put the code at column 280, which the writer calls 279.
    const int code = 10 + static_cast<int>(columns.size());  // 1-based code column
    int dishStart = 10;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int c = 9 + i;  // zero-based
        if (columns[i].first < 0) {
            worksheet_merge_range(ws, 9, c, 11, c, "Итого", f.turned);
            worksheet_merge_range(ws, 6, dishStart - 1, 8, c,
                                  d.rows[columns[i].second].dishName.c_str(), f.bold);
            // dishStart counts from 1 and c from 0, so the column after this total is c + 2. The
            // first dish fills columns 9 to 17, and the next starts at 18, kept as 19.
            dishStart = c + 2;
        } else {
            const DirectRow& row = d.rows[columns[i].first];
            worksheet_merge_range(ws, 9, c, 11, c, row.typeName.c_str(), f.turned);
            worksheet_write_number(ws, 13, c, row.portions, f.centred);
            worksheet_write_number(ws, 14, c, row.output, f.centred);
        }
        worksheet_write_number(ws, 12, c, 3 + i, f.centred);
    }
    // The numbers over the name, the unit, the code and the totals' columns.
    worksheet_write_number(ws, 12, 1, 1, f.centred);
    worksheet_write_number(ws, 12, 7, 2, f.centred);
    // The numbering goes on after the grid: with n categories it covers the code, the categories
    // and the grand total, n + 2 numbers, the first being 273 after 270 columns.
    for (int j = 0; j <= static_cast<int>(d.categories.size()) + 1; ++j) {
        worksheet_write_number(ws, 12, code - 1 + j, 3 + static_cast<int>(columns.size()) + j,
                               f.centred);
    }
    const int products = static_cast<int>(d.products.size());
    for (int p = 0; p < products; ++p) {
        const int r = 15 + 2 * p;  // zero-based upper row
        const int id = std::get<0>(d.products[p]);
        worksheet_merge_range(ws, r, 1, r + 1, 6, std::get<1>(d.products[p]).c_str(), f.plain);
        worksheet_merge_range(ws, r, 7, r + 1, 8, "кг", f.centred);
        worksheet_merge_range(ws, r, code - 1, r + 1, code - 1, std::get<2>(d.products[p]).c_str(),
                              f.centred);
        // The running sums of one dish's two rows, written and cleared at its total column. Where
        // both sums are zero the total cell is left unwritten.
        double upper = 0;
        double lower = 0;
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            if (columns[i].first < 0) {
                if (upper != 0 || lower != 0) {
                    worksheet_write_number(ws, r, 9 + i, upper, f.plain);
                    worksheet_write_number(ws, r + 1, 9 + i, lower, f.bold);
                }
                upper = lower = 0;
                continue;
            }
            const DirectRow& row = d.rows[columns[i].first];
            // The key names one product in one meal, dish and type. A product stands in two of the
            // 30 dishes, so 16 of its 240 type columns find a quantity and the rest stay blank.
            const auto q = d.quantities.find({row.meal, row.dish, row.type, id});
            if (q != d.quantities.end()) {
                worksheet_write_number(ws, r, 9 + i, q->second.first, f.plain);
                worksheet_write_number(ws, r + 1, 9 + i, q->second.second, f.bold);
                upper += q->second.first;
                lower += q->second.second;
            } else {
                // The writer ignores a blank cell that has no format, so the format is what puts
                // these cells into the file.
                worksheet_write_blank(ws, r, 9 + i, f.plain);
                worksheet_write_blank(ws, r + 1, 9 + i, f.plain);
            }
        }
        for (int half = 0; half < 2; ++half) {
            for (int k = 0; k < static_cast<int>(d.categories.size()); ++k) {
                // Adds up the category's columns over all dishes. The first test passes over the
                // totals and also keeps -1 from being used as an index. A type standing first in
                // each dish recurs every 9 columns, so for the first product's upper row its sum
                // takes J16, S16, AB16 and so on.
                std::string formula = "=";
                for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                    if (columns[i].first >= 0 &&
                        d.rows[columns[i].first].type == d.categories[k].first) {
                        formula += A1(r + 1 + half, 10 + i) + "+";
                    }
                }
                // Drops the last plus sign. Each category must occur in the rows, or the equals
                // sign would go instead.
                formula.pop_back();
                worksheet_write_formula(ws, r + half, code + k, formula.c_str(), f.bold);
            }
            // The range counts columns from 1 and the target from 0, so with 8 categories the sum
            // over columns 281 to 288 lands in column 289, just outside its own range.
            const std::string all = "=SUM(" + A1(r + 1 + half, code + 1) + ":" +
                                    A1(r + 1 + half, code + static_cast<int>(d.categories.size())) +
                                    ")";
            worksheet_write_formula(ws, r + half, code + static_cast<int>(d.categories.size()),
                                    all.c_str(), f.bold);
        }
    }
    Signatures(ws, f, d, 15 + 2 * products + 4);
    // The file is written only here, from the workbook built in memory. Closing also frees the
    // book, so ws and the formats must not be used after it.
    return workbook_close(book) == LXW_NO_ERROR;
}

// The closing message of each run, answered without a word.
class SilentPresenter : public ui::MessagePresenter {
public:
    ui::Answer Show(const ui::Message&) override { return ui::Answer::Ok; }
    QString Input(const ui::InputRequest&) override { return QString(); }
};

RequirementPrintTarget Target() {
    RequirementPrintTarget target;
    target.dayMenuId = 1;
    target.requirementId = 5;
    return target;
}

QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

void BM_ProductsPrintout(benchmark::State& state) {
    jet::Database& db = Database();
    SilentPresenter silent;
    const ui::ScopedPresenter scoped(silent);
    for (auto _ : state) {
        const QString path = PrintRequirement(db, Target(), ProductsPrintout(false));
        if (path.isEmpty()) {
            state.SkipWithError("not printed");
            return;
        }
        // Removed inside the loop, so the deletion is part of the measured time.
        QFile::remove(path);
    }
}
BENCHMARK(BM_ProductsPrintout)->Unit(benchmark::kMillisecond);

void BM_ProductsDirect(benchmark::State& state) {
    // Called for what it sets up, and outside the loop to keep that out of the timing.
    Database();
    for (auto _ : state) {
        if (!ProductsDirectly(ScratchPath("products.xlsx"))) {
            state.SkipWithError("not saved");
            return;
        }
    }
}
BENCHMARK(BM_ProductsDirect)->Unit(benchmark::kMillisecond);

void BM_CookPrintout(benchmark::State& state) {
    jet::Database& db = Database();
    for (auto _ : state) {
        // The same arguments as in main(), so the sheet timed is the sheet compared.
        const QString path = PrintRequirement(db, Target(), CookPrintout(true, false));
        if (path.isEmpty()) {
            state.SkipWithError("not printed");
            return;
        }
        QFile::remove(path);
    }
}
BENCHMARK(BM_CookPrintout)->Unit(benchmark::kMillisecond);

void BM_CookDirect(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        if (!CookDirectly(ScratchPath("cook.xlsx"))) {
            state.SkipWithError("not saved");
            return;
        }
    }
}
BENCHMARK(BM_CookDirect)->Unit(benchmark::kMillisecond);

// Says before the timing whether the printout shows the numbers and texts its hand-written side
// shows (their layouts differ: the printout is laid out for paper, and its template adds
// captions); false where they differ or a side fails, as timing two different sheets compares
// nothing.
bool SidesAgree(const char* name, const RequirementPrintout& printout,
                bool (*direct)(const QString&), const char* directFile) {
    jet::Database& db = Database();
    SilentPresenter silent;
    const ui::ScopedPresenter scoped(silent);
    const QString printed = PrintRequirement(db, Target(), printout);
    const QString written = ScratchPath(directFile);
    if (printed.isEmpty() || !direct(written)) {
        std::printf("%s: a side failed to save\n", name);
        return false;
    }
    const QString difference = ShownValuesDifference(printed, written, true);
    // Only the printed file is removed; the direct benchmark later writes over the other one under
    // the same name.
    QFile::remove(printed);
    std::printf("%s: %s%s\n", name,
                difference.isEmpty() ? "both sides show the same values" : "THE SIDES DIFFER",
                qPrintable(difference));
    return difference.isEmpty();
}

}  // namespace

// Both comparisons run before the test, so the second verdict is printed even if the first is bad.
// They also fill the database and run each side once, which keeps that first-time work out of the
// timings.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool productsAgree =
        SidesAgree("Products", ProductsPrintout(false), ProductsDirectly, "products.xlsx");
    const bool cookAgree = SidesAgree("Cook", CookPrintout(true, false), CookDirectly, "cook.xlsx");
    if (!productsAgree || !cookAgree) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
