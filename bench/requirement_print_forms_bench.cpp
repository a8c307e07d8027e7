// The menu-requirement in the new template and in the official form (header repeated on every
// page), for 150 products and 8 types of eaters (6 children's, 2 staff) eating 30 dishes of 10
// products each, grouped by meals. Filled: the data read through the database layer and the
// sheet filled from the template through the workbook layer, then saved; Direct: the same data
// read with hand-written SQLite statements and the same cells, merges, formats and formulas
// of the table written with the xlsx writer (the template's fixed captions left out). Cold: one
// run, the first of its side; warm: the average of repeated runs.
// Run: build/bench/requirement_print_forms_bench

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <malloc.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "common/app_database.h"
#include "common/printout_files.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "requirement/print_forms/new_template_data.h"
#include "requirement/print_forms/new_template_sheet.h"
#include "requirement/print_forms/official_form_data.h"
#include "requirement/print_forms/official_form_sheet.h"

namespace {

constexpr int kProducts = 150;
constexpr int kDishes = 30;
constexpr int kTypes = 8;  // 1-6 children, 7-8 staff

void Exec(sqlite3* handle, const std::string& sql) {
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
}

jet::Database& Store() {
    static QTemporaryDir folder;
    static const bool ready = [] {
        qputenv("NUTRICON_HOME", folder.filePath("home").toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath("config"));
        QDir(folder.path()).mkpath(QStringLiteral("home/Шаблоны"));
        for (const char* name : {"Меню-требование№299", "Меню-требование (ОКУД 0504202)"}) {
            QFile::copy(QStringLiteral(TEMPLATE_FOLDER) + QLatin1Char('/') +
                            QString::fromUtf8(name) + QStringLiteral(".xltx"),
                        TemplatePath(QString::fromUtf8(name)));
        }
        shell::SetDesktopOpeningEnabled(false);
        const QString path = folder.filePath(QStringLiteral("bench.mdb"));
        OpenAndUpgradeDatabase(path, OpenMode::Create);
        OpenAndUpgradeDatabase(path, OpenMode::Open);
        SetAppDatabase(jet::Database::Open(path));
        RoundingDigits = 2;
        sqlite3* h = AppDatabase().handle();
        Exec(h, "begin");
        Exec(h, "update INF set naim='Детский сад №5', famdir='Петрова', imdir='Анна'");
        Exec(h, "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)");
        Exec(h, "insert into type_menu (id, tname, status) values (1, 'Основное', 2)");
        for (int n = 1; n <= kProducts; ++n) {
            const std::string id = std::to_string(n);
            Exec(h, "insert into products (id, pname, id_ed_izmer, schif, plpris) values (" + id +
                        ", 'Продукт " + std::to_string(1000 + n) + "', 1, '0" + id + "', " +
                        std::to_string(10 + n) + ")");
            Exec(h, "insert into storage (id_product, id_ed_izmer, cost, status, idss) values (" +
                        id + ", 1, " + std::to_string(50 + n % 7) + ", -1, 1)");
        }
        for (int t = 1; t <= kTypes; ++t) {
            Exec(h,
                 "insert into type_eating (id, ename, shname, pes, kod, status, id_type_menu) "
                 "values (" +
                     std::to_string(t) + ", 'Тип', 'Тип " + std::to_string(t) + "', " +
                     (t > 6 ? "-1" : "0") + ", 'К', -1, 1)");
        }
        for (int m = 1; m <= 3; ++m) {
            Exec(h, "insert into eating (id, ename) values (" + std::to_string(m) + ", 'Прием " +
                        std::to_string(m) + "')");
        }
        Exec(h,
             "insert into day_menu (id, ddate, id_type_menu, nom, filtr) values "
             "(1, 45000, 1, '12', 0)");
        Exec(h, "insert into menutr (idm, [date], status) values (1, 45000, 0)");
        for (int d = 1; d <= kDishes; ++d) {
            const std::string dish = std::to_string(d);
            const std::string meal = std::to_string((d - 1) / 10 + 1);
            Exec(h, "insert into card_recipes (id, cname) values (" + dish + ", 'Блюдо " + dish +
                        "')");
            Exec(h,
                 "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) "
                 "values (" +
                     dish + ", 1, " + dish + ", " + meal + ")");
            for (int t = 1; t <= kTypes; ++t) {
                const std::string type = std::to_string(t);
                const std::string output = std::to_string(100 + 10 * t);
                Exec(h,
                     "insert into quantity_eating (id_day_menu_point, id_type_eating, "
                     "quantity) values (" +
                         dish + ", " + type + ", " + std::to_string(10 + t) + ")");
                Exec(h, "insert into output (id_card_recipe, id_type_eating, output1) values (" +
                            dish + ", " + type + ", " + output + ")");
                for (int j = 0; j < 10; ++j) {
                    const int product = ((d - 1) * 5 + j) % kProducts + 1;
                    Exec(h,
                         "insert into menutr_point (idm, id_card, id_type_eating, id_eating, "
                         "id_product, output, kol, kolN, kolv, kolNv) values (1, " +
                             dish + ", " + type + ", " + meal + ", " + std::to_string(product) +
                             ", " + output + ", 12.5, 10, 0.625, 0.5)");
                }
            }
        }
        Exec(h, "commit");
        return true;
    }();
    (void)ready;
    return AppDatabase();
}

PrintFormRequest Request() {
    PrintFormRequest request;
    request.dayMenuId = 1;
    request.requirementId = 1;
    request.menuTypeStatus = 2;
    return request;
}

PrintFormOptions Options() {
    PrintFormOptions options;
    options.roundingDigits = 2;
    options.repeatHeader = true;
    return options;
}

QString ScratchPath(const char* name) {
    return QDir(qEnvironmentVariable("NUTRICON_HOME")).filePath(QString::fromLatin1(name));
}

bool FillNewTemplateFile(const QString& path) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(QStringLiteral("Меню-требование№299")))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    const NewTemplateData data = ReadNewTemplateData(Store(), Request(), Options());
    FillNewTemplate(book, data, Options());
    return book.SaveAs(path);
}

