/*
 * Helpers for printouts to worksheets: borders around the current selection, and names fit for
 * sheets and files. MakeSheetName and CleanFileName change the caller's string as well as
 * returning a result, while CutSheetName leaves its argument alone and does not remove forbidden
 * characters.
 */
#include "common/sheet_helpers.h"

#include "platform/sheet/workbook.h"

namespace {

constexpr int kSheetNameLength = 31;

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
        // This second weight is the one that stays: the outline ends up medium, the inner lines
        // below thin.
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
    // Characters are removed first, so they take up no room. With a suffix of 4 characters the
    // room is 27, and a title of 40 is cut to 27, 31 in all. A suffix of exactly 31 leaves the
    // title empty.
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
        // For example "a/b:c" becomes "a b c".
        fileName.replace(replaced, QLatin1Char(' '));
    }
    return fileName;
}
