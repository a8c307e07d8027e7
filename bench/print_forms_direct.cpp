/*
 * Reads one day's menu from an SQLite database and writes it as an .xlsx sheet through
 * libxlsxwriter, in one of two layouts. Each entry point fetches a cached template and passes it
 * to its layout function, which loads all the data first, sizes the sheet from the row and column
 * counts, and only then draws frames, captions and figures. A dish column is known by its index
 * from loading to drawing, so the column order must stay the same throughout. Rows and columns
 * count from one here, but from zero in direct libxlsxwriter calls.
 */
#include "print_forms_direct.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "hand_request.h"
#include "hand_statement.h"
#include "print_forms_direct_sheet.h"
#include "requirement_printouts/print_form_positions.h"

namespace {

using direct::Statement;

using direct::Look;
using direct::Rect;

// ROUND as the spreadsheet program computes it: halves away from zero, on 15 significant digits.
double SpreadsheetRound(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // 1.005 * 100 is held as 100.49999999999999; at 15 digits it reads 100.5 and rounds to 101,
    // giving 1.01. Rounding the raw product would give 1.00.
    return std::round(QString::number(value * scale, 'g', 15).toDouble()) / scale;
}

// Halves to even as the decimal value reads, not as its binary neighbour does.
double RoundHalfEven(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    // A fraction within 1e-7 of one half counts as a tie, because the binary product need not land
    // on .5 exactly. 2.675 scales to about 267.5 with the odd floor 267, so it goes up to 2.68;
    // 2.665 scales to about 266.5 with the even floor 266 and stays at 2.66.
    if (std::fabs(scaled - floor - 0.5) < 1e-7) {
        return (std::fmod(floor, 2.0) == 0 ? floor : floor + 1) / scale;
    }
    // No tie is left at this point, so plain rounding to the nearest gives the same answer under
    // either rule.
    return std::round(scaled) / scale;
}

// One row of the category table. The costs are per eater, and the layouts multiply them by
// `eaters`; a category with an empty `actual` leaves the actual-cost totals blank.
struct HandCategory {
    int id = 0;
    QString name, code;
    double eaters = 0, planned = 0;
    std::optional<double> actual;
};
// One dish column of the sheet. Card, type, meal and output together identify it, so a dish served
// at two outputs takes two columns.
struct HandColumn {
    int card, type, meal;
    double output;
    QString cardName, typeName, mealName;
    double eaters;
};
// ReadByHand fills this by position, so a member that is added or moved here has to be matched
// there.
struct HandProduct {
    int id;
    QString name, unit, code;
    double price;
    double unitGrams;
};
// One product within one dish column: the upper and the lower figure of the product's two rows.
struct Quantity {
    double perPortion = 0, allPortions = 0;
};
// A field written as it is stored: a number, a text, or nothing for Null.
struct HandValue {
    // At most one of the two is set, and both are empty for Null.
    std::optional<double> number;
    std::optional<QString> text;
};
HandValue ValueOf(Statement& row, int column) {
    if (row.null(column)) {
        return {};
    }
    // SQLite keeps a type with each value, not just with the column, so the stored type decides. A
    // code stored as the text "0071" stays text and keeps its leading zeros.
    const int type = row.type(column);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        return {row.number(column), std::nullopt};
    }
    // Everything that is neither integer nor float is read as text.
    return {std::nullopt, row.text(column)};
}

// All that one form needs from the database, gathered before any drawing starts. For the new
// template `staffColumns` stays empty; for the official form the product prices stay 0.
struct HandData {
    QString director, institution, storekeeper, responsible;
    HandValue inn, okpo, unit;
    QString dayNumber;
    double date = 0;
    std::vector<HandCategory> categories;
    std::vector<std::pair<int, QString>> children;  // children's types with eaters
    std::vector<int> staffTypes;                    // staff types with eaters
    // Belongs to the lowest staff type with a quantity row that day, which need not be the type in
    // `staffPair`.
    double staffEaters = 0;
    // The lowest staff type in the whole type table, with or without eaters that day; 0 when there
    // is no staff type.
    int staffPair = 0;
    std::vector<HandColumn> childColumns, staffColumns;
    std::vector<HandProduct> products;
    // The column index counts through `childColumns` first and goes on through `staffColumns`.
    // Reordering either list after loading would attach the quantities to the wrong dishes.
    std::map<std::pair<int, int>, Quantity> quantities;  // (column, product)
};

// Grouping gives one column per card, output, type and meal. Children's columns follow the highest
// line number of each group, while staff columns go by meal, type and dish name.
std::vector<HandColumn> HandColumns(sqlite3* h, bool staff, const HandFormRequest& q) {
    Statement rows(
        h, RequestIds(q, staff ? "select c.id, c.cname, m.output, t.id, t.shname, e.id, e.ename "
                                 "from menutr_point m, card_recipes c, eating e, type_eating t "
                                 "where m.id_card=c.id and m.id_eating=e.id and "
                                 "m.id_type_eating=t.id and m.idm=1 and t.pes=-1 group by c.id, "
                                 "m.output, t.id, e.id order by e.id, t.id, c.cname, c.id, m.output"
                               : "select c.id, c.cname, m.output, t.id, t.shname, e.id, e.ename "
                                 "from menutr_point m, card_recipes c, eating e, type_eating t "
                                 "where m.id_card=c.id and m.id_eating=e.id and "
                                 "m.id_type_eating=t.id and m.idm=1 and t.pes=0 group by c.id, "
                                 "m.output, t.id, e.id order by max(m.idmp)")
               .c_str());
    std::vector<HandColumn> columns;
    // Prepared once and bound again for each column. The question marks stand for type, card and
    // meal in that order, and the binds below must keep to it.
    Statement eaters(
        h, RequestIds(q,
                      "select max(quantity) from quantity_eating q, day_menu_point d where "
                      "q.id_type_eating=? and d.id=q.id_day_menu_point and d.id_day_menu=1 "
                      "and d.id_card_recipe=? and d.id_eating=?")
               .c_str());
    while (rows.step()) {
        // The struct takes the three ids first, then the output and the names, so the result
        // columns are picked out of order: ids at 0, 3 and 5, names at 1, 4 and 6.
        HandColumn c{rows.integer(0), rows.integer(3), rows.integer(5), rows.number(2),
                     rows.text(1),    rows.text(4),    rows.text(6),    0};
        eaters.bind(1, c.type);
        eaters.bind(2, c.card);
        eaters.bind(3, c.meal);
        if (eaters.step()) {
            c.eaters = eaters.number(0);
        }
        // SQLite rejects new bindings on a statement that has been stepped but not reset, so the
        // next column depends on this call.
        eaters.reset();
        columns.push_back(c);
    }
    return columns;
}

