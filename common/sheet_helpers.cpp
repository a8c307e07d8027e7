#include "common/sheet_helpers.h"

#include <cmath>

#include "platform/sheet/text_width.h"
#include "platform/sheet/workbook.h"

namespace {

constexpr int kSheetNameLength = 31;

// Inches across a page of `paperSize` (A4 unless Letter), upright or turned.
double PaperInchesAcross(int paperSize, bool landscape) {
    constexpr int kLetter = 1;
    const bool letter = paperSize == kLetter;
    const double shortSide = letter ? 8.5 : 8.27;
    const double longSide = letter ? 11.0 : 11.69;
    return landscape ? longSide : shortSide;
}

}  // namespace

void SetExcelBorders(sheet::Workbook& workbook, bool outlineOnly) {
    using sheet::BorderIndex;
    using sheet::BorderWeight;
    using sheet::LineStyle;
    const sheet::Range selection = workbook.Selection();
    // Each statement may fail on its own (no selection); the rest still runs.
    for (BorderIndex diagonal : {BorderIndex::DiagonalDown, BorderIndex::DiagonalUp}) {
        selection.Borders(diagonal).setLineStyle(LineStyle::None);
    }
    for (BorderIndex edge : {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom,
                             BorderIndex::EdgeRight}) {
        sheet::Border border = selection.Borders(edge);
        border.setLineStyle(LineStyle::Continuous);
        border.setWeight(BorderWeight::Thin);
        border.setColorIndex(sheet::kAutomaticColorIndex);
        border.setWeight(BorderWeight::Medium);
    }
    if (outlineOnly) {
        return;
    }
    for (BorderIndex inside : {BorderIndex::InsideVertical, BorderIndex::InsideHorizontal}) {
        sheet::Border border = selection.Borders(inside);
        border.setLineStyle(LineStyle::Continuous);
        border.setWeight(BorderWeight::Thin);
        border.setColorIndex(sheet::kAutomaticColorIndex);
    }
}

QString MakeSheetName(QString& sheetName, const QString& suffix) {
    for (QChar removed : {u'/', u'\\', u'?', u':', u'*'}) {
        sheetName.remove(removed);
    }
    const int room = kSheetNameLength - static_cast<int>(suffix.size());
    if (room >= 0 && sheetName.size() > room) {
        sheetName.truncate(room);
    }
    return sheetName + suffix;
}

QString CutSheetName(const QString& text) {
    return text.left(kSheetNameLength);
}

QString CleanFileName(QString& fileName) {
    for (QChar replaced : {u'*', u'|', u'\\', u':', u'"', u'<', u'>', u'?', u'/'}) {
        fileName.replace(replaced, QLatin1Char(' '));
    }
    return fileName;
}

void FitPagesAcrossReadably(sheet::Worksheet ws, int lastColumn) {
    constexpr double kReadableScale = 0.75;
    constexpr double kPixelsPerInch = 96.0;
    sheet::PageSetup page = ws.pageSetup();
    if (!page.fitToPages || page.fitWidth != 1) {
        return;
    }
    double pixels = 0.0;
    for (int c = 1; c <= lastColumn; ++c) {
        if (!ws.Columns(c).hidden()) {
            pixels += sheet::ColumnPixels(ws.Columns(c).columnWidth());
        }
    }
    const auto across = [&](bool landscape) {
        return (PaperInchesAcross(page.paperSize, landscape) - page.marginLeft - page.marginRight) *
               kPixelsPerInch;
    };
    if (pixels * kReadableScale <= across(page.landscape)) {
        return;
    }
    page.landscape = true;
    page.fitWidth = static_cast<int>(std::ceil(pixels * kReadableScale / across(true)));
    ws.setPageSetup(page);
}
