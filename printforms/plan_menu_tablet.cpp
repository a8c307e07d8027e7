#include "printforms/plan_menu_tablet.h"

#include <algorithm>
#include <vector>

#include "planmenu/tablet_model.h"
#include "platform/jet/value.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"
#include "printforms/plan_menu_data.h"
#include "printforms/plan_menu_sheets.h"

namespace {

constexpr int kFirstRow = 4;
constexpr int kPlaceColumn = 1;
constexpr int kCaptionLookColumn = 2;
constexpr int kOutputLookColumn = 3;
constexpr double kTwipsPerPoint = 20;
constexpr std::int32_t kRed = 0xFF0000;

// The tablet's days are groups of three columns from column 1: caption, output, separator.
bool IsCaptionColumn(int modelColumn) {
    return modelColumn % 3 == 1;
}
// The place numbers and the outputs and summaries hold numbers.
bool HoldsNumbers(int modelColumn) {
    return modelColumn == 0 || modelColumn % 3 == 2;
}

bool HasDish(const TabletModel& model) {
    return std::any_of(model.cellKeys.begin(), model.cellKeys.end(), [](const auto& column) {
        return std::any_of(column.begin(), column.end(),
                           [](const QString& key) { return !key.isEmpty(); });
    });
}

// Writes the cell's text into the first cell of `range` and its look over all of it.
void PutCell(sheet::Range range, const TabletCell& cell, bool numbers) {
    sheet::Range first = range.worksheet().Cells(range.row(), range.column());
    double number = 0;
    if (numbers && jet::ParseNumber(cell.text, &number)) {
        first.setFigure(number, 0);
    } else if (!cell.text.isEmpty()) {
        first.setCellValue(sheet::CellValue::Text(cell.text));
    }
    if (cell.bold || cell.face == TabletCellFace::Caption) {
        range.font().setBold(true);
    }
    if (cell.red) {
        range.font().setColor(kRed);
    }
    if (cell.centred) {
        range.setHorizontalAlignment(sheet::HAlign::Center);
    }
}

// The sheet rows from each meal's caption to its energy line, `rows` holding the model row of
// each sheet row from the first: they take the first day's meal in each.
std::vector<std::pair<int, int>> MealBlocks(const TabletModel& model,
                                            const std::vector<int>& rows) {
    constexpr int kFirstDayColumn = 1;
    std::vector<std::pair<int, int>> blocks;
    std::int32_t meal = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t id = model.mealIdAt(rows[i], kFirstDayColumn);
        const int row = kFirstRow + static_cast<int>(i);
        if (id != 0 && id != meal) {
            blocks.emplace_back(row, row);
            meal = id;
        } else if (id != 0) {
            blocks.back().second = row;
        }
    }
    return blocks;
}

QString Parameters(jet::Database& database, std::int32_t menuTypeId, std::int32_t eaterTypeId,
                   const QString& menuType) {
    QString text = QStringLiteral("План-меню «") + menuType + QStringLiteral("»");
    for (const MenuEaterType& type : ActiveEaterTypes(database, menuTypeId)) {
        if (type.id == eaterTypeId) {
            text += QStringLiteral(", возрастная категория: ") + type.name;
        }
    }
    return text;
}

}  // namespace

FormFill FillPlanMenuTablet(jet::Database& database, sheet::Workbook& book, std::int32_t menuTypeId,
                            std::int32_t eaterTypeId) {
    const TabletModel model = BuildTabletModel(database, menuTypeId, eaterTypeId);
    if (!HasDish(model)) {
        return FormFill::Refused(kNoDataToPrint);
    }
    std::vector<int> rows;
    for (int r = 0; r < model.rowCount; ++r) {
        if (model.rowHeights[r] != 0) {
            rows.push_back(r);
        }
    }
    // The sheet column of each model column, 0 for a hidden one.
    std::vector<int> sheetColumn(model.columnCount, 0);
    int lastColumn = 0;
    for (int c = 0; c < model.columnCount; ++c) {
        if (model.columnWidths[c] != 0) {
            sheetColumn[c] = ++lastColumn;
        }
    }
    sheet::Worksheet ws = KeepOnlySheet(book, 1);
    const int lastRow = kFirstRow + static_cast<int>(rows.size()) - 1;
    ExtendDataRows(ws, kFirstRow, static_cast<int>(rows.size()));
    for (int c = 0; c < model.columnCount; ++c) {
        if (sheetColumn[c] <= kOutputLookColumn) {
            continue;
        }
        const int look = IsCaptionColumn(c) ? kCaptionLookColumn : kOutputLookColumn;
        ws.Range(kFirstRow, look, lastRow, look).CopyTo(ws.Cells(kFirstRow, sheetColumn[c]));
        ws.Columns(sheetColumn[c]).setColumnWidth(ws.Columns(look).columnWidth());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const int row = kFirstRow + static_cast<int>(i);
        if (model.rowHeights[r] > 0) {
            ws.Rows(row).setRowHeight(model.rowHeights[r] / kTwipsPerPoint);
        }
        int coveredTo = -1;  // the last model column a span to the left takes in
        for (int c = 0; c < model.columnCount; ++c) {
            if (sheetColumn[c] == 0 || c <= coveredTo) {
                continue;
            }
            const TabletCell& cell = model.cell(r, c);
            int right = sheetColumn[c];
            if (cell.columnSpan > 1) {
                coveredTo = c + cell.columnSpan - 1;
                for (int k = c + 1; k <= std::min(coveredTo, model.columnCount - 1); ++k) {
                    right = std::max(right, sheetColumn[k]);
                }
            }
            sheet::Range range = ws.Range(row, sheetColumn[c], row, right);
            if (right > sheetColumn[c]) {
                range.Merge();
            }
            PutCell(range, cell, HoldsNumbers(c));
        }
    }
    const QString menuType = MenuTypeName(database, menuTypeId);
    WriteFormHeading(database, ws, QString(),
                     Parameters(database, menuTypeId, eaterTypeId, menuType));
    FrameTable(book, ws, kFirstRow, 1, lastRow, lastColumn);
    // A plan menu's days are wider than a page at a readable size: they print in strips of
    // whole days, each beginning with the places' numbers, and the title stands over the first
    // strip's columns.
    std::vector<int> dayStarts;
    for (int c = 0; c < model.columnCount; ++c) {
        if (IsCaptionColumn(c) && sheetColumn[c] != 0) {
            dayStarts.push_back(sheetColumn[c]);
        }
    }
    paper::LayAcross(ws, {lastColumn, kPlaceColumn, dayStarts});
    SpreadHeadingRowsOverFirstPage(ws, lastColumn);
    // A meal's totals stay on the page of its dishes.
    paper::RowParts down;
    for (const auto& [top, bottom] : MealBlocks(model, rows)) {
        down.keptTogether.emplace_back(top, bottom);
    }
    paper::LayDown(ws, lastColumn, down);
    return FormFill::Saved(kPlanMenuTablet + QLatin1Char(' ') + menuType);
}
