/*
 * Reads SELECT statements into pieces and writes them back as SQLite text. Each select core reads
 * its FROM, WHERE, GROUP BY and HAVING before its select list, because the expressions in the list
 * need the sources to resolve names; the cursor jumps forward and back to do this. The core pushes
 * a scope of sources that stays open after it returns, so that ORDER BY can use it, and
 * ParseSelectQuery closes it. The finished pieces give the SQL, the column types and the star
 * sources without further parsing.
 */
#include <QHash>
#include <QSet>

#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

namespace {

// SQLite refuses a compound SELECT of more than 500 terms and the limit cannot be raised;
// longer chains are nested in chunks of this size.
constexpr std::size_t kCompoundChunk = 400;

// Words that end a FROM item, so a bare name after a table is its alias only otherwise.
bool EndsTableItem(const Token& token) {
    // Words such as "left" and "cross" are not reserved, so AtName accepts them. Without this
    // list, "a LEFT JOIN b" would read LEFT as the alias of a.
    static const QSet<QString> kWords = {"where", "inner", "left",   "right", "join", "on",
                                         "group", "order", "having", "union", "into", "pivot",
                                         "set",   "outer", "full",   "cross", "in"};
    return token.kind == TokenKind::Name && kWords.contains(token.text.toLower());
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string sql;
    for (const std::string& part : parts) {
        if (!sql.empty())
            sql += separator;
        sql += part;
    }
    return sql;
}

}  // namespace

std::string SelectCore::ColumnsSql() const {
    std::string sql;
    for (const SelectColumn& column : columns) {
        if (!sql.empty())
            sql += ", ";
        sql += column.sql;
    }
    return sql;
}

// The extra columns follow the list directly, so they must bring their own leading comma. TOP,
// INTO and the ordering are not written here; SelectQuery::Sql adds the limit and the ordering.
std::string SelectCore::Sql(const std::string& extraColumns) const {
    std::string sql = distinct ? "SELECT DISTINCT " : "SELECT ";
    sql += ColumnsSql();
    sql += extraColumns;
    if (!from.empty())
        sql += " FROM " + from;
    if (!where.empty())
        sql += " WHERE " + where;
    if (!groupBy.empty())
        sql += " GROUP BY " + groupBy;
    if (!having.empty())
        sql += " HAVING " + having;
    return sql;
}

// Needs at least one core. A single select takes its ordering and then its limit, so that TOP
// picks the first rows in that order.
std::string SelectQuery::Sql() const {
    const std::string limit =
        cores.front().top >= 0 ? " LIMIT " + std::to_string(cores.front().top) : std::string();
    if (cores.size() == 1) {
        std::string sql = cores.front().Sql();
        if (!orderBy.empty())
            sql += " ORDER BY " + orderBy;
        return sql + limit;
    }
    std::vector<std::string> terms;
    terms.reserve(cores.size());
    for (const SelectCore& core : cores) {
        // SQLite allows LIMIT only at the end of a compound, so a part with TOP 5 is wrapped as a
        // subquery that ends in LIMIT 5.
        if (core.top >= 0) {
            terms.push_back("SELECT * FROM (" + core.Sql() + " LIMIT " + std::to_string(core.top) +
                            ")");
        } else {
            terms.push_back(core.Sql());
        }
    }
    // The operator before term n is stored at n - 1, so this must not be called for term 0.
    auto op = [this](std::size_t term) { return unionAll[term - 1] ? " UNION ALL " : " UNION "; };
    // Left to right, as the chain reads: each chunk takes the result so far as its first term.
    std::string sql = terms.front();
    // With 1000 terms, the first round joins terms 0 to 399. That result is wrapped and counts as
    // one term, so the next round adds 399 more, up to 798, and the last adds the remaining 201.
    // Wrapping the left side keeps the meaning of mixed chains, where a UNION removes duplicates
    // from everything before it.
    std::size_t next = 1;
    std::size_t chunkEnd = std::min(terms.size(), kCompoundChunk);
    while (true) {
        for (; next < chunkEnd; ++next)
            sql += op(next) + terms[next];
        if (next >= terms.size())
            break;
        sql = "SELECT * FROM (" + sql + ")";
        chunkEnd = std::min(terms.size(), next + kCompoundChunk - 1);
    }
    if (!orderBy.empty())
        sql += " ORDER BY " + orderBy;
    return sql;
}

