/*
 * Builds one day's workbook from SQLite: ReadDirectly runs a chain of queries into a single
 * DirectData, and ProductsDirectly lays that out with libxlsxwriter. Rows, products and quantities
 * are tied together by ids, so a quantity is found by its meal, dish, type and product, while the
 * order of the rows and products decides where it is drawn. CostBlocks takes only the date from
 * DirectData and queries the eaters and costs itself. Everything below the table is placed by
 * counting rows and categories, down to the signature block.
 */
#include "requirement_direct.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "hand_statement.h"
#include "platform/jet/value.h"

namespace direct {

namespace {

// Turns SQL NULL into an empty string, because building a std::string from a null pointer is
// undefined. The bytes are copied, as SQLite keeps them valid only until the statement is stepped,
// reset or finalized.
std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

}  // namespace

// Runs its queries one after another through the single handle `s`, so each statement must be
// finalized before the next prepare overwrites the handle. A prepare that fails leaves `s` null;
// stepping it yields no row, and that part of the result keeps its defaults. `byDishName` changes
// the order of `rows`, not which rows are kept.
DirectData ReadDirectly(sqlite3* h, const HandFormRequest& q, bool byDishName) {
    DirectData data;
    sqlite3_stmt* s = nullptr;
    const auto prepare = [&](const char* sql) {
        sqlite3_prepare_v2(h, RequestIds(q, sql).c_str(), -1, &s, nullptr);
    };
    prepare(
        "select naim, famdir, imdir, otchdir, famb, imb, otchb, famms, imms, otchms, "
        "fammat, immat, otchmat, famP, imp, otchp, famk, imk, otchk from INF");
    if (sqlite3_step(s) == SQLITE_ROW) {
        data.institution = Text(s, 0);
        // Each search resumes at the space just written, so the loop moves forward and ends:
        // "A\r\nB" becomes "A B".
        for (std::size_t at = data.institution.find("\r\n"); at != std::string::npos;
             at = data.institution.find("\r\n", at)) {
            data.institution.replace(at, 2, " ");
        }
        // Columns 1 to 18 are six triples of name parts. The triple at k = 1 is the director;
        // those at 4, 7, 10, 13 and 16 become signatories 0 to 4, the order Signatures indexes
        // them in.
        for (int k = 1; k <= 16; k += 3) {
            (k == 1 ? data.director : data.signatories.emplace_back()) =
                HandShortName(QString::fromStdString(Text(s, k)),
                              QString::fromStdString(Text(s, k + 1)),
                              QString::fromStdString(Text(s, k + 2)))
                    .toStdString();
        }
    }
    sqlite3_finalize(s);
    prepare("select ddate from day_menu where id=1");
    if (sqlite3_step(s) == SQLITE_ROW) {
        data.date = sqlite3_column_double(s, 0);
    }
    sqlite3_finalize(s);
    // Only types with a positive quantity on some line of the day count here; each of them later
    // gets its own totals row under the table.
    prepare(
        "select distinct t.id, t.shname from quantity_eating q, day_menu_point dm, "
        "type_eating t where dm.id=q.id_day_menu_point and dm.id_day_menu=1 and "
        "q.quantity>0 and t.id=q.id_type_eating order by t.id");
    while (sqlite3_step(s) == SQLITE_ROW) {
        data.categories.emplace_back(sqlite3_column_int(s, 0), Text(s, 1));
    }
    sqlite3_finalize(s);
    prepare(byDishName ? "select e.id, e.ename, c.id, c.cname, t.id, t.shname, "
                         "m.output from menutr_point m, card_recipes c, eating e, "
                         "type_eating t where m.id_card=c.id and m.id_eating=e.id and "
                         "m.id_type_eating=t.id and m.idm=1 order by e.id, c.cname, "
                         "c.id, t.id, m.idmp desc"
                       : "select e.id, e.ename, c.id, c.cname, t.id, t.shname, "
                         "m.output from menutr_point m, card_recipes c, eating e, "
                         "type_eating t where m.id_card=c.id and m.id_eating=e.id and "
                         "m.id_type_eating=t.id and m.idm=1 order by e.id, t.id, "
                         "c.id, m.idmp desc");
    // The query can return the same meal, dish and type several times. Both orderings end in
    // `m.idmp desc`, so the first one met, which is kept, carries the output of the highest idmp.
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
    prepare(
        "select max(q.quantity) from quantity_eating q, day_menu_point d where "
        "q.id_type_eating=? and d.id=q.id_day_menu_point and d.id_day_menu=1 and "
        "d.id_card_recipe=? and d.id_eating=?");
    // An aggregate without `group by` returns one row even when nothing matches; its NULL then
    // reads as 0, so a dish without eaters gets 0 portions.
    for (DirectRow& row : data.rows) {
        sqlite3_bind_int(s, 1, row.type);
        sqlite3_bind_int(s, 2, row.dish);
        sqlite3_bind_int(s, 3, row.meal);
        if (sqlite3_step(s) == SQLITE_ROW) {
            row.portions = sqlite3_column_double(s, 0);
        }
        // The statement has to be reset before the next round can bind new values to it.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    // Sorting by trimmed name with the id as tie-breaker gives products of the same name a fixed
    // column order.
    prepare(
        "select distinct p.id, trim(p.pname) as n, trim(p.schif) from "
        "menutr_point m, products p where m.idm=1 and p.id=m.id_product order by n, p.id");
    while (sqlite3_step(s) == SQLITE_ROW) {
        data.products.emplace_back(sqlite3_column_int(s, 0), Text(s, 1), Text(s, 2));
    }
    sqlite3_finalize(s);
    prepare(
        "select id_eating, id_card, id_type_eating, id_product, kolN, kolNv from "
        "menutr_point where idm=1");
    while (sqlite3_step(s) == SQLITE_ROW) {
        // A new key starts at 0 and 0, and repeated lines for the same four ids add up, so two
        // lines with kolN 0.2 and 0.3 give one cell of 0.5.
        auto& cell = data.quantities[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1),
                                      sqlite3_column_int(s, 2), sqlite3_column_int(s, 3)}];
        cell.first += sqlite3_column_double(s, 4);
        cell.second += sqlite3_column_double(s, 5);
    }
    sqlite3_finalize(s);
    return data;
}

