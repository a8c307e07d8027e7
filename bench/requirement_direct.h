#pragma once

// The hand-written sides of the products and cook's menu-requirement printouts: the day's data
// read with plain SQLite statements, the way the layouts read it, and the same grid of cells
// (values, merges, the bordered empty cells of the table, a few formats and the total formulas)
// written with the xlsx writer straight into a new file, without a template.

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QString>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "direct_xlsx_looks.h"
#include "hand_request.h"

namespace direct {

struct DirectRow {
    int meal, dish, type;
    std::string mealName, dishName, typeName;
    double output, portions;
};

struct DirectData {
    double date = 0;  // the day's, as the spreadsheet counts days
    std::vector<std::pair<int, std::string>> categories;  // types with eaters, by id
    std::vector<DirectRow> rows;
    std::vector<std::tuple<int, std::string, std::string>> products;  // id, name, code
    std::map<std::tuple<int, int, int, int>, std::pair<double, double>> quantities;
    std::string institution, director;
    // Bookkeeper, doctor, responsible, cook and storekeeper, as the signature block lists them.
    std::vector<std::string> signatories;
};

// The day's rows in meals, by type then dish, or (`byDishName`) by dish name then type.
DirectData ReadDirectly(sqlite3* h, const HandFormRequest& q, bool byDishName);

struct Formats {
    explicit Formats(lxw_workbook* book);
    lxw_format* plain;
    lxw_format* bold;
    lxw_format* turned;
    lxw_format* centred;
    lxw_format* date;
};

// The signature block from 1-based row `r`.
void Signatures(lxw_worksheet* ws, const Formats& f, const DirectData& d, int r);

// The products layout of the day, its header's eaters and costs included.
bool ProductsDirectly(sqlite3* h, const HandFormRequest& q, const QString& path);

}  // namespace direct