bool FillOfficialFormFile(const QString& path) {
    sheet::Workbook book;
    if (!book.open(TemplatePath(QStringLiteral("Меню-требование (ОКУД 0504202)")))) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    const OfficialFormData data = ReadOfficialFormData(Store(), Request(), Options());
    FillOfficialForm(book, data, Options());
    return book.SaveAs(path);
}

// ---- the same by hand ----

struct Statement {
    Statement(sqlite3* handle, const char* sql) {
        sqlite3_prepare_v2(handle, sql, -1, &s, nullptr);
    }
    ~Statement() { sqlite3_finalize(s); }
    bool step() { return sqlite3_step(s) == SQLITE_ROW; }
    int integer(int column) { return sqlite3_column_int(s, column); }
    double number(int column) { return sqlite3_column_double(s, column); }
    std::string text(int column) {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return chars != nullptr ? chars : "";
    }
    sqlite3_stmt* s = nullptr;
};

struct HandColumn {
    int card, type, meal;
    double output;
    std::string cardName, typeName, mealName;
    double eaters;
};
struct HandProduct {
    int id;
    std::string name, unit, code;
    double price;
};
struct HandData {
    std::vector<std::pair<std::string, double>> categories;  // every type with its number
    std::vector<std::pair<int, std::string>> children;       // children's types with eaters
    std::vector<HandColumn> childColumns, staffColumns;
    std::vector<HandProduct> products;
    std::map<std::pair<int, int>, std::pair<double, double>> quantities;  // (column, product)
};

std::vector<HandColumn> HandColumns(sqlite3* h, bool staff) {
    Statement rows(h, staff ? "select c.id, c.cname, m.output, t.id, t.shname, e.id, e.ename "
                              "from menutr_point m, card_recipes c, eating e, type_eating t "
                              "where m.id_card=c.id and m.id_eating=e.id and "
                              "m.id_type_eating=t.id and m.idm=1 and t.pes=-1 group by c.id, "
                              "m.output, t.id, e.id order by e.id, t.id, c.cname, c.id, m.output"
                            : "select c.id, c.cname, m.output, t.id, t.shname, e.id, e.ename "
                              "from menutr_point m, card_recipes c, eating e, type_eating t "
                              "where m.id_card=c.id and m.id_eating=e.id and "
                              "m.id_type_eating=t.id and m.idm=1 and t.pes=0 group by c.id, "
                              "m.output, t.id, e.id order by max(m.idmp)");
    std::vector<HandColumn> columns;
    Statement eaters(h,
                     "select max(quantity) from quantity_eating q, day_menu_point d where "
                     "q.id_type_eating=? and d.id=q.id_day_menu_point and d.id_day_menu=1 "
                     "and d.id_card_recipe=? and d.id_eating=?");
    while (rows.step()) {
        HandColumn c{rows.integer(0), rows.integer(3), rows.integer(5), rows.number(2),
                     rows.text(1),    rows.text(4),    rows.text(6),    0};
        sqlite3_bind_int(eaters.s, 1, c.type);
        sqlite3_bind_int(eaters.s, 2, c.card);
        sqlite3_bind_int(eaters.s, 3, c.meal);
        if (eaters.step()) {
            c.eaters = eaters.number(0);
        }
        sqlite3_reset(eaters.s);
        columns.push_back(c);
    }
    return columns;
}

