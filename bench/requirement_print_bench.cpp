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
#include "requirement_printouts/cook_layout.h"
#include "requirement_printouts/products_layout.h"
#include "xlsx_difference.h"

namespace {

constexpr int kTypes = 8;
constexpr int kDishes = 30;
constexpr int kProducts = 150;
constexpr int kPerDish = 10;

void Exec(sqlite3* handle, const std::string& sql) {
    sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string Num(double value) {
    return std::to_string(value);
}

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
                    const int product = (k - 1 + j * 15) % kProducts + 1;
                    const double kol = 0.005 + 0.01 * j;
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

// What the direct side reads, as the layouts read it.
struct DirectRow {
    int meal, dish, type;
    std::string mealName, dishName, typeName;
    double output, portions;
};
struct DirectData {
    double date = 0;  // the day's, as the spreadsheet counts days
    std::vector<std::pair<int, std::string>> categories;
    std::vector<DirectRow> rows;
    std::vector<std::tuple<int, std::string, std::string>> products;  // id, name, code
    std::map<std::tuple<int, int, int, int>, std::pair<double, double>> quantities;
};

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

DirectData ReadDirectly(sqlite3* h, bool byDishName) {
    DirectData data;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "select ddate from day_menu where id=1", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) {
        data.date = sqlite3_column_double(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h,
                       "select distinct t.id, t.shname from quantity_eating q, day_menu_point dm, "
                       "type_eating t where dm.id=q.id_day_menu_point and dm.id_day_menu=1 and "
                       "q.quantity>0 and t.id=q.id_type_eating order by t.id",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        data.categories.emplace_back(sqlite3_column_int(s, 0), Text(s, 1));
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h,
                       byDishName ? "select e.id, e.ename, c.id, c.cname, t.id, t.shname, "
                                    "m.output from menutr_point m, card_recipes c, eating e, "
                                    "type_eating t where m.id_card=c.id and m.id_eating=e.id and "
                                    "m.id_type_eating=t.id and m.idm=5 order by e.id, c.cname, "
                                    "c.id, t.id, m.idmp desc"
                                  : "select e.id, e.ename, c.id, c.cname, t.id, t.shname, "
                                    "m.output from menutr_point m, card_recipes c, eating e, "
                                    "type_eating t where m.id_card=c.id and m.id_eating=e.id and "
                                    "m.id_type_eating=t.id and m.idm=5 order by e.id, t.id, "
                                    "c.id, m.idmp desc",
                       -1, &s, nullptr);
    std::set<std::tuple<int, int, int>> seen;
    while (sqlite3_step(s) == SQLITE_ROW) {
        DirectRow row{sqlite3_column_int(s, 0),
                      sqlite3_column_int(s, 2),
                      sqlite3_column_int(s, 4),
                      Text(s, 1),
                      Text(s, 3),
                      Text(s, 5),
                      sqlite3_column_double(s, 6),
                      0};
        if (seen.emplace(row.meal, row.dish, row.type).second) {
            data.rows.push_back(row);
        }
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h,
                       "select max(q.quantity) from quantity_eating q, day_menu_point d where "
                       "q.id_type_eating=? and d.id=q.id_day_menu_point and d.id_day_menu=1 and "
                       "d.id_card_recipe=? and d.id_eating=?",
                       -1, &s, nullptr);
    for (DirectRow& row : data.rows) {
        sqlite3_bind_int(s, 1, row.type);
        sqlite3_bind_int(s, 2, row.dish);
        sqlite3_bind_int(s, 3, row.meal);
        if (sqlite3_step(s) == SQLITE_ROW) {
            row.portions = sqlite3_column_double(s, 0);
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h,
                       "select distinct p.id, trim(p.pname) as n, trim(p.schif) from "
                       "menutr_point m, products p where m.idm=5 and p.id=m.id_product order by "
                       "n, p.id",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        data.products.emplace_back(sqlite3_column_int(s, 0), Text(s, 1), Text(s, 2));
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(h,
                       "select id_eating, id_card, id_type_eating, id_product, kolN, kolNv from "
                       "menutr_point where idm=5",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        auto& cell = data.quantities[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1),
                                      sqlite3_column_int(s, 2), sqlite3_column_int(s, 3)}];
        cell.first += sqlite3_column_double(s, 4);
        cell.second += sqlite3_column_double(s, 5);
    }
    sqlite3_finalize(s);
    return data;
}

struct Formats {
    explicit Formats(lxw_workbook* book) {
        plain = workbook_add_format(book);
        format_set_font_name(plain, "Arial");
        format_set_font_size(plain, 8);
        format_set_border(plain, LXW_BORDER_THIN);
        bold = workbook_add_format(book);
        format_set_font_name(bold, "Arial");
        format_set_font_size(bold, 8);
        format_set_bold(bold);
        format_set_align(bold, LXW_ALIGN_RIGHT);
        format_set_border(bold, LXW_BORDER_THIN);
        turned = workbook_add_format(book);
        format_set_font_name(turned, "Arial");
        format_set_font_size(turned, 8);
        format_set_rotation(turned, 90);
        format_set_align(turned, LXW_ALIGN_CENTER);
        format_set_num_format(turned, "@");
        format_set_border(turned, LXW_BORDER_THIN);
        date = workbook_add_format(book);
        format_set_font_name(date, "Arial");
        format_set_font_size(date, 8);
        format_set_num_format(date, "dd.mm.yyyy");
        centred = workbook_add_format(book);
        format_set_font_name(centred, "Arial");
        format_set_font_size(centred, 8);
        format_set_align(centred, LXW_ALIGN_CENTER);
        format_set_border(centred, LXW_BORDER_THIN);
    }
    lxw_format* plain;
    lxw_format* bold;
    lxw_format* turned;
    lxw_format* centred;
    lxw_format* date;
};

std::string A1(int row, int column) {  // 1-based
    char name[16];
    lxw_rowcol_to_cell(name, row - 1, column - 1);
    return name;
}

void Signatures(lxw_worksheet* ws, const Formats& f, int r) {
    const char* captions[] = {"Бухгалтер", "Врач (диетсестра)", "Ответственный исполнитель"};
    for (int k = 0; k < 3; ++k) {
        const int top = r - 1 + 3 * k;
        const int bottom = top + (k == 2 ? 2 : 1);
        worksheet_merge_range(ws, top, 1, bottom, 3, captions[k], f.plain);
        worksheet_merge_range(ws, top, 4, bottom, 7, "", f.plain);
        worksheet_merge_range(ws, top, 8, bottom, 12, k == 0 ? "Иванова О.П." : "", f.plain);
        worksheet_merge_range(ws, bottom + 1, 5, bottom + 1, 6, "(подпись)", f.plain);
        worksheet_write_string(ws, bottom + 1, 9, "(расшифровка подписи)", f.plain);
        if (k < 2) {
            worksheet_merge_range(ws, top, 14, bottom, 16, k == 0 ? "Повар" : "Кладовщик", f.plain);
            worksheet_merge_range(ws, top, 17, bottom, 20, "", f.plain);
            worksheet_merge_range(ws, top, 21, bottom, 25, "", f.plain);
            worksheet_merge_range(ws, bottom + 1, 18, bottom + 1, 19, "(подпись)", f.plain);
            worksheet_write_string(ws, bottom + 1, 22, "(расшифровка подписи)", f.plain);
        }
    }
}

bool ProductsDirectly(const QString& path) {
    const DirectData d = ReadDirectly(AppDatabase().handle(), false);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист1");
    const Formats f(book);
    worksheet_write_string(ws, 0, 1, "Детский сад №5", f.plain);
    worksheet_write_string(ws, 0, 23, "Петрова А.", f.plain);
    const int blocks = static_cast<int>(d.categories.size());
    worksheet_write_number(ws, 4, 9, d.date, f.date);
    // The eaters of each type (the most portions of a dish for them) and of all types; the cost
    // rows stay empty, as no product of the day has a price.
    double allEaters = 0;
    for (int k = 0; k <= blocks; ++k) {
        const int c = 6 + 2 * k;  // 1-based, after the column delete
        worksheet_merge_range(ws, 5, c - 1, 6, c,
                              k < blocks ? d.categories[k].second.c_str() : "Всего", f.turned);
        double eaters = 0;
        for (const DirectRow& row : d.rows) {
            if (k < blocks && row.type == d.categories[k].first) {
                eaters = std::max(eaters, row.portions);
            }
        }
        allEaters += eaters;
        for (const auto& [top, bottom] :
             {std::pair{8, 9}, {10, 10}, {11, 12}, {13, 13}, {14, 14}}) {
            worksheet_merge_range(ws, top - 1, c - 1, bottom - 1, c, "", f.plain);
        }
        worksheet_write_number(ws, 7, c - 1, k < blocks ? eaters : allEaters, f.plain);
    }
    const int rows = static_cast<int>(d.rows.size());
    const int codeRow = 18 + rows;
    for (int k = 0; k < rows; ++k) {
        const DirectRow& row = d.rows[k];
        const int r = 17 + k;  // zero-based
        worksheet_write_number(ws, r, 1, row.meal, f.plain);
        worksheet_write_string(ws, r, 2, row.mealName.c_str(), f.turned);
        worksheet_write_string(ws, r, 3, row.typeName.c_str(), f.turned);
        worksheet_write_string(ws, r, 4, row.dishName.c_str(), f.bold);
        worksheet_write_number(ws, r, 5, row.portions, f.centred);
        worksheet_write_number(ws, r, 6, row.output, f.centred);
    }
    const int products = static_cast<int>(d.products.size());
    for (int p = 0; p < products; ++p) {
        const int c = 8 + 2 * p;  // zero-based first column of the pair
        worksheet_merge_range(ws, 14, c, 14, c + 1, std::get<1>(d.products[p]).c_str(), f.centred);
        worksheet_merge_range(ws, 15, c, 16, c + 1, "кг", f.centred);
        worksheet_merge_range(ws, codeRow - 1, c, codeRow - 1, c + 1,
                              std::get<2>(d.products[p]).c_str(), f.centred);
        for (int k = 0; k < rows; ++k) {
            const DirectRow& row = d.rows[k];
            const auto q =
                d.quantities.find({row.meal, row.dish, row.type, std::get<0>(d.products[p])});
            if (q != d.quantities.end()) {
                worksheet_write_number(ws, 17 + k, c, q->second.first, f.plain);
                worksheet_write_number(ws, 17 + k, c + 1, q->second.second, f.bold);
            } else {
                // The table's lines run through the empty cells too.
                worksheet_write_blank(ws, 17 + k, c, f.plain);
                worksheet_write_blank(ws, 17 + k, c + 1, f.plain);
            }
        }
    }
    for (int j = 0; j < blocks; ++j) {
        const int r = codeRow + 1 + j;
        worksheet_merge_range(ws, r - 1, 4, r - 1, 7, d.categories[j].second.c_str(), f.bold);
        for (int c = 9; c <= 8 + 2 * products; ++c) {
            std::string formula = "=";
            double result = 0;
            for (int k = 0; k < rows; ++k) {
                if (d.rows[k].type == d.categories[j].first) {
                    formula += A1(18 + k, c - 1) + "+";
                    const auto q =
                        d.quantities.find({d.rows[k].meal, d.rows[k].dish, d.rows[k].type,
                                           std::get<0>(d.products[(c - 9) / 2])});
                    if (q != d.quantities.end()) {
                        result += c % 2 == 1 ? q->second.first : q->second.second;
                    }
                }
            }
            formula.pop_back();
            worksheet_write_formula_num(ws, r - 1, c - 2, formula.c_str(), f.bold, result);
        }
    }
    const int totalRow = codeRow + blocks + 1;
    for (int c = 9; c <= 8 + 2 * products; ++c) {
        const std::string formula =
            "=SUM(" + A1(codeRow + 1, c - 1) + ":" + A1(codeRow + blocks, c - 1) + ")";
        worksheet_write_formula(ws, totalRow - 1, c - 2, formula.c_str(), f.bold);
    }
    Signatures(ws, f, totalRow + 1);
    return workbook_close(book) == LXW_NO_ERROR;
}

bool CookDirectly(const QString& path) {
    const DirectData d = ReadDirectly(AppDatabase().handle(), true);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист2");
    const Formats f(book);
    worksheet_merge_range(ws, 1, 2, 2, 20, "МЕНЮ-ТРЕБОВАНИЕ №12 на 15.03.2023", f.bold);
    // Dish area: one column per row, a total column after each dish.
    std::vector<std::pair<int, int>> columns;  // the row of a type's column, -1 for a total
    for (int k = 0; k < static_cast<int>(d.rows.size()); ++k) {
        if (k > 0 && d.rows[k].dish != d.rows[k - 1].dish) {
            columns.emplace_back(-1, k - 1);
        }
        columns.emplace_back(k, k);
    }
    columns.emplace_back(-1, static_cast<int>(d.rows.size()) - 1);
    const int code = 10 + static_cast<int>(columns.size());  // 1-based code column
    int dishStart = 10;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int c = 9 + i;  // zero-based
        if (columns[i].first < 0) {
            worksheet_merge_range(ws, 9, c, 11, c, "Итого", f.turned);
            worksheet_merge_range(ws, 6, dishStart - 1, 8, c,
                                  d.rows[columns[i].second].dishName.c_str(), f.bold);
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
            const auto q = d.quantities.find({row.meal, row.dish, row.type, id});
            if (q != d.quantities.end()) {
                worksheet_write_number(ws, r, 9 + i, q->second.first, f.plain);
                worksheet_write_number(ws, r + 1, 9 + i, q->second.second, f.bold);
                upper += q->second.first;
                lower += q->second.second;
            } else {
                worksheet_write_blank(ws, r, 9 + i, f.plain);
                worksheet_write_blank(ws, r + 1, 9 + i, f.plain);
            }
        }
        for (int half = 0; half < 2; ++half) {
            for (int k = 0; k < static_cast<int>(d.categories.size()); ++k) {
                std::string formula = "=";
                for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                    if (columns[i].first >= 0 &&
                        d.rows[columns[i].first].type == d.categories[k].first) {
                        formula += A1(r + 1 + half, 10 + i) + "+";
                    }
                }
                formula.pop_back();
                worksheet_write_formula(ws, r + half, code + k, formula.c_str(), f.bold);
            }
            const std::string all = "=SUM(" + A1(r + 1 + half, code + 1) + ":" +
                                    A1(r + 1 + half, code + static_cast<int>(d.categories.size())) +
                                    ")";
            worksheet_write_formula(ws, r + half, code + static_cast<int>(d.categories.size()),
                                    all.c_str(), f.bold);
        }
    }
    Signatures(ws, f, 15 + 2 * products + 4);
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
        QFile::remove(path);
    }
}
BENCHMARK(BM_ProductsPrintout)->Unit(benchmark::kMillisecond);

void BM_ProductsDirect(benchmark::State& state) {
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
    QFile::remove(printed);
    std::printf("%s: %s%s\n", name,
                difference.isEmpty() ? "both sides show the same values" : "THE SIDES DIFFER",
                qPrintable(difference));
    return difference.isEmpty();
}

}  // namespace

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
