/*
 * Holds the steps that form fillers share: heading and signature lines, added data rows, frames
 * and rounded figures. Names are read anew from the first row of INF on each call. No state is
 * kept between calls, so the caller's order counts: a heading is written before it is spread, and
 * data rows are inserted before anything under them is addressed by row number.
 */
#include "printforms/form_sheet.h"

#include "common/sheet_helpers.h"
#include "common/short_name.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "platform/paper/page_fit.h"

namespace {

struct NameFields {
    const char* surname;
    const char* givenName;
    const char* patronymic;
};

NameFields FieldsOf(Signatory who) {
    switch (who) {
        case Signatory::Head:
            return {"FamDir", "ImDir", "OtchDir"};
        case Signatory::Accountant:
            return {"famB", "ImB", "OtchB"};
        case Signatory::Storekeeper:
            return {"famK", "ImK", "OtchK"};
        case Signatory::Cook:
            return {"famP", "ImP", "OtchP"};
        case Signatory::Doctor:
            return {"famMS", "ImMS", "OtchMS"};
        case Signatory::Responsible:
            return {"famMat", "ImMat", "OtchMat"};
    }
    // Reached by a value outside the enumerators, which signs as the head.
    return {"FamDir", "ImDir", "OtchDir"};
}

}  // namespace

QString InstitutionName(jet::Database& database) {
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("select Naim from INF"),
                                                jet::RecordsetType::Snapshot);
    return inf.EOF_() ? QString() : inf.value(QStringLiteral("Naim")).toString();
}

void WriteFormHeading(jet::Database& database, const sheet::Worksheet& ws, const QString& title,
                      const QString& parameters, int column) {
    if (!title.isEmpty()) {
        ws.Cells(kTitleRow, column).setCellValue(sheet::CellValue::Text(title));
    }
    // Unlike the two other lines, this one is written even when the name is empty, so it replaces
    // what the template holds there.
    ws.Cells(kInstitutionRow, column)
        .setCellValue(sheet::CellValue::Text(InstitutionName(database)));
    if (!parameters.isEmpty()) {
        ws.Cells(kParametersRow, column).setCellValue(sheet::CellValue::Text(parameters));
    }
}

void SpreadHeadingRows(const sheet::Worksheet& ws, int lastColumn) {
    for (int row : {kTitleRow, kInstitutionRow, kParametersRow}) {
        ws.Range(row, 1, row, lastColumn).Merge();
    }
}

void SpreadHeadingRowsOverFirstPage(const sheet::Worksheet& ws, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    // With 20 columns, 12 of them on the first page and columns 1 to 2 repeated, the heading goes
    // over 3 to 12. When all 20 fit, or the repeated columns reach the page's edge, it starts at
    // column 1.
    const int right = paper::LastColumnOnFirstPage(ws, lastColumn);
    // A text in a repeated column would print again, cut at its edge, on every strip.
    const int left = right < lastColumn && page.repeatColumns && page.repeatColumns->right < right
                         ? page.repeatColumns->right + 1
                         : 1;
    for (int row : {kTitleRow, kInstitutionRow, kParametersRow}) {
        // The text moves to the new left cell before the merge, since a merged range shows its
        // upper left cell.
        if (left > 1) {
            ws.Cells(row, 1).CopyTo(ws.Cells(row, left));
            ws.Cells(row, 1).ClearContents();
        }
        ws.Range(row, left, row, right).Merge();
    }
}

QString SignatoryName(jet::Database& database, Signatory who) {
    const NameFields fields = FieldsOf(who);
    jet::Recordset inf =
        database.OpenRecordset(QStringLiteral("select * from INF"), jet::RecordsetType::Snapshot);
    if (inf.EOF_()) {
        return QString();
    }
    return SignatoryShortName(inf.value(QString::fromLatin1(fields.surname)),
                              inf.value(QString::fromLatin1(fields.givenName)),
                              inf.value(QString::fromLatin1(fields.patronymic)));
}

void WriteSignatureLine(const sheet::Worksheet& ws, int row, const QString& text, int column) {
    // Measured on the sheet as filled so far, so the line is written after the table that sets its
    // width.
    const int lastColumn = ws.LastCell().column();
    if (lastColumn > column) {
        ws.Range(row, column, row, lastColumn).Merge();
    }
    sheet::Range cell = ws.Cells(row, column);
    cell.setCellValue(sheet::CellValue::Text(text));
    cell.setHorizontalAlignment(sheet::HAlign::Left);
    cell.setWrapText(true);
}

int WriteSignatures(jet::Database& database, const sheet::Worksheet& ws, int row,
                    const std::vector<std::pair<QString, Signatory>>& signatures, int column) {
    for (const auto& [role, who] : signatures) {
        WriteSignatureLine(
            ws, row, role + QStringLiteral(" ________ ") + SignatoryName(database, who), column);
        // Two signatures from row 10 stand on 10 and 12; `row` ends at 14 and 13 is returned. An
        // empty list returns the row above the first.
        row += 2;
    }
    return row - 1;
}

void ExtendDataRows(const sheet::Worksheet& ws, int row, int count) {
    // The styled row itself is the first of `count`: for row 5 and 3 rows, 6 and 7 are inserted
    // and what was at 6 moves to 8.
    if (count > 1) {
        ws.Rows(row + 1, row + count - 1).Insert();
    }
}

void FrameTable(sheet::Workbook& book, const sheet::Worksheet& ws, int top, int left, int bottom,
                int right) {
    // `SetExcelBorders` is given no range, so the table is selected first to tell it where to
    // draw.
    ws.Range(top, left, bottom, right).Select();
    SetExcelBorders(book, false);
}

double RoundFigure(double value, int decimals) {
    return jet::RoundHalfEven(value, decimals);
}

void SetRounded(sheet::Range cell, std::optional<double> value, int decimals) {
    // Zero is a value and gets printed; absence is what empties the cell.
    if (value) {
        cell.setFigure(RoundFigure(*value, decimals), decimals);
    } else if (!cell.value().isEmpty() || cell.hasFormula()) {  // clearing scans the sheet
        cell.ClearContents();
    }
}

QString FormDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
