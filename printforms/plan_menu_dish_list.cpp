#include "printforms/plan_menu_dish_list.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "planmenu/plan_menu_list.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/form_sheet.h"
#include "printforms/plan_menu_data.h"
#include "printforms/plan_menu_sheets.h"
#include "printforms/ration_statement.h"

namespace {

constexpr int kDishListHeadingRow = 4;
constexpr int kTypeRow = 5;
constexpr int kDishListDataRow = 6;
constexpr int kDayColumn = 1;
constexpr int kGroupColumn = 2;
constexpr int kDishColumn = 3;
constexpr int kNumberColumn = 4;
constexpr int kFirstOutputColumn = 5;

// The menu type statuses by which the window's dishes list groups its rows.
constexpr int kGroupedByCategory = 1;
constexpr int kGroupedByMeal = 2;

void PutText(sheet::Range cell, const QString& text) {
    cell.setCellValue(sheet::CellValue::Text(text));
}

// Makes the template's single column `column` one column per type: copies inserted after it, the
// heading above merged over them, each type's short name under it.
void SpreadOverTypes(const sheet::Worksheet& ws, int column,
                     const std::vector<MenuEaterType>& types) {
    const int count = static_cast<int>(types.size());
    if (count > 1) {
        ws.Columns(column + 1, column + count - 1).Insert();
        ws.Columns(column + 1, column + count - 1)
            .setColumnWidth(ws.Columns(column).columnWidth());
        ws.Range(kDishListHeadingRow, column, kDishListHeadingRow, column + count - 1).Merge();
    }
    for (int i = 0; i < count; ++i) {
        PutText(ws.Cells(kTypeRow, column + i), types[i].shortName);
    }
}

class ListWriter {
public:
    ListWriter(jet::Database& database, const sheet::Worksheet& ws,
               const std::vector<MenuEaterType>& types, bool withCost)
        : ws_(ws), withCost_(withCost), products_(database) {
        for (const MenuEaterType& type : types) {
            outputs_.push_back(DishOutputs(database, type.id));
        }
        if (withCost) {
            prices_ = PlanPricesPerKg(database);
        }
        costColumn_ = kFirstOutputColumn + static_cast<int>(types.size());
        lastColumn_ = kNumberColumn + static_cast<int>(types.size()) * (withCost ? 2 : 1);
    }

    int lastColumn() const { return lastColumn_; }
    int row() const { return row_; }

    void Day(const PlanDayRow& day, const std::vector<DayDishRow>& dishes, bool last,
             std::size_t dayCount) {
        PutText(ws_.Cells(row_, kDayColumn), day.name);
        std::vector<double> costs(outputs_.size(), 0);
        std::optional<std::int32_t> group;
        for (const DayDishRow& dish : dishes) {
            if (group != dish.groupId) {
                PutText(ws_.Cells(row_, kGroupColumn), dish.groupName);
                group = dish.groupId;
            }
            PutText(ws_.Cells(row_, kDishColumn), dish.dishName);
            PutText(ws_.Cells(row_, kNumberColumn), dish.number);
            for (std::size_t i = 0; i < outputs_.size(); ++i) {
                const std::optional<double> output = OutputOf(outputs_[i], dish.cardId);
                const int column = kFirstOutputColumn + static_cast<int>(i);
                SetRounded(ws_.Cells(row_, column), output, kGramDecimals);
                if (withCost_ && output) {
                    const double cost = PortionCost(products_, prices_, dish.cardId, *output);
                    SetRounded(ws_.Cells(row_, costColumn_ + static_cast<int>(i)), cost,
                               kMoneyDecimals);
                    costs[i] += cost;
                }
            }
            ++row_;
        }
        if (dishes.empty()) {
            ++row_;
        }
        if (!withCost_) {
            return;
        }
        Total(QStringLiteral("Итого за день"), costs);
        period_.resize(costs.size(), 0);
        for (std::size_t i = 0; i < costs.size(); ++i) {
            period_[i] += costs[i];
        }
        if (last) {
            Total(QStringLiteral("Итого за период"), period_);
            std::vector<double> mean = period_;
            for (double& cost : mean) {
                cost /= static_cast<double>(dayCount);
            }
            Total(QStringLiteral("В среднем за день"), mean);
        }
    }

private:
    void Total(const QString& caption, const std::vector<double>& costs) {
        PutText(ws_.Cells(row_, kDishColumn), caption);
        for (std::size_t i = 0; i < costs.size(); ++i) {
            SetRounded(ws_.Cells(row_, costColumn_ + static_cast<int>(i)), costs[i],
                       kMoneyDecimals);
        }
        ws_.Range(row_, 1, row_, lastColumn_).font().setBold(true);
        ++row_;
    }

    sheet::Worksheet ws_;
    bool withCost_;
    CardProducts products_;
    std::vector<std::map<std::int32_t, double>> outputs_;
    std::map<std::int32_t, double> prices_;
    std::vector<double> period_;
    int costColumn_ = 0;
    int lastColumn_ = 0;
    int row_ = kDishListDataRow;
};

}  // namespace

FormFill FillPlanMenuDishList(jet::Database& database, sheet::Workbook& book,
                              std::int32_t menuTypeId, DishGrouping grouping, bool withCost,
                              const QString& caption) {
    const std::vector<PlanDayRow> days = ReadPlanDays(database, menuTypeId);
    const int status =
        grouping == DishGrouping::ByCategory ? kGroupedByCategory : kGroupedByMeal;
    std::vector<std::vector<DayDishRow>> dishes;
    int rowCount = 0;
    bool planned = false;
    for (const PlanDayRow& day : days) {
        dishes.push_back(ReadDayDishes(database, day.id, status));
        planned = planned || !dishes.back().empty();
        rowCount += std::max(static_cast<int>(dishes.back().size()), 1) + (withCost ? 1 : 0);
    }
    if (!planned) {
        return FormFill::Refused(kNoDataToPrint);
    }
    if (withCost) {
        rowCount += 2;
    }
    const std::vector<MenuEaterType> types = ActiveEaterTypes(database, menuTypeId);
    const QString menuType = MenuTypeName(database, menuTypeId);
    const sheet::Worksheet ws = KeepOnlySheet(book, 1);
    if (types.empty()) {
        ws.Columns(kFirstOutputColumn, kFirstOutputColumn + (withCost ? 1 : 0)).Delete();
    } else {
        SpreadOverTypes(ws, kFirstOutputColumn, types);
        if (withCost) {
            SpreadOverTypes(ws, kFirstOutputColumn + static_cast<int>(types.size()), types);
        }
    }
    ExtendDataRows(ws, kDishListDataRow, rowCount);
    ListWriter writer(database, ws, types, withCost);
    for (std::size_t d = 0; d < days.size(); ++d) {
        writer.Day(days[d], dishes[d], d + 1 == days.size(), days.size());
    }
    WriteFormHeading(database, ws, QString(),
                     QStringLiteral("План-меню «") + menuType + QStringLiteral("»"));
    SpreadHeadingRows(ws, writer.lastColumn());
    FrameTable(book, ws, kDishListHeadingRow, 1, writer.row() - 1, writer.lastColumn());
    return FormFill::Saved(caption + QLatin1Char(' ') + menuType);
}
