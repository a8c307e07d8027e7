#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// The ration control statement of the sanitary rules: per type of eaters, the
// grams per child of each group of food products against the group's daily
// norm, a column per day.
//
// Its template sheet: headings in row 4, columns "№ п/п", "Наименование группы
// пищевой продукции", "Норма, г нетто", one day column (D), "В среднем за
// период", "Отклонение от нормы, %", "Цена, руб./кг", "Стоимость за период,
// руб."; the styled data row 5; whatever follows (the footer lines) moves down
// under the rows written.

// One day column: its heading and the grams per child of each product that day.
struct RationColumn {
    QString heading;
    std::map<std::int32_t, double> grams;
};

struct RationOptions {
    // With the price and cost columns and the total; without, they are removed.
    bool withCost = false;
    // The price per kg of a product; nothing when it has none.
    std::function<std::optional<double>(std::int32_t productId)> pricePerKg;
    // Bold group lines of the type's norms over their products, the rest under
    // "Прочая продукция"; without, the type's norm rows as stored, each with its
    // own norm.
    bool groupLines = true;
};

// Fills `ws` for the type of eaters; returns the statement's last table row.
int WriteRationStatement(jet::Database& database, sheet::Workbook& book, const sheet::Worksheet& ws,
                         std::int32_t eaterTypeId, const std::vector<RationColumn>& columns,
                         const RationOptions& options);

// The price per kg by the plan price: plpris × 1000 ÷ the grams of the
// product's unit; nothing without a plan price or unit weight.
std::map<std::int32_t, double> PlanPricesPerKg(jet::Database& database);

// The workbook's first sheet copied once per name, in order, each named so
// (cleaned, cut to 31 characters and made unique); returns the sheets. The
// first keeps the template's sheet.
std::vector<sheet::Worksheet> SheetsNamed(sheet::Workbook& book, const QStringList& names);
