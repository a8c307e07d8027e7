#include "refprint/product_sheet.h"

#include <map>
#include <utility>
#include <vector>

#include "common/sheet_helpers.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/workbook.h"

namespace {

const QString kProductColumns = QStringLiteral(
    "select p.id as pid, pg.id as gid, pg.pname as gname, p.pname as name, e.ename, p.schif, "
    "p.protein, p.fat, p.carbohyd, p.calories, (p.time_storage & \" \" & "
    "IIf([time_period]=1,\"час.\",IIf([time_period]=2,\"сут.\",IIf([time_period]=3,\"нед.\","
    "IIf([time_period]=4,\"мес.\",IIf([time_period]=5,\"г.\",\"\")))))) AS t_storage, "
    "IIf([rule_okr]=1,\"целых (1)\",IIf([rule_okr]=2,\"десятых (1,5)\",IIf([rule_okr]=3,"
    "\"сотых (1,55)\",IIf([rule_okr]=4,\"тысячных (1,555)\",\"\")))) as rul, p.procNe, "
    "p.plpris from products as p, product_group as pg, ed_izmer as e where "
    "e.id=p.id_ed_izmer and pg.id=p.id_product_group");

// The printed values after the name, in their column order.
constexpr const char* kValueFields[] = {"ename",    "schif",     "protein", "fat",    "carbohyd",
                                        "calories", "t_storage", "rul",     "procNe", "plpris"};
constexpr int kValueCount = static_cast<int>(std::size(kValueFields));
// Characters of the name column repeated on each page across.
constexpr double kStripNameWidth = 40;

struct Vitamin {
    std::int32_t id;
    QString shortName;
};

std::vector<Vitamin> CalculationVitamins(jet::Database& database) {
    std::vector<Vitamin> vitamins;
    for (jet::Recordset rows = database.OpenRecordset(
             QStringLiteral("select id, shname from vitamin where ispcard=-1 order by id"),
             jet::RecordsetType::Snapshot);
         !rows.EOF_(); rows.MoveNext()) {
        vitamins.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    }
    return vitamins;
}

// Vitamin contents by product and vitamin, read as the lists show them ("," as the point).
std::map<std::pair<std::int32_t, std::int32_t>, double> VitaminContents(jet::Database& database) {
    std::map<std::pair<std::int32_t, std::int32_t>, double> contents;
    for (jet::Recordset rows = database.OpenRecordset(
             QStringLiteral("select id_product, id_vitamin, quantity from vitamin_quantity "
                            "order by id"),
             jet::RecordsetType::Snapshot);
         !rows.EOF_(); rows.MoveNext()) {
        contents.emplace(std::make_pair(rows.value(0).toInt(), rows.value(1).toInt()),
                         jet::ValLocal(rows.value(2).toString()));
    }
    return contents;
}

// A number stays a number; any other value goes in as the text the query gives.
void WriteQueryValue(sheet::Range cell, const jet::Value& value) {
    if (value.isNull()) {
        return;
    }
    if (value.type() == jet::ValueType::Integer || value.type() == jet::ValueType::Double) {
        cell.setFigure(value.toDouble(), 0);
    } else {
        cell.setCellValue(sheet::CellValue::Text(value.toString()));
    }
}

}  // namespace

