#include "printforms/goods_movement.h"

#include <algorithm>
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
constexpr int kColumns = 7;
constexpr int kIncomeColumn = 5;
constexpr int kIssueColumn = 6;
constexpr int kBalanceColumn = 7;

const QDate kUndatedOpeningLot(1990, 1, 1);

using Key = std::pair<std::int32_t, std::int32_t>;  // product, unit

struct Lot {
    Key key;
    QDate date;
};

QString Numbered(const QString& kind, const jet::Value& number) {
    const QString text = number.toString().trimmed();
    return text.isEmpty() ? kind : kind + QStringLiteral(" № ") + text;
}

void ReadIssues(jet::Database& database, const QString& sql, std::int32_t storeId,
                GoodsMovement::Kind kind, const std::map<std::int32_t, Lot>& lots,
                std::map<Key, std::vector<std::pair<Lot, GoodsMovement>>>& issues) {
    jet::Recordset rows =
        database.OpenRecordset(sql, std::vector<jet::Value>{storeId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const auto lot = lots.find(rows.value(QStringLiteral("id_storage")).toInt());
        const jet::Value date = rows.value(QStringLiteral("d"));
        if (lot == lots.end() || date.isNull()) {
            continue;
        }
        GoodsMovement issue;
        issue.kind = kind;
        issue.date = date.toDate();
        issue.id = rows.value(QStringLiteral("id")).toInt();
        issue.quantity = rows.value(QStringLiteral("quantity")).toDouble();
        issue.document = Numbered(
            kind == GoodsMovement::Expense ? QStringLiteral("Расход") : QStringLiteral("Списание"),
            rows.value(QStringLiteral("num")));
        issue.party = kind == GoodsMovement::Expense ? QStringLiteral("Пищеблок")
                                                     : rows.value(QStringLiteral("why")).toString();
        issues[lot->second.key].emplace_back(lot->second, issue);
    }
}

struct ProductNames {
    QString name;
    QString code;
};

std::map<std::int32_t, ProductNames> ReadProducts(jet::Database& database) {
    std::map<std::int32_t, ProductNames> names;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, pname, schif from products"), jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        names[rows.value(QStringLiteral("id")).toInt()] = {
            rows.value(QStringLiteral("pname")).toString(),
            rows.value(QStringLiteral("schif")).toString()};
    }
    return names;
}

std::map<std::int32_t, QString> ReadUnits(jet::Database& database) {
    std::map<std::int32_t, QString> units;
    jet::Recordset rows = database.OpenRecordset(QStringLiteral("select id, ename from ed_izmer"),
                                                 jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        units[rows.value(QStringLiteral("id")).toInt()] =
            rows.value(QStringLiteral("ename")).toString();
    }
    return units;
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
    for (const GoodsMovement& movement : product.movements) {
        ++row;
        ws.Cells(row, 1).setValue(++number);
        ws.Cells(row, 2).setValue(movement.date);
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(movement.document));
        ws.Cells(row, 4).setCellValue(sheet::CellValue::Text(movement.party));
        if (movement.kind == GoodsMovement::Receipt) {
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
    WriteNumber(ws, row, kBalanceColumn, product.closing);
    ws.Range(row, 1, row, kColumns).font().setBold(true);
    ws.Range(first, 1, first, kColumns).font().setBold(true);
    return row;
}

}  // namespace

