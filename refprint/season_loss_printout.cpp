#include "refprint/season_loss_printout.h"

#include "common/sheet_helpers.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr int kFirstLine = 5;

// "dd.mm" of a day and a month counted from 0.
QString DayText(const jet::Value& day, const jet::Value& month) {
    return QStringLiteral("%1.%2")
        .arg(day.toInt(), 2, 10, QLatin1Char('0'))
        .arg(month.toInt() + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace

int FillSeasonLossTable(jet::Database& database, sheet::Workbook& book,
                        std::optional<std::int32_t> product) {
    sheet::Worksheet ws = book.ActiveSheet();
    const QString columns = QStringLiteral(
        "select s.day_n, s.mes_n, s.day_o, s.mes_o, s.proz, p.pname from sezon as s, products as "
        "p where s.id_product=p.id");
    jet::Recordset rows =
        product ? database.OpenRecordset(
                      columns + QStringLiteral(" and s.id_product=? order by s.idSEZ"), {*product},
                      jet::RecordsetType::Snapshot)
                : database.OpenRecordset(columns + QStringLiteral(" order by p.pname, s.idSEZ"),
                                         jet::RecordsetType::Snapshot);
    int i = -1;
    QString previous;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++i;
        const QString name = rows.value(QStringLiteral("pname")).toString();
        if (!product && name != previous) {
            ws.Range(i + kFirstLine, 1, i + kFirstLine, 4).Merge();
            sheet::Range heading = ws.Cells(i + kFirstLine, 1);
            heading.setCellValue(sheet::CellValue::Text(name));
            heading.font().setBold(true);
            previous = name;
            ++i;
        }
        const int r = i + kFirstLine;
        ws.Cells(r, 1).setValue(product ? i + 1 : i);
        ws.Cells(r, 2).setCellValue(sheet::CellValue::Text(
            DayText(rows.value(QStringLiteral("day_n")), rows.value(QStringLiteral("mes_n")))));
        ws.Cells(r, 3).setCellValue(sheet::CellValue::Text(
            DayText(rows.value(QStringLiteral("day_o")), rows.value(QStringLiteral("mes_o")))));
        const jet::Value percent = rows.value(QStringLiteral("proz"));
        if (!percent.isNull()) {
            ws.Cells(r, 4).setFigure(percent.toDouble(), 0);
        }
    }
    if (i >= 1) {
        ws.Range(kFirstLine, 1, i + kFirstLine, 4).Select();
        SetExcelBorders(book, false);
    }
    ws.Cells(1, 1).Select();
    return i + 1;
}

void WriteSeasonLossHeader(sheet::Worksheet& ws, const QString& productLine) {
    if (!productLine.isEmpty()) {
        ws.Cells(2, 1).setCellValue(sheet::CellValue::Text(productLine));
        ws.Range(2, 1, 2, 4).Merge();
    }
    sheet::Range title = ws.Cells(1, 1);
    title.setValue(QStringLiteral("Сезонные проценты потерь"));
    title.font().setBold(true);
    title.font().setSize(14);
    ws.Range(1, 1, 1, 4).Merge();
}
