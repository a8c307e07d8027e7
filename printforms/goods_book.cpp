/*
 * Writes a store's book of goods, one section per run of lots alike in product, unit and price.
 * Lots are first gathered into sections and empty ones dropped; then the start rows are computed
 * and the template's section is copied to them; last, the sections are filled from top to bottom.
 * Nothing is inserted while filling, so the sizes reckoned for the start rows must match the rows
 * written later. Page breaks collect in one page setup, applied after the loop.
 */
#include "printforms/goods_book.h"

#include <algorithm>
#include <tuple>

#include "printforms/form_sheet.h"
#include "printforms/okud_header.h"
#include "printforms/report_rows.h"
#include "printforms/stock_lines.h"

namespace {

// The template's section: the name row, the unit, price and code row, the headings and the
// styled line row.
constexpr int kSection = 9, kHeadingsOffset = 2, kLinesOffset = 3, kLast = 7;

// Carries its party along because sorting mixes the movements of several lots, after which the lot
// is no longer at hand.
struct Entry {
    LotMovement movement;
    QString party;
};

// `first` points at the section's first lot in the list read by `FillGoodsBook`, which must stay
// unchanged while the sections are in use.
struct Section {
    const LotMovements* first = nullptr;
    double opening = 0;
    std::vector<Entry> entries;
};

QString DocumentText(const LotMovement& movement) {
    switch (movement.kind) {
        case MovementKind::Opening:
            return QStringLiteral("Ввод остатков");
        case MovementKind::Receipt:
            return QStringLiteral("Приход № ") + movement.documentNumber;
        case MovementKind::Expense:
            return QStringLiteral("Расход № ") + movement.documentNumber;
        case MovementKind::WriteOff:
            return QStringLiteral("Списание № ") + movement.documentNumber;
    }
    return {};
}

QString PartyOf(const LotMovements& lot, const LotMovement& movement) {
    switch (movement.kind) {
        case MovementKind::Opening:
            return QString();
        case MovementKind::Receipt:
            return lot.supplierName;
        case MovementKind::Expense:
            return QStringLiteral("Пищеблок");
        case MovementKind::WriteOff:
            return QStringLiteral("Списание");
    }
    return {};
}

}  // namespace

