#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/paper/page_rules.h"
#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"
#include "tests/support/test_environment.h"

namespace {

class OfficeStripsTest : public ProgramFolderTest {};

// A sheet whose strip `edgeStrip` ends right at its room: columns of 10 characters, then one
// whose width, a pixel at a time, takes the strip to the widest that still fits (or, `over`, a
// pixel past it), then two more. The room and the widths by the rule under test.
struct EdgeCase {
    double fontSize;
    bool landscape;
    double marginLeft, marginRight;
    int scale;
    int repeated;  // columns repeated on every strip
    int edgeStrip;
    bool over;
};

constexpr int kFiller = 10;

// Lays the case out on `ws`; the column at the edge.
int LayEdge(sheet::Worksheet ws, const EdgeCase& c) {
    sheet::PageSetup page;
    page.paperSize = 9;
    page.landscape = c.landscape;
    page.marginLeft = c.marginLeft;
    page.marginRight = c.marginRight;
    page.scale = c.scale;
    if (c.repeated > 0) {
        page.repeatColumns = sheet::CellRect{1, 1, sheet::kMaxRows, c.repeated};
    }
    ws.setPageSetup(page);
    const double room = paper::OfficeStripPixels(page, c.scale / 100.0);
    int column = 0;
    const auto add = [&](double characters) {
        ws.Columns(++column).setColumnWidth(characters);
        ws.Cells(1, column).setValue(column);
        return paper::PrintedColumns::AsTheOfficeProgramPrints(ws, column).at(column);
    };
    const double filler = paper::PrintedColumns::AsTheOfficeProgramPrints(ws, 0).of(kFiller);
    double used = 0.0;
    for (int strip = 1; strip < c.edgeStrip; ++strip) {
        while (used + filler <= room) {
            used += add(kFiller);
        }
        // The filler that no longer fits starts the next strip, after the repeated columns.
        used = paper::PrintedColumns::AsTheOfficeProgramPrints(ws, column).repeated(page) +
               add(kFiller);
    }
    while (used + 2.5 * filler < room) {
        used += add(kFiller);
    }
    // The widest column, in whole pixels of the stored width, that still fits.
    const paper::PrintedColumns widths = paper::PrintedColumns::AsTheOfficeProgramPrints(ws, 0);
    constexpr double kPixel = 1.0 / 7.0;
    double characters = 1.0;
    while (used + widths.of(characters + kPixel) <= room) {
        characters += kPixel;
    }
    add(c.over ? characters + kPixel : characters);
    const int edge = column;
    add(kFiller);
    add(kFiller);
    return edge;
}

// The first column of each strip after the first as a printed PDF's pages show it, past the
// repeated ones: each column's number stands in its first row.
std::vector<int> PrintedStarts(const std::vector<std::vector<PdfWord>>& pages, int first, int end,
                               int repeated) {
    std::vector<int> starts;
    for (int p = first + 1; p < end; ++p) {
        std::set<int> columns;
        for (const PdfWord& word : pages[std::size_t(p)]) {
            bool number = false;
            const int c = word.text.toInt(&number);
            if (number && c > repeated) {
                columns.insert(c);
            }
        }
        starts.push_back(columns.empty() ? 0 : *columns.begin());
    }
    return starts;
}

// The strips the office program prints agree with the rule to the column, where a strip ends
// within a pixel of its room: upright and turned pages, margins of several sizes, scales that
// cut the page's edges to whole twips differently, repeated columns, standard fonts whose digits
// are wider and narrower than the stored widths count.
TEST_F(OfficeStripsTest, StripsEndWhereTheOfficeProgramEndsThem) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const EdgeCase cases[] = {
        {10, true, 0.7, 0.7, 100, 0, 1, false},   {10, true, 0.7, 0.7, 100, 0, 1, true},
        {10, false, 0.39, 0.25, 87, 0, 1, false}, {10, false, 0.39, 0.25, 87, 0, 1, true},
        {10, true, 0.5, 0.3, 55, 2, 2, false},    {10, true, 0.5, 0.3, 55, 2, 2, true},
        {8, false, 1.0, 0.75, 93, 1, 2, false},   {8, false, 1.0, 0.75, 93, 1, 2, true},
        {14, true, 0.25, 0.5, 66, 1, 2, false},   {14, true, 0.25, 0.5, 66, 1, 2, true},
    };
    // A workbook has one standard font: one workbook for each.
    std::map<double, std::vector<std::size_t>> byFont;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        byFont[cases[i].fontSize].push_back(i);
    }
    QStringList files;
    std::vector<std::vector<std::vector<int>>> expected;
    for (const auto& [size, indices] : byFont) {
        sheet::Workbook book;
        ASSERT_TRUE(book.setStandardFont(QStringLiteral("Arial"), size));
        expected.emplace_back();
        for (const std::size_t i : indices) {
            sheet::Worksheet ws = i == indices.front() ? book.ActiveSheet() : book.AddSheet();
            const int edge = LayEdge(ws, cases[i]);
            const int last = ws.LastCell().column();
            const paper::PrintedColumns widths =
                paper::PrintedColumns::AsTheOfficeProgramPrints(ws, last);
            const sheet::PageSetup page = ws.pageSetup();
            expected.back().push_back(
                paper::LayStrips(paper::SingleColumns(widths, 1, last),
                                 paper::OfficeStripPixels(page, page.scale / 100.0),
                                 widths.repeated(page))
                    .breaks);
            // The case is laid as meant: the column at the edge ends its strip, or, a pixel
            // wider, starts the next.
            const std::vector<int>& breaks = expected.back().back();
            ASSERT_GE(breaks.size(), std::size_t(cases[i].edgeStrip));
            ASSERT_EQ(breaks[std::size_t(cases[i].edgeStrip - 1)], cases[i].over ? edge : edge + 1);
        }
        files << scratchPath(QStringLiteral("Arial %1.xlsx").arg(size));
        ASSERT_TRUE(book.SaveAs(files.back()));
    }
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, files, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    std::size_t f = 0;
    for (const auto& [size, indices] : byFont) {
        const QString pdf = PdfOf(files[qsizetype(f)], pdfFolder);
        QString error;
        const std::optional<office_pdf::SheetWords> printed =
            office_pdf::ReadSheetWords(pdf, &error);
        if (!printed && office_pdf::ToolsMissing(error)) {
            GTEST_SKIP() << error.toStdString();
        }
        ASSERT_TRUE(printed) << error.toStdString();
        const auto& [pages, sheets] = *printed;
        ASSERT_EQ(sheets.size(), indices.size());
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            const EdgeCase& c = cases[indices[s]];
            SCOPED_TRACE(
                QStringLiteral("Arial %1, case %2").arg(size).arg(indices[s]).toStdString());
            const int end =
                s + 1 < sheets.size() ? sheets[s + 1].second : static_cast<int>(pages.size());
            EXPECT_EQ(PrintedStarts(pages, sheets[s].second, end, c.repeated), expected[f][s]);
        }
        ++f;
    }
}

}  // namespace
