/*
 * Prints the vitaminisation records of a range of days into an open workbook. The query result is
 * first read whole into memory, so an empty period is refused before the sheet is touched and the
 * table can be stretched to its full length in one step. Heading, data rows, frame and signatures
 * then follow from top to bottom, and one running row number ties the last two to the end of the
 * data.
 */
#include "printforms/vitamin_journal.h"

#include <vector>

#include "calc/sql_values.h"
#include "platform/jet/recordset.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"

namespace {

// The row above this one belongs to the table too: the frame starts at kJournalDataRow - 1, which
// is row 4.
constexpr int kJournalDataRow = 5;
constexpr int kJournalColumns = 8;

QString TimeText(const jet::Value& value) {
    return value.isNull() ? QString() : value.toDateTime().time().toString(QStringLiteral("hh:mm"));
}

}  // namespace

// id_vitamin refers to products when PRO is -1 and to vitamin otherwise, so both tables are joined
// and iif picks the name. The left joins keep a record whose product, vitamin or dish is not
// found. SqlUpToEndOf supplies the comparison operator along with the bound, so the text before it
// ends in the bare column name.
FormFill FillVitaminJournal(jet::Database& database, sheet::Workbook& book, const QDate& start,
                            const QDate& end) {
    // A product as the preparation (PRO) or a vitamin.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT v.vdate, v.time1, v.time2, v.notes, v.quantity_eatings, v.qv, "
                       "iif(v.PRO=-1, p.pname, vt.vname) AS preparation, c.cname FROM "
                       "((vitamin_report AS v LEFT JOIN products AS p ON v.id_vitamin=p.id) LEFT "
                       "JOIN vitamin AS vt ON v.id_vitamin=vt.id) LEFT JOIN card_recipes AS c ON "
                       "v.id_cards_recipes=c.id WHERE v.vdate>=") +
            SqlDate(start) + QStringLiteral(" AND v.vdate") + SqlUpToEndOf(end) +
            QStringLiteral(" ORDER BY v.vdate, v.time1, v.id"),
        jet::RecordsetType::Snapshot);
    struct Row {
        QDate date;
        QString preparation;
        QString dish;
        jet::Value eaters;
        jet::Value quantity;
        QString added;
        QString taken;
        QString note;
    };
    std::vector<Row> lines;
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(QStringLiteral("vdate")).toDate(),
                         rows.value(QStringLiteral("preparation")).toString(),
                         rows.value(QStringLiteral("cname")).toString(),
                         rows.value(QStringLiteral("quantity_eatings")),
                         rows.value(QStringLiteral("qv")),
                         TimeText(rows.value(QStringLiteral("time1"))),
                         TimeText(rows.value(QStringLiteral("time2"))),
                         rows.value(QStringLiteral("notes")).toString()});
    }
    if (lines.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    const QString period =
        QStringLiteral("с ") + FormDate(start) + QStringLiteral(" по ") + FormDate(end);
    const sheet::Worksheet ws = book.ActiveSheet();
    WriteFormHeading(database, ws, QString(), period);
    ExtendDataRows(ws, kJournalDataRow, static_cast<int>(lines.size()));
    int row = kJournalDataRow;
    for (const Row& line : lines) {
        ws.Cells(row, 1).setValue(line.date);
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(line.preparation));
        ws.Cells(row, 3).setCellValue(sheet::CellValue::Text(line.dish));
        // A null figure leaves its cell unwritten, so that missing data does not print as 0.
        if (!line.eaters.isNull()) {
            ws.Cells(row, 4).setValue(line.eaters.toDouble());
        }
        if (!line.quantity.isNull()) {
            SetRounded(ws.Cells(row, 5), line.quantity.toDouble(), kNutrientDecimals);
        }
        ws.Cells(row, 6).setCellValue(sheet::CellValue::Text(line.added));
        ws.Cells(row, 7).setCellValue(sheet::CellValue::Text(line.taken));
        ws.Cells(row, 8).setCellValue(sheet::CellValue::Text(line.note));
        ++row;
    }
    // With 3 lines the data takes rows 5 to 7 and row ends at 8: the frame covers rows 4 to 7, and
    // the signatures get row 9.
    FrameTable(book, ws, kJournalDataRow - 1, 1, row - 1, kJournalColumns);
    WriteSignatures(database, ws, row + 1,
                    {{QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}});
    return FormFill::Saved(kVitaminJournal + QLatin1Char(' ') + period);
}
