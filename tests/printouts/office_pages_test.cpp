#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/paper/page_rules.h"
#include "platform/paper/pages_down.h"
#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"
#include "tests/support/test_environment.h"

namespace office_pages {

class OfficePagesTest : public ProgramFolderTest {
protected:
    // Prints `book` with `office` and expects the pages of each sheet after its first to start
    // with the rows `expected` has for it, past its `repeated` rows.
    void ExpectPagesPrintedSo(const QString& office, sheet::Workbook& book,
                              const std::vector<std::vector<int>>& expected,
                              const std::vector<int>& repeated);
};

// Each row shows its number past this in column A: a footer's page numbers stay below it.
constexpr int kNumbered = 1000;
constexpr double kFiller = 15.0;  // points
constexpr double kPixel = 0.75;   // points
// Filler rows a third of a pixel taller, which the office program cuts to whole pixels.
constexpr double kUneven = 15.25;
constexpr int kTwipsPerPixel = 15;

constexpr const char* kHeader = "&CВерх";
constexpr const char* kFooter = "&CЛист &P из &N";
// A footer at a size of its own, and a header of two lines in two sections: the office program
// lays a line as tall as its face's line, which in some faces is taller than its points.
constexpr const char* kSizedFooter = "&C&16Лист &P из &N";
constexpr const char* kTwoLines = "&LУчреждение&R&12Лист &P\nиз &N";

// A sheet at a written scale whose page `edgePage` ends at its foot: rows of `filler` points,
// then one whose height, a pixel at a time, takes the page to the most it holds (or, `over`, a
// pixel past it), then two more. The bottom margin is moved up from `marginBottom` by hundredths
// of an inch until the page's twips down, by the rule under test, leave `twipsShort` past whole
// pixels: with none the rows end right at the foot, with 14 a row a pixel taller runs a twip
// past it.
struct EdgeCase {
    int paperSize;
    bool landscape;
    double marginTop, marginBottom;
    int scale;
    const char* header;  // none for nullptr
    const char* footer;
    int repeated;  // rows repeated on every page
    int edgePage;
    int twipsShort;
    bool over;
    double filler = kFiller;
};

// Row `r` `points` high, showing its number.
void AddRow(sheet::Worksheet ws, int r, double points) {
    ws.Rows(r).setRowHeight(points);
    ws.Cells(r, 1).setValue(kNumbered + r);
}

// The page's twips down at `scale` by the rule under test, in the workbook's `standard` font.
long PageTwips(const sheet::PageSetup& page, double scale, const sheet::CellStyle& standard) {
    return std::lround(paper::PageHeightPoints(page, scale, standard) / scale * 20.0 - 0.5);
}

// The case's page, its bottom margin moved to leave the twips asked for past whole pixels; none
// where no margin within an inch more does.
std::optional<sheet::PageSetup> PageOf(const EdgeCase& c, const sheet::CellStyle& standard) {
    sheet::PageSetup page;
    page.paperSize = c.paperSize;
    page.landscape = c.landscape;
    page.marginTop = c.marginTop;
    page.scale = c.scale;
    page.header = QString::fromUtf8(c.header);
    page.footer = QString::fromUtf8(c.footer);
    if (c.repeated > 0) {
        page.repeatRows = sheet::CellRect{1, 1, c.repeated, sheet::kMaxColumns};
    }
    for (int hundredths = 0; hundredths < 100; ++hundredths) {
        page.marginBottom = c.marginBottom + hundredths / 100.0;
        if (PageTwips(page, c.scale / 100.0, standard) % kTwipsPerPixel == c.twipsShort) {
            return page;
        }
    }
    return std::nullopt;
}

// Rows from `row` on, `filler` points each (kFiller as printed), then the tallest row in whole
// pixels that `room` printed points (at `scale`) still hold after `used`, or a pixel more: its
// number.
int FillToFoot(sheet::Worksheet ws, int row, double used, double room, double scale, bool over,
               double filler = kFiller) {
    while (used + 2.5 * kFiller * scale < room) {
        AddRow(ws, row++, filler);
        used += kFiller * scale;
    }
    int pixels = static_cast<int>(std::lround(kFiller / kPixel));
    while (used + (pixels + 1) * kPixel * scale <= room) {
        ++pixels;
    }
    AddRow(ws, row, (pixels + (over ? 1 : 0)) * kPixel);
    return row;
}

// Lays the case out on `ws` at `page`; the row at the foot.
int LayEdge(sheet::Worksheet ws, const EdgeCase& c, const sheet::PageSetup& page) {
    ws.setPageSetup(page);
    const double scale = c.scale / 100.0;
    const double room = paper::PageHeightPoints(page, scale, paper::StandardStyle(ws));
    int row = 0;
    for (; row < c.repeated; ++row) {
        AddRow(ws, row + 1, c.filler);
    }
    double used = c.repeated * kFiller * scale;
    for (int p = 1; p < c.edgePage; ++p) {
        while (used + kFiller * scale <= room) {
            AddRow(ws, ++row, c.filler);
            used += kFiller * scale;
        }
        // The row that no longer fits starts the next page, under the repeated rows.
        AddRow(ws, ++row, c.filler);
        used = (c.repeated + 1) * kFiller * scale;
    }
    const int edge = FillToFoot(ws, row + 1, used, room, scale, c.over, c.filler);
    AddRow(ws, edge + 1, kFiller);
    AddRow(ws, edge + 2, kFiller);
    return edge;
}

// The first row of each page after the first as a printed PDF's pages show it, past the
// repeated ones.
std::vector<int> PrintedStarts(const std::vector<std::vector<PdfWord>>& pages, int first, int end,
                               int repeated) {
    std::vector<int> starts;
    for (int p = first + 1; p < end; ++p) {
        std::set<int> rows;
        for (const PdfWord& word : pages[std::size_t(p)]) {
            bool number = false;
            const int value = word.text.toInt(&number);
            if (number && value > kNumbered + repeated) {
                rows.insert(value - kNumbered);
            }
        }
        starts.push_back(rows.empty() ? 0 : *rows.begin());
    }
    return starts;
}

void OfficePagesTest::ExpectPagesPrintedSo(const QString& office, sheet::Workbook& book,
                                           const std::vector<std::vector<int>>& expected,
                                           const std::vector<int>& repeated) {
    const QString file = scratchPath(QStringLiteral("pages.xlsx"));
    ASSERT_TRUE(book.SaveAs(file));
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, {file}, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    QString error;
    const std::optional<office_pdf::SheetWords> printed =
        office_pdf::ReadSheetWords(PdfOf(file, pdfFolder), &error);
    if (!printed && office_pdf::ToolsMissing(error)) {
        GTEST_SKIP() << error.toStdString();
    }
    ASSERT_TRUE(printed) << error.toStdString();
    const auto& [pages, sheets] = *printed;
    ASSERT_EQ(sheets.size(), expected.size());
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        SCOPED_TRACE(QStringLiteral("sheet %1").arg(s + 1).toStdString());
        const int end =
            s + 1 < sheets.size() ? sheets[s + 1].second : static_cast<int>(pages.size());
        EXPECT_EQ(PrintedStarts(pages, sheets[s].second, end, repeated[s]), expected[s]);
    }
}

