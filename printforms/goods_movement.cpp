/*
 * Builds a store's journal of goods movement in two stages: `GoodsMovementSections` turns lots
 * into sorted sections without touching the sheet, and `FillGoodsMovementJournal` writes them one
 * under another. Lots are joined by product and unit, whatever their price, and their movements
 * become lines with text and party ready to print. The sheet starts with the pattern of one
 * section, so it is copied ahead before the current section grows by inserted rows. Positions
 * therefore follow from the row where the previous section ended.
 */
#include "printforms/goods_movement.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"

namespace {

// The template's section of one product: its name row, the unit and code row, the headings
// and the styled data row; one blank row parts two sections.
constexpr int kSectionTop = 4;
constexpr int kSectionPatternRows = 4;
constexpr int kMovementColumns = 7;
constexpr int kIncomeColumn = 5;
constexpr int kIssueColumn = 6;
constexpr int kBalanceColumn = 7;

using Key = std::pair<std::int32_t, std::int32_t>;  // product, unit

// A number made of blanks counts as none and leaves the kind alone, without a dangling sign; " 5 "
// gives "Приход № 5".
QString Numbered(const QString& kind, const QString& number) {
    const QString text = number.trimmed();
    return text.isEmpty() ? kind : kind + QStringLiteral(" № ") + text;
}

// The quantity is taken over as it is; whether it adds or takes away is decided later by
// `incoming()` from the kind. An opening line has no party.
GoodsMovement MovementLine(const LotMovements& lot, const LotMovement& movement) {
    GoodsMovement line;
    line.kind = movement.kind;
    line.date = movement.date;
    line.quantity = movement.quantity;
    switch (movement.kind) {
    case MovementKind::Opening:
        line.document = QStringLiteral("Ввод остатков");
        break;
    case MovementKind::Receipt:
        line.document = Numbered(QStringLiteral("Приход"), movement.documentNumber);
        line.party = lot.supplierName;
        break;
    case MovementKind::Expense:
        line.document = Numbered(QStringLiteral("Расход"), movement.documentNumber);
        line.party = QStringLiteral("Пищеблок");
        break;
    case MovementKind::WriteOff:
        line.document = Numbered(QStringLiteral("Списание"), movement.documentNumber);
        line.party = movement.reason;
        break;
    }
    return line;
}

std::vector<LotMovements> ReadLots(jet::Database& database, std::int32_t storeId,
                                   const std::vector<std::int32_t>& products, const QDate& start,
                                   const QDate& end) {
    // No products listed means the whole store, not an empty journal.
    if (products.empty()) {
        return ReadStoreMovements(database, {start, end, storeId, {}});
    }
    std::vector<LotMovements> lots;
    // The set drops repeats: 7, 3, 7 reads products 3 and 7 once each. A lot read twice would
    // double its balances and lines.
    for (const std::int32_t product : std::set<std::int32_t>(products.begin(), products.end())) {
        std::vector<LotMovements> more = ReadStoreMovements(database, {start, end, storeId, product});
        std::move(more.begin(), more.end(), std::back_inserter(lots));
    }
    return lots;
}

void WriteNumber(const sheet::Worksheet& ws, int row, int column, double value) {
    SetRounded(ws.Cells(row, column), value, kKilogramDecimals);
}

// Writes one section from `top`; returns its last row.
int WriteSection(const sheet::Worksheet& ws, int top, const ProductMovements& product,
                 const QDate& start) {
    ws.Cells(top, 3).setCellValue(sheet::CellValue::Text(product.name));
    ws.Cells(top + 1, 3).setCellValue(sheet::CellValue::Text(product.unit));
    ws.Cells(top + 1, 5).setCellValue(sheet::CellValue::Text(product.code));
    // Three rows stand above: name, unit with code, and headings. The 2 added to the movements are
    // the opening balance and the totals, so a section at row 4 with 3 movements fills rows 7 to
    // 11.
    const int first = top + 3;
    ExtendDataRows(ws, first, static_cast<int>(product.movements.size()) + 2);
    ws.Cells(first, 2).setValue(start);
    ws.Cells(first, 3).setCellValue(
        sheet::CellValue::Text(QStringLiteral("Остаток на ") + FormDate(start)));
    WriteNumber(ws, first, kBalanceColumn, product.opening);
    double balance = product.opening;
    double income = 0;
    double issued = 0;
    int row = first;
    int number = 0;
    // `row` goes up before writing, as `first` already holds the opening balance; without
    // movements the totals land right under it.
    for (const GoodsMovement& movement : product.movements) {
        ++row;
        ws.Cells(row, 1).setValue(++number);
        ws.Cells(row, 2).setValue(movement.date);
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(movement.document));
        ws.Cells(row, 4).setCellValue(sheet::CellValue::Text(movement.party));
        if (movement.incoming()) {
            balance += movement.quantity;
            income += movement.quantity;
            WriteNumber(ws, row, kIncomeColumn, movement.quantity);
        } else {
            balance -= movement.quantity;
            issued += movement.quantity;
            WriteNumber(ws, row, kIssueColumn, movement.quantity);
        }
        WriteNumber(ws, row, kBalanceColumn, balance);
    }
    ++row;
    ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(QStringLiteral("Итого за период")));
    WriteNumber(ws, row, kIncomeColumn, income);
    WriteNumber(ws, row, kIssueColumn, issued);
    // Taken from the lots' own closing balances, while the lines above show the running `balance`;
    // the two agree as long as a lot closes at its opening plus its movements.
    WriteNumber(ws, row, kBalanceColumn, product.closing);
    ws.Range(row, 1, row, kMovementColumns).font().setBold(true);
    // The opening row turns bold this late because inserted rows take its look: done before
    // `ExtendDataRows`, it would make the movements bold too.
    ws.Range(first, 1, first, kMovementColumns).font().setBold(true);
    return row;
}

}  // namespace

