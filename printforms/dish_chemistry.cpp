#include "printforms/dish_chemistry.h"

#include "platform/jet/recordset.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/card_vitamins.h"
#include "printforms/form_sheet.h"

namespace {

constexpr int kDishChemistryHeadingRow = 4;
constexpr int kDishChemistryDataRow = 5;
constexpr int kDishNameColumn = 2;
constexpr int kFirstVitaminColumn = 8;

}  // namespace

FormFill FillDishChemistry(jet::Database& database, sheet::Workbook& book,
                           const std::vector<std::int32_t>& cardIds) {
    const std::vector<std::int32_t> cards = CardsOnceEach(cardIds);
    sheet::Worksheet ws = book.ActiveSheet();
    const std::vector<CardVitamin> vitamins = CardVitamins(database);
    struct Row {
        QString name;
        QString recipe;
        std::vector<jet::Value> values;  // protein, fat, carbohydrates, energy, vitamins
    };
    std::vector<Row> lines;
    for (std::int32_t id : cards) {
        jet::Recordset card = database.OpenRecordset(
            QStringLiteral("select cname, numRec, protein, fat, carbohyd, calories from "
                           "card_recipes where id=?"),
            std::vector<jet::Value>{id}, jet::RecordsetType::Snapshot);
        if (card.EOF_()) {
            continue;
        }
        Row row{card.value(QStringLiteral("cname")).toString(),
                card.value(QStringLiteral("numRec")).toString(),
                {card.value(QStringLiteral("protein")), card.value(QStringLiteral("fat")),
                 card.value(QStringLiteral("carbohyd")), card.value(QStringLiteral("calories"))}};
        for (jet::Value& amount : CardVitaminAmounts(database, id, vitamins)) {
            row.values.push_back(std::move(amount));
        }
        lines.push_back(std::move(row));
    }
    if (lines.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const int vitaminCount = static_cast<int>(vitamins.size());
    if (vitaminCount > 1) {
        ws.Columns(kFirstVitaminColumn, kFirstVitaminColumn + vitaminCount - 2).Insert();
    } else if (vitaminCount == 0) {
        ws.Columns(kFirstVitaminColumn).Delete();
    }
    // The inserted columns take the energy column's width; each vitamin keeps the template's.
    const double vitaminWidth =
        ws.Columns(kFirstVitaminColumn + std::max(vitaminCount, 1) - 1).columnWidth();
    for (int v = 0; v < vitaminCount; ++v) {
        ws.Columns(kFirstVitaminColumn + v).setColumnWidth(vitaminWidth);
        ws.Cells(kDishChemistryHeadingRow, kFirstVitaminColumn + v)
            .setCellValue(sheet::CellValue::Text(vitamins[v].shortName + QStringLiteral(", мг")));
    }
    const int lastColumn = kFirstVitaminColumn - 1 + vitaminCount;
    WriteFormHeading(database, ws, QString(), QString());
    ExtendDataRows(ws, kDishChemistryDataRow, static_cast<int>(lines.size()));
    int row = kDishChemistryDataRow;
    for (const Row& line : lines) {
        ws.Cells(row, 1).setValue(row - kDishChemistryDataRow + 1);
        ws.Cells(row, kDishNameColumn).setCellValue(sheet::CellValue::Text(line.name));
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(line.recipe));
        for (std::size_t v = 0; v < line.values.size(); ++v) {
            const jet::Value& value = line.values[v];
            SetRounded(ws.Cells(row, 4 + static_cast<int>(v)),
                       value.isNull() ? std::nullopt : std::optional<double>(value.toDouble()),
                       kNutrientDecimals);
        }
        ++row;
    }
    FrameTable(book, ws, kDishChemistryHeadingRow, 1, row - 1, lastColumn);
    // The vitamins make the table wider than a page at a readable size: it prints in strips,
    // each naming its dishes, and the title stands over the first strip's columns.
    paper::LayAcross(ws, {lastColumn, kDishNameColumn, {}});
    SpreadHeadingRowsOverFirstPage(ws, lastColumn);
    return FormFill::Saved(QStringLiteral("Химический состав блюд"));
}
