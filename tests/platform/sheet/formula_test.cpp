/*
 * Checks how formulas are parsed, rewritten and moved, by comparing text. The same formula goes
 * through two notations: the local one, with Russian function names, R1C1 references, semicolons
 * and decimal commas, and the file one, with English names, A1 references, commas and decimal
 * points. Parsing yields an optional that is empty on refusal, so the tests assert that it has a
 * value before using it. Relative references in local text mean something only together with the
 * cell holding the formula, which is why that cell is passed in both directions.
 */
#include <gtest/gtest.h>

#include "platform/sheet/formula.h"

using sheet::Formula;

namespace {

struct LocalCase {
    const char* local;
    // The cell holding the formula, counted from 1. From row 5, column 3, R[-1]C[2] is row 4,
    // column 5, hence E4.
    int row;
    int column;
    const char* file;
    // The normalised local text: function names in capitals, blanks dropped, and 0.25 written back
    // as 0,25.
    const char* localAgain;
};

// The formulas the printouts write, in the form other spreadsheet programs read.
TEST(FormulaTest, LocalR1C1FormulasBecomeFileA1Formulas) {
    const LocalCase cases[] = {
        {"=СУММ(R8C7;R8C9)", 1, 1, "SUM($G$8,$I$8)", "=СУММ(R8C7;R8C9)"},
        {"=сумм(R8C7;R8C9;R8C11)", 1, 1, "SUM($G$8,$I$8,$K$8)", "=СУММ(R8C7;R8C9;R8C11)"},
        {"=R18C9 +R21C9 ", 1, 1, "$I$18+$I$21", "=R18C9+R21C9"},
        {"= СУММ(R4C5:R15C5)", 1, 1, "SUM($E$4:$E$15)", "=СУММ(R4C5:R15C5)"},
        {"=сумм(R7C13:R12C14)", 1, 1, "SUM($M$7:$N$12)", "=СУММ(R7C13:R12C14)"},
        {"=СУММ(R20C9+R21C9)", 1, 1, "SUM($I$20+$I$21)", "=СУММ(R20C9+R21C9)"},
        {"=(R26C28*R26C22)/1000", 1, 1, "($AB$26*$V$26)/1000", "=(R26C28*R26C22)/1000"},
        {"=R26C28*R27C22", 1, 1, "$AB$26*$V$27", "=R26C28*R27C22"},
        {"=r9c8*r9c10", 1, 1, "$H$9*$J$9", "=R9C8*R9C10"},
        {"=ОКРУГЛ(R26C28*R26C22;2)", 1, 1, "ROUND($AB$26*$V$26,2)", "=ОКРУГЛ(R26C28*R26C22;2)"},
        {"=R[-1]C[2]", 5, 3, "E4", "=R[-1]C[2]"},
        {"=RC[-1]-R1C", 2, 2, "A2-B$1", "=RC[-1]-R1C"},
        {"=-R1C1*1,5+0.25", 3, 3, "-$A$1*1.5+0.25", "=-R1C1*1,5+0,25"},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.local);
        const auto formula = Formula::ParseLocal(QString::fromUtf8(c.local), c.row, c.column);
        ASSERT_TRUE(formula.has_value());
        EXPECT_EQ(formula->toFileText(), QString::fromUtf8(c.file));
        EXPECT_EQ(formula->toLocalText(c.row, c.column), QString::fromUtf8(c.localAgain));
        // File text names its cells outright, so it is parsed without a holding cell; the offsets
        // are worked out only when local text is asked for.
        const auto fromFile = Formula::ParseFile(QString::fromUtf8(c.file));
        ASSERT_TRUE(fromFile.has_value());
        EXPECT_EQ(fromFile->toLocalText(c.row, c.column), QString::fromUtf8(c.localAgain));
    }
}

