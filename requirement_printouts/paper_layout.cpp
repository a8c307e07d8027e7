#include "requirement_printouts/paper_layout.h"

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
    for (int c = kSignatureLeft; c <= labelRight; ++c) {
        ws.Range(signatureTop, kSignatureLeft, signatureTop + kSignatureRows - 1, kSignatureLeft)
            .Insert();
    }
}