// The pages down the office program prints agree with the rule to the row, where a page ends
// within a twip of its foot: upright and turned pages, A4 and Letter, margins of several sizes,
// scales that cut the page's edges to whole twips differently, headers and footers with their
// own sizes and lines, repeated rows, and rows a part of a pixel taller; in both faces.
TEST_F(OfficePagesTest, PagesEndWhereTheOfficeProgramEndsThem) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    // Each page twice: its rows right at the foot, and a pixel taller a twip past it.
    const EdgeCase edges[] = {
        {9, false, 0.75, 0.75, 100, nullptr, nullptr, 0, 1, 0, false},
        {9, false, 0.75, 0.75, 100, nullptr, nullptr, 0, 1, 14, true},
        {9, true, 0.39, 0.25, 87, nullptr, nullptr, 0, 1, 0, false},
        {9, true, 0.39, 0.25, 87, nullptr, nullptr, 0, 1, 14, true},
        {1, false, 1.0, 0.6, 93, nullptr, nullptr, 2, 2, 0, false},
        {1, false, 1.0, 0.6, 93, nullptr, nullptr, 2, 2, 14, true},
        {9, false, 0.8, 0.8, 55, nullptr, kFooter, 0, 1, 0, false},
        {9, false, 0.8, 0.8, 55, nullptr, kFooter, 0, 1, 14, true},
        {9, true, 0.9, 0.7, 66, kHeader, kFooter, 1, 2, 0, false},
        {9, true, 0.9, 0.7, 66, kHeader, kFooter, 1, 2, 14, true},
        {9, true, 0.8, 0.9, 71, kTwoLines, kSizedFooter, 0, 2, 0, false},
        {9, true, 0.8, 0.9, 71, kTwoLines, kSizedFooter, 0, 2, 14, true},
        {9, false, 0.7, 0.7, 100, nullptr, nullptr, 1, 2, 0, false, kUneven},
        {9, false, 0.7, 0.7, 100, nullptr, nullptr, 1, 2, 14, true, kUneven},
    };
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    std::vector<std::vector<int>> expected;
    std::vector<int> repeated;
    const auto pageStarts = [](sheet::Worksheet ws) {
        const paper::PagesDown down(ws);
        std::vector<int> starts = down.pageStarts(down.bottom());
        starts.erase(starts.begin());
        return starts;
    };
    for (const EdgeCase& c : edges) {
        sheet::Worksheet ws = expected.empty() ? book.ActiveSheet() : book.AddSheet();
        const std::optional<sheet::PageSetup> page = PageOf(c, paper::StandardStyle(ws));
        ASSERT_TRUE(page);
        const int edge = LayEdge(ws, c, *page);
        expected.push_back(pageStarts(ws));
        repeated.push_back(c.repeated);
        // The case is laid as meant: the row at the foot ends its page, or, a twip taller,
        // starts the next.
        ASSERT_GE(expected.back().size(), std::size_t(c.edgePage));
        ASSERT_EQ(expected.back()[std::size_t(c.edgePage - 1)], c.over ? edge : edge + 1);
    }
    ExpectPagesPrintedSo(office, book, expected, repeated);
}