TEST(FormulaTest, RefusesWhatItCannotRead) {
    // R[-5]C fails because of the cell used below: from row 2 it would point at row -3. A comma
    // does not separate arguments in local text, where it is the decimal mark.
    const char* local[] = {"R1C1",          "=",       "=СУММ(R1C1;",      "=R0C1",  "=R1C1 R2C1",
                           "=ЕСЛИ(R1C1;2)", "=R[-5]C", "=СУММ(R1C1,R2C1)", "=R1C1+", "=\"abc"};
    for (const char* text : local) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Formula::ParseLocal(QString::fromUtf8(text), 2, 2).has_value());
    }
    // Files may name any function; references into other sheets are not read.
    EXPECT_TRUE(Formula::ParseFile(QStringLiteral("ROUND(A1,2)")).has_value());
    EXPECT_FALSE(Formula::ParseFile(QStringLiteral("'Лист2'!A1")).has_value());
    EXPECT_FALSE(Formula::ParseFile(QStringLiteral("A1&B1")).has_value());
}

// A sum made in code reads and writes as the same sum typed.
TEST(FormulaTest, SumOfCellsIsTheSumTyped) {
    struct SumCase {
        std::vector<sheet::CellRef> terms;
        const char* typed;
    };
    const SumCase cases[] = {
        {{{28, 10}}, "=R28C10"},
        {{{28, 10}, {28, 19}}, "=R28C10 +R28C19 "},
        {{{5, 1}, {6, 2}, {7, 3}, {8, 28}}, "=R5C1 +R6C2 +R7C3 +R8C28"},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto made = Formula::SumOf(c.terms);
        const auto typed = Formula::ParseLocal(QString::fromUtf8(c.typed), 1, 1);
        ASSERT_TRUE(made.has_value());
        ASSERT_TRUE(typed.has_value());
        EXPECT_EQ(made->toFileText(), typed->toFileText());
        // The typed sum was parsed for cell (1, 1), yet any cell gives the same text here, as
        // every reference is fixed.
        EXPECT_EQ(made->toLocalText(3, 3), typed->toLocalText(3, 3));
        EXPECT_FALSE(made->hasRelativeParts());
    }
    EXPECT_FALSE(Formula::SumOf({}).has_value());
}

TEST(FormulaTest, CopiedFormulaMovesOnlyItsRelativeParts) {
    const auto formula = Formula::ParseFile(QStringLiteral("A1+$B$2+C$3+$D4"));
    ASSERT_TRUE(formula.has_value());
    EXPECT_EQ(formula->movedBy(2, 1).toFileText(), QStringLiteral("B3+$B$2+D$3+$D6"));
    // Row 1 moved up by one would be row 0, so that reference alone becomes #REF! and the others
    // are kept.
    EXPECT_EQ(formula->movedBy(-1, 0).toFileText(), QStringLiteral("#REF!+$B$2+C$3+$D3"));
    EXPECT_TRUE(formula->hasRelativeParts());
}

// Blocks of a table moved elsewhere: a reference fixed in row and column to a moved cell follows
// it (each corner of an area on its own), one fixed in only one part or pointing elsewhere stays.
TEST(FormulaTest, FixedReferencesFollowMovedBlocks) {
    // Each move is a block (first row, first column, last row, last column), then the shift in
    // rows and columns. $F$4 lies in the second block, so row 4+6 and column 6-4 give $B$10.
    const std::vector<sheet::CellMove> moves = {{{2, 3, 4, 4}, 3, -2}, {{2, 5, 4, 6}, 6, -4}};
    struct Case {
        const char* file;
        const char* followed;  // nullptr: nothing follows
    };
    const Case cases[] = {
        {"$C$2+$F$4+$A$1", "$A$5+$B$10+$A$1"},
        {"SUM($C$2:$H$9)", "SUM($A$5:$H$9)"},
        {"$C2+C$2+C2+$G$2", nullptr},
        {"$A$1*2", nullptr},
        {"SUM(A1:B2)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto formula = Formula::ParseFile(QString::fromLatin1(c.file));
        ASSERT_TRUE(formula.has_value());
        const std::optional<Formula> followed = formula->followingMoves(moves);
        ASSERT_EQ(followed.has_value(), c.followed != nullptr);
        if (followed) {
            EXPECT_EQ(followed->toFileText(), QString::fromLatin1(c.followed));
        }
    }
}

}  // namespace
