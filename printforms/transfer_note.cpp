/*
 * Offers the approved expense documents for choice and fills a transfer note for one of them.
 * FillTransferNote merges the document's expense records into printed lines while collecting the
 * stores they came from, then turns the lines into numbered rows with a total. The sheet is
 * touched only after that, so a document without lines returns 0 and leaves it as it was.
 * Otherwise the result is the row after the table.
 */
#include "printforms/transfer_note.h"

#include <QStringList>
#include <map>
#include <tuple>

#include "common/figure_text.h"
#include "printforms/okud_header.h"
#include "printforms/report_rows.h"

namespace {

// The heading row, the first data row and the last column of the table; each report row therefore
// holds seven cells.
constexpr int kNoteHead = 13, kNoteData = 14, kNoteLast = 7;

}  // namespace

std::vector<ChoiceListItem> ApprovedExpenseDocuments(jet::Database& database) {
    std::vector<ChoiceListItem> items;
    // Newest first, with the id settling the order of documents of one day.
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT id, [№docum] AS num, ddate FROM expence_docum WHERE status = -1 "
                       "ORDER BY ddate DESC, id DESC"),
        jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        items.push_back(
            {QStringLiteral("№") + rs[QStringLiteral("num")].toString() + QStringLiteral(" от ") +
                 rs[QStringLiteral("ddate")].toDate().toString(QStringLiteral("dd.MM.yyyy")),
             rs[QStringLiteral("id")].toInt()});
    }
    return items;
}

int FillTransferNote(jet::Database& database, sheet::Worksheet ws, sheet::Workbook& book,
                     std::int32_t expenseDocumentId) {
    struct Line {
        QString name, code, unit;
        double price = 0, quantity = 0;
    };
    // By name, unit and price.
    std::map<std::tuple<QString, QString, double, std::int32_t>, Line> lines;
    QStringList stores;
    // The inner join drops expense records whose storage record is gone, while the left joins keep
    // a line that lacks its product, unit or store.
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral(
            "SELECT p.pname, p.schif, e.ename, s.cost, s.id_product, x.quantity, st.name AS store "
            "FROM (((expense AS x INNER JOIN storage AS s ON s.id = x.id_storage) "
            "LEFT JOIN products AS p ON p.id = s.id_product) "
            "LEFT JOIN ed_izmer AS e ON e.id = s.id_ed_izmer) "
            "LEFT JOIN storages AS st ON st.IDSS = s.idss "
            "WHERE x.id_expence_docum = ?"),
        {jet::Value(expenseDocumentId)}, jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = rs[QStringLiteral("pname")].toString();
        const QString unit = rs[QStringLiteral("ename")].toString();
        const double price = rs[QStringLiteral("cost")].toDouble();
        // The product id in the key keeps apart different products that share a name, unit and
        // price; the lower-case name makes the order ignore case.
        Line& line = lines[{name.toLower(), unit, price, rs[QStringLiteral("id_product")].toInt()}];
        line.name = name;
        line.code = rs[QStringLiteral("schif")].toString();
        line.unit = unit;
        line.price = price;
        // Two records of one product at 10.5 with quantities 2 and 3 become one line of 5, with
        // the sum 52.5.
        line.quantity += rs[QStringLiteral("quantity")].toDouble();
        const QString store = rs[QStringLiteral("store")].toString();
        // Each store is named once, in the order the records first bring it.
        if (!stores.contains(store)) {
            stores << store;
        }
    }
    if (lines.empty()) {
        return 0;
    }
    std::vector<ReportRow> rows;
    KopeckTotal total;
    for (const auto& [key, line] : lines) {
        const double sum = line.quantity * line.price;
        // The row number is the count of rows so far plus one. Adding the sum here also feeds the
        // total, so the total is read only after the loop.
        rows.push_back({double(rows.size() + 1), line.name, line.code, line.unit,
                        PrintedQuantity(line.quantity), PrintedMoney(line.price), total.Add(sum)});
    }
    // Cells count from 0 and the table starts in column 1, so cell 1 is the name column and cell 6
    // the sum column.
    ReportRow totalRow(kNoteLast);
    totalRow[1] = QStringLiteral("Итого");
    totalRow[6] = total.value();
    rows.push_back(std::move(totalRow));

    jet::Recordset document = database.OpenRecordset(
        QStringLiteral("SELECT [№docum] AS num, ddate FROM expence_docum WHERE id = ?"),
        {jet::Value(expenseDocumentId)}, jet::RecordsetType::Snapshot);
    const QDate date = document[QStringLiteral("ddate")].toDate();
    FillOkudHead(database, ws, 3, kNoteLast, date);
    ws.Cells(8, 1).setValue(QStringLiteral("НАКЛАДНАЯ № ") +
                            document[QStringLiteral("num")].toString());
    ws.Cells(9, 3).setValue(date);
    ws.Cells(10, 1).setValue(QStringLiteral("Отправитель: склад «") +
                             stores.join(QStringLiteral("», «")) + QStringLiteral("»"));
    const int end = WriteReportRows(book, ws, kNoteHead, kNoteData, 1, kNoteLast, rows);
    // The total was pushed last, so it stands in the row just before the end.
    ws.Range(end - 1, 1, end - 1, kNoteLast).font().setBold(true);
    return end;
}
