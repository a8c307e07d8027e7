#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/jet/types.h"
#include "platform/jet/value.h"

namespace jet::detail {

// What a statement of the engine's dialect asks for, with its SQLite text where there is one.
// The translated SQL uses the functions registered by RegisterJetFunctions:
//   jet_concat(a, b)   the & operator: Null counts as "", numbers and dates as their text
//   jet_div(a, b)      the / operator: always a floating division, Null on division by zero
//   jet_intdiv(a, b)   the \ operator          jet_mod(a, b)   the Mod operator
//   like(pattern, text) the engine's LIKE patterns (*, ?, #, [..], [!..])
//   jet_fit(v, type)   a value written into a field: fails past the field type's range
//   jet_fits(v, type)  whether it fits (field_ranges.h)
// plus the engine's own functions under their own names (iif, nz, format, dateadd, ...).
enum class StatementKind {
    Select,       // rows: sql
    Action,       // INSERT / UPDATE / DELETE: sql
    SelectInto,   // SELECT ... INTO target: sql is the SELECT without INTO
    Transform,    // crosstab: see Statement::pivot
    CreateTable,  // table
    CreateIndex,  // target (table) and index
    AddColumn,    // ALTER TABLE target ADD [COLUMN]: field
    AlterColumn,  // ALTER TABLE target ALTER COLUMN: field
    DropColumn,   // ALTER TABLE target DROP [COLUMN]: field.name
    DropTable,    // target
    DropIndex,    // DROP INDEX index.name ON target
};

// How to run a crosstab: first `valuesSql`, whose one column gives the pivot values in
// column order (distinct, sorted); then `build(values)` gives the SELECT to run.
struct Pivot {
    std::string valuesSql;
    std::function<std::string(const std::vector<Value>& values)> build;
};

// A source whose columns a "*" or "t.*" of the select list gives: the name the statement calls
// it by, and a SELECT of its columns alone, which tells how many there are.
struct StarSource {
    QString reference;
    std::string columnsSql;
};

struct Statement {
    StatementKind kind = StatementKind::Select;
    std::string sql;  // UTF-8 SQLite text for Select, Action and SelectInto
    // INSERT ... SELECT run without FailOnError: the rows the table refuses (a repeated key,
    // a required field left empty, a value out of its field's range) are left out and the rest
    // written, as the engine does.
    std::string skippingSql;
    // For a compound Select: its first SELECT alone, which names and types the columns of the
    // whole as SQLite does, so that they are read without planning every term.
    std::string headSql;
    QString target;                // the table a SelectInto, DDL or ALTER statement names
    TableDef table;                // CreateTable
    IndexDef index;                // CreateIndex, DropIndex
    FieldDef field;                // AddColumn, AlterColumn, DropColumn
    std::shared_ptr<Pivot> pivot;  // Transform
    int parameterCount = 0;        // "?" placeholders, in order
    // For Select, SelectInto and Transform: per result column, the DataType the engine would
    // report when the expression itself shows it (a date function or literal, a yes/no
    // constant, an aggregate over such an expression), otherwise 0; a column whose type comes
    // from a table column is left 0 and read from the table's declaration. A "*" or "t.*" of
    // the select list has one entry kStarColumnType, standing for all the columns it gives.
    // A crosstab lists its row headings only.
    std::vector<int> columnTypes;
    // For Select and SelectInto: per "*" or "t.*" of the select list, in order, its sources.
    std::vector<std::vector<StarSource>> starSources;
    // For Select: the outer query makes its rows from several (DISTINCT, GROUP BY, HAVING, a
    // compound query), so no row is a row of a table; or it joins its sources, so a row is
    // written back only through a visible key of one table.
    bool combinesRows = false;
    bool joined = false;
};

inline constexpr int kStarColumnType = -1;

// The DataType of a field of a table or saved query, 0 when unknown. Given to Translate, it
// lets "&" write date fields as the engine's date text rather than as day numbers.
using FieldTypeLookup = std::function<int(const QString& source, const QString& field)>;
// The DataTypes of a table's fields in their order, empty when the table is unknown. Given to
// Translate, it lets an INSERT without a field list keep each value within its field's range.
using FieldOrderLookup = std::function<std::vector<int>(const QString& table)>;

// Translates one statement. Throws Error(kSyntaxError or kSyntaxErrorInStatement) with a
// description that quotes the place where the text cannot be understood. Nothing is kept:
// a connection keeps its own translations, made with its own field types (Connection::Translate).
Statement Translate(const QString& jetSql, const FieldTypeLookup& fieldTypes = {},
                    const FieldOrderLookup& fieldOrder = {});

}  // namespace jet::detail
