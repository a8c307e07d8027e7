#include <gtest/gtest.h>

#include "platform/paper/page_rules.h"
#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"
#include "tests/support/test_environment.h"

namespace {

class PrintedColumnsTest : public ProgramFolderTest {};

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The widths a column takes as LibreOffice prints it, read off its PDF: each sheet holds three
// columns of one width with a "0" at the left of each, and the distance from one "0" to the next
// is the column's printed width. The reckoning agrees within a pixel or two, whatever the
// standard font.
TEST_F(PrintedColumnsTest, AColumnIsReckonedAsWideAsTheOfficeProgramPrintsIt) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    struct Font {
        const char* name;
        double size;
    };
    // The templates' Arial 10, smaller and larger sizes, a face with other digits, and a new
    // workbook's own font.
    const Font fonts[] = {
        {"Arial", 10}, {"Arial", 8}, {"Arial", 14}, {"Times New Roman", 12}, {"Calibri", 11}};
    const double widths[] = {3, 5.5, 8.43, 12, 25};
    QStringList files;
    for (const Font& font : fonts) {
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QString::fromUtf8(font.name), font.size));
        for (const double width : widths) {
            sheet::Worksheet ws = width == widths[0] ? book.ActiveSheet() : book.AddSheet();
            ws.Columns(1, 3).setColumnWidth(width);
            for (int c = 1; c <= 3; ++c) {
                ws.Cells(1, c).setValue(QStringLiteral("0"));
            }
            sheet::PageSetup page;
            page.paperSize = 9;
            page.landscape = true;
            ws.setPageSetup(page);
        }
        files << scratchPath(QStringLiteral("%1 %2.xlsx").arg(font.name).arg(font.size));
        ASSERT_TRUE(book.SaveAs(files.back()));
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    for (qsizetype f = 0; f < files.size(); ++f) {
        const Font& font = fonts[f];
        SCOPED_TRACE(files[f].toStdString());
        const QString pdf = PdfOf(files[f], pdfFolder);
        QString error;
        const std::optional<office_pdf::SheetWords> printed =
            office_pdf::ReadSheetWords(pdf, &error);
        if (!printed && office_pdf::ToolsMissing(error)) {
            GTEST_SKIP() << error.toStdString();
        }
        ASSERT_TRUE(printed) << error.toStdString();
        const auto& [pages, sheets] = *printed;
        ASSERT_EQ(sheets.size(), std::size(widths));
        sheet::CellStyle standard;
        standard.fontName = QString::fromUtf8(font.name);
        standard.fontSize = font.size;
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            SCOPED_TRACE(widths[s]);
            ASSERT_GE(sheets[s].second, 0);
            const std::vector<PdfWord>& words = pages.at(std::size_t(sheets[s].second));
            ASSERT_EQ(words.size(), 3u);
            const double expected = paper::OfficeColumnPixels(widths[s], standard);
            for (std::size_t w = 0; w + 1 < words.size(); ++w) {
                const double printed =
                    (words[w + 1].box.left() - words[w].box.left()) * kPixelsPerPoint;
                EXPECT_NEAR(printed, expected, 1.0);
            }
            // Two columns together: the rule's error does not grow with the columns.
            EXPECT_NEAR((words[2].box.left() - words[0].box.left()) * kPixelsPerPoint, 2 * expected,
                        1.5);
        }
    }
}

}  // namespace