// `official` decides three things: whether the categories are limited to types with pes=0, whether
// staff dish columns are loaded, and whether products are priced. The steps build on each other:
// the date comes before costs and prices, and both column lists come before the quantities.
HandData ReadByHand(sqlite3* h, bool official, const HandFormRequest& q) {
    HandData data;
    Statement inf(h,
                  "select famdir, imdir, otchdir, naim, famk, imk, otchk, fammat, immat, "
                  "otchmat, inn, okpo, struktur from INF");
    if (inf.step()) {
        data.inn = ValueOf(inf, 10);
        data.okpo = ValueOf(inf, 11);
        data.unit = ValueOf(inf, 12);
        data.director = HandShortName(inf.text(0), inf.text(1), inf.text(2));
        // Windows line breaks in the stored name become spaces, so the name is written as one
        // line.
        data.institution = inf.text(3).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        data.storekeeper = HandShortName(inf.text(4), inf.text(5), inf.text(6));
        data.responsible = HandShortName(inf.text(7), inf.text(8), inf.text(9));
    }
    // Must be read before the costs and prices, which are looked up by this date. Without a
    // matching row the date stays 0.
    Statement day(h, RequestIds(q, "select ddate, nom from day_menu where id=1").c_str());
    if (day.step()) {
        data.date = day.number(0);
        data.dayNumber = day.text(1);
    }
    Statement categories(
        h, RequestIds(q, official ? "select t.id, t.shname, max(q.quantity), t.kod from "
                                    "type_eating t, quantity_eating q, day_menu_point d "
                                    "where q.id_type_eating=t.id and d.id_day_menu=1 and "
                                    "d.id=q.id_day_menu_point and t.pes=0 group by t.id "
                                    "order by t.id"
                                  : "select t.id, t.shname, max(q.quantity), t.kod from "
                                    "type_eating t, quantity_eating q, day_menu_point d "
                                    "where q.id_type_eating=t.id and d.id_day_menu=1 and "
                                    "d.id=q.id_day_menu_point group by t.id order by t.id")
               .c_str());
    // Newest price first, so a single step is enough to get the one in force.
    Statement planned(h,
                      "select stoim from plstoim where id_type_eating=? and pldate<? order by "
                      "pldate desc");
    std::map<int, double> costs = HandEaterCosts(h, q, data.date);
    while (categories.step()) {
        HandCategory category;
        category.id = categories.integer(0);
        category.name = categories.text(1);
        category.code = categories.text(3);
        category.eaters = categories.number(2);
        planned.bind(1, category.id);
        // The strict comparison with the next day takes in the whole current day. For the date
        // 45000 a price stamped 45000.5 counts and one stamped 45001 does not.
        planned.bind(2, data.date + 1);
        // A category with no price up to that day gets 0.
        category.planned = planned.step() ? RoundHalfEven(planned.number(0), 2) : 0;
        planned.reset();
        // A category absent from the cost map gets 0 here, not an empty value.
        category.actual = RoundHalfEven(RoundHalfEven(costs[category.id], 2), 2);
        data.categories.push_back(category);
    }
    Statement active(
        h, RequestIds(q,
                      "select distinct t.id, t.shname, t.pes from quantity_eating q, "
                      "day_menu_point d, type_eating t where d.id=q.id_day_menu_point and "
                      "d.id_day_menu=1 and q.quantity>0 and t.id=q.id_type_eating order by t.id")
               .c_str());
    while (active.step()) {
        // Only types with a quantity above zero come this far. A type whose pes is neither 0 nor
        // -1 goes into neither list.
        if (active.integer(2) == 0) {
            data.children.emplace_back(active.integer(0), active.text(1));
        } else if (active.integer(2) == -1) {
            data.staffTypes.push_back(active.integer(0));
        }
    }
    Statement staff(
        h, RequestIds(q,
                      "select max(q.quantity) from type_eating t, quantity_eating q, "
                      "day_menu_point d where q.id_type_eating=t.id and d.id_day_menu=1 and "
                      "d.id=q.id_day_menu_point and t.pes=-1 group by t.id order by t.id")
               .c_str());
    // Only the first row is used, not a sum over the types: with staff types 4 and 6 at 12 and 5
    // eaters this gives 12, not 17.
    data.staffEaters = staff.step() ? staff.number(0) : 0;
    Statement pair(h, "select id from type_eating where pes=-1 order by id");
    data.staffPair = pair.step() ? pair.integer(0) : 0;
    data.childColumns = HandColumns(h, false, q);
    if (official) {
        data.staffColumns = HandColumns(h, true, q);
    }
    // Only the new template prices its products.
    std::map<int, double> prices;
    if (!official) {
        for (const auto& [product, price] : HandProductPrices(h, q, data.date)) {
            prices[product] = RoundHalfEven(price, 2);
        }
    }
    // JETTEXT is not one of SQLite's built-in collations, so it has to be registered on the handle
    // before this statement is prepared. The left join keeps products that have no unit.
    Statement products(
        h,
        RequestIds(q,
                   "select distinct trim(p.pname), p.id, trim(e.ename), trim(p.schif), e.koef "
                   "from menutr_point m join products p on p.id=m.id_product left join "
                   "ed_izmer e on e.id=p.id_ed_izmer where m.idm=1 order by 1 collate JETTEXT, 2")
            .c_str());
    while (products.step()) {
        const int id = products.integer(1);
        // Looking up a product without a price yields 0; for the official form the price map is
        // empty, so this holds for every product.
        data.products.push_back({id, products.text(0), products.text(2), products.text(3),
                                 prices[id], products.number(4)});
    }
    // Children first, then staff. OfficialForm joins the lists in the same order, and the indexes
    // stored in `quantities` rely on that.
    std::vector<HandColumn> columns = data.childColumns;
    columns.insert(columns.end(), data.staffColumns.begin(), data.staffColumns.end());
    Statement lines(
        h, RequestIds(q,
                      "select id_card, id_type_eating, id_eating, output, id_product, kolN, "
                      "kolNv from menutr_point where idm=1 order by idmp")
               .c_str());
    std::map<std::tuple<int, int, int, double>, int> columnOf;
    // Filled from the back, so that if two columns ever share a key the later assignment, which
    // has the lower index, wins.
    for (std::size_t c = columns.size(); c-- > 0;) {
        columnOf[{columns[c].card, columns[c].type, columns[c].meal, columns[c].output}] =
            static_cast<int>(c);
    }
    while (lines.step()) {
        // The output is compared as an exact double, which works because both sides come from the
        // same stored field. Lines without a column are dropped, as staff dishes are for the new
        // template.
        const auto found =
            columnOf.find({lines.integer(0), lines.integer(1), lines.integer(2), lines.number(3)});
        if (found != columnOf.end()) {
            // A product can occur on several lines of one dish. The portion figure is taken from
            // the last line and the totals are added: lines of 10 and 12 per portion with totals
            // 100 and 120 leave 12 and 220.
            Quantity& cell = data.quantities[{found->second, lines.integer(4)}];
            cell.perPortion = lines.number(5);
            cell.allPortions += lines.number(6);
        }
    }
    return data;
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// A field as it is stored: a number, a text, or nothing for Null.
void WriteValue(direct::Sheet& sheet, int row, int column, const HandValue& value) {
    if (value.number) {
        sheet.number(row, column, *value.number);
    } else if (value.text) {
        sheet.text(row, column, Utf8(*value.text));
    }
}

// "=$I$28+$O$28" with the sum of the cells' values.
struct Sum {
    std::string formula = "=";
    // libxlsxwriter does not calculate formulas, so the result is worked out alongside and handed
    // over with the formula text.
    double value = 0;
    void add(int row, int column, double cellValue) {
        char name[24];
        // The library counts from zero, hence the minus ones: row 28, column 9 becomes $I$28. The
        // buffer has room for the longest reference, $XFD$1048576.
        lxw_rowcol_to_cell_abs(name, static_cast<lxw_row_t>(row - 1),
                               static_cast<lxw_col_t>(column - 1), 1, 1);
        // A formula of length one is the bare "=", meaning nothing has been added yet, so the
        // first term gets no plus sign. Callers use the same length to tell an empty sum.
        formula += (formula.size() > 1 ? "+" : "") + std::string(name);
        value += cellValue;
    }
};

// Copies the template's column widths and row heights to where those columns and rows end up.
// `row` maps a template row to its sheet row and returns 0 for a row that has no place on the
// sheet.
void ApplyWidthsAndHeights(direct::Sheet& sheet, const direct::Template& form, int columnShift,
                           const std::function<int(int)>& row) {
    for (const auto& [columns, width] : form.columnWidths) {
        // With a shift of -1 the template columns 3 to 5 become 2 to 4. Column 1 alone becomes the
        // range 1 to 0, which the check below skips.
        const int first = std::max(1, columns.left + columnShift);
        const int last = columns.right + columnShift;
        if (last >= first) {
            worksheet_set_column(sheet.ws(), first - 1, last - 1, width, nullptr);
        }
    }
    for (const auto& [rows, height] : form.rowHeights) {
        // Heights are set row by row because the mapping may split a template range: part of it
        // can stay, part move down and part vanish.
        for (int r = rows.top; r <= rows.bottom; ++r) {
            if (row(r) > 0) {
                worksheet_set_row(sheet.ws(), row(r) - 1, height, nullptr);
            }
        }
    }
}

// ---- the new template ----

bool NewTemplate(sqlite3* h, const direct::Template& form, const QString& path,
                 const HandFormRequest& q) {
    // Loaded without staff dishes, so every column drawn below is a children's one.
    const HandData data = ReadByHand(h, false, q);
    // The layout's product rows still count three working rows that this sheet does not have,
    // which is why 3 is taken off them further down.
    const NewTemplatePositions at = NewTemplateLayout(
        static_cast<int>(data.categories.size()), static_cast<int>(data.childColumns.size()),
        static_cast<int>(data.children.size()), static_cast<int>(data.products.size()));
    const int d = at.d;
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    direct::Sheet sheet(book, "Лист1");
    lxw_worksheet* ws = sheet.ws();
    // Rows from 11 on move down by `d` to make room for the category table. With d = 2, template
    // row 10 stays and row 11 becomes 13.
    const auto templateRow = [d](int r) { return r < 11 ? r : r + d; };
    ApplyWidthsAndHeights(sheet, form, 0, templateRow);
    for (int c = at.actualIssueColumn(); c <= at.sumColumn(); ++c) {
        worksheet_set_column(ws, c - 1, c - 1, 10, nullptr);
    }
    // The tables' lines first: the captions and cells written next keep them.
    const int total = at.totalRow();
    sheet.table(5, 3, total, 20);
    const int S = at.S;
    const int E = at.lastProductRow() - 3;  // the working rows are gone
    sheet.table(d + 12, 9, d + 22, S - 1);
    sheet.table(d + 20, 3, d + 20, S - 1);
    sheet.table(d + 12, S, d + 20, at.L);
    sheet.table(d + 21, S, d + 22, at.L);
    if (at.productCount > 0) {
        sheet.table(d + 23, 3, E, S - 1);
        sheet.table(d + 23, S, E, at.L);
    }
    for (const direct::Caption& caption : form.captions) {
        // Only the rows of a caption move here; its columns are those of the template.
        sheet.caption(caption, [&](const Rect& r) {
            return Rect{templateRow(r.top), r.left, templateRow(r.bottom), r.right};
        });
    }
    // Header.
    sheet.text(2, 5, Utf8(data.director));
    Look number;
    number.bold = true;
    number.size = 11;
    number.horizontal = LXW_ALIGN_CENTER;
    sheet.text(3, 17, Utf8(data.dayNumber), number);
    Look date;
    date.numberFormat = "dd.mm.yyyy";
    date.bold = true;
    sheet.number(3, 19, data.date, date);
    date.bold = false;
    sheet.number(4, 35, data.date, date);
    sheet.text(6, 26, Utf8(data.institution));
    if (!data.storekeeper.isEmpty()) {
        sheet.text(10, 29, Utf8(data.storekeeper));
    }
    for (const auto& [row, column, value] :
         {std::tuple{5, 35, &data.okpo}, {7, 26, &data.unit}, {templateRow(11), 26, &data.inn}}) {
        WriteValue(sheet, row, column, *value);
    }
    // The category table.
    // Each category's cost per child and for all its children in kopecks; the day's costs are
    // those added up, and the "Всего" per child is the day's cost over all the children.
    double eaters = 0, planned = 0, actual = 0;
    bool actualKnown = true;
    for (int row = 7; row <= total; ++row) {
        for (int c : {3, 7, 9, 11, 13, 15, 17, 19}) {
            sheet.merge({row, c, row, c + 1});
        }
    }
    for (std::size_t i = 0; i < data.categories.size(); ++i) {
        const HandCategory& category = data.categories[i];
        const int row = 7 + static_cast<int>(i);
        sheet.text(row, 3, Utf8(category.name));
        sheet.text(row, 5, Utf8(category.code));
        sheet.number(row, 9, category.eaters);
        sheet.number(row, 13, category.planned);
        // Rounded for each category before adding, so the day's total equals the sum of the
        // printed figures.
        const double plannedOnAll = RoundHalfEven(category.planned * category.eaters, 2);
        sheet.number(row, 15, plannedOnAll);
        planned += plannedOnAll;
        if (category.actual) {
            const double actualOnAll = RoundHalfEven(*category.actual * category.eaters, 2);
            sheet.number(row, 17, *category.actual);
            sheet.number(row, 19, actualOnAll);
            actual += actualOnAll;
        } else {
            actualKnown = false;
        }
        eaters += category.eaters;
    }
    sheet.text(total, 3, "Всего");
    const std::string last = std::to_string(total - 1);
    // The categories fill row 7 up to the row above the total. With the total in row 9 the formula
    // is =SUM($I$7:$J$8).
    sheet.formula(total, 9, "=SUM($I$7:$J$" + last + ")", eaters);
    // Writes the day's cost two columns to the right of the cost per child. With 20 children at
    // 45.33 and 10 at 50.10 the day costs 906.60 + 501.00 = 1407.60, and per child 1407.60 / 30 =
    // 46.92, not the plain average of the two prices. Without eaters the per-child cell is left
    // out, as there is nothing to divide by.
    const auto dayCost = [&](int perChildColumn, double cost) {
        sheet.number(total, perChildColumn + 2, RoundHalfEven(cost, 2));
        if (eaters > 0) {
            sheet.number(total, perChildColumn, RoundHalfEven(RoundHalfEven(cost, 2) / eaters, 2));
        }
    };
    dayCost(13, planned);
    // A total with one category missing would be misleading, so both actual-cost cells stay blank
    // then.
    if (actualKnown) {
        dayCost(17, actual);
    }
    // The dish columns' headings.
    Look bold;
    bold.bold = true;
    bold.horizontal = LXW_ALIGN_CENTER;
    Look rotated;
    rotated.rotation = 90;
    rotated.horizontal = LXW_ALIGN_CENTER;
    rotated.numberFormat = "@";
    Look centred;
    centred.horizontal = LXW_ALIGN_CENTER;
    const std::vector<HandColumn>& columns = data.childColumns;
    for (std::size_t k = 0, groupStart = 0, dishStart = 0; k < columns.size(); ++k) {
        const int c = 9 + static_cast<int>(k);
        // The end of the list is tested first, which keeps the reads of `columns[k + 1]` here and
        // below within the vector.
        const bool groupEnds = k + 1 == columns.size() || columns[k + 1].meal != columns[k].meal;
        // Neighbouring columns of one dish share a heading, but never across meals. With meals A A
        // A B and cards 5 5 7 7, card 5 spans columns 9 and 10, while card 7 gets separate
        // headings in columns 11 and 12.
        if (groupEnds || columns[k + 1].card != columns[k].card) {
            Look heading = bold;
            // The heading that ends at the last dish column is written horizontally, the others
            // are turned by 90 degrees.
            heading.rotation = k + 1 == columns.size() ? 0 : 90;
            sheet.mergedText({d + 13, 9 + static_cast<int>(dishStart), d + 16, c},
                             Utf8(columns[k].cardName), heading);
            dishStart = k + 1;
        }
        if (groupEnds) {
            sheet.mergedText({d + 12, 9 + static_cast<int>(groupStart), d + 12, c},
                             Utf8(columns[k].mealName), centred);
            groupStart = k + 1;
        }
        sheet.mergedText({d + 17, c, d + 19, c}, Utf8(columns[k].typeName), rotated);
        // Printed column numbers run five behind the sheet's columns, so the first dish, in column
        // 9, is number 4. The blocks to the right continue the count through `numbered`.
        sheet.number(d + 20, c, c - 5, centred);
        sheet.number(d + 21, c, columns[k].output, centred);
        sheet.number(d + 22, c, RoundHalfEven(columns[k].output * columns[k].eaters, 2), centred);
    }
    // The children's and staff blocks.
    const int blocks = std::max<int>(1, static_cast<int>(data.children.size()));
    const auto childName = [&](int i) {
        return i < static_cast<int>(data.children.size())
                   ? Utf8(data.children[static_cast<std::size_t>(i)].second)
                   : QByteArray();
    };
    const auto numbered = [&](int c) { sheet.number(d + 20, c, c - 5, bold); };
    const auto tall = [&](int c, const char* text) {
        sheet.mergedText({d + 12, c, d + 19, c}, text, bold);
        numbered(c);
    };
    sheet.merge({d + 12, S, d + 16, S + blocks - 1}, centred);
    sheet.text(d + 12, S, "Выход на день (дети)", centred);
    for (int i = 0; i < blocks; ++i) {
        sheet.mergedText({d + 17, S + i, d + 19, S + i}, childName(i), rotated);
        numbered(S + i);
    }
    tall(at.issueColumn(), "Отпуск продуктов питания со склада (дети)");
    // The adjustment block and the actual issue column get headings only; no product figures are
    // written into them below.
    const int adjustment = at.adjustmentColumn();
    sheet.merge({d + 12, adjustment, d + 16, at.adjustmentTotalColumn()}, bold);
    sheet.text(d + 12, adjustment, "Снятие (-) добавление (+)", bold);
    for (int i = 0; i < blocks; ++i) {
        sheet.mergedText({d + 17, adjustment + i, d + 19, adjustment + i}, childName(i), rotated);
        numbered(adjustment + i);
    }
    sheet.mergedText({d + 17, at.adjustmentTotalColumn(), d + 19, at.adjustmentTotalColumn()},
                     "Всего", rotated);
    numbered(at.adjustmentTotalColumn());
    tall(at.actualIssueColumn(),
         "Фактически выдано продуктов питания на детей с учетом снятия и добавления");
    tall(at.priceColumn(), "Цена");
    tall(at.sumColumn(), "Сумма");
    // The staff block is six columns wide and gets only its headings and column numbers, since
    // staff dishes are not loaded for this form.
    const int T = at.staffColumn();
    sheet.mergedText({d + 12, T, d + 12, T + 5}, "Меню сотрудников", bold);
    for (int row = d + 13; row <= d + 16; ++row) {
        sheet.merge({row, T, row, T + 5});
    }
    sheet.mergedText({d + 17, T, d + 19, T + 1}, "выдано продуктов питания на сотрудников", bold);
    sheet.mergedText({d + 17, T + 2, d + 17, T + 3}, "снятие (-) добавление (+)", bold);
    sheet.mergedText({d + 18, T + 2, d + 19, T + 2}, "на 1-го чел.", bold);
    sheet.mergedText({d + 18, T + 3, d + 19, T + 3}, "всего", bold);
    sheet.mergedText({d + 17, T + 4, d + 19, T + 4},
                     "фактически выдано продуктов питания на сотрудников с учетом снятия и "
                     "добавления",
                     bold);
    sheet.mergedText({d + 17, T + 5, d + 19, T + 5}, "сумма", bold);
    for (int c = T; c <= T + 5; ++c) {
        numbered(c);
    }
    // Two rows per product.
    Look right;
    right.horizontal = LXW_ALIGN_RIGHT;
    Look boldRight = right;
    boldRight.bold = true;
    Look money;
    money.numberFormat = "#0.00";
    const int P = at.priceColumn();
    const int I = at.issueColumn();
    const int sumColumn = at.sumColumn();
    Sum sums;
    for (int k = 0; k < at.productCount; ++k) {
        const HandProduct& product = data.products[static_cast<std::size_t>(k)];
        // Each product takes this row for one portion and the next one for all portions.
        const int r = at.productRow(k) - 3;
        sheet.merge({r, 1, r + 1, 1});
        sheet.mergedNumber({r, 3, r + 1, 3}, k + 1, centred);
        Look left;
        left.horizontal = LXW_ALIGN_LEFT;
        sheet.mergedText({r, 4, r + 1, 7}, Utf8(product.name), left);
        sheet.mergedText({r, 8, r + 1, 8}, Utf8(product.unit), centred);
        sheet.merge({r, P, r + 1, P});
        sheet.number(r, P, product.price);
        // Index 0 collects the per-portion row and index 1 the row for all portions, summed over
        // the children's types.
        Sum issue[2];
        // One entry per dish column, null where the dish lacks the product. The pointers lead into
        // `data.quantities`, which does not change while the form is drawn.
        std::vector<const Quantity*> held(columns.size(), nullptr);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto found = data.quantities.find({static_cast<int>(c), product.id});
            if (found == data.quantities.end()) {
                continue;
            }
            held[c] = &found->second;
            const int column = 9 + static_cast<int>(c);
            sheet.number(r, column, found->second.perPortion, right);
            sheet.number(r + 1, column, found->second.allPortions, boldRight);
        }
        for (std::size_t i = 0; i < data.children.size(); ++i) {
            for (int half = 0; half < 2; ++half) {
                Sum sum;
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    if (columns[c].type != data.children[i].first) {
                        continue;
                    }
                    // Every column of the type enters the formula, even where the product is
                    // absent and the cell is blank; such a column adds 0. With the type in columns
                    // 9 and 11, row 41 and totals of 200 and 350, the formula is =$I$41+$K$41 and
                    // the result 550.
                    sum.add(r + half, 9 + static_cast<int>(c),
                            held[c] == nullptr ? 0
                            : half == 0        ? held[c]->perPortion
                                               : held[c]->allPortions);
                }
                const int column = S + static_cast<int>(i);
                sheet.formula(r + half, column, sum.formula, sum.value, right);
                // The issue column adds up the per-type cells, not the dish cells, so a dish whose
                // type has no eaters is not part of it.
                issue[half].add(r + half, column, sum.value);
            }
        }
        for (int half = 0; half < 2; ++half) {
            sheet.formula(r + half, I, issue[half].formula, issue[half].value, right);
        }
        const std::string price = direct::A1(r, P);
        // Without a unit factor the division is impossible, so the upper sum is left out. A price
        // of 80 with 25 per portion and a factor of 1000 gives 2.
        if (product.unitGrams != 0) {
            char grams[32];
            // This format writes 1000 as "1000", where std::to_string would give "1000.000000".
            std::snprintf(grams, sizeof grams, "%.15g", product.unitGrams);
            sheet.formula(r, sumColumn, "=(" + price + "*" + direct::A1(r, I) + ")/" + grams,
                          product.price * issue[0].value / product.unitGrams, money);
        }
        // Each sum in kopecks as the spreadsheet program rounds, the total under them.
        const double sum = SpreadsheetRound(product.price * issue[1].value, 2);
        sheet.formula(r + 1, sumColumn, "=ROUND(" + price + "*" + direct::A1(r + 1, I) + ",2)", sum,
                      money);
        // Only the lower row's sum goes into the form's total; the per-portion cost above it does
        // not.
        sums.add(r + 1, sumColumn, sum);
    }
    if (at.productCount > 0) {
        // The row right below the last product, whose rows end at `E`.
        const int row = at.lastProductRow() - 2;
        Look label = boldRight;
        sheet.text(row, P, "Итого", label);
        std::string formula = sums.formula;
        // Turns the chain of plus signs into an argument list: =$X$41+$X$43 becomes
        // =SUM($X$41,$X$43). The product count checked above ensures that there is at least one
        // term.
        for (char& c : formula) {
            c = c == '+' ? ',' : c;
        }
        formula.replace(0, 1, "=SUM(");
        Look total = money;
        total.bold = true;
        sheet.formula(row, sumColumn, formula + ")", sums.value, total);
    }
    // Counted from zero, this is row 3, column 17: the cell holding the day's number.
    worksheet_set_selection(ws, 2, 16, 2, 16);
    sheet.page(true);
    // Closing is what writes the file, and it also frees the workbook, so neither `sheet` nor `ws`
    // may be used afterwards. The result tells whether the file was written.
    return workbook_close(book) == LXW_NO_ERROR;
}