// There is one entry per item of the list, not per result column: a star gives a single marker
// however many fields it covers.
std::vector<int> SelectCore::ColumnTypes() const {
    std::vector<int> types;
    for (const SelectColumn& column : columns) {
        // A field's own type is read from its table.
        types.push_back(column.star ? kStarColumnType : column.expr.column ? 0 : column.expr.type);
    }
    return types;
}

// Stars are reported in list order, one entry each, so the nth entry belongs to the nth star
// marker in ColumnTypes. A "t.*" that matches no source still adds an empty entry, which keeps the
// two in step.
std::vector<std::vector<StarSource>> SelectCore::StarSources() const {
    std::vector<std::vector<StarSource>> stars;
    for (const SelectColumn& column : columns) {
        if (!column.star)
            continue;
        std::vector<StarSource> given;
        for (const SourceTable& source : sources) {
            const QString reference = source.reference();
            if (!column.starOf.isEmpty() &&
                reference.compare(column.starOf, Qt::CaseInsensitive) != 0) {
                continue;
            }
            // The whole FROM clause is repeated because the reference may be an alias or a
            // subquery that has meaning only there.
            given.push_back({reference, "SELECT " + SqlName(reference) + ".* FROM " + from});
        }
        stars.push_back(std::move(given));
    }
    return stars;
}

std::vector<int> SelectQuery::ColumnTypes() const {
    return cores.front().ColumnTypes();
}

// Leaves the scope stack as it found it: every core read here pushes one scope, and it is popped
// either before the next union part or at the end.
SelectQuery SqlParser::ParseSelectQuery() {
    SelectQuery query;
    query.cores.push_back(ParseSelectCore());
    while (true) {
        std::string partOrder;
        // The ordering must be read before the core's scope is popped, since its names refer to
        // that core's sources.
        if (AtKeyword("order") && AtKeyword("by", 1)) {
            Take();
            Take();
            partOrder = ParseOrderBy();
        }
        // The engine also reads "SELECT ... [ORDER BY ...]; UNION SELECT ...": the ordering of
        // a part that a union follows is not kept, only the last part's orders the whole.
        if (AtSymbol(";") && AtKeyword("union", 1))
            Take();
        if (!AcceptKeyword("union")) {
            query.orderBy = partOrder;
            break;
        }
        // One flag is added per further core, so this list stays one shorter than the cores, as
        // SelectQuery::Sql expects.
        query.unionAll.push_back(AcceptKeyword("all"));
        scopes_.pop_back();
        query.cores.push_back(ParseSelectCore());
    }
    scopes_.pop_back();
    return query;
}

// Scans ahead without moving the cursor and ignores anything inside parentheses: in "SELECT
// (SELECT a FROM b) FROM c" it finds the second FROM.
int SqlParser::FindFromKeyword() const {
    int depth = 0;
    for (std::size_t i = pos_; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        if (token.kind == TokenKind::End)
            return -1;
        if (token.kind == TokenKind::Symbol) {
            if (token.text == "(")
                ++depth;
            // A depth below zero means the parenthesis around this select has closed, so a FROM
            // beyond it belongs to an outer select.
            if (token.text == ")" && --depth < 0)
                return -1;
            if (token.text == ";" && depth == 0)
                return -1;
            continue;
        }
        if (depth > 0 || token.kind != TokenKind::Name)
            continue;
        if (IsKeyword(token, "from"))
            return static_cast<int>(i);
        if (IsKeyword(token, "where") || IsKeyword(token, "union") || IsKeyword(token, "order") ||
            IsKeyword(token, "group") || IsKeyword(token, "having") || IsKeyword(token, "pivot")) {
            return -1;
        }
    }
    return -1;
}

