/*
 * Rearranges cells and measures columns for sheets printed over several pages. Both block moves
 * copy the block to its new place first, then overwrite the cells it leaves with blank columns
 * taken from past the sheet's last one. Nothing is kept between calls; each works on the sheet as
 * it stands.
 */
#include "requirement_printouts/paper_layout.h"

#include <algorithm>
#include <vector>

#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

void RepeatRowNamesAcross(sheet::Worksheet ws, int labelRight, int signatureTop) {
    constexpr int kSignatureLeft = 2;
    constexpr int kSignatureRows = 10;
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth <= 1) {
        return;
    }
    page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, labelRight};
    ws.setPageSetup(page);
    // Each insert pushes the signature rows one column right: with `labelRight` 4, three inserts
    // take the block from column 2 to column 5.
    for (int c = kSignatureLeft; c <= labelRight; ++c) {
        ws.Range(signatureTop, kSignatureLeft, signatureTop + kSignatureRows - 1, kSignatureLeft)
            .Insert();
    }
}

void MoveBlockLeft(sheet::Worksheet ws, const sheet::CellRect& block, int shift) {
    if (shift <= 0) {
        return;
    }
    const int landing = block.left - shift;
    // The merged areas that cross into the landing place from its left, to be cut before it.
    std::vector<sheet::CellRect> crossing;
    // Noted before the copy overwrites these merges; `area.top == r` takes a tall area once, at
    // its first row.
    for (int r = block.top; r <= block.bottom; ++r) {
        const sheet::CellRect area = ws.Cells(r, landing).MergeArea().rect();
        if (area.left < landing && area.top == r) {
            crossing.push_back(area);
        }
    }
    ws.Range(block.top, block.left, block.bottom, block.right).CopyTo(ws.Cells(block.top, landing));
    // Columns past the sheet's last one are empty and plain.
    const int blank = std::max(ws.LastCell().column(), block.right) + 1;
    // Columns 10 to 14 with a shift of 3 land on 7 to 11, and 12 to 14 are blanked.
    ws.Range(block.top, blank, block.bottom, blank + shift - 1)
        .CopyTo(ws.Cells(block.top, block.right - shift + 1));
    for (const sheet::CellRect& area : crossing) {
        ws.Range(area.top, area.left, area.bottom, landing - 1).Merge();
    }
}

void MoveBlockTo(sheet::Worksheet ws, const sheet::CellRect& block, int row, int column) {
    ws.Range(block.top, block.left, block.bottom, block.right).CopyTo(ws.Cells(row, column));
    // Columns past the sheet's last one are empty and plain.
    const int blank = std::max(ws.LastCell().column(), block.right) + 1;
    ws.Range(block.top, blank, block.bottom, blank + block.right - block.left)
        .CopyTo(ws.Cells(block.top, block.left));
}

int LastColumnWithin(const sheet::Worksheet& ws, int last, double pixels, double width) {
    double used = 0.0;
    int within = 1;
    for (int c = 1; c <= last; ++c) {
        const double own =
            ws.Columns(c).hidden() ? 0.0 : sheet::ColumnPixels(ws.Columns(c).columnWidth());
        // Tested at the wanted width, used up at the column's own: with 50-pixel columns, 80
        // wanted and 200 available, column 3 fits (100 + 80) and column 4 does not (150 + 80).
        if (used + std::max(own, sheet::ColumnPixels(width)) > pixels) {
            break;
        }
        within = c;
        used += own;
    }
    return within;
}
