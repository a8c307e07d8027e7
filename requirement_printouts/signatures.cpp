/*
 * Writes the signature block of a requirement printout and rearranges it to suit the printed
 * pages. PutSignatures lays out two groups at fixed columns, three signatories in B:M and two in
 * O:Z, over ten rows. StackSignatureGroups and EndWithSignatures move cells that are already
 * written, so the block must be put first, and `shift` must tell how many columns it has moved
 * since. EndWithSignatures tries one place after another, switching the groups between side by
 * side and stacked, and answers how many rows the block ends up taking.
 */
#include "requirement_printouts/signatures.h"

#include <algorithm>

#include "common/short_name.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"
#include "platform/paper/block_mover.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_settings.h"

namespace {

using sheet::HAlign;
using sheet::VAlign;

// Columns of the block.
constexpr int kB = 2, kD = 4, kE = 5, kF = 6, kH = 8, kI = 9, kJ = 10, kM = 13;
// Each column of the right group lies 13 past its counterpart on the left (B and O, E and R, M and
// Z), so the right group keeps its layout when it is moved under the left one.
constexpr int kO = 15, kQ = 17, kR = 18, kS = 19, kU = 21, kV = 22, kW = 23, kZ = 26;

// The caption is printed as it stands; the other three fields are names of INF columns, not parts
// of a person's name.
struct Signatory {
    const char* caption;
    const char* surname;
    const char* givenName;
    const char* patronymic;
};

// The left group (top rows R, R+3, R+6), then the right group beside the first two.
constexpr Signatory kSignatories[] = {
    {"Бухгалтер", "famb", "imb", "otchb"},
    {"Врач (диетсестра)", "famms", "imms", "otchms"},
    {"Ответственный исполнитель", "fammat", "immat", "otchmat"},
    {"Повар", "famP", "imp", "otchp"},
    {"Кладовщик", "famk", "imk", "otchk"},
};
// Entries below this index belong to the left group; the cook and the storekeeper follow at 3 and
// 4.
constexpr int kLeftCount = 3;

// The short names in the order of kSignatories; empty when INF cannot be read.
std::vector<QString> SignatoryNames(jet::Database& database) {
    // Sized before anything is read, so PutSignatures can index all five names even when INF has
    // no row or reading it fails.
    std::vector<QString> names(std::size(kSignatories));
    SkipAndLogErrors([&] {
        jet::Recordset inf = database.OpenRecordset(QStringLiteral("select * from INF"));
        if (inf.EOF_()) {
            return;
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            const Signatory& person = kSignatories[k];
            names[k] =
                ShortName(inf[QLatin1String(person.surname)], inf[QLatin1String(person.givenName)],
                          inf[QLatin1String(person.patronymic)]);
        }
    });
    return names;
}

// A place to sign or a name: underlined, no diagonals.
void Underline(sheet::Range range) {
    range.Borders(sheet::BorderIndex::DiagonalDown).setLineStyle(sheet::LineStyle::None);
    range.Borders(sheet::BorderIndex::DiagonalUp).setLineStyle(sheet::LineStyle::None);
    sheet::Border bottom = range.Borders(sheet::BorderIndex::EdgeBottom);
    bottom.setLineStyle(sheet::LineStyle::Continuous);
    bottom.setWeight(sheet::BorderWeight::Thin);
    bottom.setColorIndex(sheet::kAutomaticColorIndex);
}

void Caption(const sheet::Worksheet& ws, int top, int left, int bottom, int right, const char* text,
             const QString& size) {
    sheet::Range area = ws.Range(top, left, bottom, right);
    area.Merge();
    area.setWrapText(true);
    area.font().setSize(size);
    ws.Cells(top, left).setValue(text);
}

void Name(const sheet::Worksheet& ws, int top, int left, int bottom, int right, const QString& name,
          const QString& size) {
    sheet::Range area = ws.Range(top, left, bottom, right);
    area.Merge();
    ws.Cells(top, left).setValue(name);
    area.font().setSize(size);
    area.setHorizontalAlignment(HAlign::Left);
    area.setVerticalAlignment(VAlign::Bottom);
    Underline(area);
}

void SmallCaptions(const sheet::Worksheet& ws, int row, int signLeft, int nameColumn,
                   const QString& size) {
    sheet::Range sign = ws.Range(row, signLeft, row, signLeft + 1);
    sign.setWrapText(false);
    sign.Merge();
    ws.Cells(row, signLeft).setValue("(подпись)");
    sign.font().setSize(size);
    // This caption is not merged: with wrapping off, its text can run on over the empty cells to
    // the right.
    sheet::Range name = ws.Cells(row, nameColumn);
    name.setWrapText(false);
    name.setValue("(расшифровка подписи)");
    name.font().setSize(size);
}

// The right group's rows: two signatories, each with a row of small captions.
constexpr int kRightRows = 6;

// Puts the right group, stacked under the left one, back beside it as PutSignatures wrote it.
void UnstackSignatureGroups(sheet::Worksheet ws, int firstRow, int shift) {
    // The stacked right group starts one blank row below the left group's ten rows. With firstRow
    // 40 it takes rows 51 to 56, and goes back to rows 40 to 45.
    const int top = firstRow + kSignatureRows + 1;
    paper::MoveBlock(ws, {top, kB + shift, top + kRightRows - 1, kB + shift + kZ - kO}, firstRow,
                     kO + shift);
}

}  // namespace

QString ShortName(const jet::Value& surname, const jet::Value& givenName,
                  const jet::Value& patronymic) {
    return SignatoryShortName(surname, givenName, patronymic, QString());
}