HandData ReadByHand() {
    sqlite3* h = AppDatabase().handle();
    HandData data;
    Statement categories(h,
                         "select t.shname, max(q.quantity) from type_eating t, "
                         "quantity_eating q, day_menu_point d where q.id_type_eating=t.id "
                         "and d.id_day_menu=1 and d.id=q.id_day_menu_point group by t.id "
                         "order by t.id");
    while (categories.step()) {
        data.categories.emplace_back(categories.text(0), categories.number(1));
    }
    Statement children(h,
                       "select distinct t.id, t.shname from quantity_eating q, "
                       "day_menu_point d, type_eating t where d.id=q.id_day_menu_point and "
                       "d.id_day_menu=1 and q.quantity>0 and t.id=q.id_type_eating and "
                       "t.pes=0 order by t.id");
    while (children.step()) {
        data.children.emplace_back(children.integer(0), children.text(1));
    }
    data.childColumns = HandColumns(h, false);
    data.staffColumns = HandColumns(h, true);
    Statement products(h,
                       "select distinct trim(p.pname), p.id, trim(e.ename), trim(p.schif), "
                       "p.plpris from menutr_point m join products p on p.id=m.id_product "
                       "left join ed_izmer e on e.id=p.id_ed_izmer where m.idm=1 order by 1, 2");
    while (products.step()) {
        data.products.push_back({products.integer(1), products.text(0), products.text(2),
                                 products.text(3), products.number(4)});
    }
    std::vector<HandColumn> columns = data.childColumns;
    columns.insert(columns.end(), data.staffColumns.begin(), data.staffColumns.end());
    Statement lines(h,
                    "select id_card, id_type_eating, id_eating, output, id_product, kolN, "
                    "kolNv from menutr_point where idm=1 order by idmp");
    while (lines.step()) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].card == lines.integer(0) && columns[c].type == lines.integer(1) &&
                columns[c].meal == lines.integer(2) && columns[c].output == lines.number(3)) {
                auto& cell = data.quantities[{static_cast<int>(c), lines.integer(4)}];
                cell.first = lines.number(5);
                cell.second += lines.number(6);
                break;
            }
        }
    }
    return data;
}

std::string A1(int row, int column) {  // one-based
    char name[16];
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1));
    return name;
}

struct HandFormats {
    explicit HandFormats(lxw_workbook* book) {
        plain = workbook_add_format(book);
        format_set_font_size(plain, 8);
        format_set_border(plain, LXW_BORDER_THIN);
        centred = workbook_add_format(book);
        format_set_font_size(centred, 8);
        format_set_align(centred, LXW_ALIGN_CENTER);
        format_set_border(centred, LXW_BORDER_THIN);
        rotated = workbook_add_format(book);
        format_set_font_size(rotated, 8);
        format_set_rotation(rotated, 90);
        format_set_align(rotated, LXW_ALIGN_CENTER);
        format_set_border(rotated, LXW_BORDER_THIN);
        bold = workbook_add_format(book);
        format_set_font_size(bold, 8);
        format_set_bold(bold);
        format_set_align(bold, LXW_ALIGN_RIGHT);
        format_set_border(bold, LXW_BORDER_THIN);
        right = workbook_add_format(book);
        format_set_font_size(right, 8);
        format_set_align(right, LXW_ALIGN_RIGHT);
        format_set_border(right, LXW_BORDER_THIN);
        money = workbook_add_format(book);
        format_set_font_size(money, 8);
        format_set_num_format(money, "#0.00");
        format_set_border(money, LXW_BORDER_THIN);
    }
    lxw_format *plain, *centred, *rotated, *bold, *right, *money;
};

