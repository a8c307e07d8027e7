#pragma once

// Spreadsheet workbooks for the printouts and the reference import.
//
// The printouts drive a workbook as they would drive the spreadsheet program: rows and
// columns counted from 1, cells addressed by (row, column), the same operations under the
// same names:
//
//   sheet::Workbook book;
//   book.open(TemplatePath(QStringLiteral("Документ Расход")));    // or stay empty
//   sheet::Worksheet ws = book.ActiveSheet();
//   ws.Cells(10, 2).setValue(institution);
//   ws.Cells(r, 2).Select();
//   book.Selection().EntireRow().Insert();
//   ws.Range(r, 2, r, 13).Merge();
//   ws.Cells(r, 30).setNumberFormat(QStringLiteral("@"));
//   ws.Cells(r, 2).setHorizontalAlignment(sheet::HAlign::Left);
//   ws.Rows(r).setRowHeight(24);
//   ws.Cells(t, 5).setFormulaLocal(QStringLiteral("=СУММ(R4C5:R15C5)"));
//   ws.Range(1, 1, 1, 9).font().setBold(true);
//   ws.Columns(2, 9).AutoFit();
//   book.SaveAs(path);
//   book.Show();
//
// Every operation fails quietly: it returns false (or an empty value) and leaves the
// workbook as it was, because the printouts go on past a failing statement. A Range or
// Worksheet whose sheet was deleted, or whose workbook is gone, fails every operation.
//
// Files: open() reads .xlsx/.xltx (values, formulas, styles, merges, sizes, page set-up)
// and legacy .xls (values only); SaveAs() writes .xlsx, or a template for a name ending in
// ".xltx". Only what this model holds survives a round trip: fills, colours other than the
// automatic one, pictures, comments, data validation and the like are dropped.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sheet/cell_rect.h"
#include "platform/sheet/cell_style.h"
#include "platform/sheet/cell_value.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/page_setup.h"

namespace sheet {

class SheetData;
class WorkbookData;
class Worksheet;
class Font;
class Border;

// A rectangle of cells of one sheet, corners given in any order.
class Range {
public:
    Range() = default;  // refers to nothing
    Range(std::weak_ptr<SheetData> sheet, const CellRect& rect);

    bool isValid() const;
    CellRect rect() const { return rect_; }
    int row() const { return rect_.top; }
    int column() const { return rect_.left; }
    Worksheet worksheet() const;
    QString address() const { return RectAddress(rect_); }

    Range EntireRow() const;
    Range EntireColumn() const;
    // The merged area that holds the top-left cell, or that cell alone.
    Range MergeArea() const;

    // Values. Reading looks at the top-left cell; writing fills every cell of the range.
    // value(): a formula's result; a number under a date format comes marked as a date.
    CellValue value() const;
    // The text the cell shows under its number format.
    QString text() const;
    // A text is read as the spreadsheet program reads what is typed: "'" at the start
    // keeps the rest as text; under the format "@" it stays text; otherwise a number
    // ("1,5", "1.5", "-2") or a date (dd.mm.yyyy, dd.mm.yy) becomes that number or date.
    bool setValue(const QString& text);
    bool setValue(const char* utf8Text) { return setValue(QString::fromUtf8(utf8Text)); }
    bool setValue(double number);
    bool setValue(int number) { return setValue(static_cast<double>(number)); }
    bool setValue(const QDate& date);
    bool setValue(const QDateTime& dateTime);
    // A figure (a quantity, a price, a sum of money) with at least the `decimals` of its kind:
    // the number under FixedFormat with those decimals, more where the number holds more (up
    // to 6), so the office program prints it as stored, never rounded to fit its column. A cell
    // whose format already fixes as many decimals or more (a template's) keeps it.
    bool setFigure(double number, int decimals);
    // The same format for the figures the range's formulas give (a total): `decimals` where
    // the cell's format fixes none.
    bool setFigureFormat(int decimals);
    // Stores the value as it is, without reading texts.
    bool setCellValue(const CellValue& value);
    bool ClearContents();