// Rows given no height of their own (the sheet's default of 15 points, and a standard font of
// another size) break where the rule breaks them, whichever face with Arial's widths prints them
// (this test runs in the faces of both fontconfig files): an office program would otherwise size
// each such row by its face's line height, and the pages would break elsewhere in each.
TEST_F(OfficePagesTest, RowsWithoutHeightsOfTheirOwnBreakWhereTheRuleBreaksThem) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    std::vector<std::vector<int>> expected;
    for (const double points : {10.0, 8.0}) {
        sheet::Worksheet ws = expected.empty() ? book.ActiveSheet() : book.AddSheet();
        for (int r = 1; r <= 150; ++r) {
            ws.Cells(r, 1).setValue(kNumbered + r);
            ws.Cells(r, 1).font().setSize(points);
        }
        sheet::PageSetup page;
        page.paperSize = 9;
        ws.setPageSetup(page);
        const paper::PagesDown down(ws);
        std::vector<int> starts = down.pageStarts(down.bottom());
        starts.erase(starts.begin());
        ASSERT_GE(starts.size(), 2u);
        expected.push_back(starts);
    }
    ExpectPagesPrintedSo(office, book, expected, std::vector<int>(expected.size(), 0));
}

// Cells past a sheet's last figures that are only formatted (aligned, in another font) print
// nothing: a sheet fitted to one page across prints at the scale that fits the columns up to the
// last that prints something (a value or a border), and its pages down break there as the rule
// breaks them. A border far right widens what is fitted, so that sheet's pages hold more rows.
TEST_F(OfficePagesTest, ASheetFittedAcrossFitsTheColumnsThatPrintSomething) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    sheet::Workbook book;
    ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), 10));
    constexpr int kFigures = 8;
    constexpr int kFormatted = 16;
    std::vector<std::vector<int>> expected;
    std::vector<double> scales;
    for (const bool border : {false, true}) {
        sheet::Worksheet ws = expected.empty() ? book.ActiveSheet() : book.AddSheet();
        ws.Columns(1, kFormatted).setColumnWidth(20);
        for (int r = 1; r <= 150; ++r) {
            AddRow(ws, r, kFiller);
            ws.Cells(r, kFigures).setValue(r);
        }
        ws.Range(1, kFigures + 1, 150, kFormatted).setHorizontalAlignment(sheet::HAlign::Right);
        ws.Range(3, kFigures + 2, 3, kFormatted).font().setSize(14);
        if (border) {
            ws.Cells(5, kFormatted)
                .Borders(sheet::BorderIndex::EdgeBottom)
                .setLineStyle(sheet::LineStyle::Continuous);
        }
        sheet::PageSetup page;
        page.paperSize = 9;
        page.fitToPages = true;
        page.fitHeight = 0;
        ws.setPageSetup(page);
        const paper::PagesDown down(ws);
        scales.push_back(down.scale);
        std::vector<int> starts = down.pageStarts(down.bottom());
        starts.erase(starts.begin());
        expected.push_back(starts);
    }
    ASSERT_LT(scales[1], scales[0]);
    ExpectPagesPrintedSo(office, book, expected, std::vector<int>(expected.size(), 0));
}

}  // namespace office_pages