// Returns with its scope still pushed, and the caller must pop it. After a successful read the
// cursor stands behind the last clause, although the select list was the last part parsed.
SelectCore SqlParser::ParseSelectCore() {
    ExpectKeyword("select");
    SelectCore core;
    if (AcceptKeyword("distinct")) {
        core.distinct = true;
    } else if (!AcceptKeyword("distinctrow")) {
        AcceptKeyword("all");
    }
    if (AcceptKeyword("top")) {
        bool ok = false;
        // The flag stays false for a token that is not a number and for one that does not convert,
        // such as 2.5, so both end in the same error.
        if (Peek().kind == TokenKind::Number)
            core.top = Peek().text.toLongLong(&ok);
        if (!ok || core.top < 0)
            Fail(QStringLiteral("ожидается целое число после TOP"));
        Take();
        if (AtKeyword("percent"))
            Fail(QStringLiteral("TOP ... PERCENT не поддерживается"));
    }
    scopes_.emplace_back();
    // The sources come first, so that the select list can tell "[t.status]" (field status of
    // the source t) from a field named "p.id".
    const std::size_t listStart = pos_;
    const int fromAt = FindFromKeyword();
    std::size_t clausesEnd = pos_;
    if (fromAt >= 0) {
        pos_ = static_cast<std::size_t>(fromAt) + 1;
        ParseFromClause(core);
        if (AcceptKeyword("where"))
            core.where = ParseCondition();
        if (AtKeyword("group") && AtKeyword("by", 1)) {
            Take();
            Take();
            core.groupBy = ParseExpressionList();
        }
        if (AcceptKeyword("having"))
            core.having = ParseCondition();
        // Remembers where the clauses stop, then goes back to the select list with the sources now
        // in scope.
        clausesEnd = pos_;
        pos_ = listStart;
    }
    ParseSelectList(core);
    if (AcceptKeyword("into")) {
        core.into = TakeName("имя таблицы");
        if (AtKeyword("in"))
            Fail(QStringLiteral("INTO ... IN не поддерживается"));
    }
    if (fromAt >= 0) {
        // The list and INTO must end exactly at the FROM found earlier. In "SELECT a b FROM t"
        // reading stops at b, since an alias needs AS, and the mismatch raises the error.
        if (pos_ != static_cast<std::size_t>(fromAt))
            Fail(QStringLiteral("ожидается FROM"));
        pos_ = clausesEnd;
    }
    return core;
}

// Publishes the growing column list while it is read, so that an expression can use the alias of
// an earlier item. An item is added only once complete and so cannot see its own alias.
void SqlParser::ParseSelectList(SelectCore& core) {
    selectLists_.push_back(&core.columns);
    // Numbering restarts for each select list and advances only for unnamed expressions: "a, b+1,
    // c+1" gives a, Expr1000 and Expr1001.
    int expressionNumber = 1000;
    do {
        SelectColumn column;
        if (AcceptSymbol("*")) {
            column.star = true;
            column.sql = "*";
        } else if (AtName() && AtSymbol(".", 1) && AtSymbol("*", 2)) {
            column.star = true;
            column.starOf = Take().text;
            column.sql = SqlName(column.starOf) + ".*";
            Take();
            Take();
        } else {
            column.expr = ParseExpression();
            column.sql = ValueSql(column.expr);
            if (AcceptKeyword("as"))
                column.alias = TakeName("имя столбца");
            if (!column.alias.isEmpty()) {
                column.resultName = column.alias;
            } else if (column.expr.column) {
                column.resultName = column.expr.name;
            } else {
                column.resultName = QStringLiteral("Expr%1").arg(expressionNumber++);
            }
        }
        core.columns.push_back(std::move(column));
    } while (AcceptSymbol(","));
    selectLists_.pop_back();

    // The engine names two same-named fields of different sources "t.id" and "p.id".
    QHash<QString, int> nameCount;
    // Counting finishes before any renaming, and aliases count as well: in "t.id, p.name AS id"
    // the first column becomes "t.id" because the alias takes the same name.
    for (const SelectColumn& column : core.columns) {
        if (!column.star)
            ++nameCount[column.resultName.toLower()];
    }
    for (SelectColumn& column : core.columns) {
        if (column.star)
            continue;
        const bool qualified = column.alias.isEmpty() && column.expr.column &&
                               !column.expr.qualifier.isEmpty() &&
                               nameCount.value(column.resultName.toLower()) > 1;
        if (qualified)
            column.resultName = column.expr.qualifier + "." + column.expr.name;
        // An unqualified or unambiguous field without an alias needs no AS. A name such as t.id
        // holds a dot, so SqlName puts it in brackets.
        if (!column.alias.isEmpty() || !column.expr.column || qualified) {
            column.sql += " AS " + SqlName(column.resultName);
        }
    }
}