QString StoreName(jet::Database& database, std::int32_t storeId) {
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select name from storages where IDSS=?"),
                               std::vector<jet::Value>{storeId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(QStringLiteral("name")).toString();
}

std::vector<ProductMovements> ReadGoodsMovements(jet::Database& database, std::int32_t storeId,
                                                 const std::vector<std::int32_t>& products,
                                                 const QDate& start, const QDate& end) {
    const std::set<std::int32_t> wanted(products.begin(), products.end());
    const auto isWanted = [&](std::int32_t product) {
        return wanted.empty() || wanted.count(product) > 0;
    };
    std::map<std::int32_t, Lot> lots;
    std::map<Key, ProductMovements> byKey;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral(
            "SELECT s.id, s.id_product, s.id_ed_izmer, s.quantity, s.status, s.rddate, r.rdate, "
            "r.[№docum] AS num, r.status AS rstatus, sup.sname FROM (storage AS s LEFT JOIN "
            "receipt AS r ON s.id_receipt=r.id) LEFT JOIN supplier AS sup ON "
            "r.id_supplier=sup.id WHERE s.IDSS=?"),
        std::vector<jet::Value>{storeId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const bool opening = rows.value(QStringLiteral("status")).toInt() == -1;
        if (!opening && rows.value(QStringLiteral("rstatus")).toInt() != -1) {
            continue;
        }
        const jet::Value dated =
            rows.value(opening ? QStringLiteral("rddate") : QStringLiteral("rdate"));
        if (!opening && dated.isNull()) {
            continue;
        }
        const QDate date = dated.isNull() ? kUndatedOpeningLot : dated.toDate();
        const Key key{rows.value(QStringLiteral("id_product")).toInt(),
                      rows.value(QStringLiteral("id_ed_izmer")).toInt()};
        if (date > end || !isWanted(key.first)) {
            continue;
        }
        const double quantity = rows.value(QStringLiteral("quantity")).toDouble();
        const std::int32_t id = rows.value(QStringLiteral("id")).toInt();
        lots[id] = {key, date};
        ProductMovements& product = byKey[key];
        if (date < start) {
            product.opening += quantity;
            continue;
        }
        GoodsMovement receipt;
        receipt.kind = GoodsMovement::Receipt;
        receipt.date = date;
        receipt.id = id;
        receipt.quantity = quantity;
        receipt.document =
            opening ? QStringLiteral("Ввод остатков")
                    : Numbered(QStringLiteral("Приход"), rows.value(QStringLiteral("num")));
        receipt.party = opening ? QString() : rows.value(QStringLiteral("sname")).toString();
        product.movements.push_back(receipt);
    }

    std::map<Key, std::vector<std::pair<Lot, GoodsMovement>>> issues;
    ReadIssues(database,
               QStringLiteral(
                   "SELECT e.id, e.id_storage, e.quantity, d.ddate AS d, d.[№docum] AS num FROM "
                   "(expense AS e LEFT JOIN expence_docum AS d ON e.id_expence_docum=d.id) LEFT "
                   "JOIN storage AS s ON e.id_storage=s.id WHERE d.status=-1 AND s.IDSS=?"),
               storeId, GoodsMovement::Expense, lots, issues);
    ReadIssues(
        database,
        QStringLiteral("SELECT w.id, w.id_storage, w.quantity, w.why, d.wdate AS d, d.[№docum] AS "
                       "num FROM (spisanie_point AS w LEFT JOIN spisanie AS d ON "
                       "w.id_spisanie=d.id) LEFT JOIN storage AS s ON w.id_storage=s.id WHERE "
                       "d.status=-1 AND s.IDSS=?"),
        storeId, GoodsMovement::WriteOff, lots, issues);
    for (auto& [key, list] : issues) {
        ProductMovements& product = byKey[key];
        for (auto& [lot, issue] : list) {
            if (issue.date > end) {
                continue;
            }
            // Before the period on a lot of before the period: in the opening balance.
            if (issue.date < start && lot.date < start) {
                product.opening -= issue.quantity;
            } else {
                product.movements.push_back(issue);
            }
        }
    }

    const std::map<std::int32_t, ProductNames> names = ReadProducts(database);
    const std::map<std::int32_t, QString> units = ReadUnits(database);
    std::vector<ProductMovements> result;
    for (auto& [key, product] : byKey) {
        product.productId = key.first;
        product.unitId = key.second;
        if (const auto found = names.find(key.first); found != names.end()) {
            product.name = found->second.name;
            product.code = found->second.code;
        }
        if (const auto found = units.find(key.second); found != units.end()) {
            product.unit = found->second;
        }
        std::sort(product.movements.begin(), product.movements.end(),
                  [](const GoodsMovement& a, const GoodsMovement& b) {
                      return std::tie(a.date, a.kind, a.id) < std::tie(b.date, b.kind, b.id);
                  });
        product.closing = product.opening;
        for (const GoodsMovement& movement : product.movements) {
            product.closing +=
                movement.kind == GoodsMovement::Receipt ? movement.quantity : -movement.quantity;
        }
        result.push_back(std::move(product));
    }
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
        ReadGoodsMovements(database, storeId, products, start, end);
    if (sections.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QString store = StoreName(database, storeId);
    sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws, QString(),
                     QStringLiteral("Склад «") + store + QStringLiteral("», период с ") +
                         FormDate(start) + QStringLiteral(" по ") + FormDate(end));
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
        FrameTable(book, ws, top + 2, 1, last, kColumns);
        if (more) {
            top = last + 2;
            page.rowBreaks.push_back(top);
        }
    }
    if (sections.size() > 1) {
        // The headings belong to each section, not to every page.
        page.repeatRows.reset();
    }
    ws.setPageSetup(page);
    WriteSignatures(database, ws, last + 2,
                    {{QStringLiteral("Кладовщик"), Signatory::Storekeeper}});
    return FormFill::Saved(QStringLiteral("Журнал учета движения товаров ") + store +
                           QStringLiteral(" на ") + FormDate(end));
}
