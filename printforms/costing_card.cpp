#include "printforms/costing_card.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/sheet_helpers.h"
#include "platform/jet/recordset.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/form_sheet.h"
#include "printforms/lot_prices.h"
#include "printforms/ration_statement.h"
#include "printforms/report_print.h"

namespace {

// The template's cells. Its one calculation stands in columns D to F; more calculations are
// inserted before it, so the codes box, the approval and the box of the document's number and
// date stay over the last one (on a card printed in strips, over the first strip's last).
constexpr int kTitleRows = 3;  // the card's name, the institution, the prices
constexpr int kCostingInstitutionRow = 5;
constexpr int kUnitRow = 6;
constexpr int kHeadValueColumn = 3;
constexpr int kCostingApprovalRow = 11;
constexpr int kNumberRow = 15;  // the form's name, then the number and the date in their box
constexpr int kCostingDishRow = 16;
constexpr int kCostingRecipeNumberRow = 17;
constexpr int kCostingHeadingRow = 19;
constexpr int kCostingDataRow = 21;
constexpr int kTotalRows = 5;  // cost, markup %, markup, sale price, output
constexpr int kFirstCalculationColumn = 4;
constexpr int kCalculationWidth = 3;  // norm, price, sum
constexpr double kDishesCounted = 100;

const QString kNoOutputs = QStringLiteral("У блюда нет выходов по типам довольствующихся.");
// What a product's price and sum cells say when it has no price.
const QString kNoPrice = QStringLiteral("нет цены");

sheet::CellValue Text(const QString& text) {
    return sheet::CellValue::Text(text);
}

struct CostingCard {
    QString name;
    QString number;
    QString recipeNumber;
    double markupPercent = 0;
};

std::optional<CostingCard> ReadCard(jet::Database& database, std::int32_t cardId) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("SELECT cname, [number], numRec, nacenka FROM card_recipes WHERE id=?"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        return std::nullopt;
    }
    return CostingCard{row.value(QStringLiteral("cname")).toString(),
                       row.value(QStringLiteral("number")).toString(),
                       row.value(QStringLiteral("numRec")).toString(),
                       row.value(QStringLiteral("nacenka")).toDouble()};
}

// One calculation: its heading and the grams of one dish.
struct Calculation {
    QString heading;
    double output = 0;
};

// A calculation per active type of eaters with an output for the card, by id.
std::vector<Calculation> EaterCalculations(jet::Database& database, std::int32_t cardId) {
    std::vector<Calculation> calculations;
    std::vector<std::int32_t> types;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT t.id, t.ename, t.shname, o.output1 FROM output AS o INNER JOIN "
                       "type_eating AS t ON o.id_type_eating=t.id WHERE o.id_card_recipe=? AND "
                       "t.status=-1 AND o.output1>0 ORDER BY t.id, o.id"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const std::int32_t type = rows.value(QStringLiteral("id")).toInt();
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            continue;
        }
        types.push_back(type);
        QString name = rows.value(QStringLiteral("shname")).toString().trimmed();
        if (name.isEmpty()) {
            name = rows.value(QStringLiteral("ename")).toString();
        }
        const double output = rows.value(QStringLiteral("output1")).toDouble();
        calculations.push_back(
            {name + QStringLiteral(", выход ") + FigureText(output) + QStringLiteral(" г"),
             output});
    }
    return calculations;
}

struct CostingLine {
    std::int32_t productId = 0;
    QString name;
    QString code;
    double brutto = 0;            // g per 100 g of the dish
    std::optional<double> price;  // per kg, as printed
};

std::map<std::int32_t, double> PricesPerKg(jet::Database& database,
                                           const std::vector<std::int32_t>& products,
                                           const CostingCardAnswer& prices) {
    return prices.lotPrices ? LotPricesPerKg(database, products, prices.storeId, prices.date)
                            : PlanPricesPerKg(database);
}