    // Formulas in the user's language with R1C1 references, as the spreadsheet program's
    // local formula property takes them: "=СУММ(R8C7;R8C9)", "=R18C9 +R21C9 ". A text
    // without "=" is set as a value; an empty text clears the cells. False for a formula
    // that cannot be read. Reading gives the formula of the top-left cell in that form, or
    // its value's text when it has none.
    bool setFormulaLocal(const QString& formula);
    // The same for a formula already made (as Formula::SumOf makes one), written as it is
    // into the top-left cell and moved as a copy into the others.
    bool setFormula(Formula formula);
    // The sum of the cells `terms` (Formula::SumOf) as the formula of each cell, or an empty
    // text where there is nothing to add: a total of no terms prints blank.
    bool setSumOf(const std::vector<CellRef>& terms);
    QString formulaLocal() const;
    bool hasFormula() const;
    // Whether the top-left cell holds a value or a formula, without reckoning the formula.
    bool hasContent() const;

    // Formats.
    CellStyle style() const;  // of the top-left cell
    QString numberFormat() const;
    bool setNumberFormat(const QString& format);
    bool setHorizontalAlignment(HAlign alignment);
    bool setVerticalAlignment(VAlign alignment);
    bool setWrapText(bool wrap);
    // Degrees from -90 to 90; 90 reads upwards.
    bool setOrientation(int degrees);
    Font font() const;
    Border Borders(BorderIndex index) const;
    // Changes the look of every cell of the range: several properties changed at once cost one
    // pass over its cells, where each setter makes one.
    bool restyle(const std::function<void(CellStyle&)>& change) const;
    // A table's lines over the range: `around` on its outer edges, `within` between its cells,
    // no diagonals; each cell restyled once, where setting each line on its own restyles it
    // once per line.
    bool setTableLines(BorderLine around, BorderLine within);

    // Sizes: row heights in points, column widths in characters of the standard font.
    double rowHeight() const;
    bool setRowHeight(double points);
    double columnWidth() const;
    bool setColumnWidth(double characters);
    // Hides or shows the range's whole rows (a range of whole rows) or whole columns.
    bool setHidden(bool hidden);
    bool hidden() const;
    // Fits the widths of the range's columns to the widest text shown in the range's rows
    // (all rows for whole columns); merged cells do not count. A column without text keeps
    // its width.
    bool AutoFit();

    // Structure.
    // Merges the range (taking in the merged areas it touches); the top-left value stays.
    bool Merge();
    // Whole rows or columns: inserts as many before the range. Other ranges: inserts cells
    // there, moving the cells of the range's rows to the right. The new cells take the
    // format of the row above or the column on the left. Formulas, merges and the
    // selection follow.
    bool Insert();
    // Whole rows or columns only: deletes them; references into them become #REF!.
    bool Delete();
    // Makes the range the selection and its sheet the active sheet.
    bool Select();
    // Copies values, formulas, formats and merges to the same-sized area whose top-left
    // cell is the top-left cell of `destination` (also on another sheet of the workbook);
    // whole rows bring their heights, whole columns their widths.
    bool CopyTo(const Range& destination) const;

    bool operator==(const Range& other) const;

private:
    friend class Font;
    friend class Border;
    std::shared_ptr<SheetData> lock() const;

    std::weak_ptr<SheetData> sheet_;
    CellRect rect_;
};

class Font {
public:
    explicit Font(Range range) : range_(std::move(range)) {}
    bool setName(const QString& name);
    // Sizes from 1 to 409 points; the text form takes "8", "8,5" or "8.5" and refuses an
    // empty or non-numeric text, as the spreadsheet program refuses it.
    bool setSize(double points);
    bool setSize(const QString& points);
    // The size setSize takes from a text; none where it refuses the text. A size given to many
    // cells is read once.
    static std::optional<double> ReadSize(const QString& points);
    bool setBold(bool bold);
    bool setItalic(bool italic);
    bool setUnderline(bool underline);
    // A colour 0xRRGGBB, or kAutomaticFontColor.
    bool setColor(std::int32_t rgb);

private:
    Range range_;
};

class Border {
public:
    Border(Range range, BorderIndex index) : range_(std::move(range)), index_(index) {}
    bool setLineStyle(LineStyle style);
    bool setWeight(BorderWeight weight);
    // Only the automatic colour is kept; any other colour index is refused.
    bool setColorIndex(int colorIndex);

private:
    Range range_;
    BorderIndex index_;
};

class Worksheet {
public:
    Worksheet() = default;  // refers to nothing
    explicit Worksheet(std::weak_ptr<SheetData> sheet) : sheet_(std::move(sheet)) {}

