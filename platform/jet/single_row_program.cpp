#include "platform/jet/single_row_program.h"

#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/jet/sqlite_statement.h"

namespace jet::detail {
namespace {

enum class Kind {
    Plain,      // never jumps: its P2 is a register, a column or unused
    Jump,       // may jump forward or fall through; P2 is the target
    Goto,       // always jumps to P2
    Init,       // the first instruction: jumps to the set-up at the end
    Halt,       // ends the program; P1 is its result code
    ResultRow,  // hands one row to the caller
};

// The instructions of lookups, counts and expressions. Any other instruction (a loop's Next,
// a subroutine's Gosub or Return, a coroutine's Yield, an aggregate, a sorter) makes the program
// not shown to give one row.
constexpr std::string_view kPlain[] = {
    "Add",          "Affinity",     "And",         "BitAnd",      "BitNot",   "BitOr",   "Cast",
    "Close",        "CollSeq",      "Column",      "ColumnsUsed", "Concat",   "Copy",    "Count",
    "DeferredSeek", "Divide",       "Function",    "IdxRowid",    "Int64",    "IntCopy", "Integer",
    "Multiply",     "Noop",         "Not",         "Null",        "OpenRead", "Or",      "PureFunc",
    "Real",         "RealAffinity", "Remainder",   "Rowid",       "SCopy",    "String",  "String8",
    "Subtract",     "TableLock",    "Transaction", "Variable",
};
constexpr std::string_view kJumps[] = {
    "ElseEq",    "Eq",      "Ge",        "Gt",     "IdxGE",  "IdxGT",  "IdxLE",     "IdxLT",
    "If",        "IfNot",   "IfNullRow", "IsNull", "Le",     "Lt",     "MustBeInt", "Ne",
    "NotExists", "NotNull", "Once",      "SeekGE", "SeekGT", "SeekLE", "SeekLT",    "SeekRowid",
};

bool Listed(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<Kind> KindOf(const unsigned char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view name(reinterpret_cast<const char*>(text));
    if (Listed(kPlain, name)) {
        return Kind::Plain;
    }
    if (Listed(kJumps, name)) {
        return Kind::Jump;
    }
    if (name == "Goto") {
        return Kind::Goto;
    }
    if (name == "Init") {
        return Kind::Init;
    }
    if (name == "Halt") {
        return Kind::Halt;
    }
    if (name == "ResultRow") {
        return Kind::ResultRow;
    }
    return std::nullopt;
}

struct Instruction {
    Kind kind;
    int p1;
    int p2;
};

// SQLite lays a program out as: Init jumping to the set-up at the end; the body, ending in
// Halt; the set-up (transactions, constants), ending in a Goto back to the body's start. When
// every other jump goes forward and stays in its part, each instruction runs at most once.
bool RunsEachInstructionOnce(const std::vector<Instruction>& program) {
    const int size = static_cast<int>(program.size());
    if (size < 3 || program.front().kind != Kind::Init) {
        return false;
    }
    const int setUp = program.front().p2;
    const Instruction& back = program.back();
    if (setUp < 2 || setUp >= size || program[setUp - 1].kind != Kind::Halt ||
        back.kind != Kind::Goto || back.p2 != 1) {
        return false;
    }
    int resultRows = 0;
    for (int at = 1; at < size - 1; ++at) {
        const Instruction& instruction = program[at];
        const int partEnd = at < setUp ? setUp : size;
        switch (instruction.kind) {
            case Kind::Plain:
                break;
            case Kind::Jump:
            case Kind::Goto:
                if (instruction.p2 <= at || instruction.p2 >= partEnd) {
                    return false;
                }
                break;
            case Kind::Halt:
                if (instruction.p1 != SQLITE_OK) {
                    return false;
                }
                break;
            case Kind::ResultRow:
                if (at >= setUp) {
                    return false;
                }
                ++resultRows;
                break;
            case Kind::Init:
                return false;
        }
    }
    return resultRows == 1;
}

}  // namespace

bool ProvenSingleRow(sqlite3* connection, sqlite3_stmt* statement) {
    const char* sql = sqlite3_sql(statement);
    if (sql == nullptr) {
        return false;
    }
    const QByteArray explain = QByteArrayLiteral("EXPLAIN ") + sql;
    sqlite3_stmt* listing = nullptr;
    const int prepared = sqlite3_prepare_v2(connection, explain.constData(),
                                            static_cast<int>(explain.size()), &listing, nullptr);
    const StatementHandle owned(listing);
    if (prepared != SQLITE_OK || listing == nullptr) {
        return false;
    }
    // Columns of the listing: addr, opcode, p1, p2, p3, p4, p5, comment.
    std::vector<Instruction> program;
    int rc;
    while ((rc = sqlite3_step(listing)) == SQLITE_ROW) {
        const std::optional<Kind> kind = KindOf(sqlite3_column_text(listing, 1));
        if (!kind) {
            return false;
        }
        program.push_back({*kind, sqlite3_column_int(listing, 2), sqlite3_column_int(listing, 3)});
    }
    return rc == SQLITE_DONE && RunsEachInstructionOnce(program);
}

}  // namespace jet::detail