// The card's products by name, each with its price per kg.
std::vector<CostingLine> ReadCostingLines(jet::Database& database, std::int32_t cardId,
                                          const CostingCardAnswer& answer) {
    CardProducts cards(database);
    std::vector<CostingLine> lines;
    std::vector<std::int32_t> ids;
    for (const CardProduct& product : cards.Of(cardId)) {
        jet::Recordset row = database.OpenRecordset(
            QStringLiteral("SELECT pname, schif FROM products WHERE id=?"),
            std::vector<jet::Value>{product.productId}, jet::RecordsetType::Snapshot);
        CostingLine line;
        line.productId = product.productId;
        line.brutto = product.brutto;
        if (!row.EOF_()) {
            line.name = row.value(QStringLiteral("pname")).toString();
            line.code = row.value(QStringLiteral("schif")).toString();
        }
        lines.push_back(line);
        ids.push_back(product.productId);
    }
    const std::map<std::int32_t, double> prices = PricesPerKg(database, ids, answer);
    for (CostingLine& line : lines) {
        const auto price = prices.find(line.productId);
        if (price != prices.end()) {
            line.price = RoundFigure(price->second, kMoneyDecimals);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const CostingLine& a, const CostingLine& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.productId < b.productId;
    });
    return lines;
}

QString PricesText(jet::Database& database, const CostingCardAnswer& prices) {
    if (!prices.lotPrices) {
        return QStringLiteral("Цены: по плановой цене продуктов");
    }
    return QStringLiteral("Цены: по последней поставке на ") + FormDate(prices.date) +
           QStringLiteral(", ") + StoreText(database, prices.storeId);
}

// Makes room for `count` calculations: the template's one is copied, with its headings, data
// row and totals, into columns inserted before it. Returns the first column of the last one.
int AddCalculationColumns(const sheet::Worksheet& ws, int count) {
    const int added = (count - 1) * kCalculationWidth;
    if (added == 0) {
        return kFirstCalculationColumn;
    }
    ws.Columns(kFirstCalculationColumn, kFirstCalculationColumn + added - 1).Insert();
    const int last = kFirstCalculationColumn + added;
    const sheet::Range pattern = ws.Range(kCostingHeadingRow, last, kCostingDataRow + kTotalRows,
                                          last + kCalculationWidth - 1);
    for (int column = kFirstCalculationColumn; column < last; column += kCalculationWidth) {
        pattern.CopyTo(ws.Cells(kCostingHeadingRow, column));
        for (int c = 0; c < kCalculationWidth; ++c) {
            ws.Columns(column + c).setColumnWidth(ws.Columns(last + c).columnWidth());
        }
    }
    return last;
}

void WriteHead(jet::Database& database, const sheet::Worksheet& ws, const CostingCard& card,
               const CostingCardAnswer& prices, int lastCalculationColumn) {
    WriteFormHeading(database, ws, QString(), PricesText(database, prices));
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("SELECT struktur, okpo FROM INF"),
                                                jet::RecordsetType::Snapshot);
    ws.Cells(kCostingInstitutionRow, kHeadValueColumn)
        .setCellValue(Text(InstitutionName(database)));
    if (!inf.EOF_()) {
        ws.Cells(kUnitRow, kHeadValueColumn)
            .setCellValue(Text(inf.value(QStringLiteral("struktur")).toString()));
        ws.Cells(kUnitRow, lastCalculationColumn + kCalculationWidth - 1)
            .setCellValue(Text(inf.value(QStringLiteral("okpo")).toString()));
    }
    // The approval wraps within its cells before the head's name, never between its initials.
    QString head = SignatoryName(database, Signatory::Head);
    head.replace(u' ', QChar(0x00A0));
    ws.Cells(kCostingApprovalRow, lastCalculationColumn)
        .setCellValue(Text(QStringLiteral("Руководитель ________ ") + head));
    if (lastCalculationColumn > kFirstCalculationColumn) {
        ws.Range(kNumberRow, 1, kNumberRow, lastCalculationColumn - 1).Merge();
    }
    ws.Cells(kNumberRow, lastCalculationColumn).setCellValue(Text(card.number));
    ws.Cells(kNumberRow, lastCalculationColumn + 1).setValue(prices.date);
    ws.Cells(kCostingDishRow, kHeadValueColumn).setCellValue(Text(card.name));
    ws.Cells(kCostingRecipeNumberRow, kHeadValueColumn).setCellValue(Text(card.recipeNumber));
}

