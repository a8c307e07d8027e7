#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/sheet/sheet_change.h"

namespace sheet {

// A reference to a cell of the formula's own sheet. Coordinates are kept absolute; the flags
// tell which parts stay fixed when the formula is copied elsewhere.
struct CellRef {
    int row = 0;
    int column = 0;
    bool absoluteRow = true;
    bool absoluteColumn = true;
    bool operator==(const CellRef&) const = default;
};

// A block of cells moved `rows` down and `columns` right.
struct CellMove {
    CellRect from;
    int rows = 0;
    int columns = 0;
};

struct FormulaNode {
    enum class Kind {
        Number,
        Text,
        Reference,     // first
        Area,          // first:last
        BadReference,  // a reference whose cells were deleted
        ErrorValue,    // text holds the code, e.g. "#N/A"
        Negate,
        Add,  // two or more terms, added left to right
        Subtract,
        Multiply,
        Divide,
        Function,  // text holds the name as the file writes it ("SUM")
        Parentheses,
    };
    Kind kind = Kind::Number;
    double number = 0.0;
    QString text;
    CellRef first;
    CellRef last;
    std::vector<FormulaNode> children;
};

// A parsed formula. The printouts write formulas as the user's spreadsheet program reads
// them in Russian with R1C1 references ("=СУММ(R8C7;R8C9)", "=R18C9 +R21C9 "); files keep
// them in English with A1 references ("SUM($G$8,$I$8)"). Both become the same tree.
class Formula {
public:
    // "=..." in the local language: ";" between arguments, "," or "." as the decimal point,
    // R1C1 references (absolute "R8C7", relative "R[-1]C[2]", "RC"), names and references in
    // either letter case, blanks between the parts. (row, column) is the formula's own cell,
    // which relative references count from. Nothing for a text that is no such formula or
    // names a function that is not known.
    static std::optional<Formula> ParseLocal(const QString& text, int row, int column);
    // A formula as a file keeps it, without "=": "SUM(A1:B2)", "$C$3*2". Nothing for a
    // formula outside what this parser reads (references to other sheets, other operators).
    static std::optional<Formula> ParseFile(const QString& text);
    // The sum "a+b+…" of the cells `terms` (absolute references), as ParseLocal reads it from
    // "=R8C7 +R8C9 …", made without a text to read: printouts write thousands of such totals.
    // Nothing for no terms.
    static std::optional<Formula> SumOf(const std::vector<CellRef>& terms);

    // The file form, without "=".
    QString toFileText() const;
    // The local form with R1C1 references, "=" included, as written in (row, column).
    QString toLocalText(int row, int column) const;

    // The formula after a structural change of its sheet; references into deleted cells
    // become #REF!.
    Formula adjusted(const SheetChange& change) const;
    // Whether `change` moves or deletes any cell the formula refers to (adjusted() would
    // differ from it).
    bool changedBy(const SheetChange& change) const;
    // The formula copied `rows` down and `columns` right: relative parts follow, absolute
    // parts stay; a reference pushed off the sheet becomes #REF!.
    Formula movedBy(int rows, int columns) const;
    // The formula with each reference to a cell of a moved block, row and column both fixed
    // ("R8C7"), pointing where that cell now stands; each corner of an area follows on its own.
    // Nothing when no such reference names a moved cell.
    std::optional<Formula> followingMoves(const std::vector<CellMove>& moves) const;
    // Whether any reference has a relative part (movedBy() could differ from the formula).
    bool hasRelativeParts() const { return relative_; }

    const FormulaNode& root() const { return root_; }

private:
    // Sets reach_ and relative_ from the tree.
    void reckonReach();
    // Takes the reference first:last, spanning `rect`, into reach_ and relative_.
    void widenReach(const CellRect& rect, const CellRef& first, const CellRef& last);

    FormulaNode root_;
    // The rectangle spanning every cell the formula refers to (none without references): a
    // change that moves nothing within it leaves the formula as it is, without a walk of its
    // tree, which for a long total is what every insertion of a printout's rows would cost.
    std::optional<CellRect> reach_;
    bool relative_ = false;
};

}  // namespace sheet