// The formats belong to the workbook, which frees them on closing, so a Formats object must not be
// used after workbook_close.
Formats::Formats(lxw_workbook* book) {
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

// Indexes `signatories` 0 to 4 without a check, so the caller must supply all five names. Rows and
// columns passed to the writer are zero-based, hence the `r - 1`.
void Signatures(lxw_worksheet* ws, const Formats& f, const DirectData& d, int r) {
    const char* captions[] = {"Бухгалтер", "Врач (диетсестра)", "Ответственный исполнитель"};
    for (int k = 0; k < 3; ++k) {
        const int top = r - 1 + 3 * k;
        // The third block is one row taller. With r = 25 the blocks start at zero-based rows 24,
        // 27 and 30 and end at 25, 28 and 32, each followed by its caption row.
        const int bottom = top + (k == 2 ? 2 : 1);
        worksheet_merge_range(ws, top, 1, bottom, 3, captions[k], f.plain);
        worksheet_merge_range(ws, top, 4, bottom, 7, "", f.plain);
        worksheet_merge_range(ws, top, 8, bottom, 12, d.signatories[k].c_str(), f.plain);
        worksheet_merge_range(ws, bottom + 1, 5, bottom + 1, 6, "(подпись)", f.plain);
        worksheet_write_string(ws, bottom + 1, 9, "(расшифровка подписи)", f.plain);
        // Only the first two blocks have a second signer on the right, taken from signatories 3
        // and 4.
        if (k < 2) {
            worksheet_merge_range(ws, top, 14, bottom, 16, k == 0 ? "Повар" : "Кладовщик", f.plain);
            worksheet_merge_range(ws, top, 17, bottom, 20, "", f.plain);
            worksheet_merge_range(ws, top, 21, bottom, 25, d.signatories[3 + k].c_str(), f.plain);
            worksheet_merge_range(ws, bottom + 1, 18, bottom + 1, 19, "(подпись)", f.plain);
            worksheet_write_string(ws, bottom + 1, 22, "(расшифровка подписи)", f.plain);
        }
    }
}

namespace {

// Money as the header prints it, in kopecks.
double Money(double value) {
    return jet::RoundHalfEven(value, 2);
}

// A total of printed amounts, in whole kopecks.
struct KopeckSum {
    std::int64_t kopecks = 0;
    double add(double amount) {
        const double printed = jet::RoundHalfEven(amount, 2);
        // The product can land just beside a whole number, so it is rounded rather than truncated.
        kopecks += std::llround(printed * 100);
        return printed;
    }
    double value() const { return static_cast<double>(kopecks) / 100; }
};

// The header's block of each type of eaters on the day menu's lines (the most eaters of a line):
// its eaters, planned and actual costs per eater and for all, then the block of all types.
void CostBlocks(sqlite3* h, const HandFormRequest& q, const DirectData& d, lxw_worksheet* ws,
                const Formats& f) {
    // Unlike the categories query, this one has no `quantity>0` condition, so a type whose largest
    // quantity is 0 still gets a header block.
    Statement blocks(h, RequestIds(q,
                                   "select t.id, t.shname, max(q.quantity) from type_eating t, "
                                   "quantity_eating q, day_menu_point d where "
                                   "q.id_type_eating=t.id and d.id_day_menu=1 and "
                                   "d.id=q.id_day_menu_point group by t.id order by t.id")
                            .c_str());
    Statement planned(h,
                      "select stoim from plstoim where id_type_eating=? and pldate<? order by "
                      "pldate desc");
    // Not const, because the lookup below uses operator[], which adds a cost of 0 for a type that
    // has none.
    std::map<int, double> actual = HandEaterCosts(h, q, d.date);
    double allEaters = 0;
    KopeckSum plannedSum, actualSum;
    int c = 6;  // 1-based, after the column delete
    // Draws the empty frame at the current `c`, which it captures by reference. It must run before
    // the costs are written, since merging fills the top-left cell that those numbers then
    // replace.
    const auto block = [&](const std::string& name, double eaters) {
        worksheet_merge_range(ws, 5, c - 1, 6, c, name.c_str(), f.turned);
        for (const auto& [top, bottom] :
             {std::pair{8, 9}, {10, 10}, {11, 12}, {13, 13}, {14, 14}}) {
            worksheet_merge_range(ws, top - 1, c - 1, bottom - 1, c, "", f.plain);
        }
        worksheet_write_number(ws, 7, c - 1, eaters, f.plain);
    };
    while (blocks.step()) {
        const double eaters = blocks.number(2);
        block(blocks.utf8(1), eaters);
        // The newest price dated before the next day wins: for day 45000 the limit is 45001, so a
        // price dated on the day itself still counts. Without any such price the planned cost is
        // 0.
        planned.bind(1, blocks.integer(0)).bind(2, d.date + 1);
        const double plannedCost = planned.step() ? Money(planned.number(0)) : 0;
        planned.reset();
        // The day's cost comes rounded to the file's 3 digits.
        const double actualCost = Money(jet::RoundHalfEven(actual[blocks.integer(0)], 3));
        worksheet_write_number(ws, 9, c - 1, plannedCost, f.plain);
        worksheet_write_number(ws, 10, c - 1, actualCost, f.plain);
        // Multiplies the already rounded cost per eater, so the printed total agrees with the
        // printed figures above it.
        worksheet_write_number(ws, 12, c - 1, plannedSum.add(eaters * plannedCost), f.plain);
        worksheet_write_number(ws, 13, c - 1, actualSum.add(eaters * actualCost), f.plain);
        allEaters += eaters;
        c += 2;
    }
    block("Всего", allEaters);
    // With no eaters there is nothing to divide by, and the two averages stay blank.
    if (allEaters != 0) {
        // The average is weighted by eaters: 10 at 100.00 and 5 at 70.00 give 1350.00 / 15 =
        // 90.00.
        worksheet_write_number(ws, 9, c - 1, Money(plannedSum.value() / allEaters), f.plain);
        worksheet_write_number(ws, 10, c - 1, Money(actualSum.value() / allEaters), f.plain);
    }
    worksheet_write_number(ws, 12, c - 1, plannedSum.value(), f.plain);
    worksheet_write_number(ws, 13, c - 1, actualSum.value(), f.plain);
    // The cost of the day by the plan, beside the title.
    worksheet_write_number(ws, 11, c + 5, plannedSum.value(), f.plain);
}

}  // namespace

// Reads the rows ordered by type within a meal, writes the header, the dish rows, the product
// columns, the totals and the signatures, and returns true only if closing the workbook succeeded.
bool ProductsDirectly(sqlite3* h, const HandFormRequest& q, const QString& path) {
    const DirectData d = ReadDirectly(h, q, false);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Лист1");
    const Formats f(book);
    worksheet_write_string(ws, 0, 1, d.institution.c_str(), f.plain);
    worksheet_write_string(ws, 0, 23, d.director.c_str(), f.plain);
    worksheet_write_number(ws, 4, 9, d.date, f.date);
    CostBlocks(h, q, d, ws, f);
    const int blocks = static_cast<int>(d.categories.size());
    const int rows = static_cast<int>(d.rows.size());
    // One-based row just below the dishes: 3 dishes fill rows 18 to 20, so the product codes go in
    // row 21.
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
            // This `q` is the map iterator and hides the request parameter inside the loop.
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
                // Only dishes of this category's type enter the formula, and `result` gathers the
                // same quantities from the data alongside it.
                if (d.rows[k].type == d.categories[j].first) {
                    formula += A1(18 + k, c - 1) + "+";
                    // Each product takes two values of `c`: 9 and 10 give index 0, 11 and 12 give
                    // index 1. Odd values add the first quantity of the pair, even ones the
                    // second.
                    const auto q =
                        d.quantities.find({d.rows[k].meal, d.rows[k].dish, d.rows[k].type,
                                           std::get<0>(d.products[(c - 9) / 2])});
                    if (q != d.quantities.end()) {
                        result += c % 2 == 1 ? q->second.first : q->second.second;
                    }
                }
            }
            // Drops the plus sign left after the last term.
            formula.pop_back();
            // Stores the computed number with the formula, so a reader that does not recalculate
            // still shows it.
            worksheet_write_formula_num(ws, r - 1, c - 2, formula.c_str(), f.bold, result);
        }
    }
    // Follows the category rows: with the codes in row 21 and 2 categories in rows 22 and 23, the
    // grand total is row 24 and the signatures start at row 25.
    const int totalRow = codeRow + blocks + 1;
    for (int c = 9; c <= 8 + 2 * products; ++c) {
        // Adds up the category rows rather than the dishes. No result is passed here, so the
        // figure appears once the reader recalculates.
        const std::string formula =
            "=SUM(" + A1(codeRow + 1, c - 1) + ":" + A1(codeRow + blocks, c - 1) + ")";
        worksheet_write_formula(ws, totalRow - 1, c - 2, formula.c_str(), f.bold);
    }
    Signatures(ws, f, d, totalRow + 1);
    // The file is written at this point, and the workbook is freed along with its sheet and
    // formats.
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace direct