void SqlParser::ParseFromClause(SelectCore& core) {
    std::string sql = ParseJoinedTables(core);
    while (AcceptSymbol(",")) {
        core.joined = true;
        sql += ", " + ParseJoinedTables(core);
    }
    core.from = std::move(sql);
}

// Joins are written left to right as read. Each ON condition is parsed after its right-hand table
// has entered the scope, so it can name both sides.
std::string SqlParser::ParseJoinedTables(SelectCore& core) {
    std::string sql = ParseTablePrimary(core);
    while (true) {
        const char* join = nullptr;
        if (AtKeyword("inner") && AtKeyword("join", 1)) {
            join = " INNER JOIN ";
        } else if (AtKeyword("left")) {
            join = " LEFT JOIN ";
        } else if (AtKeyword("right")) {
            join = " RIGHT JOIN ";
        } else {
            break;
        }
        Take();
        AcceptKeyword("outer");
        ExpectKeyword("join");
        core.joined = true;
        sql += join + ParseTablePrimary(core);
        ExpectKeyword("on");
        sql += " ON " + ParseCondition();
    }
    return sql;
}

std::string SqlParser::ParseTablePrimary(SelectCore& core) {
    // A parenthesis not followed by SELECT groups a join. It is kept in the output because it
    // fixes the order in which the joins nest.
    if (AtSymbol("(") && !AtKeyword("select", 1)) {
        Take();
        std::string sql = "(" + ParseJoinedTables(core) + ")";
        ExpectSymbol(")");
        return sql;
    }
    SourceTable source;
    std::string sql;
    if (AtSymbol("(")) {
        const SelectQuery query = ParseParenthesizedSelect();
        sql = "(" + query.Sql() + ")";
        // The first core names the columns, as in any compound select. Stars are skipped because
        // their fields are not known here.
        for (const SelectColumn& column : query.cores.front().columns) {
            if (column.star)
                continue;
            source.columns.push_back({column.resultName,
                                      column.expr.column ? column.expr.qualifier : QString(),
                                      column.expr.column ? column.expr.name : QString()});
        }
    } else {
        source.name = TakeName("имя таблицы");
        if (AtKeyword("in"))
            Fail(QStringLiteral("внешние базы данных не поддерживаются"));
        sql = SqlName(source.name);
    }
    if (AcceptKeyword("as")) {
        source.alias = TakeName("псевдоним");
    } else if (AtName() && !EndsTableItem(Peek())) {
        source.alias = Take().text;
    }
    if (!source.alias.isEmpty())
        sql += " AS " + SqlName(source.alias);
    // Stored twice for different lifetimes: the core's copy serves StarSources after parsing,
    // while the scope's copy resolves names until the scope is popped.
    core.sources.push_back(source);
    scopes_.back().push_back(source);
    return sql;
}

// The JETTEXT collation must be registered on the connection that runs the statement, or SQLite
// rejects it. Plain columns get no COLLATE and so sort by the collation of their own definition.
std::string SqlParser::ParseOrderBy() {
    std::vector<std::string> terms;
    do {
        const Expr expr = ParseExpression();
        std::string term = ValueSql(expr);
        // Text sorts case-insensitively and alphabetically for Russian, also for expressions.
        if (!expr.column)
            term += " COLLATE JETTEXT";
        if (AcceptKeyword("desc")) {
            term += " DESC";
        } else {
            AcceptKeyword("asc");
        }
        terms.push_back(std::move(term));
    } while (AcceptSymbol(","));
    return Join(terms, ", ");
}

// Uses the same value form as the select list, so a comparison is grouped as -1 or 0, just as it
// is shown.
std::string SqlParser::ParseExpressionList() {
    std::vector<std::string> items;
    do {
        items.push_back(ValueSql(ParseExpression()));
    } while (AcceptSymbol(","));
    return Join(items, ", ");
}

}  // namespace jet::detail
