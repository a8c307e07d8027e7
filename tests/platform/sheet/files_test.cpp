/*
 * Checks that workbooks keep their contents through files: written and read back as .xlsx and
 * .xltx, read from fixtures as .xlsx and .xls, and refused when damaged or too large. The fixture
 * class supplies a filled workbook, a comparison of two workbooks cell by cell, and the raw parts
 * of a saved file. A typical test fills a workbook, saves it, looks at the XML where the exact
 * form matters, then opens the file in a second workbook and compares. The reader's edge cases use
 * small packages put together from text, and one test hands a saved file to LibreOffice.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include <sys/resource.h>

#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_archive.h"
#include "tests/support/office_pdf.h"
#include "tests/support/test_environment.h"

using sheet::CellRect;
using sheet::CellStyle;

namespace sheet {

// Readable failure messages.
void PrintTo(const CellStyle& style, std::ostream* out) {
    *out << style.fontName.toStdString() << ' ' << style.fontSize << (style.bold ? " bold" : "")
         << (style.italic ? " italic" : "") << (style.underline ? " underline" : "") << " colour"
         << style.fontColor << " h" << static_cast<int>(style.horizontal) << " v"
         << static_cast<int>(style.vertical) << (style.wrapText ? " wrap" : "") << " rot"
         << style.rotation << " borders";
    // The borders come out as bare enum numbers in the order the style stores them, so two styles
    // that differ in one line differ at the same place in the message.
    for (BorderLine line : style.borders) {
        *out << ' ' << static_cast<int>(line);
    }
    *out << " \"" << style.numberFormat.toStdString() << '"';
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of CellValue; moved elsewhere, failures would show raw bytes. The type comes first because
// values of different types can carry the same number and text.
void PrintTo(const CellValue& value, std::ostream* out) {
    *out << static_cast<int>(value.type()) << ':' << value.number() << ':'
         << value.text().toStdString() << (value.isDate() ? " date" : "");
}

}  // namespace sheet

namespace {

// Keeps the shared pieces of the round trip: what goes into a workbook, what must be equal
// afterwards, and the parts of the file itself. Something added to the filled workbook is covered
// once the comparison looks at it too.
class SheetFilesTest : public ProgramFolderTest {
protected:
    // A workbook that uses everything the model keeps.
    static void Fill(sheet::Workbook& book) {
        sheet::Worksheet first = book.ActiveSheet();
        first.setName(QStringLiteral("Меню-требование"));
        first.Cells(1, 1).setValue(QStringLiteral("Заголовок, который объединён"));
        first.Range(1, 1, 2, 4).Merge();
        first.Range(1, 1, 1, 1).font().setName(QStringLiteral("Times New Roman"));
        first.Cells(1, 1).font().setSize(14);
        first.Cells(1, 1).font().setBold(true);
        first.Cells(1, 1).setHorizontalAlignment(sheet::HAlign::Center);
        first.Cells(1, 1).setVerticalAlignment(sheet::VAlign::Center);
        first.Cells(3, 1).setNumberFormat(QStringLiteral("@"));
        // Digits under the text format: a reader that took them for a number would give 123 and
        // lose the leading zeros.
        first.Cells(3, 1).setValue(QStringLiteral("00123"));
        first.Cells(3, 2).setValue(1.25);
        first.Cells(3, 2).setNumberFormat(QStringLiteral("#0.000"));
        first.Cells(3, 3).setValue(QDate(2023, 9, 1));
        first.Cells(3, 4).setValue(QStringLiteral("Длинный текст с переносом"));
        first.Cells(3, 4).setWrapText(true);
        first.Cells(3, 4).font().setItalic(true);
        first.Cells(3, 4).font().setUnderline(true);
        first.Cells(3, 4).font().setColor(0xFF0000);
        first.Cells(4, 2).setValue(2.75);
        // 1.25 in row 3 and 2.75 in row 4 add up to 4, and the formula in the next column doubles
        // that to 8. Both figures are looked for after saving, so changing either input means
        // changing those checks.
        first.Cells(5, 2).setFormulaLocal(QStringLiteral("=СУММ(R3C2:R4C2)"));
        first.Cells(5, 3).setFormulaLocal(QStringLiteral("=R5C2*2"));
        first.Cells(6, 1).setValue(QStringLiteral("Итого"));
        first.Cells(6, 1).setOrientation(90);
        first.Cells(6, 1).setHorizontalAlignment(sheet::HAlign::Right);
        sheet::Range table = first.Range(3, 1, 5, 4);
        for (auto index : {sheet::BorderIndex::EdgeLeft, sheet::BorderIndex::EdgeTop,
                           sheet::BorderIndex::EdgeBottom, sheet::BorderIndex::EdgeRight}) {
            table.Borders(index).setWeight(sheet::BorderWeight::Medium);
        }
        // The inside lines are set after the outer ones and with another look, so the table's
        // cells hold different lines on different edges. A reader that mixed up the edges would
        // fail the style comparison.
        table.Borders(sheet::BorderIndex::InsideVertical).setLineStyle(sheet::LineStyle::Dot);
        table.Borders(sheet::BorderIndex::InsideHorizontal).setWeight(sheet::BorderWeight::Thin);
        first.Range(4, 3, 4, 4).Merge();  // its cells keep their different lines
        first.Columns(1).setColumnWidth(6);
        // A width with a fraction, which need not come to a whole number of pixels; it is why the
        // comparison of widths allows a small difference while that of heights hardly does.
        first.Columns(2, 3).setColumnWidth(12.5);
        first.Columns(5).setHidden(true);
        first.Rows(1).setRowHeight(50);
        first.Rows(7).setHidden(true);
        first.Columns(4).setWrapText(true);
        // The look is given to the whole row and then taken back in one of its cells. Both have to
        // be kept, and the cell's own look must win over the row's.
        first.Rows(8).font().setBold(true);
        first.Cells(8, 2).font().setBold(false);
        sheet::PageSetup page;
        page.landscape = true;
        page.paperSize = 9;
        page.marginLeft = 0.5;
        page.fitToPages = true;
        page.fitWidth = 1;
        page.fitHeight = 0;
        page.centerHorizontally = true;
        page.repeatRows = CellRect{3, 1, 3, sheet::kMaxColumns};
        page.printArea = CellRect{1, 1, 20, 4};
        // A break is held as the first row of the new page, while the file holds the row before
        // it: 10 here is 9 in the XML, just as an id of 4 reads back as 5 in the test of odd break
        // numbers.
        page.rowBreaks = {10};
        first.setPageSetup(page);

        sheet::Worksheet second = book.AddSheet(QStringLiteral("Лист2"));
        second.Cells(2, 2).setValue(QStringLiteral("второй лист"));
        // A selection of several cells away from A1 gives the comparison of selections something
        // to lose.
        second.Range(4, 2, 6, 3).Select();
    }

    void expectSameWorkbook(const sheet::Workbook& written, const sheet::Workbook& read) {
        // An ASSERT leaves this helper, not the test that called it. It is needed because the loop
        // below asks for sheets by the written count, and some of those may not be there.
        ASSERT_EQ(read.sheetCount(), written.sheetCount());
        EXPECT_EQ(read.ActiveSheet().name(), written.ActiveSheet().name());
        EXPECT_EQ(read.Selection().rect(), written.Selection().rect());
        for (int s = 1; s <= written.sheetCount(); ++s) {
            const sheet::Worksheet a = written.Worksheets(s);
            const sheet::Worksheet b = read.Worksheets(s);
            SCOPED_TRACE(a.name().toStdString());
            EXPECT_EQ(b.name(), a.name());
            const sheet::Range last = a.LastCell();
            EXPECT_EQ(b.LastCell().rect(), last.rect());
            // Rows and columns run one past the last cell, so a look, height or merge that spilled
            // over the edge of the used area is noticed as well.
            for (int r = 1; r <= last.row() + 1; ++r) {
                EXPECT_NEAR(b.Rows(r).rowHeight(), a.Rows(r).rowHeight(), 1e-9) << r;
                EXPECT_EQ(b.Rows(r).hidden(), a.Rows(r).hidden()) << r;
                for (int c = 1; c <= last.column() + 1; ++c) {
                    SCOPED_TRACE(sheet::CellAddress(r, c).toStdString());
                    EXPECT_EQ(b.Cells(r, c).value(), a.Cells(r, c).value());
                    // The value and the shown text are compared apart: the text depends on the
                    // number format too, so a lost format shows here even where the number is the
                    // same.
                    EXPECT_EQ(b.Cells(r, c).text(), a.Cells(r, c).text());
                    EXPECT_EQ(b.Cells(r, c).formulaLocal(), a.Cells(r, c).formulaLocal());
                    EXPECT_EQ(b.Cells(r, c).style(), a.Cells(r, c).style());
                    EXPECT_EQ(b.Cells(r, c).MergeArea().rect(), a.Cells(r, c).MergeArea().rect());
                }
            }
            for (int c = 1; c <= last.column() + 1; ++c) {
                // Widths are kept in whole pixels of the standard font.
                EXPECT_NEAR(b.Columns(c).columnWidth(), a.Columns(c).columnWidth(), 1.0 / 7) << c;
                EXPECT_EQ(b.Columns(c).hidden(), a.Columns(c).hidden()) << c;
            }
            // These are the page fields that Fill sets. One added there needs its own line here,
            // or its loss in the file passes unnoticed.
            const sheet::PageSetup pa = a.pageSetup();
            const sheet::PageSetup pb = b.pageSetup();
            EXPECT_EQ(pb.landscape, pa.landscape);
            EXPECT_EQ(pb.paperSize, pa.paperSize);
            EXPECT_DOUBLE_EQ(pb.marginLeft, pa.marginLeft);
            EXPECT_EQ(pb.fitToPages, pa.fitToPages);
            EXPECT_EQ(pb.fitWidth, pa.fitWidth);
            EXPECT_EQ(pb.fitHeight, pa.fitHeight);
            EXPECT_EQ(pb.centerHorizontally, pa.centerHorizontally);
            EXPECT_EQ(pb.repeatRows, pa.repeatRows);
            EXPECT_EQ(pb.printArea, pa.printArea);
            EXPECT_EQ(pb.rowBreaks, pa.rowBreaks);
        }
    }

    // Reads the saved file as a plain archive, past the workbook reader, so that a mistake made
    // alike in writing and reading cannot hide. Looking up a part that is not there gives empty
    // bytes, so a search for its contents fails instead of the lookup.
    static std::map<QString, QByteArray> Parts(const QString& path) {
        std::map<QString, QByteArray> parts;
        QString error;
        EXPECT_TRUE(sheet::ReadZipEntries(path, &parts, &error)) << error.toStdString();
        return parts;
    }
};

// The workbook goes round twice. The first pass compares what was written with what was read; the
// second changes the workbook that was read and saves it again, which shows that it is as complete
// for further work as the one it came from.
TEST_F(SheetFilesTest, WorkbookSurvivesWritingAndReadingBack) {
    sheet::Workbook written;
    Fill(written);
    const QString path = scratchPath(QStringLiteral("книга.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    expectSameWorkbook(written, read);
    EXPECT_DOUBLE_EQ(read.Worksheets(1).Cells(5, 3).value().number(), 8.0);

    // The file holds the formulas in its own A1 form, with the computed value beside them.
    const QByteArray sheetXml = Parts(path)[QStringLiteral("xl/worksheets/sheet1.xml")];
    // The formula was given as СУММ over R3C2:R4C2. In the file the function has its English name,
    // and the absolute row and column numbers become dollar signs: column 2, rows 3 to 4, is
    // $B$3:$B$4.
    EXPECT_TRUE(sheetXml.contains("<f>SUM($B$3:$B$4)</f><v>4</v>")) << sheetXml.toStdString();

    // Read, changed and saved again, nothing else is lost.
    read.Worksheets(1).Rows(4).Insert();
    // The same row goes into both workbooks. Row 4 lies within the summed range, the bordered
    // table and a merged pair of cells, and above the page break at row 10, so the insert touches
    // much of what the file had to carry.
    written.Worksheets(1).Rows(4).Insert();
    const QString again = scratchPath(QStringLiteral("снова.xlsx"));
    ASSERT_TRUE(read.SaveAs(again));
    sheet::Workbook reread;
    ASSERT_TRUE(reread.open(again));
    expectSameWorkbook(written, reread);
}

// The workbook layer keeps the point in its files by itself: a program that never sets the C
// library's numbers to the C locale, started under a locale with a decimal comma, still writes
// "1.25" and reads it back as 1.25, with its widths, heights and margins.
TEST_F(SheetFilesTest, NumbersKeepThePointUnderADecimalCommaLocale) {
    struct NumericLocale {
        // The initialiser itself switches the locale; setlocale gives null and changes nothing
        // when the locale is missing. The destructor puts "C" back on every way out, including the
        // skip below and a failed ASSERT, so later tests do not run with a decimal comma.
        bool set = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
        ~NumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
    } locale;
    if (!locale.set) {
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.25);
    ASSERT_STREQ(probe, "1,25");  // the process really writes a comma now

    sheet::Workbook written;
    Fill(written);
    // The row height and the font size get fractions as well, since a whole number would look
    // right even if it were written with the locale's separator.
    written.Worksheets(1).Rows(2).setRowHeight(20.25);
    written.Worksheets(1).Cells(3, 4).font().setSize(10.5);
    const QString path = scratchPath(QStringLiteral("запятая.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    const QByteArray sheetXml = Parts(path)[QStringLiteral("xl/worksheets/sheet1.xml")];
    EXPECT_TRUE(sheetXml.contains("<v>1.25</v>")) << sheetXml.toStdString();
    EXPECT_TRUE(sheetXml.contains("ht=\"20.25\"")) << sheetXml.toStdString();

    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    expectSameWorkbook(written, read);
    EXPECT_DOUBLE_EQ(read.Worksheets(1).Cells(4, 2).value().number(), 2.75);
    EXPECT_DOUBLE_EQ(read.Worksheets(1).Cells(3, 4).style().fontSize, 10.5);
    // The scopes give the thread its locale back.
    std::snprintf(probe, sizeof probe, "%.2f", 1.25);
    // Saving and opening must leave the process as they found it: a comma here shows that the
    // locale was not left switched to the point.
    EXPECT_STREQ(probe, "1,25");
}

// A figure rounded to zero from below is written as 0: a spreadsheet shows a negative zero
// as "-0".
TEST_F(SheetFilesTest, NoCellHoldsANegativeZero) {
    sheet::Workbook written;
    sheet::Worksheet ws = written.ActiveSheet();
    ws.Cells(1, 1).setValue(-0.0);
    // -0.004 * 100 is -0.4, which rounds to -0.0, and dividing by 100 keeps the sign. This is how
    // a negative zero comes out of ordinary rounding, without anyone writing one.
    ws.Cells(1, 2).setValue(std::round(-0.004 * 100) / 100);
    // Negating a plain zero gives a negative zero in floating point, so a formula's result needs
    // the same care as a value put into a cell.
    ws.Cells(1, 3).setFormulaLocal(QStringLiteral("=-R1C1"));
    // A real negative number, to show that the sign is dropped for zero and not for every small
    // figure.
    ws.Cells(1, 4).setValue(-0.5);
    const QString path = scratchPath(QStringLiteral("нули.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    const QByteArray xml = Parts(path)[QStringLiteral("xl/worksheets/sheet1.xml")];
    EXPECT_FALSE(xml.contains("<v>-0</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>-0.5</v>")) << xml.toStdString();
    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    for (int c = 1; c <= 3; ++c) {
        // The sign bit is tested because -0.0 == 0.0 is true, and a plain comparison would pass
        // for either zero.
        EXPECT_FALSE(std::signbit(read.ActiveSheet().Cells(1, c).value().number())) << c;
        EXPECT_EQ(read.ActiveSheet().Cells(1, c).text(), QStringLiteral("0")) << c;
    }
}

// Errors are written as error values, whether a formula gives one or a cell holds one, so a
// spreadsheet program shows "#DIV/0!" rather than a formula's stale 0.
TEST_F(SheetFilesTest, ErrorValuesAreWrittenAsErrors) {
    sheet::Workbook written;
    sheet::Worksheet ws = written.ActiveSheet();
    ws.Cells(1, 1).setValue(0);
    ws.Cells(1, 2).setFormulaLocal(QStringLiteral("=1/R1C1"));
    ws.Cells(1, 3).setCellValue(sheet::CellValue::Error(QStringLiteral("#N/A")));
    // Columns 4 to 9 stay empty before this cell. It must come back in column 10, so neither the
    // error cells nor the gap may shift what follows them.
    ws.Cells(1, 10).setValue(QStringLiteral("после"));
    const QString path = scratchPath(QStringLiteral("ошибки.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();

    const QByteArray xml = Parts(path)[QStringLiteral("xl/worksheets/sheet1.xml")];
    // The cell has to carry the error type, its formula and the error text together. Reading back
    // alone would not prove the type attribute, which other programs go by.
    EXPECT_TRUE(xml.contains(R"(t="e"><f>1/$A$1</f><v>#DIV/0!</v></c>)")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(t="e"><v>#N/A</v></c>)")) << xml.toStdString();

    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    const sheet::Worksheet back = read.ActiveSheet();
    EXPECT_EQ(back.Cells(1, 2).value(), sheet::CellValue::Error(QStringLiteral("#DIV/0!")));
    EXPECT_EQ(back.Cells(1, 2).formulaLocal(), QStringLiteral("=1/R1C1"));
    EXPECT_EQ(back.Cells(1, 3).value(), sheet::CellValue::Error(QStringLiteral("#N/A")));
    EXPECT_FALSE(back.Cells(1, 3).hasFormula());
    EXPECT_EQ(back.Cells(1, 10).text(), QStringLiteral("после"));
}

// ROUND as the spreadsheet program computes it: halves away from zero, on the figure as its
// decimal digits read, to negative digits too.
TEST_F(SheetFilesTest, RoundGivesWhatTheSpreadsheetProgramShows) {
    // 400.625 is an exact half in binary, and rounding halves to even would give 400.62. 1.005 is
    // stored slightly below its decimal form, so a plain multiply, round and divide gives 1.00.
    // The last figure is truly below the half, so a correction for the case of 1.005 must not lift
    // it to 120.02.
    const struct {
        double value;
        int digits;
        double rounded;
    } cases[] = {{400.625, 2, 400.63},
                 {1.005, 2, 1.01},
                 {-2.5, 0, -3},
                 {1234.5678, -2, 1200},
                 {120.0149999, 2, 120.01}};
    sheet::Workbook written;
    sheet::Worksheet ws = written.ActiveSheet();
    // This loop and the one after reading count to 5, the length of the table. A case added to the
    // table needs both raised.
    for (int i = 0; i < 5; ++i) {
        const int r = i + 1;
        ws.Cells(r, 1).setValue(cases[i].value);
        ASSERT_TRUE(ws.Cells(r, 2).setFormulaLocal(
            QStringLiteral("=ОКРУГЛ(R%1C1;%2)").arg(r).arg(cases[i].digits)));
    }
    const QString path = scratchPath(QStringLiteral("округление.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    for (int i = 0; i < 5; ++i) {
        const sheet::Range cell = read.ActiveSheet().Cells(i + 1, 2);
        EXPECT_DOUBLE_EQ(cell.value().number(), cases[i].rounded) << cases[i].value;
        EXPECT_EQ(cell.formulaLocal(),
                  QStringLiteral("=ОКРУГЛ(R%1C1;%2)").arg(i + 1).arg(cases[i].digits));
    }
}

// The print area and the rows and columns printed on every page name their sheet quoted,
// whatever the name: a month's sheet "03.2024" named bare is dropped by the spreadsheet
// programs, and its heading rows no longer repeat on the pages after the first.
TEST_F(SheetFilesTest, PrintedRangesNameTheirSheetQuoted) {
    sheet::Workbook written;
    // The names cover one that looks like a number, a Cyrillic one, a plain Latin one and one with
    // an apostrophe, which has to be doubled within the quotes.
    const char* names[] = {"03.2024", "Март", "Sheet", "Д'Артаньян"};
    for (const char* name : names) {
        sheet::Worksheet ws = written.AddSheet(QString::fromUtf8(name));
        ws.Cells(1, 1).setValue(QStringLiteral("Шапка"));
        sheet::PageSetup page;
        page.repeatRows = CellRect{1, 1, 2, sheet::kMaxColumns};
        page.repeatColumns = CellRect{1, 1, sheet::kMaxRows, 3};
        page.printArea = CellRect{1, 1, 40, 5};
        ws.setPageSetup(page);
    }
    const QString path = scratchPath(QStringLiteral("месяцы.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    const QString workbookXml = QString::fromUtf8(Parts(path)[QStringLiteral("xl/workbook.xml")]);
    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Builds the expected form by itself: Д'Артаньян becomes 'Д''Артаньян'. The quotes are
        // expected around "Sheet" too, though a name like that could stand bare.
        const QString quoted = QLatin1Char('\'') +
                               QString::fromUtf8(name).replace(u'\'', QStringLiteral("''")) +
                               QLatin1Char('\'');
        // Both repeated ranges stand in one definition, columns first: columns 1 to 3 give $A:$C
        // and rows 1 to 2 give $1:$2, each with the sheet's name before it.
        EXPECT_TRUE(workbookXml.contains(quoted + QStringLiteral("!$A:$C,") + quoted +
                                         QStringLiteral("!$1:$2")))
            << workbookXml.toStdString();
        EXPECT_TRUE(workbookXml.contains(quoted + QStringLiteral("!$A$1:$E$40")));
        const sheet::PageSetup page = read.Worksheets(QString::fromUtf8(name)).pageSetup();
        EXPECT_EQ(page.repeatRows, (CellRect{1, 1, 2, sheet::kMaxColumns}));
        EXPECT_EQ(page.printArea, (CellRect{1, 1, 40, 5}));
    }
}

// Builds a real form from its JSON description, saves it under the template extension and checks
// two things: that the package declares itself a template, and that the form keeps its look when
// opened again. Changing that form's headings, lines or margins means changing the figures here.
TEST_F(SheetFilesTest, TemplateIsMarkedAsATemplateAndOpensAsAWorkbook) {
    QFile description(SourcePath(
        QStringLiteral("tools/sheet_templates/forms/Справочник Единицы измерения (шаблон).json")));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    sheet::Workbook built;
    QString error;
    ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &built, &error))
        << error.toStdString();
    const QString path = scratchPath(QStringLiteral("шаблон.xltx"));
    ASSERT_TRUE(built.SaveAs(path)) << built.lastError().toStdString();
    const QByteArray types = Parts(path)[QStringLiteral("[Content_Types].xml")];
    // The main part's content type is what marks a template inside the file. The check below that
    // the ordinary workbook type is absent guards against declaring both.
    EXPECT_TRUE(types.contains("spreadsheetml.template.main+xml"));
    EXPECT_FALSE(types.contains("spreadsheetml.sheet.main+xml"));

    sheet::Workbook opened;
    ASSERT_TRUE(opened.open(path)) << opened.lastError().toStdString();
    expectSameWorkbook(built, opened);
    const sheet::Worksheet ws = opened.ActiveSheet();
    EXPECT_EQ(ws.Cells(3, 2).text(), QStringLiteral("Наименование"));
    // The heading cell is in the second column, so its top edge lies on the table's outline and
    // its left edge on a line between columns; the two are expected in different weights.
    EXPECT_EQ(ws.Cells(3, 2).style().border(sheet::CellEdge::Top), sheet::BorderLine::Medium);
    EXPECT_EQ(ws.Cells(3, 2).style().border(sheet::CellEdge::Left), sheet::BorderLine::Thin);
    EXPECT_EQ(ws.pageSetup().repeatRows, (CellRect{3, 1, 3, sheet::kMaxColumns}));

    // Printed as a user expects: the title spans the table, the body row has its grid, the
    // standard font is the template's, the margins leave room to file the sheet, and every
    // page is numbered.
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (CellRect{1, 1, 1, 3}));
    for (sheet::CellEdge edge : {sheet::CellEdge::Left, sheet::CellEdge::Top,
                                 sheet::CellEdge::Bottom, sheet::CellEdge::Right}) {
        EXPECT_NE(ws.Cells(4, 2).style().border(edge), sheet::BorderLine::None);
    }
    // This cell lies away from the table, so its font comes from the workbook's standard look and
    // not from a style given to the cell.
    EXPECT_EQ(ws.Cells(10, 10).style().fontName, QStringLiteral("Arial"));
    const QByteArray styles = Parts(path)[QStringLiteral("xl/styles.xml")];
    EXPECT_FALSE(styles.contains("Calibri")) << styles.toStdString();
    // Margins are held in inches: 20 mm is about 0.787.
    constexpr double kTwentyMillimetres = 20 / 25.4;
    EXPECT_GE(ws.pageSetup().marginLeft, kTwentyMillimetres);
    EXPECT_GE(ws.pageSetup().marginTop, kTwentyMillimetres);
    EXPECT_GE(ws.pageSetup().marginBottom, kTwentyMillimetres);
    // These are the spreadsheet's own footer codes: &C starts the centre section, &P is the page
    // number and &N the number of pages.
    EXPECT_EQ(ws.pageSetup().footer, QStringLiteral("&CЛист &P из &N"));
}

// A printout filled from a template keeps the template's standard font for its plain cells,
// also when saved as a workbook.
TEST_F(SheetFilesTest, StandardFontIsTheFontOfPlainCellsInASavedWorkbook) {
    sheet::Workbook written;
    ASSERT_TRUE(written.setStandardFont(QStringLiteral("Arial"), 9));
    written.ActiveSheet().Cells(2, 2).setValue(QStringLiteral("текст"));
    const QString path = scratchPath(QStringLiteral("шрифт.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    const QByteArray styles = Parts(path)[QStringLiteral("xl/styles.xml")];
    // A count of 1 shows that the standard font took the place of the built-in one and was not
    // added beside it.
    EXPECT_TRUE(styles.contains(R"(<fonts count="1"><font><sz val="9"/>)")) << styles.toStdString();
    EXPECT_FALSE(styles.contains("Calibri")) << styles.toStdString();

    sheet::Workbook read;
    ASSERT_TRUE(read.open(path));
    // One cell was written and the other never touched; both must take the font from the
    // workbook's default.
    for (const sheet::Range& cell :
         {read.ActiveSheet().Cells(2, 2), read.ActiveSheet().Cells(5, 5)}) {
        EXPECT_EQ(cell.style().fontName, QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(cell.style().fontSize, 9.0);
    }
}

TEST_F(SheetFilesTest, MistypedTemplateDescriptionIsRefused) {
    // Each text is well-formed JSON with one mistake in its meaning, such as an unknown key, row
    // 0, a condition with too few arguments or a colon in a sheet name. The raw strings need the
    // delimiter j, because the formula holds a closing bracket followed by a quote, which would
    // end an ordinary raw string early.
    const char* descriptions[] = {
        R"j({"sheets": [{"name": "Лист1", "cells": [{"range": "A1", "colour": "red"}]}]})j",
        R"j({"sheets": [{"name": "Лист1", "cells": [{"range": "A0", "value": 1}]}]})j",
        R"j({"sheets": [{"name": "Лист1", "cells": [{"range": "A1", "horizontal": "middle"}]}]})j",
        R"j({"sheets": [{"name": "Лист1", "cells": [{"range": "A1", "borders": {"outline": "wide"}}]}]})j",
        R"j({"sheets": [{"name": "Лист1", "cells": [{"range": "A1", "formula": "=ЕСЛИ(R1C1)"}]}]})j",
        R"j({"sheets": [{"name": "Лист:1"}]})j",
        R"j({"sheets": []})j",
        R"j({"sheets": [{"name": "Лист1", "page": {"orientation": "sideways"}}]})j",
    };
    for (const char* json : descriptions) {
        SCOPED_TRACE(json);
        sheet::Workbook book;
        QString error;
        EXPECT_FALSE(sheet::BuildFromDescription(QByteArray(json), &book, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// The figures below belong to the fixture workbook, which is written differently from our own
// files: a cell without an address, a shared formula, a formula on another sheet. If the fixture
// is made anew with other contents, these expectations change with it.
TEST_F(SheetFilesTest, ReadsAWorkbookOfAnotherProgram) {
    sheet::Workbook book;
    ASSERT_TRUE(book.open(SourcePath(QStringLiteral("tests/data/sheet/import.xlsx"))))
        << book.lastError().toStdString();
    ASSERT_EQ(book.sheetCount(), 2);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.name(), QStringLiteral("По приходам"));
    EXPECT_EQ(ws.LastCell().rect(), CellRect::Cell(6, 6));
    EXPECT_EQ(book.Selection().rect(), CellRect::Cell(3, 2));
    EXPECT_EQ(ws.Cells(2, 1).text(), QStringLiteral("Продукт"));
    EXPECT_EQ(ws.Cells(2, 3).value().text(), QStringLiteral(" Цена "));
    EXPECT_EQ(ws.Cells(2, 4).text(), QStringLiteral("Дата поставки"));
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("Масло сливочное"));
    EXPECT_DOUBLE_EQ(ws.Cells(3, 2).value().number(), 1.5);  // a cell without an address
    EXPECT_EQ(ws.Cells(4, 3).formulaLocal(), QStringLiteral("=RC[-1]*2"));  // a shared formula
    EXPECT_DOUBLE_EQ(ws.Cells(4, 3).value().number(), 4.0);
    EXPECT_TRUE(ws.Cells(3, 4).value().isDate());
    EXPECT_EQ(ws.Cells(3, 4).text(), QStringLiteral("15.03.2023"));
    EXPECT_TRUE(ws.Cells(4, 4).value().boolean());
    EXPECT_EQ(ws.Cells(4, 5).text(), QStringLiteral("#N/A"));
    EXPECT_DOUBLE_EQ(ws.Cells(4, 6).value().number(), 43.0);  // another sheet: stored value
    EXPECT_EQ(ws.Cells(4, 1).numberFormat(), QStringLiteral("@"));
    const CellStyle styled = ws.Cells(3, 1).style();
    EXPECT_EQ(styled.fontName, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(styled.fontSize, 12.0);
    EXPECT_TRUE(styled.bold);
    EXPECT_EQ(styled.rotation, 90);
    EXPECT_TRUE(styled.wrapText);
    EXPECT_EQ(styled.horizontal, sheet::HAlign::Center);
    EXPECT_EQ(styled.border(sheet::CellEdge::Right), sheet::BorderLine::Medium);
    // The file's own default look is the look of its plain cells.
    EXPECT_EQ(ws.Cells(3, 2).style().fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(ws.Rows(3).rowHeight(), 30.0);
    EXPECT_TRUE(ws.Rows(4).hidden());
    EXPECT_NEAR(ws.Columns(1).columnWidth(), 20.0, 1e-9);
    // The merged area is asked for through its last cell, B6, and must still come back whole, from
    // A5.
    EXPECT_EQ(ws.Cells(6, 2).MergeArea().rect(), (CellRect{5, 1, 6, 2}));
    EXPECT_DOUBLE_EQ(book.Worksheets(QStringLiteral("Справка")).Cells(1, 1).value().number(), 42.0);
}

TEST_F(SheetFilesTest, ReadsTheValuesOfALegacyWorkbook) {
    sheet::Workbook book;
    ASSERT_TRUE(book.open(SourcePath(QStringLiteral("tests/data/sheet/import.xls"))))
        << book.lastError().toStdString();
    ASSERT_EQ(book.sheetCount(), 1);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.name(), QStringLiteral("Лист1"));
    EXPECT_EQ(ws.LastCell().rect(), CellRect::Cell(2, 2));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Наименование"));
    EXPECT_EQ(ws.Cells(1, 2).text(), QStringLiteral("Количество"));
    EXPECT_EQ(ws.Cells(2, 1).text(), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(ws.Cells(2, 2).value().number(), 1.5);
}

// A minimal workbook of one sheet whose parts are given as text.
QString WriteWorkbook(const QString& path, const QByteArray& sheetData,
                      const QByteArray& sharedStrings = {}, bool namesSharedStrings = false,
                      const QByteArray& afterSheetData = {}) {
    // The package holds no [Content_Types].xml. Tests that open it successfully rely on the reader
    // finding the parts through the relationships, from the package to the workbook and from there
    // to the sheet.
    std::map<QString, QByteArray> parts;
    parts[QStringLiteral("_rels/.rels")] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    parts[QStringLiteral("xl/workbook.xml")] =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    // Naming the strings part and writing it are decided apart, so a test can make a workbook that
    // points to a part it does not hold.
    if (namesSharedStrings) {
        rels +=
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    }
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = rels + "</Relationships>";
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheetData + "</sheetData>" + afterSheetData + "</worksheet>";
    // A null array means no such part. An empty but non-null one would still be written, so the
    // test for null must not become a test for empty.
    if (!sharedStrings.isNull()) {
        parts[QStringLiteral("xl/sharedStrings.xml")] = sharedStrings;
    }
    QString error;
    EXPECT_TRUE(sheet::WriteZipEntries(path, parts, &error)) << error.toStdString();
    return path;
}

// Gives the highest memory use of the process so far, in kilobytes on Linux. The mark never falls,
// so the difference between two calls is what the code between them added above every earlier
// peak, not what it holds at the end.
long PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Memory grows with the cells a file holds, not with how far right they sit.
TEST_F(SheetFilesTest, FarCellsTakeLittleMemory) {
    QByteArray rows;
    for (int r = 1; r <= 3000; ++r) {
        // XFD is the last column, 16384. Each of the 3000 rows holds a single cell there, as far
        // from the left edge as a sheet allows.
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) +
                "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    }
    const QString path = WriteWorkbook(scratchPath(QStringLiteral("далеко.xlsx")), rows);
    const long before = PeakMemoryKilobytes();
    sheet::Workbook book;
    ASSERT_TRUE(book.open(path)) << book.lastError().toStdString();
    // Rows filled up to column XFD would make 3000 * 16384, about 49 million cells; even at 16
    // bytes each that is some 786 MB, far over the limit of 100 MB.
    EXPECT_LT(PeakMemoryKilobytes() - before, 100 * 1024);
    EXPECT_EQ(book.ActiveSheet().LastCell().rect(), CellRect::Cell(3000, sheet::kMaxColumns));
    EXPECT_DOUBLE_EQ(book.ActiveSheet().Cells(2999, sheet::kMaxColumns).value().number(), 2999);

    // Still whole after a column goes and the far cells move left.
    ASSERT_TRUE(book.ActiveSheet().Columns(1).Delete());
    // With the first column gone the cells sit one place left of the edge, which gives the next
    // insert its room. That insert takes them back to the edge, so a second one has to be refused.
    EXPECT_DOUBLE_EQ(book.ActiveSheet().Cells(7, sheet::kMaxColumns - 1).value().number(), 7);
    ASSERT_TRUE(book.ActiveSheet().Columns(2).Insert());
    EXPECT_DOUBLE_EQ(book.ActiveSheet().Cells(7, sheet::kMaxColumns).value().number(), 7);
    EXPECT_FALSE(book.ActiveSheet().Columns(2).Insert());  // would push cells off the sheet
}

// ... nor with how far down they sit: rows that hold nothing cost nothing.
TEST_F(SheetFilesTest, FarRowsTakeLittleMemory) {
    const QByteArray rows =
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"
        "<row r=\"1048576\"><c r=\"B1048576\"><v>7</v></c></row>";
    const QString path = WriteWorkbook(scratchPath(QStringLiteral("внизу.xlsx")), rows);
    const long before = PeakMemoryKilobytes();
    sheet::Workbook book;
    ASSERT_TRUE(book.open(path)) << book.lastError().toStdString();
    // The last row is 1048576, so 10 MB comes to just 10 bytes a row: a table with an entry for
    // every row above it would hardly fit.
    EXPECT_LT(PeakMemoryKilobytes() - before, 10 * 1024);
    sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_DOUBLE_EQ(ws.Cells(sheet::kMaxRows, 2).value().number(), 7);

    // Rows keep their order when rows above them go and come.
    ASSERT_TRUE(ws.Rows(1).Delete());
    // Row 3 has moved up to 2 and the last row by one, across the long gap. Inserting at row 2
    // then undoes both moves and leaves row 2 itself empty.
    EXPECT_DOUBLE_EQ(ws.Cells(2, 1).value().number(), 3);
    EXPECT_DOUBLE_EQ(ws.Cells(sheet::kMaxRows - 1, 2).value().number(), 7);
    ASSERT_TRUE(ws.Rows(2).Insert());
    EXPECT_DOUBLE_EQ(ws.Cells(3, 1).value().number(), 3);
    EXPECT_TRUE(ws.Cells(2, 1).value().isEmpty());
    EXPECT_DOUBLE_EQ(ws.Cells(sheet::kMaxRows, 2).value().number(), 7);
    EXPECT_FALSE(ws.Rows(1).Insert());  // would push the last row off the sheet
}

// Damaged or oversized files are refused with a message naming them, or read without their
// nonsense; none of them crashes or fills the memory.
TEST_F(SheetFilesTest, DamagedAndOversizedFilesAreRefusedByName) {
    // A text cell holds an index into the shared strings, here 0. Several cases use this same
    // cell, so what differs between them is the strings part alone.
    const QByteArray textCell = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
    const QByteArray strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Молоко</t></si></sst>)";
    QByteArray manyCells;
    // The comparison is <=, so this makes 2,000,001 cells, and the strings below come to
    // 1,000,001. Lowering either count may bring the file within what the reader accepts, and its
    // case would then fail.
    for (int i = 0; i <= 2'000'000; ++i) {
        manyCells += "<c/>";
    }
    QByteArray manyStrings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (int i = 0; i <= 1'000'000; ++i) {
        manyStrings += "<si/>";
    }
    manyStrings += "</sst>";
    struct Case {
        const char* name;
        QByteArray sheetData;
        QByteArray sharedStrings;
        bool namesStrings;
    };
    // The first two cases look alike but are not: one names a strings part that the package lacks,
    // the other neither names nor holds one. The index case has a sound list of one string and
    // asks for number 7.
    const Case refused[] = {
        {"missing-strings", textCell, {}, true},
        {"unnamed-strings", textCell, {}, false},
        {"malformed-strings", textCell, "<sst><si><t>Молоко</t>", true},
        {"index-past-strings", R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)", strings, true},
        {"many-cells", "<row r=\"1\">" + manyCells + "</row>", {}, false},
        {"many-strings", textCell, manyStrings, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = WriteWorkbook(scratchPath(QString::fromUtf8(c.name) + ".xlsx"),
                                           c.sheetData, c.sharedStrings, c.namesStrings);
        sheet::Workbook book;
        EXPECT_FALSE(book.open(path));
        EXPECT_TRUE(book.lastError().contains(path)) << book.lastError().toStdString();
    }

    // Row numbers and page breaks at the end of the number range are dropped, not overflowed.
    const QString odd =
        WriteWorkbook(scratchPath(QStringLiteral("края.xlsx")),
                      R"(<row r="2147483647"><c><v>1</v></c></row><row><c><v>2</v></c></row>)"
                      R"(<row r="3"><c><v>3</v></c></row>)",
                      strings, true,
                      R"(<rowBreaks><brk id="2147483647"/><brk id="4"/></rowBreaks>)"
                      R"(<colBreaks><brk id="-5"/></colBreaks>)");
    sheet::Workbook book;
    ASSERT_TRUE(book.open(odd)) << book.lastError().toStdString();
    EXPECT_DOUBLE_EQ(book.ActiveSheet().Cells(3, 1).value().number(), 3);
    // The first row has the largest int as its number, and the unnumbered row after it would come
    // one past that. Neither may leave a cell behind, so the sheet ends at the row numbered 3.
    EXPECT_EQ(book.ActiveSheet().LastCell().rect(), CellRect::Cell(3, 1));
    // The file's id is the row before the break, so 4 reads as 5. Adding one to 2147483647 would
    // overflow an int, which is why that break has to be dropped before the step.
    EXPECT_EQ(book.ActiveSheet().pageSetup().rowBreaks, std::vector<int>{5});
    EXPECT_TRUE(book.ActiveSheet().pageSetup().columnBreaks.empty());
}

// A computed column of a user's legacy workbook reads with the results its formulas last had.
TEST_F(SheetFilesTest, LegacyFormulasReadWithTheirStoredResults) {
    sheet::Workbook book;
    ASSERT_TRUE(book.open(SourcePath(QStringLiteral("tests/data/sheet/formulas.xls"))))
        << book.lastError().toStdString();
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(ws.name(), QStringLiteral("Расчет"));
    EXPECT_EQ(ws.Cells(1, 3).text(), QStringLiteral("Сумма"));
    // Column 3 goes through the kinds of result a formula can leave in such a file: a number, a
    // text, a truth value and an error. Each has to come back as its own type and not as a number
    // or a string standing for it.
    EXPECT_DOUBLE_EQ(ws.Cells(2, 3).value().number(), 105.0);
    EXPECT_EQ(ws.Cells(3, 3).value(), sheet::CellValue::Text(QStringLiteral("нет цены")));
    EXPECT_EQ(ws.Cells(4, 3).value(), sheet::CellValue::Boolean(true));
    EXPECT_EQ(ws.Cells(5, 3).value(), sheet::CellValue::Error(QStringLiteral("#DIV/0!")));
    EXPECT_DOUBLE_EQ(ws.Cells(3, 2).value().number(), 30.0);
    EXPECT_EQ(ws.Cells(2, 4).value().toDate(), QDate(2023, 9, 1));
    EXPECT_TRUE(ws.Cells(2, 4).value().isDate());
    EXPECT_DOUBLE_EQ(ws.Cells(6, 3).value().number(), 3.0);
    EXPECT_EQ(ws.Cells(7, 1).text(), QStringLiteral("Картофель молодой мытый"));
    EXPECT_EQ(ws.LastCell().rect(), CellRect::Cell(7, 4));
}

// Damaged legacy workbooks are read as far as they make sense or refused; every byte is read
// within its record (the sanitizer build shows any read past one).
TEST_F(SheetFilesTest, DamagedLegacyWorkbooksNeverReadOutsideTheirData) {
    QFile fixture(SourcePath(QStringLiteral("tests/data/sheet/formulas.xls")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    // The seed is fixed and the generator's sequence is set by the C++ standard, so every run
    // damages the same bytes and a failure can be repeated. Another seed, or one more draw in the
    // loop, changes all the rounds that follow.
    std::mt19937 random(20261212);
    const QString path = scratchPath(QStringLiteral("испорчено.xls"));
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = original;
        // One to eight bytes a round: round 0 changes one, round 7 eight, and round 8 starts again
        // at one.
        const int changes = 1 + round % 8;
        for (int i = 0; i < changes; ++i) {
            // Most damage falls into the workbook stream (from byte 1536), some into the
            // container's own tables.
            const int at = round % 5 == 0 ? int(random() % damaged.size())
                                          : 1536 + int(random() % (damaged.size() - 1536));
            damaged[at] = char(random() % 256);
        }
        // Every fiftieth round, from 49 to 399, also cuts the file at a random length, which tries
        // records and tables that end too early.
        if (round % 50 == 49) {
            damaged.truncate(int(random() % damaged.size()));
        }
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        sheet::Workbook book;
        // Opening a damaged file may succeed, as some changes hit bytes that do not matter; the
        // test asks for a message when it fails. The count afterwards shows that the damage did
        // reach the reader's checks.
        if (!book.open(path)) {
            ++refused;
            EXPECT_FALSE(book.lastError().isEmpty());
        }
    }
    EXPECT_GT(refused, 0);
}

// Puts a known value into a workbook and then tries files that cannot be opened. A failed open
// must change nothing, so the reader may not empty the workbook before it knows that the file is
// good.
TEST_F(SheetFilesTest, UnreadableFilesLeaveTheWorkbookAsItWas) {
    sheet::Workbook book;
    book.ActiveSheet().Cells(1, 1).setValue(7);
    QFile junk(scratchPath(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Begins with the letters of a zip archive, so a look at the first two bytes is not enough to
    // refuse it. The other two files are one that does not exist and one that is no workbook at
    // all.
    junk.write("PK not really an archive");
    junk.close();
    for (const QString& path : {junk.fileName(), scratchPath(QStringLiteral("missing.xlsx")),
                                SourcePath(QStringLiteral("tests/data/sheet/make_fixtures.py"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(book.open(path));
        EXPECT_FALSE(book.lastError().isEmpty());
        EXPECT_DOUBLE_EQ(book.ActiveSheet().Cells(1, 1).value().number(), 7.0);
    }
    // Saving fails here because the folder does not exist; it must be reported and not made up for
    // by creating the folder.
    EXPECT_FALSE(book.SaveAs(scratchPath(QStringLiteral("no such folder/книга.xlsx"))));
    EXPECT_FALSE(book.Show());
}

// Another spreadsheet program opens what we write: LibreOffice converts it to PDF, on the pages
// the print area and its row break make.
TEST_F(SheetFilesTest, SpreadsheetProgramConvertsTheOutputToPdf) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    sheet::Workbook book;
    Fill(book);
    // Rows 1-9 on one page, the rest of the print area from the break at row 10 on the next,
    // nothing below it; then the second sheet's page.
    book.Worksheets(1).Cells(15, 1).setValue(QStringLiteral("после разрыва"));
    // Row 25 lies below the print area, which ends at row 20. If the area were lost in the file,
    // this text would be printed as well.
    book.Worksheets(1).Cells(25, 1).setValue(QStringLiteral("вне области печати"));
    const QString path = scratchPath(QStringLiteral("печать.xlsx"));
    ASSERT_TRUE(book.SaveAs(path));
    const QString pdfFolder = scratchPath(QStringLiteral("pdf"));
    ASSERT_EQ(ConvertToPdf(office, {path}, pdfFolder, scratchPath(QStringLiteral("office"))),
              QString());
    // The first sheet is fitted to one page across, so its columns add no pages and the break at
    // row 10 splits it in two; the second sheet gives the third page.
    EXPECT_EQ(PdfPageCount(PdfOf(path, pdfFolder)), 3);
}

}  // namespace
