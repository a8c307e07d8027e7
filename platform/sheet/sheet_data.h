#pragma once

// The inside of a workbook: what its sheets hold and the structural operations on them.
// Printouts do not use this header; they work through Workbook, Worksheet and Range.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sheet/cell_line.h"
#include "platform/sheet/cell_rect.h"
#include "platform/sheet/cell_style.h"
#include "platform/sheet/cell_value.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/merge_list.h"
#include "platform/sheet/page_setup.h"
#include "platform/sheet/row_fit.h"
#include "platform/sheet/row_store.h"
#include "platform/sheet/sheet_change.h"

namespace sheet {

// Past these a workbook file is refused rather than read: a printout or a workbook to import
// holds a few thousand cells, and a damaged or hostile file must not take the machine's memory.
constexpr std::size_t kMaxWorkbookCells = 2'000'000;
constexpr std::size_t kMaxWorkbookStrings = 1'000'000;

struct RowData {
    CellLine cells;
    double height = 0.0;  // points; 0 = the sheet's default
    bool hidden = false;
    std::uint32_t style = kInheritedStyle;
};

struct ColumnData {
    double width = 0.0;  // characters; 0 = the sheet's default
    bool hidden = false;
    std::uint32_t style = kInheritedStyle;
};

class WorkbookData;
class FormulaEvaluator;

class SheetData {
public:
    SheetData(WorkbookData* book, std::shared_ptr<StyleTable> styles, QString name);

    WorkbookData* book() const { return book_; }
    void detach() { book_ = nullptr; }
    StyleTable& styles() const { return *styles_; }
    const std::shared_ptr<StyleTable>& styleTable() const { return styles_; }

    QString name;
    RowStore<RowData> rows;           // index = row - 1; marked once a formula lands in the row
    std::vector<ColumnData> columns;  // index = column - 1
    MergeList merges;
    CellRect selection = CellRect::Cell(1, 1);
    int activeRow = 1;
    int activeColumn = 1;
    PageSetup page;
    double defaultRowHeight = 15.0;
    double defaultColumnWidth = 8.43;
    TextHeights textHeights;  // what fitting the rows to their texts has measured

    // Cells.
    const Cell* cell(int row, int column) const;
    Cell& ensureCell(int row, int column);
    std::uint32_t styleOf(int row, int column) const;
    // The same for a cell of `line`, which is already at hand.
    std::uint32_t styleOf(const RowData& line, int column) const;
    const CellStyle& cellStyle(int row, int column) const;
    // The value shown: a formula computed, a date marked by the cell's format.
    CellValue valueOf(int row, int column) const;
    QString textOf(int row, int column) const;
    // The same through `evaluator`, which keeps the formulas it has computed for the next cells
    // read: a pass over many cells of an unchanged sheet reckons each formula once, where each
    // read on its own reckons again every formula the cell's formula refers to.
    CellValue valueOf(int row, int column, FormulaEvaluator& evaluator) const;
    QString textOf(int row, int column, FormulaEvaluator& evaluator) const;
    // Sets the cell's plain value, dropping a formula.
    void setValue(int row, int column, const CellValue& value);
    void setFormula(int row, int column, Formula formula);
    // Points every formula's references to the cells of `moves` where those cells now stand
    // (Formula::followingMoves).
    void followMoves(const std::vector<CellMove>& moves);
    // Changes one property of the style of every cell of `rect` (whole rows and columns
    // change the rows' or columns' own style as well).
    void changeStyle(const CellRect& rect, const std::function<void(CellStyle&)>& change);

    // Structure. Each returns false, changing nothing, when the spreadsheet program would
    // refuse: content pushed off the sheet, a merged area torn apart.
    bool insertRows(int first, int count);
    bool deleteRows(int first, int count);
    bool insertColumns(int first, int count);
    bool deleteColumns(int first, int count);
    bool insertCellsRight(const CellRect& rect);
    // Merges `rect` together with every merged area it touches; the top-left value stays.
    void merge(const CellRect& rect);
    // The merged area that holds the cell, if any.
    std::optional<CellRect> mergeAt(int row, int column) const;
    // Copies values, formulas, styles and merges (and for whole rows or columns their
    // heights or widths) of `source` on `from` to the same-sized area at (row, column).
    static bool copyArea(const SheetData& from, const CellRect& source, SheetData& to, int row,
                         int column);

    // The last row and column that hold a value or a format (1, 1 for an empty sheet).
    std::pair<int, int> lastCell() const;
    // The last row and column an office program prints where no print area is set: those of
    // cells holding a value or a formula or drawn with a border, and of merged areas holding
    // one of those; a cell only formatted otherwise prints nothing (1, 1 for none).
    std::pair<int, int> lastPrintedCell() const;

    double rowHeight(int row) const;
    double columnWidth(int column) const;

private:
    std::uint32_t inheritedStyle(const RowData& line, int column) const;
    void applyChange(const SheetChange& change);
    bool wouldPushOff(int lastUsedRowOrColumn, int count, int limit) const;

    WorkbookData* book_;
    std::shared_ptr<StyleTable> styles_;
};

class WorkbookData {
public:
    WorkbookData();

    std::shared_ptr<StyleTable> styles;
    std::vector<std::shared_ptr<SheetData>> sheets;
    int activeSheet = 0;  // index into sheets
    QString path;         // where it was last read from or saved to
    // The cells ("Лист1!B5") whose text was cut to the longest a cell holds, in the order cut.
    QStringList cutCells;

    std::shared_ptr<SheetData> addSheet(const QString& name, int position);
    int indexOf(const SheetData* sheet) const;
    std::shared_ptr<SheetData> find(const QString& name) const;
    // Whether `name` may name a sheet of this workbook (besides `except`).
    bool isFreeSheetName(const QString& name, const SheetData* except) const;
};

// The rules the spreadsheet program sets for a sheet name: 1 to 31 characters, none of
// : \ / ? * [ ], not starting or ending with an apostrophe.
bool IsValidSheetName(const QString& name);

}  // namespace sheet
