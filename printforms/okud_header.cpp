#include "printforms/okud_header.h"

#include <algorithm>

#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "printforms/form_sheet.h"

namespace {

constexpr int kHeadBottom = 8;

// Re-merges `row` of the head from `left` to `right`.
void MergeHeadRow(sheet::Worksheet ws, int row, int left, int right) {
    if (right > left) {
        ws.Range(row, left, row, right).Merge();
    }
}

}  // namespace

void FillOkudHead(jet::Database& database, sheet::Worksheet ws, int valueColumn, int codeColumn,
                  const QDate& date) {
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("SELECT struktur, okpo FROM INF"),
                                                jet::RecordsetType::Snapshot);
    const auto text = [](const QString& value) { return sheet::CellValue::Text(value); };
    ws.Cells(5, valueColumn).setCellValue(text(InstitutionName(database)));
    // The materially responsible person: the responsible executor, or where the organisation
    // card names none, its storekeeper.
    QString responsible = SignatoryName(database, Signatory::Responsible);
    if (responsible.trimmed().isEmpty()) {
        responsible = SignatoryName(database, Signatory::Storekeeper);
    }
    ws.Cells(7, valueColumn).setCellValue(text(responsible));
    if (!inf.EOF_()) {
        ws.Cells(6, valueColumn).setCellValue(text(inf[QStringLiteral("struktur")].toString()));
        ws.Cells(7, codeColumn).setCellValue(text(inf[QStringLiteral("okpo")].toString()));
    }
    ws.Cells(6, codeColumn).setValue(date);
}

int KeepOkudHeadOnFirstPage(sheet::Worksheet ws, int codeColumn, int lastColumn) {
    const sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1 || !page.repeatColumns) {
        return 1;
    }
    const int shift = page.repeatColumns->right;
    if (!ws.Range(1, 1, kHeadBottom, shift).Insert()) {
        return 1;
    }
    const int left = 1 + shift;
    const int codes = codeColumn + shift;
    // The labels, one column for the values, the codes' labels and the codes.
    const int narrowest = left + 3;
    const int pull = codes - std::max(paper::LastColumnOnFirstPage(ws, lastColumn), narrowest);
    if (pull <= 0) {
        return left;
    }
    // The codes' labels and the codes box (rows 4 to 7) move left by `pull` over the gap before
    // them, the values ending right before; the columns they leave in the head's other rows take
    // plain empty cells from past the sheet's last column, which also ends the merged rows there.
    // Where the gap is not empty the head stays as written.
    const int labels = codes - 1;
    if (!paper::MoveBlockLeft(ws, {4, labels, 7, codes}, pull)) {
        return left;
    }
    // Next to the values, a label no longer runs into the gap: its column takes its width (the
    // slack of the first page's width holds the few pixels more).
    paper::WidenToContent(ws.Range(5, labels - pull, 7, labels - pull));
    const int blank = std::max(ws.LastCell().column(), codes) + 1;
    ws.Range(1, blank, kHeadBottom, blank + pull - 1).CopyTo(ws.Cells(1, codes - pull + 1));
    for (int row : {kTitleRow, kInstitutionRow, kParametersRow, kHeadBottom}) {
        MergeHeadRow(ws, row, left, codes - pull);
    }
    for (int row = 5; row <= 7; ++row) {
        MergeHeadRow(ws, row, left + 1, std::min(codes - 3, labels - pull - 1));
    }
    return left;
}