    bool isValid() const;
    QString name() const;
    // Sheet names: 1 to 31 characters, none of : \ / ? * [ ], unique in the workbook.
    bool setName(const QString& name);
    int index() const;  // 1-based, 0 when invalid

    sheet::Range Cells(int row, int column) const;
    sheet::Range Range(int row1, int column1, int row2, int column2) const;
    // The rectangle spanned by two ranges of this sheet.
    sheet::Range Range(const sheet::Range& corner1, const sheet::Range& corner2) const;
    // "B7", "B7:D9", "3:5", "B:D".
    sheet::Range Range(const QString& address) const;
    sheet::Range Rows(int row) const { return Rows(row, row); }
    sheet::Range Rows(int first, int last) const;
    sheet::Range Columns(int column) const { return Columns(column, column); }
    sheet::Range Columns(int first, int last) const;
    // The lower right corner of the cells that hold values or formats.
    sheet::Range LastCell() const;
    // The last row and column an office program prints without a print area: cells that hold
    // something or are drawn with a border, and merged areas holding one (SheetData).
    sheet::Range LastPrintedCell() const;
    // Calls `visit` with the row, column and look of each cell of columns 1 to `lastColumn`
    // that holds a value or a formula, row by row and left to right; the empty cells are
    // passed over without being looked at. `visit` must not change the sheet.
    void ForEachFilledCell(
        int lastColumn,
        const std::function<void(int row, int column, const CellStyle& style)>& visit) const;

    PageSetup pageSetup() const;
    bool setPageSetup(const PageSetup& page);
    // Makes every row as tall as its text needs, as saving a workbook does (FitRowsToText), so
    // the heights can be read before then; false when no font can be measured.
    bool FitRowsToText();
    // Points of height the text of `area`'s top-left cell needs across the area, as
    // FitRowsToText reckons it; nothing when no font can measure it.
    std::optional<double> TextHeight(const CellRect& area) const;
    // After blocks of cells were moved (each `rows` down and `columns` right), points every
    // formula's references to their cells, row and column both fixed, where those cells now
    // stand: the formulas keep adding what they added.
    void FollowMovedCells(const std::vector<CellMove>& moves);

    // Makes this the active sheet.
    bool Select();
    // Deletes the sheet; the last sheet of a workbook cannot be deleted.
    bool Delete();

    bool operator==(const Worksheet& other) const;

private:
    friend class Workbook;
    std::shared_ptr<SheetData> lock() const { return sheet_.lock(); }
    std::weak_ptr<SheetData> sheet_;
};

class Workbook {
public:
    // A new workbook with one empty sheet "Лист1".
    Workbook();
    ~Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Replaces the content with the workbook in `path`: .xlsx/.xltx/.xlsm with styles,
    // or .xls with values. False, the workbook unchanged, when it cannot be read.
    bool open(const QString& path);
    // Saves as .xlsx (a template when the name ends in ".xltx"), replacing a file of that
    // name. A workbook's rows first grow to the height their text needs (FitRowsToText);
    // a template keeps its heights. False when it cannot be written.
    bool SaveAs(const QString& path);
    // Why the last open() or SaveAs() failed.
    QString lastError() const { return lastError_; }
    // The cells ("Лист1!B5") whose text was longer than a cell holds and was cut to it.
    QStringList cutCells() const;
    // The file last read or saved.
    QString path() const;
    // Opens the saved file with the desktop's spreadsheet program (unless desktop opening is
    // switched off). False when nothing is saved or opening failed.
    bool Show() const;

    int sheetCount() const;
    Worksheet Worksheets(int index) const;  // 1-based
    Worksheet Worksheets(const QString& name) const;
    Worksheet ActiveSheet() const;
    Range Selection() const;
    // A new empty sheet after the last one; an empty name gives the next free "ЛистN".
    Worksheet AddSheet(const QString& name = QString());
    // A copy of `sheet` (with its sizes, merges and page set-up) right after it.
    Worksheet CopySheet(const Worksheet& sheet, const QString& name);
    // The font of every cell without one of its own, which the file keeps as the workbook's
    // default font. Only for a new workbook before anything is formatted: false otherwise.
    bool setStandardFont(const QString& name, double size);

private:
    std::shared_ptr<WorkbookData> data_;
    QString lastError_;
};

}  // namespace sheet
