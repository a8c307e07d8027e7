#include "platform/jet/single_row_program.h"

#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <iterator>
#include <optional>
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

struct Opcode {
    std::string_view name;
    Kind kind;
};

// The instructions of lookups, counts and expressions. Any other instruction (a loop's Next,
// a subroutine's Gosub or Return, a coroutine's Yield, an aggregate, a sorter) makes the program
// not shown to give one row.
constexpr Opcode kOpcodes[] = {
    {"Add", Kind::Plain},         {"Affinity", Kind::Plain},    {"And", Kind::Plain},
    {"BitAnd", Kind::Plain},      {"BitNot", Kind::Plain},      {"BitOr", Kind::Plain},
    {"Cast", Kind::Plain},        {"Close", Kind::Plain},       {"CollSeq", Kind::Plain},
    {"Column", Kind::Plain},      {"ColumnsUsed", Kind::Plain}, {"Concat", Kind::Plain},
    {"Copy", Kind::Plain},        {"Count", Kind::Plain},       {"DeferredSeek", Kind::Plain},
    {"Divide", Kind::Plain},      {"ElseEq", Kind::Jump},       {"Eq", Kind::Jump},
    {"Function", Kind::Plain},    {"Ge", Kind::Jump},           {"Goto", Kind::Goto},
    {"Gt", Kind::Jump},           {"Halt", Kind::Halt},         {"IdxGE", Kind::Jump},
    {"IdxGT", Kind::Jump},        {"IdxLE", Kind::Jump},        {"IdxLT", Kind::Jump},
    {"IdxRowid", Kind::Plain},    {"If", Kind::Jump},           {"IfNot", Kind::Jump},
    {"IfNullRow", Kind::Jump},    {"Init", Kind::Init},         {"Int64", Kind::Plain},
    {"IntCopy", Kind::Plain},     {"Integer", Kind::Plain},     {"IsNull", Kind::Jump},
    {"Le", Kind::Jump},           {"Lt", Kind::Jump},           {"Multiply", Kind::Plain},
    {"MustBeInt", Kind::Jump},    {"Ne", Kind::Jump},           {"Noop", Kind::Plain},
    {"Not", Kind::Plain},         {"NotExists", Kind::Jump},    {"NotNull", Kind::Jump},
    {"Null", Kind::Plain},        {"Once", Kind::Jump},         {"OpenRead", Kind::Plain},
    {"Or", Kind::Plain},          {"PureFunc", Kind::Plain},    {"Real", Kind::Plain},
    {"RealAffinity", Kind::Plain}, {"Remainder", Kind::Plain},  {"ResultRow", Kind::ResultRow},
    {"Rowid", Kind::Plain},       {"SCopy", Kind::Plain},       {"SeekGE", Kind::Jump},
    {"SeekGT", Kind::Jump},       {"SeekLE", Kind::Jump},       {"SeekLT", Kind::Jump},
    {"SeekRowid", Kind::Jump},    {"String", Kind::Plain},      {"String8", Kind::Plain},
    {"Subtract", Kind::Plain},    {"TableLock", Kind::Plain},   {"Transaction", Kind::Plain},
    {"Variable", Kind::Plain},
};

std::optional<Kind> KindOf(const unsigned char* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    const std::string_view wanted(reinterpret_cast<const char*>(name));
    const auto found = std::find_if(std::begin(kOpcodes), std::end(kOpcodes),
                                    [&](const Opcode& opcode) { return opcode.name == wanted; });
    return found != std::end(kOpcodes) ? std::optional<Kind>(found->kind) : std::nullopt;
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