// One calculation's columns from `column`: each line's norm, price and sum, then the totals.
void WriteCalculation(const sheet::Worksheet& ws, int column, const Calculation& calculation,
                      const std::vector<CostingLine>& lines, const CostingCard& card) {
    ws.Cells(kCostingHeadingRow, column).setCellValue(Text(calculation.heading));
    KopeckTotal cost;
    int row = kCostingDataRow;
    for (const CostingLine& line : lines) {
        const double norm =
            RoundFigure(line.brutto * calculation.output / 1000.0, kKilogramDecimals);
        ws.Cells(row, column).setFigure(norm, kKilogramDecimals);
        if (line.price) {
            SetRounded(ws.Cells(row, column + 1), line.price, kMoneyDecimals);
            ws.Cells(row, column + 2).setFigure(cost.Add(norm * *line.price), kMoneyDecimals);
        } else {
            for (int c : {column + 1, column + 2}) {
                ws.Cells(row, c).setCellValue(Text(kNoPrice));
            }
        }
        ++row;
    }
    const double markup = RoundFigure(cost.value() * card.markupPercent / 100.0, kMoneyDecimals);
    ws.Cells(row, column).setFigure(cost.value(), kMoneyDecimals);
    ws.Cells(row + 1, column)
        .setFigure(RoundFigure(card.markupPercent, kMoneyDecimals), kMoneyDecimals);
    ws.Cells(row + 2, column).setFigure(markup, kMoneyDecimals);
    ws.Cells(row + 3, column)
        .setFigure(RoundFigure((cost.value() + markup) / kDishesCounted, kMoneyDecimals),
                   kMoneyDecimals);
    ws.Cells(row + 4, column)
        .setFigure(RoundFigure(calculation.output, kGramDecimals), kGramDecimals);
}

// The statement that the raw set's cost and the sale price leave out `products` for want of a
// price; empty when every product had one.
QString UnpricedCostingNote(const std::vector<CostingLine>& lines) {
    QStringList products;
    for (const CostingLine& line : lines) {
        if (!line.price) {
            products.append(line.name);
        }
    }
    if (products.isEmpty()) {
        return {};
    }
    return QStringLiteral(
               "Общая стоимость сырьевого набора и цена продажи блюда не включают "
               "продукты без цены: ") +
           products.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The note under the table, across its columns from `firstColumn`, as tall as its lines.
void WriteNote(const sheet::Worksheet& ws, int row, int firstColumn, int lastColumn,
               const QString& note) {
    sheet::Range area = ws.Range(row, firstColumn, row, lastColumn);
    area.Merge();
    area.setWrapText(true);
    area.setHorizontalAlignment(sheet::HAlign::Left);
    area.font().setBold(true);
    ws.Cells(row, firstColumn).setCellValue(Text(note));
    const int lines = paper::WrappedLines(area).value_or(2);
    if (const std::optional<double> height =
            sheet::RowHeightForLines(ws.Cells(row, firstColumn).style(), lines)) {
        ws.Rows(row).setRowHeight(*height);
    }
}

// A line of the head whose caption stands in columns 1 to 2 and its value from the codes' column
// to `valueRight`: the caption takes the codes' column and the value begins after it, so that
// each strip's repeated columns print the caption whole and no part of the value. Copied on, a
// merged area's cell parts it.
void MoveValuePastRepeatedColumns(const sheet::Worksheet& ws, int row, int valueRight) {
    ws.Cells(row, kHeadValueColumn).CopyTo(ws.Cells(row, kHeadValueColumn + 1));
    ws.Cells(row, kHeadValueColumn - 1).CopyTo(ws.Cells(row, kHeadValueColumn));
    ws.Range(row, 1, row, kHeadValueColumn).Merge();
    ws.Range(row, kHeadValueColumn + 1, row, valueRight).Merge();
}

// A card whose calculations are printed in strips of whole calculations, each beginning with the
// products' names and codes, prints its head whole on the first strip, which ends with column
// `firstStripEnd`: its parts over the last calculation (the codes, the approval, the number and
// date) move over that strip's last, the dish's name ends there. What of it stands in the
// repeated columns prints on every strip: the title lines wrap within them and the lines' values
// begin past them, none cut at their edge.
void KeepHeadOnFirstStrip(sheet::Worksheet ws, int lastCalculation, int lastColumn,
                          int firstStripEnd) {
    const int firstStripCalculation = firstStripEnd - kCalculationWidth + 1;
    paper::MoveBlockLeft(ws, {1, lastCalculation, kNumberRow, lastColumn},
                         lastCalculation - firstStripCalculation);
    for (int row = 1; row <= kTitleRows; ++row) {
        ws.Cells(row, kFirstCalculationColumn).CopyTo(ws.Cells(row, kFirstCalculationColumn));
        sheet::Range title = ws.Range(row, 1, row, kFirstCalculationColumn - 1);
        title.Merge();
        title.setWrapText(true);
    }
    for (const int row : {kCostingInstitutionRow, kUnitRow}) {
        MoveValuePastRepeatedColumns(ws, row, firstStripCalculation);
    }
    for (const int row : {kCostingDishRow, kCostingRecipeNumberRow}) {
        MoveValuePastRepeatedColumns(ws, row, firstStripEnd);
        // The value's line ends with the first strip: the cells past it take the look of the
        // empty ones past the table.
        ws.Range(row, lastColumn + 1, row, lastColumn + (lastColumn - firstStripEnd))
            .CopyTo(ws.Cells(row, firstStripEnd + 1));
    }
}

}  // namespace