QString StoreName(jet::Database& database, std::int32_t storeId) {
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select name from storages where IDSS=?"),
                               std::vector<jet::Value>{storeId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(QStringLiteral("name")).toString();
}

std::vector<ProductMovements> GoodsMovementSections(jet::Database& database,
                                                    std::int32_t storeId,
                                                    const std::vector<std::int32_t>& products,
                                                    const QDate& start, const QDate& end) {
    std::map<Key, ProductMovements> byKey;
    std::map<Key, std::vector<std::pair<const LotMovements*, const LotMovement*>>> lines;
    // `lines` keeps pointers into this list, so it must stay as it is until the movements are
    // turned into text below.
    const std::vector<LotMovements> lots = ReadLots(database, storeId, products, start, end);
    for (const LotMovements& lot : lots) {
        const Key key{lot.productId, lot.unitId};
        ProductMovements& product = byKey[key];
        product.productId = lot.productId;
        product.unitId = lot.unitId;
        product.name = lot.productName;
        product.unit = lot.unitName;
        product.code = lot.productCode;
        // A new key starts from zero, so balances of lots with the same product and unit add up: 4
        // and 6 open at 10.
        product.opening += lot.openingBalance;
        product.closing += lot.closingBalance();
        for (const LotMovement& movement : lot.movements) {
            lines[key].emplace_back(&lot, &movement);
        }
    }
    // Keys without movements are missing here; their products stay in `byKey` with balances alone.
    for (auto& [key, list] : lines) {
        // Document and line ids settle the order of movements that share a date and kind, which
        // `std::sort` would otherwise leave open.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return std::tuple(a.second->date, a.second->kind, a.second->documentId,
                              a.second->lineId) < std::tuple(b.second->date, b.second->kind,
                                                             b.second->documentId,
                                                             b.second->lineId);
        });
        std::vector<GoodsMovement>& movements = byKey[key].movements;
        for (const auto& [lot, movement] : list) {
            movements.push_back(MovementLine(*lot, *movement));
        }
    }
    std::vector<ProductMovements> result;
    for (auto& [key, product] : byKey) {
        result.push_back(std::move(product));
    }
    // The map is ordered by ids, the journal by name; ids part products alike in name and unit.
    std::sort(result.begin(), result.end(),
              [](const ProductMovements& a, const ProductMovements& b) {
                  return std::tie(a.name, a.unit, a.productId, a.unitId) <
                         std::tie(b.name, b.unit, b.productId, b.unitId);
              });
    return result;
}

FormFill FillGoodsMovementJournal(jet::Database& database, sheet::Workbook& book,
                                  std::int32_t storeId, const std::vector<std::int32_t>& products,
                                  const QDate& start, const QDate& end) {
    const std::vector<ProductMovements> sections =
        GoodsMovementSections(database, storeId, products, start, end);
    if (sections.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QString store = StoreName(database, storeId);
    sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws, QString(),
                     QStringLiteral("Склад «") + store + QStringLiteral("», период с ") +
                         FormDate(start) + QStringLiteral(" по ") + FormDate(end));
    // Breaks gather in this copy and reach the sheet with `setPageSetup` after the loop.
    sheet::PageSetup page = ws.pageSetup();
    int top = kSectionTop;
    int last = top;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const bool more = i + 1 < sections.size();
        if (more) {
            // The next section's pattern, copied before this one grows.
            ws.Rows(top, top + kSectionPatternRows - 1)
                .CopyTo(ws.Cells(top + kSectionPatternRows + 1, 1));
        }
        last = WriteSection(ws, top, sections[i], start);
        // The frame begins at the headings; the name and unit rows stay outside.
        FrameTable(book, ws, top + 2, 1, last, kMovementColumns);
        if (more) {
            // With the first section at 4, the copy lands at 9, one blank row after rows 4 to 7. 3
            // movements insert 4 rows and move it to 13, which is `last` + 2, as the section ends
            // at 11.
            top = last + 2;
            page.rowBreaks.push_back(top);
        }
    }
    // A single section keeps the rows the template repeats.
    if (sections.size() > 1) {
        // The headings belong to each section, not to every page.
        page.repeatRows.reset();
    }
    ws.setPageSetup(page);
    // Written after the loop, once `last` is the end of the final section; one blank row parts the
    // two.
    WriteSignatures(database, ws, last + 2,
                    {{QStringLiteral("Кладовщик"), Signatory::Storekeeper}});
    return FormFill::Saved(QStringLiteral("Журнал учета движения товаров ") + store +
                           QStringLiteral(" на ") + FormDate(end));
}