// ---- the official form ----

bool OfficialForm(sqlite3* h, const direct::Template& form, const QString& path,
                  const HandFormRequest& q) {
    const HandData data = ReadByHand(h, true, q);
    // For this form the categories are limited to pes=0, so their number is the number of
    // children's types.
    const int children = static_cast<int>(data.categories.size());
    // These positions still include the key column and the two key rows. Whatever is taken from
    // them is therefore moved by one column and, below the key rows, by two rows.
    const OfficialFormPositions at = OfficialFormLayout(
        children, static_cast<int>(data.childColumns.size()),
        static_cast<int>(data.staffColumns.size()), static_cast<int>(data.products.size()), true);
    const int B = at.B;
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    direct::Sheet sheet(book, "Лист1");
    lxw_worksheet* ws = sheet.ws();
    // Where a row of the filled sheet ends up once the two key rows are gone; 0 for a key row.
    const auto finalRow = [B](int r) { return r < B + 8 ? r : r < B + 10 ? 0 : r - 2; };
    // Template row 11 lands on row `B` first, and the key rows are taken out after that.
    const auto templateRow = [&](int r) { return finalRow(r < 11 ? r : r + B - 11); };
    ApplyWidthsAndHeights(sheet, form, -1, templateRow);
    const auto place = [&](const Rect& r) {
        return Rect{templateRow(r.top), r.left - 1, templateRow(r.bottom), r.right - 1};
    };
    // Everything is written one column left: the key column is gone.
    Look bold;
    bold.bold = true;
    Look centred;
    centred.horizontal = LXW_ALIGN_CENTER;
    Look boldCentred = bold;
    boldCentred.horizontal = LXW_ALIGN_CENTER;
    Look right;
    right.horizontal = LXW_ALIGN_RIGHT;
    Look boldRight = right;
    boldRight.bold = true;
    const int T = at.T;
    sheet.table(9, 2, T, 17);
    for (const direct::Caption& caption : form.captions) {
        // Template rows 12 to 18 are the header of the product table. They are left to `header`,
        // which draws them once for each page.
        if (caption.cells.top < 12 || caption.cells.top > 18) {
            sheet.caption(caption, place);
        }
    }
    Look date;
    date.numberFormat = "dd.mm.yyyy";
    sheet.text(1, 28, Utf8(data.dayNumber), bold);
    sheet.number(5, 20, data.date, date);
    sheet.number(6, 31, data.date, date);
    sheet.text(2, 9, Utf8(data.director));
    sheet.text(6, 21, Utf8(data.institution));
    if (!data.responsible.isEmpty()) {
        sheet.text(9, 24, Utf8(data.responsible));
    }
    for (const auto& [row, column, value] :
         {std::tuple{7, 23, &data.inn}, {7, 31, &data.okpo}, {8, 23, &data.unit}}) {
        WriteValue(sheet, row, column, *value);
    }
    // The category table.
    Sum eaters, planned;
    double actual = 0;
    bool actualKnown = true;
    for (int row = 9; row < T; ++row) {
        // The pairs are given in the template's columns, so each end is moved one to the left when
        // merging.
        for (const auto& [first, last] :
             {std::pair{3, 4}, {5, 7}, {8, 9}, {10, 12}, {13, 14}, {15, 16}, {17, 18}}) {
            sheet.merge({row, first - 1, row, last - 1});
        }
    }
    for (int i = 0; i < children; ++i) {
        const HandCategory& category = data.categories[static_cast<std::size_t>(i)];
        const int row = 9 + i;
        Look name;
        name.numberFormat = "@";
        name.horizontal = LXW_ALIGN_LEFT;
        sheet.text(row, 2, Utf8(category.name), name);
        sheet.number(row, 7, category.planned);
        sheet.number(row, 9, category.eaters);
        const std::string r = std::to_string(row);
        // Planned cost per eater in G times the eaters in I, for instance =$G$9*$I$9 for the first
        // category.
        sheet.formula(row, 12, "=$G$" + r + "*$I$" + r, category.planned * category.eaters);
        if (category.actual) {
            sheet.number(row, 14, *category.actual);
        }
        eaters.add(row, 9, category.eaters);
        // Unlike in the new template, the planned products are added without rounding them first.
        planned.add(row, 12, category.planned * category.eaters);
        // The day's actual cost, each category's rounded, for the cost per child over all.
        if (category.actual && actualKnown) {
            // Once a category without an actual cost turns `actualKnown` off, it stays off and the
            // day's figures are not written.
            actual += RoundHalfEven(*category.actual * category.eaters, 2);
        } else {
            actualKnown = false;
        }
    }
    for (const auto& [first, last] : {std::pair{3, 9}, {10, 12}, {13, 14}, {15, 16}, {17, 18}}) {
        sheet.merge({T, first - 1, T, last - 1});
    }
    Look totalLook = boldRight;
    sheet.text(T, 2, "Всего", totalLook);
    // Without categories the sums are a bare "=", which would turn into a SUM without arguments.
    if (children > 0) {
        for (Sum* sum : {&eaters, &planned}) {
            std::string formula = sum->formula;
            // Same rewriting as for the new template's total: =$I$9+$I$10 becomes
            // =SUM($I$9,$I$10).
            for (char& c : formula) {
                c = c == '+' ? ',' : c;
            }
            formula.replace(0, 1, "=SUM(");
            sum->formula = formula + ")";
        }
        sheet.formula(T, 9, eaters.formula, eaters.value, bold);
        sheet.formula(T, 12, planned.formula, planned.value, bold);
        // The actual cost per child over all children: the day's cost over them.
        if (actualKnown && eaters.value > 0) {
            sheet.number(T, 14, RoundHalfEven(RoundHalfEven(actual, 2) / eaters.value, 2), bold);
        }
        // Under the table, the day's actual cost.
        Look dayLook = boldRight;
        dayLook.bold = false;
        sheet.mergedText({B, 2, B, 13}, "Фактическая стоимость за день", dayLook);
        sheet.merge({B, 14, B, 15});
        if (actualKnown) {
            Look money = bold;
            money.numberFormat = "#0.00";
            sheet.number(B, 14, RoundHalfEven(actual, 2), money);
        }
    }
    sheet.number(T, 16, data.staffEaters);
    // The table's header: written under the form's top and again at the top of every page.
    std::vector<HandColumn> columns = data.childColumns;
    // Must match the order used in ReadByHand, because the index into this list is the key into
    // `data.quantities`.
    columns.insert(columns.end(), data.staffColumns.begin(), data.staffColumns.end());
    const int F = at.F;
    const int k = at.staffDishColumns;
    const int Q = at.Q;
    const int L = at.L;
    // Draws the seven header rows from `top` to `top + 6`. It depends on `top` alone for its
    // position, so every page gets the same header.
    const auto header = [&](int top) {  // top: the row of B + 1
        const int shift = top - (B + 1);
        sheet.table(top, 2, top + 6, 7);
        sheet.table(top, 8, top + 6, at.D - 1);
        sheet.table(top, at.D, top + 6, L - 1);
        sheet.merge({top, 8, top, F + k - 2}, centred);
        for (const direct::Caption& caption : form.captions) {
            if (caption.cells.top >= 12 && caption.cells.top <= 18) {
                sheet.caption(caption, [&](const Rect& r) {
                    // Template row 12 lands on `top` and row 18 on `top + 6`; for the first header
                    // `shift` is 0.
                    return Rect{r.top + B - 11 + shift, r.left - 1, r.bottom + B - 11 + shift,
                                r.right - 1};
                });
            }
        }
        // Passed to the library, which counts from zero, this is row `top + 3` of the sheet: the
        // one with the rotated dish names.
        worksheet_set_row(ws, top + 2, 75, nullptr);
        // Covers the children's dishes only. Neighbouring columns of one type share a heading
        // within a meal, and a new meal always starts a new type heading; the staff dishes get one
        // common heading further down.
        for (std::size_t c = 0, groupStart = 0, typeStart = 0; c < data.childColumns.size(); ++c) {
            const int column = 8 + static_cast<int>(c);
            const HandColumn& dish = data.childColumns[c];
            const bool lastOne = c + 1 == data.childColumns.size();
            const bool groupEnds = lastOne || data.childColumns[c + 1].meal != dish.meal;
            Look heading = bold;
            if (!lastOne) {
                heading.horizontal = LXW_ALIGN_CENTER;
            }
            if (groupEnds || data.childColumns[c + 1].type != dish.type) {
                Look asText = heading;
                asText.numberFormat = "@";
                sheet.mergedText({top + 2, 8 + static_cast<int>(typeStart), top + 2, column},
                                 Utf8(dish.typeName), asText);
                typeStart = c + 1;
            }
            if (groupEnds) {
                sheet.mergedText({top + 1, 8 + static_cast<int>(groupStart), top + 1, column},
                                 Utf8(dish.mealName), heading);
                groupStart = c + 1;
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int column = 8 + static_cast<int>(c);
            Look name = bold;
            name.rotation = 90;
            sheet.text(top + 3, column, Utf8(columns[c].cardName), name);
            // Printed numbers run four behind the sheet's columns here, so the first dish, in
            // column 8, is number 4.
            sheet.number(top + 4, column, column - 4, boldCentred);
            sheet.number(top + 5, column, columns[c].eaters, bold);
            sheet.number(top + 6, column, columns[c].output, bold);
        }
        if (k > 0) {
            sheet.merge({top + 1, F - 1, top + 2, F + k - 2}, centred);
            sheet.text(top + 1, F - 1, "Для обслуживающего персонала", centred);
        }
        sheet.merge({top, Q - 1, top + 1, L - 1}, boldCentred);
        sheet.text(top, Q - 1, "Расход продуктов питания (количество)", boldCentred);
        sheet.merge({top + 2, Q - 1, top + 2, L - 1}, boldCentred);
        sheet.text(top + 2, Q - 1, "операция", boldCentred);
        // Column Q - 2 carries the number Q - 6, and each pair of columns then takes one number:
        // with Q = 14 the last dish is number 8 and the first pair number 9.
        double number = Q - 6;  // the last dish column's number
        // Runs one step past the categories; the extra pair is the staff's.
        for (int i = 0; i <= children; ++i) {
            const int c = at.pairColumn(i) - 1;
            const QByteArray caption = i < children
                                           ? Utf8(data.categories[static_cast<std::size_t>(i)].name)
                                           : QByteArray("на персонал");
            sheet.mergedText({top + 3, c, top + 3, c + 1}, caption, boldCentred);
            sheet.mergedNumber({top + 4, c, top + 4, c + 1}, ++number, boldCentred);
            sheet.merge({top + 5, c, top + 5, c + 1});
            sheet.merge({top + 6, c, top + 6, c + 1});
        }
    };
    header(B + 1);
    // Pages of products.
    std::vector<lxw_row_t> breaks;
    // Frames the product rows of one page, given in rows of the finished sheet. The last page
    // splits its columns differently from the others, and the case D == F starts the right-hand
    // frame one column earlier.
    const auto pageTables = [&](int first, int last, bool lastPage) {
        sheet.table(first, 2, last, 7);
        if (!lastPage) {
            sheet.table(first, 8, last, F - 2);
            sheet.table(first, F - 1, last, at.D - 1);
            sheet.table(first, at.D, last, L - 1);
        } else if (at.D == F) {
            sheet.table(first, 8, last, at.D - 2);
            sheet.table(first, at.D - 1, last, L - 1);
        } else {
            sheet.table(first, 8, last, at.D - 1);
            sheet.table(first, at.D, last, L - 1);
        }
    };
    int pageStart = B + 8;
    for (std::size_t page = 0; page < at.pageEnds.size(); ++page) {
        const int pageEnd = at.pageEnds[page] - 2;
        // A page without product rows gets no frame.
        if (pageEnd >= pageStart) {
            pageTables(pageStart, pageEnd, false);
        }
        const int copy = OfficialFormPositions::headerCopyRow(at.pageEnds[page]) - 2;
        header(copy);
        // A break value n ends the page after row n, so the new page opens with row copy - 1,
        // directly above the repeated header.
        breaks.push_back(static_cast<lxw_row_t>(copy - 2));
        // Nine rows separate the products of two pages, among them the seven header rows. A page
        // ending at row 40 is followed by products from row 50.
        pageStart = pageEnd + 10;
    }
    if (!data.products.empty() && at.E - 2 >= pageStart) {
        pageTables(pageStart, at.E - 2, true);
    }
    // Category pairs: the children's by their ids, the lowest staff type in the staff pair.
    std::vector<std::pair<int, int>> pairs;  // (type, first column before the key column went)
    // Categories without eaters get no entry, so their cells stay empty in the product rows.
    for (int i = 0; i < children; ++i) {
        if (data.categories[static_cast<std::size_t>(i)].eaters > 0) {
            pairs.emplace_back(data.categories[static_cast<std::size_t>(i)].id, at.pairColumn(i));
        }
    }
    // Only the lowest staff type feeds the staff pair, and only if it has eaters. Dishes of other
    // staff types show in their own columns but are not summed here.
    for (int type : data.staffTypes) {
        if (type == data.staffPair) {
            pairs.emplace_back(type, at.staffPairColumn());
        }
    }
    for (int p = 0; p < at.productCount; ++p) {
        const HandProduct& product = data.products[static_cast<std::size_t>(p)];
        // As in the new template, the upper row is for one portion and the lower one for all
        // portions.
        const int r = at.productRows[static_cast<std::size_t>(p)] - 2;
        Look left;
        left.horizontal = LXW_ALIGN_LEFT;
        sheet.mergedText({r, 2, r + 1, 5}, Utf8(product.name), left);
        sheet.mergedText({r, 7, r + 1, 7}, Utf8(product.unit), centred);
        sheet.mergedText({r, 6, r + 1, 6}, Utf8(product.code), centred);
        // Holds only the dishes that contain this product, so the formulas below name just the
        // filled cells and not every column of the type.
        std::vector<std::pair<std::size_t, const Quantity*>> held;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto found = data.quantities.find({static_cast<int>(c), product.id});
            if (found != data.quantities.end()) {
                held.emplace_back(c, &found->second);
                sheet.number(r, 8 + static_cast<int>(c), found->second.perPortion, right);
                sheet.number(r + 1, 8 + static_cast<int>(c), found->second.allPortions, boldRight);
            }
        }
        for (const auto& [type, pairColumn] : pairs) {
            const int C = pairColumn - 1;
            for (int half = 0; half < 2; ++half) {
                sheet.merge({r + half, C, r + half, C + 1}, right);
                Sum sum;
                for (const auto& [c, quantity] : held) {
                    if (columns[c].type == type) {
                        sum.add(r + half, 8 + static_cast<int>(c),
                                half == 0 ? quantity->perPortion : quantity->allPortions);
                    }
                }
                // With no dish of this type containing the product the formula is still a bare
                // "=", and the merged cell is left blank.
                if (sum.formula.size() > 1) {
                    sheet.formula(r + half, C, sum.formula, sum.value, right);
                }
            }
        }
    }
    // Without staff dishes the staff pair shows 0 on both rows of every product.
    if (at.staffDishColumns == 0) {
        const int C = at.staffPairColumn() - 1;
        // True if the product loop has already merged these cells. Merging them again would
        // overlap, which a spreadsheet does not allow.
        const bool merged = std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
            return pair.second == at.staffPairColumn();
        });
        const std::set<int> productRows(at.productRows.begin(), at.productRows.end());
        // Counts in the layout's rows, key rows included; 2 is taken off only when writing.
        for (int r = B + 10; r <= at.E; ++r) {
            if (productRows.count(r) == 0 && productRows.count(r - 1) == 0) {
                // A row belonging to no product marks the gap between two pages. Together with the
                // loop's own step this skips nine rows: after a page ending at 40, r goes from 41
                // to 50.
                r += 8;
                continue;
            }
            if (!merged) {
                sheet.merge({r - 2, C, r - 2, C + 1}, right);
            }
            sheet.number(r - 2, C, 0, right);
        }
    }
    // Counted from zero, these are columns 8 and 9, where the dish columns start. The call comes
    // after the template's widths and sets the default width with text wrapping for both.
    worksheet_set_column(ws, 7, 8, LXW_DEF_COL_WIDTH, sheet.format([] {
        Look wrapped;
        wrapped.wrap = true;
        return wrapped;
    }()));
    if (!breaks.empty()) {
        // The library reads the array up to a zero, so this terminator is required.
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    sheet.page(true);
    return workbook_close(book) == LXW_NO_ERROR;
}