int FillGoodsBook(jet::Database& database, sheet::Workbook& book, sheet::Worksheet ws,
                  const QDate& start, const QDate& end, std::int32_t storeId,
                  std::optional<std::int32_t> productId) {
    const std::vector<LotMovements> lots =
        ReadStoreMovements(database, {start, end, storeId, productId});
    std::vector<Section> sections;
    for (const LotMovements& lot : lots) {
        // A lot is compared with the latest section alone, so lots alike in all three must follow
        // one another to share a section.
        const bool same = !sections.empty() && sections.back().first->productId == lot.productId &&
                          sections.back().first->unitId == lot.unitId &&
                          sections.back().first->cost == lot.cost;
        if (!same) {
            sections.push_back({&lot, 0, {}});
        }
        Section& section = sections.back();
        section.opening += lot.openingBalance;
        for (const LotMovement& movement : lot.movements) {
            section.entries.push_back({movement, PartyOf(lot, movement)});
        }
    }
    // A section that opens at zero but has movements stays.
    std::erase_if(sections, [](const Section& s) { return s.opening == 0 && s.entries.empty(); });
    if (sections.empty()) {
        return 0;
    }
    // Where each section starts: its three rows of heads, its lines (the opening balance, the
    // movements, the totals) and a blank row.
    std::vector<int> starts;
    int row = kSection;
    for (const Section& section : sections) {
        starts.push_back(row);
        // A section at row 9 with 2 entries takes 3 + 2 + 2 + 1 = 8 rows, so the next starts at
        // 17.
        row += kLinesOffset + static_cast<int>(section.entries.size()) + 2 + 1;
    }
    // Copied before any filling, while rows 9 to 12 still hold the bare template.
    for (std::size_t i = 1; i < sections.size(); ++i) {
        ws.Rows(kSection, kSection + kLinesOffset).CopyTo(ws.Rows(starts[i], starts[i]));
    }
    sheet::PageSetup page = ws.pageSetup();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        Section& section = sections[i];
        // The running balance depends on this order. Entries equal in date, kind and document keep
        // the order in which they were gathered.
        std::stable_sort(
            section.entries.begin(), section.entries.end(), [](const Entry& a, const Entry& b) {
                return std::tuple(a.movement.date, int(a.movement.kind), a.movement.documentId) <
                       std::tuple(b.movement.date, int(b.movement.kind), b.movement.documentId);
            });
        const LotMovements& lot = *section.first;
        const int top = starts[i];
        ws.Cells(top, 2).setCellValue(sheet::CellValue::Text(lot.productName));
        ws.Cells(top + 1, 2).setCellValue(sheet::CellValue::Text(lot.unitName));
        ws.Cells(top + 1, 4).setFigure(PrintedMoney(lot.cost), kMoneyDecimals);
        ws.Cells(top + 1, 6).setCellValue(sheet::CellValue::Text(lot.productCode));
        const int first = top + kLinesOffset;
        const int count = static_cast<int>(section.entries.size()) + 2;
        // The opening and totals rows account for the 2 added to the entries: 2 entries need 4
        // lines, 3 of them copies.
        for (int r = 1; r < count; ++r) {
            ws.Rows(first).CopyTo(ws.Rows(first + r, first + r));
        }
        double balance = section.opening, received = 0, issued = 0;
        // The type held by the cell picks the way of writing; one that holds none of the three
        // leaves the sheet's cell as it is.
        const auto put = [&](int r, int column, const ReportCell& cell) {
            if (const auto* text = std::get_if<QString>(&cell)) {
                ws.Cells(r, column).setCellValue(sheet::CellValue::Text(*text));
            } else if (const auto* number = std::get_if<double>(&cell)) {
                ws.Cells(r, column).setFigure(*number, kKilogramDecimals);
            } else if (const auto* date = std::get_if<QDate>(&cell)) {
                ws.Cells(r, column).setValue(*date);
            }
        };
        put(first, 3, QStringLiteral("Остаток на ") + FormDate(start));
        put(first, 6, PrintedQuantity(balance));
        int r = first + 1;
        for (const Entry& entry : section.entries) {
            const bool arrives = entry.movement.kind == MovementKind::Receipt ||
                                 entry.movement.kind == MovementKind::Opening;
            (arrives ? received : issued) += entry.movement.quantity;
            // The sums use the quantities as read, not their printed form, so differences made by
            // printing do not add up. Opening 10, receipt 5 and expense 3 give balances of 15 and
            // 12.
            balance += arrives ? entry.movement.quantity : -entry.movement.quantity;
            put(r, 1, entry.movement.date);
            put(r, 2, DocumentText(entry.movement));
            put(r, 3, entry.party);
            put(r, arrives ? 4 : 5, PrintedQuantity(entry.movement.quantity));
            put(r, 6, PrintedQuantity(balance));
            ++r;
        }
        put(r, 3, QStringLiteral("Итого за период"));
        put(r, 4, PrintedQuantity(received));
        put(r, 5, PrintedQuantity(issued));
        put(r, 6, PrintedQuantity(balance));
        ws.Range(r, 1, r, kLast).font().setBold(true);
        FrameTable(book, ws, top + kHeadingsOffset, 1, r, kLast);
        if (i > 0) {
            page.rowBreaks.push_back(top);
        }
    }
    ws.setPageSetup(page);
    FillOkudHead(database, ws, 2, kLast, end);
    // The row after the last totals: a section at 17 with 1 entry has its totals on 22 and gives
    // 23.
    return starts.back() + kLinesOffset + static_cast<int>(sections.back().entries.size()) + 2;
}
