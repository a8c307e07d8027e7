#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/sheet/workbook.h"
#include "printforms/report_print.h"

// The store's statements with a sheet per month and a row per product and unit.

// A product row's place: by name regardless of case, then product and unit.
struct MonthProductKey {
    QString sortName;
    std::int32_t productId = 0;
    std::int32_t unitId = 0;
    bool operator<(const MonthProductKey& other) const {
        return std::tie(sortName, productId, unitId) <
               std::tie(other.sortName, other.productId, other.unitId);
    }
};

// Fills a copy of the workbook's active (template) sheet per month, named "MM.yyyy", in month
// order, by `fill(sheet, month start, month)`; the template's own sheet goes.
template <typename Month, typename Fill>
std::vector<SheetEnd> FillMonthSheets(sheet::Workbook& book,
                                      const std::map<QDate, Month>& months, Fill fill) {
    // Copies of the untouched template's sheet, each made right after it: the last month first.
    sheet::Worksheet pattern = book.ActiveSheet();
    std::vector<sheet::Worksheet> copies;
    for (auto month = months.rbegin(); month != months.rend(); ++month) {
        copies.insert(copies.begin(),
                      book.CopySheet(pattern, month->first.toString(QStringLiteral("MM.yyyy"))));
    }
    std::vector<SheetEnd> sheets;
    auto copy = copies.begin();
    for (const auto& [start, month] : months) {
        sheets.push_back(fill(*copy++, start, month));
    }
    pattern.Delete();
    return sheets;
}
