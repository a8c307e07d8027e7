// Crosstab queries: the pivot values are read first, then a SELECT with one column per value
// is built, each aggregating only the rows of its value.
#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

namespace {

std::string SqlLiteral(const Value& value) {
    switch (value.type()) {
        case ValueType::Null:
            return "NULL";
        case ValueType::Text:
            return SqlText(value.text());
        case ValueType::Integer:
        case ValueType::Boolean:
            return std::to_string(value.integer());
        case ValueType::Double:
        case ValueType::Date:
            return SqlNumber(value.number());
    }
    return "NULL";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The engine's heading of the column of a Null pivot value.
constexpr const char* kNullHeading = "<>";

}  // namespace

Statement SqlParser::ParseTransform() {
    ExpectKeyword("transform");
    // The aggregate is read after the SELECT, so that its names resolve against the sources.
    const std::size_t aggregateStart = pos_;
    int depth = 0;
    while (Peek().kind != TokenKind::End && !(depth == 0 && AtKeyword("select"))) {
        if (AtSymbol("("))
            ++depth;
        if (AtSymbol(")"))
            --depth;
        Take();
    }
    const std::size_t selectStart = pos_;
    SelectCore core = ParseSelectCore();
    if (core.from.empty() || core.groupBy.empty()) {
        Fail(QStringLiteral("перекрестный запрос требует FROM и GROUP BY"));
    }
    std::string orderBy = core.groupBy;
    if (AtKeyword("order") && AtKeyword("by", 1)) {
        Take();
        Take();
        orderBy = ParseOrderBy();
    }
    ExpectKeyword("pivot");
    // Below comparisons, so that "PIVOT x IN (...)" lists the values instead.
    const Expr pivotExpr = ParseConcat();
    const std::string pivotSql = ValueSql(pivotExpr);
    std::string valuesSql;
    if (AcceptKeyword("in")) {
        ExpectSymbol("(");
        do {
            valuesSql += valuesSql.empty() ? "VALUES (" : ", (";
            valuesSql += ValueSql(ParseExpression()) + ")";
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    } else {
        valuesSql = "SELECT DISTINCT " + pivotSql + " FROM " + core.from +
                    (core.where.empty() ? "" : " WHERE " + core.where) +
                    " ORDER BY 1 COLLATE JETTEXT";
    }
    ExpectStatementEnd();
    const std::size_t end = pos_;

    pos_ = aggregateStart;
    pivotAggregate_ = true;
    const Expr aggregate = ParseExpression();
    pivotAggregate_ = false;
    if (AcceptKeyword("as"))
        TakeName("имя столбца");  // pivot columns are named by their values
    if (pos_ != selectStart)
        Fail(QStringLiteral("ожидается SELECT"));
    if (aggregate.sql.find(kPivotCondition) == std::string::npos) {
        FailAt(kSyntaxErrorInStatement, tokens_[aggregateStart],
               QStringLiteral("ожидается статистическая функция"));
    }
    pos_ = end;
    scopes_.pop_back();

    Statement statement;
    statement.kind = StatementKind::Transform;
    statement.columnTypes = core.ColumnTypes();
    auto pivot = std::make_shared<Pivot>();
    pivot->valuesSql = std::move(valuesSql);
    pivot->build = [core = std::move(core), aggregateSql = ValueSql(aggregate), pivotSql,
                    orderBy](const std::vector<Value>& values) {
        std::string columns;
        for (const Value& value : values) {
            const std::string condition = value.isNull()
                                              ? "(" + pivotSql + " IS NULL)"
                                              : "(" + pivotSql + " = " + SqlLiteral(value) + ")";
            // A field name holds no full stop; the engine writes "_" for it.
            const QString heading = value.isNull() ? QString::fromLatin1(kNullHeading)
                                                   : value.toString().replace(u'.', u'_');
            columns += ", " + ReplaceAll(aggregateSql, kPivotCondition, condition) + " AS " +
                       SqlName(heading);
        }
        return core.Sql(columns) + " ORDER BY " + orderBy;
    };
    statement.pivot = std::move(pivot);
    return statement;
}

}  // namespace jet::detail
