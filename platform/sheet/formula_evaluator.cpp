/*
 * Computes cell values by walking formula trees recursively: cellValue looks a cell up, evaluate
 * turns its tree into a value, and references inside the tree lead back to cellValue. Finished
 * results are kept per cell, while a stack of the cells in progress reveals a reference that comes
 * back round. An empty optional means a function unknown here, not an error; it travels up to
 * cellValue, which falls back on the stored value. Errors are ordinary values handed from operand
 * to result. The sheet must not change meanwhile, as both the results and a pointer to the last
 * row are kept.
 */
#include "platform/sheet/formula_evaluator.h"

#include <algorithm>
#include <cmath>

#include "platform/sheet/sheet_data.h"

namespace sheet {
namespace {

// The factor is one more than the widest column, so columns 1 to kMaxColumns of one row cannot run
// into the keys of the next. The cast comes first so that the product is reckoned in 64 bits.
qint64 Key(int row, int column) {
    return static_cast<qint64>(row) * (kMaxColumns + 1) + column;
}

const QString kValueError = QStringLiteral("#VALUE!");

// A value as an operand of arithmetic: empty counts 0, a text must read as a number.
CellValue AsNumber(const CellValue& value) {
    switch (value.type()) {
        case CellValue::Type::Empty:
            return CellValue::Number(0.0);
        case CellValue::Type::Number:
        case CellValue::Type::Boolean:
            return CellValue::Number(value.number());
        case CellValue::Type::Error:
            return value;
        case CellValue::Type::Text: {
            bool ok = false;
            // A decimal comma is accepted: " 1,5 " gives 1.5. Every comma becomes a point, so
            // "1,234,5" turns into "1.234.5", fails to read and gives #VALUE!.
            const double number = QString(value.text())
                                      .trimmed()
                                      .replace(QLatin1Char(','), QLatin1Char('.'))
                                      .toDouble(&ok);
            return ok ? CellValue::Number(number) : CellValue::Error(kValueError);
        }
    }
    return CellValue::Error(kValueError);
}

}  // namespace

const Cell* FormulaEvaluator::cellAt(int row, int column) {
    // Rows count from 1 but are stored from 0. A reference may well point below the last stored
    // row; that is an empty cell, not an error.
    if (row < 1 || row > sheet_.rows.size()) {
        return nullptr;
    }
    if (line_ == nullptr || row != lineRow_) {
        line_ = &sheet_.rows[row - 1];
        lineRow_ = row;
    }
    return line_->cells.find(column);
}

CellValue FormulaEvaluator::cellValue(int row, int column) {
    const Cell* cell = cellAt(row, column);
    if (cell == nullptr || !cell->formula) {
        return cell == nullptr ? CellValue() : cell->value;
    }
    // Only formula cells reach this point, so plain values are neither cached nor put on the
    // stack.
    const qint64 key = Key(row, column);
    if (const auto found = computed_.constFind(key); found != computed_.constEnd()) {
        return *found;
    }
    // The cell is still being computed further out, so the chain has closed on itself. The 0
    // returned here is only a placeholder; the raised count is what tells the callers.
    if (std::find(running_.begin(), running_.end(), key) != running_.end()) {
        ++cycles_;
        return CellValue::Number(0.0);
    }
    running_.push_back(key);
    const int cyclesBefore = cycles_;
    std::optional<CellValue> result = evaluate(cell->formula->root());
    running_.pop_back();
    CellValue value;
    // The count moved while the tree was evaluated, so a self-reference was met somewhere below.
    // With A1 "=B1+1" and B1 "=A1", B1 sees the count rise and gives 0, then A1 does the same and
    // gives 0 rather than 1.
    if (cycles_ != cyclesBefore) {
        value = CellValue::Number(0.0);
    } else if (!result) {
        // The fallback stops at this cell: a formula referring to it gets an ordinary value. If A1
        // holds an unknown function with 5 stored, "A1+1" still computes to 6.
        value = cell->value.isEmpty() ? CellValue::Error(QStringLiteral("#NAME?")) : cell->value;
    } else {
        // A formula that only points at an empty cell shows 0.
        value = result->isEmpty() ? CellValue::Number(0.0) : *result;
    }
    computed_.insert(key, value);
    return value;
}

std::optional<CellValue> FormulaEvaluator::evaluate(const FormulaNode& node) {
    using Kind = FormulaNode::Kind;
    switch (node.kind) {
        case Kind::Number:
            return CellValue::Number(node.number);
        case Kind::Text:
            return CellValue::Text(node.text);
        case Kind::Reference:
            return cellValue(node.first.row, node.first.column);
        case Kind::Area:
            // An area has no single value; sum handles its area arguments itself and does not send
            // them here.
            return CellValue::Error(kValueError);
        case Kind::BadReference:
            return CellValue::Error(QStringLiteral("#REF!"));
        case Kind::ErrorValue:
            return CellValue::Error(node.text);
        case Kind::Parentheses:
            return evaluate(node.children[0]);
        case Kind::Negate: {
            std::optional<CellValue> operand = evaluate(node.children[0]);
            if (!operand) {
                return std::nullopt;
            }
            const CellValue number = AsNumber(*operand);
            return number.isError() ? number : CellValue::Number(-number.number());
        }
        case Kind::Add:
        case Kind::Subtract:
        case Kind::Multiply:
        case Kind::Divide:
            return arithmetic(node);
        case Kind::Function:
            // Names are compared exactly, in the English capitals that files use.
            if (node.text == QLatin1String("SUM")) {
                return sum(node);
            }
            if (node.text == QLatin1String("ROUND")) {
                return round(node);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CellValue> FormulaEvaluator::arithmetic(const FormulaNode& node) {
    if (node.kind == FormulaNode::Kind::Add) {
        return addition(node);
    }
    // Both sides are computed before either is judged, so an unknown function on the right
    // outweighs an error on the left. Between two errors the left one wins.
    std::optional<CellValue> left = evaluate(node.children[0]);
    std::optional<CellValue> right = evaluate(node.children[1]);
    if (!left || !right) {
        return std::nullopt;
    }
    const CellValue a = AsNumber(*left);
    const CellValue b = AsNumber(*right);
    if (a.isError()) {
        return a;
    }
    if (b.isError()) {
        return b;
    }
    switch (node.kind) {
        case FormulaNode::Kind::Add:
            return CellValue::Number(a.number() + b.number());
        case FormulaNode::Kind::Subtract:
            return CellValue::Number(a.number() - b.number());
        case FormulaNode::Kind::Multiply:
            return CellValue::Number(a.number() * b.number());
        default:
            if (b.number() == 0.0) {
                return CellValue::Error(QStringLiteral("#DIV/0!"));
            }
            return CellValue::Number(a.number() / b.number());
    }
}

// Every term is computed before any error counts, and the first error in order wins, as
// nested additions of two terms would give; the total runs left to right.
std::optional<CellValue> FormulaEvaluator::addition(const FormulaNode& node) {
    std::optional<CellValue> firstError;
    double total = 0.0;
    bool first = true;
    for (const FormulaNode& term : node.children) {
        std::optional<CellValue> value = evaluate(term);
        // An unknown function in a later term still overrides an error already noted, since the
        // whole formula then takes its stored value.
        if (!value) {
            return std::nullopt;
        }
        const CellValue number = AsNumber(*value);
        if (number.isError()) {
            if (!firstError) {
                firstError = number;
            }
        } else {
            // The first term is taken as it is instead of being added to 0.0, which would turn a
            // negative zero into a positive one and so differ from nested additions.
            total = first ? number.number() : total + number.number();
        }
        first = false;
    }
    return firstError ? *firstError : CellValue::Number(total);
}

std::optional<CellValue> FormulaEvaluator::sum(const FormulaNode& node) {
    double total = 0.0;
    for (const FormulaNode& argument : node.children) {
        // A single reference is treated as an area of one cell, which relies on last being equal
        // to first in Reference nodes.
        if (argument.kind == FormulaNode::Kind::Reference ||
            argument.kind == FormulaNode::Kind::Area) {
            // Cells of a reference count only when they hold numbers.
            const CellRect area = CellRect::Spanning(argument.first.row, argument.first.column,
                                                     argument.last.row, argument.last.column);
            // Rows and columns are cut to what the sheet holds, so an area reaching far beyond the
            // data costs no more than the data itself.
            const int lastRow = std::min<int>(area.bottom, sheet_.rows.size());
            for (int r = area.top; r <= lastRow; ++r) {
                const int lastColumn =
                    std::min<int>(area.right, sheet_.rows[r - 1].cells.lastColumn());
                for (int c = area.left; c <= lastColumn; ++c) {
                    const CellValue value = cellValue(r, c);
                    // Unlike addition, the sum stops at the first error, and later arguments are
                    // not computed at all.
                    if (value.isError()) {
                        return value;
                    }
                    if (value.isNumber()) {
                        total += value.number();
                    }
                }
            }
            continue;
        }
        std::optional<CellValue> value = evaluate(argument);
        if (!value) {
            return std::nullopt;
        }
        // A value written as an argument must read as a number, while the same text in a
        // referenced cell is skipped: "5" as an argument adds 5, a cell holding the text "5" adds
        // nothing.
        const CellValue number = AsNumber(*value);
        if (number.isError()) {
            return number;
        }
        total += number.number();
    }
    return CellValue::Number(total);
}

// ROUND(number; digits): halves away from zero, as the spreadsheet program rounds, on the number
// as its 15 significant digits read (1,005 rounds to 1,01 although its double lies below).
std::optional<CellValue> FormulaEvaluator::round(const FormulaNode& node) {
    if (node.children.size() != 2) {
        return CellValue::Error(kValueError);
    }
    CellValue operands[2];
    for (int i = 0; i < 2; ++i) {
        std::optional<CellValue> value = evaluate(node.children[static_cast<std::size_t>(i)]);
        if (!value) {
            return std::nullopt;
        }
        operands[i] = AsNumber(*value);
        if (operands[i].isError()) {
            return operands[i];
        }
    }
    // Fractional digits are cut towards zero, so 2.9 counts as 2. Negative ones round left of the
    // point: 1250 with -2 gives scale 0.01, 12.5, then 13, and finally 1300.
    const double scale = std::pow(10.0, std::trunc(operands[1].number()));
    // Going through 15 digits removes the binary error before rounding: 1.005 * 100 is
    // 100.49999999999999, which reads back as 100.5 and rounds to 101, giving 1.01.
    const double scaled = QString::number(operands[0].number() * scale, 'g', 15).toDouble();
    return CellValue::Number(std::round(scaled) / scale);
}

}  // namespace sheet
