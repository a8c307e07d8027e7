/*
 * Checks the helpers that fit texts and frames to a spreadsheet: sheet names cleaned and cut to 31
 * characters, file names with forbidden characters blanked, and borders drawn around the current
 * selection. MakeSheetName and CleanFileName also change the string they are given, so the tests
 * look at both the result and the argument afterwards.
 */
#include <gtest/gtest.h>

#include "common/sheet_helpers.h"
#include "platform/sheet/workbook.h"

namespace {

// The two outcomes differ when there is a suffix: the caller's name is left without it, and the
// returned one carries it.
struct SheetNameCase {
    QString name;
    QString suffix;
    QString kept;  // sheetName afterwards
    QString returned;
};

TEST(SheetHelpersTest, MakeSheetNameCleansAndCutsTheName) {
    const QString forty = QStringLiteral("Сорок знаков названия листа, для обрезки");
    // left() returns a shorter string whole, so with a short sample the cutting cases could pass
    // with nothing cut.
    ASSERT_EQ(forty.size(), 40);
    const QString longSuffix(32, QLatin1Char('s'));
    // The suffix counts towards the 31 characters: " (2)" takes 4, which leaves 27 for the name. A
    // suffix of 32 leaves no room, and then the name is only cleaned, not cut.
    const SheetNameCase cases[] = {
        {QStringLiteral("Журнал: приход/расход"), QString(), QStringLiteral("Журнал приходрасход"),
         QStringLiteral("Журнал приходрасход")},
        {QStringLiteral("a\\b?c*d [1]"), QString(), QStringLiteral("abcd [1]"),
         QStringLiteral("abcd [1]")},
        {forty, QStringLiteral(" (2)"), forty.left(27), forty.left(27) + QStringLiteral(" (2)")},
        {forty, QString(), forty.left(31), forty.left(31)},
        {QStringLiteral("Имя: длинное"), longSuffix, QStringLiteral("Имя длинное"),
         QStringLiteral("Имя длинное") + longSuffix},
    };
    for (const SheetNameCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString name = c.name;
        EXPECT_EQ(MakeSheetName(name, c.suffix), c.returned);
        EXPECT_EQ(name, c.kept);
    }
}

TEST(SheetHelpersTest, CutSheetNameKeepsThirtyOneCharacters) {
    EXPECT_EQ(CutSheetName(QString(31, QChar(u'ж'))), QString(31, QChar(u'ж')));
    EXPECT_EQ(CutSheetName(QString(32, QChar(u'ж'))), QString(31, QChar(u'ж')));
    EXPECT_EQ(CutSheetName(QString()), QString());
}

TEST(SheetHelpersTest, CleanFileNameReplacesForbiddenCharactersByBlanks) {
    // Each forbidden character becomes one blank and the length stays the same, so a colon
    // followed by a space turns into two blanks.
    QString title = QStringLiteral("Отчет 01/09/2023: итоги?");
    EXPECT_EQ(CleanFileName(title), QStringLiteral("Отчет 01 09 2023  итоги "));
    EXPECT_EQ(title, QStringLiteral("Отчет 01 09 2023  итоги "));
    QString all = QStringLiteral("*|\\:\"<>?/");
    EXPECT_EQ(CleanFileName(all), QString(9, QLatin1Char(' ')));
    QString plain = QStringLiteral("Документ Расход №12 от 01.09.2023");
    EXPECT_EQ(CleanFileName(plain), QStringLiteral("Документ Расход №12 от 01.09.2023"));
}

TEST(SheetHelpersTest, SetExcelBordersFramesTheSelection) {
    using sheet::BorderLine;
    using sheet::CellEdge;
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    // A diagonal and an inside line drawn earlier.
    ws.Range(2, 2, 4, 4)
        .Borders(sheet::BorderIndex::DiagonalUp)
        .setWeight(sheet::BorderWeight::Thin);
    ws.Range(2, 2, 4, 4)
        .Borders(sheet::BorderIndex::InsideHorizontal)
        .setLineStyle(sheet::LineStyle::Dot);

    // Selected from the bottom right corner to the top left, to show that the direction does not
    // matter to the frame.
    ws.Range(4, 4, 2, 2).Select();
    SetExcelBorders(book, true);
    const sheet::CellStyle corner = ws.Cells(2, 2).style();
    EXPECT_EQ(corner.border(CellEdge::Top), BorderLine::Medium);
    EXPECT_EQ(corner.border(CellEdge::Left), BorderLine::Medium);
    EXPECT_EQ(corner.border(CellEdge::DiagonalUp), BorderLine::None);
    EXPECT_EQ(corner.border(CellEdge::Right), BorderLine::None);
    // Outline only: the inside lines stay as they were.
    EXPECT_EQ(corner.border(CellEdge::Bottom), BorderLine::Dotted);
    EXPECT_EQ(ws.Cells(4, 4).style().border(CellEdge::Bottom), BorderLine::Medium);

    // The selection is still in force. Without the outline-only flag the inside lines are drawn
    // thin, replacing the dotted one, and the outer edge stays medium.
    SetExcelBorders(book, false);
    EXPECT_EQ(ws.Cells(2, 2).style().border(CellEdge::Bottom), BorderLine::Thin);
    EXPECT_EQ(ws.Cells(2, 2).style().border(CellEdge::Right), BorderLine::Thin);
    EXPECT_EQ(ws.Cells(3, 3).style().border(CellEdge::Left), BorderLine::Thin);
    EXPECT_EQ(ws.Cells(3, 4).style().border(CellEdge::Right), BorderLine::Medium);
    // Row 5 lies just below the selection: the shared edge is recorded on the selected cell alone.
    EXPECT_EQ(ws.Cells(5, 3).style().border(CellEdge::Top), BorderLine::None);
}
}  // namespace
