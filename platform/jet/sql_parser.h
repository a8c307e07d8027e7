#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/jet/lexer.h"
#include "platform/jet/translator.h"

namespace jet::detail {

// One translated expression.
struct Expr {
    std::string sql;
    int type = 0;          // dbDate or dbBoolean when the expression or its field shows it
    bool truth = false;    // an SQLite truth value (1/0), not yet the engine's -1/0
    bool column = false;   // a plain column reference: qualifier (may be empty) and name
    bool literal = false;  // a number, date or Null constant
    bool text = false;     // a text constant or a concatenation
    std::string textSql;   // the engine's text of the value when it differs from sql
    QString qualifier;
    QString name;
};

// The engine's yes/no values are -1 and 0; SQLite's truth values are 1 and 0.
inline std::string ValueSql(const Expr& expr) {
    return expr.truth ? "(-" + expr.sql + ")" : expr.sql;
}

// A column of a subquery in FROM: its name, and the field it shows when it is one.
struct DerivedColumn {
    QString name;
    QString fieldQualifier;
    QString field;
};

// A table, saved query or subquery named in a FROM clause.
struct SourceTable {
    QString name;                        // empty for a subquery
    QString alias;                       // empty when none
    std::vector<DerivedColumn> columns;  // of a subquery
    QString reference() const { return alias.isEmpty() ? name : alias; }
};

struct SelectColumn {
    std::string sql;  // value form, or "*" / "t.*"
    bool star = false;
    QString starOf;  // t of "t.*"; empty for "*"
    Expr expr;
    QString alias;
    QString resultName;  // the name the engine gives the column
};

// One SELECT of a compound query, in pieces, so that the shaped statements can reassemble it.
struct SelectCore {
    bool distinct = false;
    long long top = -1;
    std::vector<SelectColumn> columns;
    QString into;
    std::string from;  // the FROM clause without the keyword; empty when there is none
    std::vector<SourceTable> sources;
    bool joined = false;  // the FROM clause joins or lists more than one source
    std::string where;
    std::string groupBy;
    std::string having;

    std::string ColumnsSql() const;
    // The DataType each select-list item shows (see Statement::columnTypes).
    std::vector<int> ColumnTypes() const;
    // The sources of each "*" and "t.*" of the select list (see Statement::starSources).
    std::vector<std::vector<StarSource>> StarSources() const;
    // "SELECT ... FROM ... WHERE ... GROUP BY ... HAVING ..." with extra columns appended.
    std::string Sql(const std::string& extraColumns = std::string()) const;
};

struct SelectQuery {
    std::vector<SelectCore> cores;
    std::vector<bool> unionAll;  // the operator before cores[i + 1]
    std::string orderBy;         // without the keywords

    std::string Sql() const;
    std::vector<int> ColumnTypes() const;
};

// Recursive-descent translation of one statement of the engine's dialect.
class SqlParser {
public:
    SqlParser(const QString& sql, const FieldTypeLookup& fieldTypes,
              const FieldOrderLookup& fieldOrder);

    Statement ParseStatement();

    // Expression grammar (sql_expression.cpp).
    Expr ParseExpression();
    // Select statements (sql_select.cpp).
    SelectQuery ParseSelectQuery();

private:
    // Token cursor.
    const Token& Peek(int ahead = 0) const;
    const Token& Take();
    bool AtKeyword(const char* keyword, int ahead = 0) const;
    bool AtSymbol(const char* symbol, int ahead = 0) const;
    bool AcceptKeyword(const char* keyword);
    bool AcceptSymbol(const char* symbol);
    void ExpectKeyword(const char* keyword);
    void ExpectSymbol(const char* symbol);
    [[noreturn]] void Fail(const QString& what) const;
    [[noreturn]] void FailExpression(const QString& what) const;
    [[noreturn]] void FailAt(int number, const Token& token, const QString& what) const;
    // A table, field or index name: bare or bracketed.
    QString TakeName(const char* what);
    bool AtName() const;
    void ExpectStatementEnd();