// One dish table header column: name, number, eaters, output.
void HandDishHeader(lxw_worksheet* ws, HandFormats& f, int top, int column, const HandColumn& c,
                    int number) {
    worksheet_write_string(ws, top, column - 1, c.typeName.c_str(), f.rotated);
    worksheet_write_string(ws, top + 1, column - 1, c.cardName.c_str(), f.rotated);
    worksheet_write_number(ws, top + 2, column - 1, number, f.centred);
    worksheet_write_number(ws, top + 3, column - 1, c.eaters, f.centred);
    worksheet_write_number(ws, top + 4, column - 1, c.output, f.centred);
}

// A product's two rows: number, name over four columns, unit, and its quantities.
void HandProductRows(lxw_worksheet* ws, HandFormats& f, const HandData& data, int r, int k,
                     int columns) {
    const HandProduct& p = data.products[static_cast<std::size_t>(k)];
    worksheet_merge_range(ws, r - 1, 2, r, 2, "", f.centred);
    worksheet_write_number(ws, r - 1, 2, k + 1, f.centred);
    worksheet_merge_range(ws, r - 1, 3, r, 6, p.name.c_str(), f.plain);
    worksheet_merge_range(ws, r - 1, 7, r, 7, p.unit.c_str(), f.centred);
    for (int c = 0; c < columns; ++c) {
        const auto found = data.quantities.find({c, p.id});
        if (found != data.quantities.end()) {
            worksheet_write_number(ws, r - 1, 8 + c, found->second.first, f.right);
            worksheet_write_number(ws, r, 8 + c, found->second.second, f.bold);
        }
    }
}

std::string Sum(int row, const std::vector<int>& columns) {
    std::string formula = "=";
    for (int c : columns) {
        formula += (formula.size() > 1 ? "+" : "") + A1(row, c);
    }
    return formula;
}