const direct::Template& FormTemplate(const QString& folder, const char* name) {
    // Lives for the whole run and has no lock, so calls must not overlap between threads. The key
    // is the name alone: once a template is loaded, a call with another folder gets the same one.
    static std::map<std::string, direct::Template> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        found = loaded
                    .emplace(name, direct::LoadTemplate(folder + QLatin1Char('/') +
                                                        QString::fromUtf8(name) +
                                                        QStringLiteral(".json")))
                    .first;
    }
    // Map entries do not move when others are added, so the reference stays valid for later use.
    return found->second;
}

}  // namespace

// Returns true if the workbook was written to `path`. The handle must have the JETTEXT collation
// registered and stays open for the caller.
bool WriteNewTemplateByHand(sqlite3* handle, const QString& formsFolder, const QString& path,
                            const HandFormRequest& request) {
    return NewTemplate(handle, FormTemplate(formsFolder, "Меню-требование№299"), path, request);
}

// Same conditions as for the new template; only the template and the layout differ.
bool WriteOfficialFormByHand(sqlite3* handle, const QString& formsFolder, const QString& path,
                             const HandFormRequest& request) {
    return OfficialForm(handle, FormTemplate(formsFolder, "Меню-требование (ОКУД 0504202)"), path,
                        request);
}