    // Expression grammar, from the weakest operator to the strongest.
    Expr ParseLogical(std::size_t level);
    Expr ParseNot();
    Expr ParseComparison();
    Expr ParseConcat();
    Expr ParseAdditive();
    Expr ParseMod();
    Expr ParseIntDiv();
    Expr ParseMultiplicative();
    Expr ParseUnary();
    Expr ParsePower();
    Expr ParsePrimary();
    Expr ParseFunction(const Token& nameToken);
    Expr ParseNameReference();
    Expr ParseSubquery();
    SelectQuery ParseParenthesizedSelect();
    // "d.[s.id]" names the column of the subquery d that shows the field s.id.
    void ResolveDerivedColumn(Expr& column) const;
    std::string ParseInList();
    // Condition form (SQLite truth) of an expression, for WHERE, ON, HAVING and CASE WHEN.
    std::string ParseCondition();
    // A name reference as written, split at "." and "!" (the last part may be "*").
    std::vector<QString> ParseNameParts(bool* star);

    // Select statements (sql_select.cpp).
    SelectCore ParseSelectCore();
    void ParseSelectList(SelectCore& core);
    void ParseFromClause(SelectCore& core);
    std::string ParseJoinedTables(SelectCore& core);
    std::string ParseTablePrimary(SelectCore& core);
    std::string ParseOrderBy();
    std::string ParseExpressionList();
    // Looks ahead for the FROM of the select core being read: its token index, or -1.
    int FindFromKeyword() const;

    // Action statements (sql_action.cpp).
    // The table or join an UPDATE or DELETE works on, with its sources in scope.
    SelectCore ParseActionSource();
    // The optional WHERE that ends an UPDATE or DELETE, as " WHERE ..."; ends the scope.
    std::string ParseActionEnd();
    // The table of the source an UPDATE or DELETE through a join changes.
    QString ActionTarget(const SelectCore& source, const QString& reference) const;
    Statement ParseInsert();
    Statement ParseUpdate();
    // The DataType of a field of the table an action writes, 0 when unknown.
    int TargetFieldType(const QString& table, const QString& field) const;
    Statement ParseDelete();
    // Data definition (sql_ddl.cpp).
    Statement ParseCreate();
    Statement ParseAlter();
    Statement ParseDrop();
    FieldDef ParseFieldDefinition();
    // Crosstab (sql_transform.cpp).
    Statement ParseTransform();

    // Names visible to the expressions being translated.
    bool IsSourceReference(const QString& name) const;
    const Expr* FindSelectAlias(const QString& name) const;
    // The DataType of a column reference's field, 0 when unknown or without a lookup.
    int FieldType(const Expr& column) const;

    const QString& sql_;
    const FieldTypeLookup& fieldTypes_;
    const FieldOrderLookup& fieldOrder_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int parameterCount_ = 0;
    // Sources of the enclosing selects, innermost last.
    std::vector<std::vector<SourceTable>> scopes_;
    // Columns of the select list being read, for names that refer to an earlier alias.
    std::vector<const std::vector<SelectColumn>*> selectLists_;
    // Inside the aggregate of a crosstab: each aggregate is filtered on the pivot value.
    bool pivotAggregate_ = false;
};

// Words of the dialect that never stand for a bare name.
bool IsReservedWord(const Token& token);

// Identifier as SQLite text: plain names as they are, others (and SQLite keywords) quoted.
std::string SqlName(const QString& name);
// A text as an SQLite string literal.
std::string SqlText(const QString& text);
// Serial of a date literal's text: "m/d/yyyy", "yyyy-mm-dd", with an optional time of day.
bool ParseDateLiteral(const QString& text, double* serial);
// A number as SQLite text that reads back exactly.
std::string SqlNumber(double value);

// Placeholder in a crosstab's aggregate filters where the condition on the pivot value goes.
inline constexpr const char* kPivotCondition = "\x01";

}  // namespace jet::detail