bool WriteNewTemplateByHand(const QString& path) {
    const HandData data = ReadByHand();
    const NewTemplatePositions at = NewTemplateLayout(
        static_cast<int>(data.categories.size()), static_cast<int>(data.childColumns.size()),
        static_cast<int>(data.children.size()), static_cast<int>(data.products.size()));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист1");
    HandFormats f(book);
    for (std::size_t i = 0; i < data.categories.size(); ++i) {
        const int r = 7 + static_cast<int>(i);
        worksheet_merge_range(ws, r - 1, 2, r - 1, 3, data.categories[i].first.c_str(), f.plain);
        worksheet_merge_range(ws, r - 1, 8, r - 1, 9, "", f.plain);
        worksheet_write_number(ws, r - 1, 8, data.categories[i].second, f.plain);
    }
    const int top = at.d + 17 - 1;  // zero-based row of the category names
    for (std::size_t c = 0; c < data.childColumns.size(); ++c) {
        HandDishHeader(ws, f, top, 9 + static_cast<int>(c), data.childColumns[c],
                       4 + static_cast<int>(c));
    }
    const int columns = static_cast<int>(data.childColumns.size());
    for (int k = 0; k < at.productCount; ++k) {
        const int r = at.productRow(k) - 3;  // as after the working rows' removal
        HandProductRows(ws, f, data, r, k, columns);
        worksheet_merge_range(ws, r - 1, at.priceColumn() - 1, r, at.priceColumn() - 1, "",
                              f.money);
        worksheet_write_number(ws, r - 1, at.priceColumn() - 1, data.products[k].price, f.money);
        std::vector<int> outputs;
        for (std::size_t i = 0; i < data.children.size(); ++i) {
            const int T = at.S + static_cast<int>(i);
            outputs.push_back(T);
            std::vector<int> dishes;
            for (int c = 0; c < columns; ++c) {
                if (data.childColumns[static_cast<std::size_t>(c)].type == data.children[i].first) {
                    dishes.push_back(9 + c);
                }
            }
            for (int row : {r, r + 1}) {
                worksheet_write_formula(ws, row - 1, T - 1, Sum(row, dishes).c_str(), f.right);
            }
        }
        for (int row : {r, r + 1}) {
            worksheet_write_formula(ws, row - 1, at.issueColumn() - 1, Sum(row, outputs).c_str(),
                                    f.right);
        }
        const std::string price = A1(r, at.priceColumn());
        worksheet_write_formula(ws, r - 1, at.sumColumn() - 1,
                                ("=(" + price + "*" + A1(r, at.issueColumn()) + ")/1000").c_str(),
                                f.money);
        worksheet_write_formula(ws, r, at.sumColumn() - 1,
                                ("=" + price + "*" + A1(r + 1, at.issueColumn())).c_str(), f.money);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

bool WriteOfficialFormByHand(const QString& path) {
    const HandData data = ReadByHand();
    const int children = static_cast<int>(data.children.size());
    const OfficialFormPositions at = OfficialFormLayout(
        children, static_cast<int>(data.childColumns.size()),
        static_cast<int>(data.staffColumns.size()), static_cast<int>(data.products.size()), true);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист1");
    HandFormats f(book);
    std::vector<HandColumn> columns = data.childColumns;
    columns.insert(columns.end(), data.staffColumns.begin(), data.staffColumns.end());
    const auto header = [&](int top) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            HandDishHeader(ws, f, top, 8 + static_cast<int>(c), columns[c],
                           4 + static_cast<int>(c));
        }
        for (int i = 0; i < children; ++i) {
            const int c = at.pairColumn(i) - 1;
            worksheet_merge_range(ws, top + 1, c - 1, top + 1, c, data.children[i].second.c_str(),
                                  f.centred);
        }
    };
    header(at.B + 2);
    std::vector<lxw_row_t> breaks;
    for (int end : at.pageEnds) {
        header(end + 3 - 2 + 2);
        breaks.push_back(static_cast<lxw_row_t>(end + 3 - 2 - 1));
    }
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(ws, breaks.data());
    for (int k = 0; k < at.productCount; ++k) {
        const int r = at.productRows[static_cast<std::size_t>(k)] - 2;
        const HandProduct& p = data.products[static_cast<std::size_t>(k)];
        worksheet_merge_range(ws, r - 1, 1, r, 4, p.name.c_str(), f.plain);
        worksheet_merge_range(ws, r - 1, 5, r, 5, p.code.c_str(), f.centred);
        worksheet_merge_range(ws, r - 1, 6, r, 6, p.unit.c_str(), f.centred);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto found = data.quantities.find({static_cast<int>(c), p.id});
            if (found != data.quantities.end()) {
                worksheet_write_number(ws, r - 1, 7 + static_cast<int>(c), found->second.first,
                                       f.right);
                worksheet_write_number(ws, r, 7 + static_cast<int>(c), found->second.second,
                                       f.bold);
            }
        }
        for (int i = 0; i < children; ++i) {
            std::vector<int> dishes;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (columns[c].type == data.children[static_cast<std::size_t>(i)].first &&
                    data.quantities.count({static_cast<int>(c), p.id}) != 0) {
                    dishes.push_back(8 + static_cast<int>(c));
                }
            }
            const int C = at.pairColumn(i) - 1;
            for (int row : {r, r + 1}) {
                worksheet_merge_range(ws, row - 1, C - 1, row - 1, C, "", f.right);
                if (!dishes.empty()) {
                    worksheet_write_formula(ws, row - 1, C - 1, Sum(row, dishes).c_str(), f.right);
                }
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

template <bool (*Write)(const QString&)>
void Run(benchmark::State& state, const char* name) {
    Store();
    const QString path = ScratchPath(name);
    if (state.max_iterations == 1) {
        malloc_trim(0);
    }
    for (auto _ : state) {
        if (!Write(path)) {
            state.SkipWithError("saving failed");
            return;
        }
    }
}

void BM_NewTemplate(benchmark::State& state) {
    Run<FillNewTemplateFile>(state, "new.xlsx");
}
void BM_NewTemplateByHand(benchmark::State& state) {
    Run<WriteNewTemplateByHand>(state, "new-direct.xlsx");
}
void BM_OfficialForm(benchmark::State& state) {
    Run<FillOfficialFormFile>(state, "official.xlsx");
}
void BM_OfficialFormByHand(benchmark::State& state) {
    Run<WriteOfficialFormByHand>(state, "official-direct.xlsx");
}

}  // namespace

BENCHMARK(BM_NewTemplate)
    ->Name("Cold/NewTemplate/Filled")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTemplateByHand)
    ->Name("Cold/NewTemplate/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm)
    ->Name("Cold/OfficialForm/Filled")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialFormByHand)
    ->Name("Cold/OfficialForm/Direct")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTemplate)
    ->Name("Warm/NewTemplate/Filled")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTemplateByHand)
    ->Name("Warm/NewTemplate/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialForm)
    ->Name("Warm/OfficialForm/Filled")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficialFormByHand)
    ->Name("Warm/OfficialForm/Direct")
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