int FillProductSheet(jet::Database& database, sheet::Workbook& book,
                     std::optional<std::int32_t> group,
                     const std::function<void(int printed, int total)>& progress) {
    sheet::Worksheet ws = book.ActiveSheet();
    const bool allGroups = !group.has_value();
    if (allGroups) {
        ws.Cells(1, 1).setValue(QStringLiteral("Продукты"));
    }
    jet::Recordset rows =
        allGroups ? database.OpenRecordset(
                        kProductColumns + QStringLiteral(" order by pg.pname, pg.id, p.pname"),
                        jet::RecordsetType::Snapshot)
                  : database.OpenRecordset(
                        kProductColumns +
                            QStringLiteral(" and p.id_product_group=? order by pg.id, p.pname"),
                        {*group}, jet::RecordsetType::Snapshot);
    const int total = rows.RecordCount();
    const int firstVitaminColumn = 3 + kValueCount;
    const std::vector<Vitamin> vitamins = CalculationVitamins(database);
    const auto contents = VitaminContents(database);
    const int lastColumn = firstVitaminColumn + static_cast<int>(vitamins.size()) - 1;

    int printed = 0;
    int r = 3;
    std::int32_t currentGroup = -1;
    std::vector<int> groupRows;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++printed;
        ++r;
        if (allGroups) {
            // Groups are told apart by id: two groups of one name each get their own row.
            const std::int32_t gid = rows.value(QStringLiteral("gid")).toInt();
            if (gid != currentGroup) {
                currentGroup = gid;
                // Over the names' columns for now: across the table once it prints on one
                // page across, see below.
                sheet::Range heading = ws.Range(r, 1, r, lastColumn);
                ws.Range(r, 1, r, 2).Merge();
                groupRows.push_back(r);
                ws.Cells(r, 1).setCellValue(
                    sheet::CellValue::Text(rows.value(QStringLiteral("gname")).toString()));
                heading.font().setBold(true);
                heading.setHorizontalAlignment(sheet::HAlign::Left);
                ++r;
            }
        }
        ws.Cells(r, 1).setValue(printed);
        WriteQueryValue(ws.Cells(r, 2), rows.value(QStringLiteral("name")));
        for (int v = 0; v < kValueCount; ++v) {
            WriteQueryValue(ws.Cells(r, 3 + v), rows.value(QLatin1String(kValueFields[v])));
        }
        if (printed == 1) {
            for (std::size_t v = 0; v < vitamins.size(); ++v) {
                ws.Cells(3, firstVitaminColumn + static_cast<int>(v))
                    .setCellValue(
                        sheet::CellValue::Text(vitamins[v].shortName + QStringLiteral(", мг")));
            }
        }
        const std::int32_t product = rows.value(QStringLiteral("pid")).toInt();
        for (std::size_t v = 0; v < vitamins.size(); ++v) {
            const auto found = contents.find({product, vitamins[v].id});
            ws.Cells(r, firstVitaminColumn + static_cast<int>(v))
                .setFigure(found == contents.end() ? 0.0 : found->second, 0);
        }
        progress(printed, total);
    }

    sheet::Range title = ws.Cells(1, 1);
    title.font().setBold(true);
    title.font().setSize(allGroups ? 14 : 12);
    if (printed == 0) {
        return 0;
    }
    ws.Range(3, 1, 3, lastColumn).Select();
    SetExcelBorders(book, false);
    ws.Range(4, 1, r, lastColumn).Select();
    SetExcelBorders(book, false);
    ws.Columns(1, allGroups ? 2 : lastColumn).AutoFit();
    // Values wrap in their fixed columns rather than run into the next one.
    ws.Range(4, 2, r, lastColumn).setWrapText(true);
    // Pages across each name their products; the title stands over the first page's table.
    const paper::ColumnParts across{lastColumn, 2, {}};
    paper::LayAcross(ws, across);
    const bool strips = ws.pageSetup().fitWidth > 1;
    if (strips && ws.Columns(2).columnWidth() > kStripNameWidth) {
        // Long names wrap rather than take half of every page across.
        ws.Columns(2).setColumnWidth(kStripNameWidth);
        sheet::PageSetup page = ws.pageSetup();
        page.fitWidth = 1;
        ws.setPageSetup(page);
        paper::LayAcross(ws, across);
    }
    ws.Range(1, 1, 1, strips ? 2 : lastColumn).Merge();
    // Printed in strips, a group's name stands within the names' columns that every strip
    // repeats, wrapped, rather than cut at their edge.
    for (const int row : groupRows) {
        if (strips) {
            ws.Cells(row, 1).setWrapText(true);
        } else {
            ws.Range(row, 1, row, lastColumn).Merge();
        }
    }
    title.setWrapText(strips);
    title.setHorizontalAlignment(sheet::HAlign::Center);
    title.setVerticalAlignment(sheet::VAlign::Center);
    title.Select();
    return printed;
}
