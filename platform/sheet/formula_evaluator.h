#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "platform/sheet/cell_value.h"
#include "platform/sheet/formula.h"

namespace sheet {

class SheetData;
struct RowData;
struct Cell;

// Computes what formulas give: numbers, cell references and areas of the formula's sheet,
// + - * / and parentheses, SUM and ROUND. Each evaluator remembers the cells it has computed, so
// use a fresh one after the sheet changes.
class FormulaEvaluator {
public:
    explicit FormulaEvaluator(const SheetData& sheet) : sheet_(sheet) {}

    // The value of a cell, its formula computed. A formula that refers back to itself, and
    // every formula that depends on it, gives 0, as the spreadsheet program shows them; one with a
    // function this evaluator does not know gives the value the file stored with it.
    CellValue cellValue(int row, int column);

private:
    std::optional<CellValue> evaluate(const FormulaNode& node);
    std::optional<CellValue> sum(const FormulaNode& node);
    std::optional<CellValue> addition(const FormulaNode& node);
    std::optional<CellValue> round(const FormulaNode& node);
    std::optional<CellValue> arithmetic(const FormulaNode& node);
    // The sheet's cell, if any; the row last looked up is kept, as a total's references
    // mostly stand in one row.
    const Cell* cellAt(int row, int column);

    const SheetData& sheet_;
    int lineRow_ = 0;
    const RowData* line_ = nullptr;
    QHash<qint64, CellValue> computed_;
    // The formulas being computed, outermost first: a chain of references is short, and a
    // stack costs no allocation per formula as a set would.
    std::vector<qint64> running_;
    int cycles_ = 0;  // self-references met so far
};

}  // namespace sheet