FormFill FillCostingCard(jet::Database& database, sheet::Workbook& book, std::int32_t cardId,
                         bool byOutputs, const CostingCardAnswer& prices) {
    const std::optional<CostingCard> card = ReadCard(database, cardId);
    if (!card) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const std::vector<Calculation> calculations =
        byOutputs ? EaterCalculations(database, cardId)
                  : std::vector<Calculation>{{QStringLiteral("100 блюд по 100 г"), 100}};
    if (calculations.empty()) {
        return FormFill::Refused(kNoOutputs);
    }
    const std::vector<CostingLine> lines = ReadCostingLines(database, cardId, prices);
    if (lines.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const sheet::Worksheet ws = book.ActiveSheet();
    const int lastCalculation = AddCalculationColumns(ws, static_cast<int>(calculations.size()));
    const int lastColumn = lastCalculation + kCalculationWidth - 1;
    WriteHead(database, ws, *card, prices, lastCalculation);
    ExtendDataRows(ws, kCostingDataRow, static_cast<int>(lines.size()));
    int row = kCostingDataRow;
    for (const CostingLine& line : lines) {
        ws.Cells(row, 1).setValue(row - kCostingDataRow + 1);
        ws.Cells(row, 2).setCellValue(Text(line.name));
        ws.Cells(row, 3).setCellValue(Text(line.code));
        ++row;
    }
    for (std::size_t i = 0; i < calculations.size(); ++i) {
        WriteCalculation(ws, kFirstCalculationColumn + static_cast<int>(i) * kCalculationWidth,
                         calculations[i], lines, *card);
    }
    const int lastTableRow = row + kTotalRows - 1;
    FrameTable(book, ws, kCostingHeadingRow, 1, lastTableRow, lastColumn);
    // Calculations for several eater types widen the card past an upright page at a readable
    // size: it turns, where that keeps it on one page across; else it prints in strips of whole
    // calculations, and what stands under the table goes on the last.
    std::vector<int> calculationStarts;
    for (int c = kFirstCalculationColumn; c <= lastCalculation; c += kCalculationWidth) {
        calculationStarts.push_back(c);
    }
    const paper::StripsLaid laid =
        paper::LayAcross(ws, {lastColumn, kFirstCalculationColumn - 1, calculationStarts});
    if (laid.inStrips) {
        KeepHeadOnFirstStrip(ws, lastCalculation, lastColumn, laid.firstStripEnd);
    }
    const int underTable = laid.lastStripStart;
    // A total that leaves out a product says so under it, and the user hears the same.
    const QString note = UnpricedCostingNote(lines);
    int signatureRow = lastTableRow + 2;
    if (!note.isEmpty()) {
        WriteNote(ws, lastTableRow + 1, underTable, lastColumn, note);
        ui::MsgBox(note, ui::Icon::Warning);
        ++signatureRow;
    }
    const int lastSignatureRow =
        WriteSignatures(database, ws, signatureRow,
                        {{QStringLiteral("Заведующий производством"), Signatory::Cook},
                         {QStringLiteral("Калькуляцию составил"), Signatory::Accountant}},
                        underTable);
    // The card prints on one page where it stays readable there; else its last product, the
    // totals and the signatures share a page.
    paper::RowParts down;
    down.onePageWhereReadable = true;
    down.endFrom = {row - 1};
    down.end = lastSignatureRow;
    paper::LayDown(ws, lastColumn, down);
    return FormFill::Saved(kCostingCard + QLatin1Char(' ') + card->name);
}

bool PrintCostingCard(jet::Database& database, std::int32_t cardId, bool byOutputs) {
    const std::optional<CostingCardAnswer> prices = ReportDialogs().askCostingCard();
    if (!prices) {
        return false;
    }
    return PrintForm(kCostingCard, [&](sheet::Workbook& book) {
        return FillCostingCard(database, book, cardId, byOutputs, *prices);
    });
}