void PutSignatures(jet::Database& database, sheet::Workbook& workbook, int firstRow) {
    const sheet::Worksheet ws = workbook.ActiveSheet();
    const QString size = GeneralFontSize();
    const int r = firstRow;
    // The alignment goes on every cell of both caption columns before the lower captions
    // are merged, so the merged areas take it from their first cells.
    Caption(ws, r, kB, r + 1, kD, kSignatories[0].caption, size);
    for (int left : {kB, kO}) {
        sheet::Range column = ws.Range(r, left, r + 6, left + 2);
        column.setHorizontalAlignment(HAlign::Right);
        column.setVerticalAlignment(VAlign::Bottom);
    }
    Caption(ws, r + 3, kB, r + 4, kD, kSignatories[1].caption, size);
    Caption(ws, r + 6, kB, r + 8, kD, kSignatories[2].caption, size);
    Caption(ws, r, kO, r + 1, kQ, kSignatories[3].caption, size);
    Caption(ws, r + 3, kO, r + 4, kQ, kSignatories[4].caption, size);

    const std::vector<QString> names = SignatoryNames(database);
    const int tops[] = {r, r + 3, r + 6};
    // These depths equal those of the merged captions. The places end on r + 1, r + 4 and r + 8,
    // so the small captions fall on r + 2, r + 5 and r + 9, the last of the ten rows in
    // kSignatureRows.
    const int depths[] = {2, 2, 3};
    for (int k = 0; k < kLeftCount; ++k) {
        const int top = tops[k];
        const int bottom = top + depths[k] - 1;
        sheet::Range place = ws.Range(top, kE, bottom, kH);
        place.Merge();
        Underline(place);
        // Only the first two left signatories have a partner on the right.
        if (k < 2) {
            sheet::Range rightPlace = ws.Range(top, kR, top + 1, kU);
            rightPlace.Merge();
            Underline(rightPlace);
        }
        Name(ws, top, kI, bottom, kM, names[k], size);
        if (k < 2) {
            Name(ws, top, kV, top + 1, kZ, names[kLeftCount + k], size);
        }
        // The small captions start one column inside the underlined areas: F within E:H, and J
        // within I:M.
        SmallCaptions(ws, bottom + 1, kF, kJ, size);
        if (k < 2) {
            SmallCaptions(ws, bottom + 1, kS, kW, size);
        }
    }
    ws.Range(r + 6, kI, r + 8, kM).Select();
}

// Expects the groups side by side. With firstRow 40 and shift 0, O40:Z45 moves to B51:M56, so the
// stacked block spans rows 40 to 56, the 17 of kStackedSignatureRows.
void StackSignatureGroups(sheet::Worksheet ws, int firstRow, int shift) {
    paper::MoveBlock(ws, {firstRow, kO + shift, firstRow + kRightRows - 1, kZ + shift},
                     firstRow + kSignatureRows + 1, kB + shift);
}

// Takes the first arrangement that works: side by side on the last strip, then stacked there, and
// with a heading row also the two forms of EndWithBlockOnLastStrip. Each attempt describes the
// block by a rectangle on the first strip, so the cells must really stand that way beforehand, and
// a failed attempt must leave them there.
std::optional<int> EndWithSignatures(sheet::Worksheet ws, int firstRow, int shift, int lastColumn,
                                     int headingRow, int rowsAbove, double chosenPoints,
                                     bool textsShowWhole) {
    if (!ws.pageSetup().repeatColumns) {
        return kSignatureRows;
    }
    const int left = kB + shift;
    const sheet::CellRect sideBySide{firstRow, left, firstRow + kSignatureRows - 1, kZ + shift};
    const sheet::CellRect stacked{firstRow, left, firstRow + kStackedSignatureRows - 1,
                                  left + kStackedSignatureColumns - 1};
    if (paper::MoveBlockToLastStrip(ws, lastColumn, sideBySide, textsShowWhole)) {
        return kSignatureRows;
    }
    StackSignatureGroups(ws, firstRow, shift);
    if (headingRow == 0) {
        return paper::MoveBlockToLastStrip(ws, lastColumn, stacked, textsShowWhole)
                   ? std::optional<int>(kStackedSignatureRows)
                   : std::nullopt;
    }
    // Taken before the move, because undoing it needs the column where the block lands.
    const int start = paper::FirstColumnOfLastStrip(ws, lastColumn);
    if (paper::MoveBlockToLastStrip(ws, lastColumn, stacked, textsShowWhole)) {
        // The page has to hold the table's last rows as well: with firstRow 40 and rowsAbove 3,
        // rows 37 to 56.
        if (paper::RowsFitOnOnePage(ws, firstRow - rowsAbove, stacked.bottom)) {
            return kStackedSignatureRows;
        }
        // Too tall for a page with the table's last rows: the groups go back side by side.
        if (start > left) {
            // Brings the block back to the first strip, where UnstackSignatureGroups looks for it.
            // With `left` 3 and a last strip starting at column 30, it is fetched from 27 columns
            // further right.
            paper::MoveBlock(ws, stacked.translated(0, start - left), firstRow, left);
        }
    }
    UnstackSignatureGroups(ws, firstRow, shift);
    if (paper::EndWithBlockOnLastStrip(ws, lastColumn, headingRow, sideBySide, chosenPoints)) {
        return kSignatureRows;
    }
    StackSignatureGroups(ws, firstRow, shift);
    if (paper::EndWithBlockOnLastStrip(ws, lastColumn, headingRow, stacked, chosenPoints)) {
        return kStackedSignatureRows;
    }
    // The block is left stacked on the first strip, as the last attempt set it up.
    return std::nullopt;
}
