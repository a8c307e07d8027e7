// The engine's expression grammar with its operator precedence, weakest first:
// Imp, Eqv, Xor, Or, And, Not, comparisons (= <> < > <= >= Like Is Between In), &, + -, Mod, \,
// * /, unary -, ^. Each operator is emitted fully parenthesised, so SQLite's own precedence
// never matters.
#include <QSet>

#include <algorithm>

#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"
#include "platform/jet/types.h"

namespace jet::detail {

namespace {

Expr TruthExpr(std::string sql) {
    Expr expr;
    expr.sql = std::move(sql);
    expr.truth = true;
    return expr;
}

Expr ValueExpr(std::string sql, int type = 0) {
    Expr expr;
    expr.sql = std::move(sql);
    expr.type = type;
    return expr;
}

// Text compared outside a column takes no collation in SQLite; give it the engine's.
std::string ComparedSql(const Expr& left, const Expr& right) {
    std::string sql = ValueSql(left);
    if (!left.column && !right.column && !left.literal && !left.truth) {
        sql += " COLLATE JETTEXT";
    }
    return sql;
}

bool IsAggregate(const QString& lower) {
    static const QSet<QString> kAggregates = {"sum",  "avg",   "count",  "min", "max", "first",
                                              "last", "stdev", "stdevp", "var", "varp"};
    return kAggregates.contains(lower);
}

bool ReturnsDate(const QString& lower) {
    static const QSet<QString> kDateFunctions = {"date",    "now",        "time",
                                                 "dateadd", "dateserial", "datevalue",
                                                 "cdate",   "timevalue",  "timeserial"};
    return kDateFunctions.contains(lower);
}

// Aggregates whose result keeps the type of their argument.
bool KeepsArgumentType(const QString& lower) {
    return lower == "min" || lower == "max" || lower == "first" || lower == "last" ||
           lower == "sum" || lower == "avg";
}

// The engine's text of a value, as "&" writes it: dates hold day numbers here, so an
// expression known to give a date is written as a date.
std::string TextSql(const Expr& expr) {
    if (!expr.textSql.empty())
        return expr.textSql;
    if (expr.type == dbDate)
        return "format(" + ValueSql(expr) + ", 'General Date')";
    return ValueSql(expr);
}

bool IsNullLiteral(const Expr& expr) {
    return expr.literal && expr.sql == "NULL";
}

// IIf gives a date when a branch is a date and no other branch is plainly something else (a
// field of unknown type may well be a date); otherwise the type its branches share.
int IIfType(const std::vector<Expr>& branches) {
    bool date = false;
    bool other = false;
    int shared = -1;
    for (const Expr& branch : branches) {
        if (IsNullLiteral(branch))
            continue;
        date = date || branch.type == dbDate;
        other =
            other || (branch.type != dbDate && (branch.type != 0 || branch.text || branch.literal));
        shared = shared == -1 || shared == branch.type ? branch.type : 0;
    }
    if (date && !other)
        return dbDate;
    return shared > 0 ? shared : 0;
}

// Nz keeps its value's type; but a date stays a date only when the value for Null is a date or
// Null too: Nz(date, 0) of a Null date is the number 0, not the day 0 (30.12.1899).
int NzType(const std::vector<Expr>& args) {
    if (args.front().type != dbDate) {
        return args.front().type;
    }
    if (args.size() < 2) {
        return 0;
    }
    return IIfType(args);
}

}  // namespace

Expr SqlParser::ParseExpression() {
    return ParseLogical(0);
}

std::string SqlParser::ParseCondition() {
    const Expr expr = ParseExpression();
    return expr.sql;
}

namespace {

// The logical operators, weakest first; operands are truth values or the engine's -1/0.
struct LogicalOperator {
    const char* keyword;
    const char* before;
    const char* between;
    const char* after;
};
constexpr LogicalOperator kLogicalOperators[] = {
    {"imp", "(NOT ", " OR ", ")"},
    {"eqv", "((", " <> 0) = (", " <> 0))"},
    {"xor", "((", " <> 0) <> (", " <> 0))"},
    {"or", "(", " OR ", ")"},
    {"and", "(", " AND ", ")"},
};

}  // namespace

Expr SqlParser::ParseLogical(std::size_t level) {
    if (level == std::size(kLogicalOperators))
        return ParseNot();
    const LogicalOperator& op = kLogicalOperators[level];
    Expr left = ParseLogical(level + 1);
    while (AcceptKeyword(op.keyword)) {
        const Expr right = ParseLogical(level + 1);
        left = TruthExpr(op.before + left.sql + op.between + right.sql + op.after);
    }
    return left;
}

Expr SqlParser::ParseNot() {
    if (AcceptKeyword("not")) {
        const Expr operand = ParseNot();
        return TruthExpr("(NOT " + operand.sql + ")");
    }
    return ParseComparison();
}

Expr SqlParser::ParseComparison() {
    Expr left = ParseConcat();
    while (true) {
        const Token& token = Peek();
        if (token.kind == TokenKind::Symbol &&
            (token.text == "=" || token.text == "<>" || token.text == "<" || token.text == ">" ||
             token.text == "<=" || token.text == ">=")) {
            const std::string op = Take().text.toStdString();
            const Expr right = ParseConcat();
            left =
                TruthExpr("(" + ComparedSql(left, right) + " " + op + " " + ValueSql(right) + ")");
            continue;
        }
        if (AtKeyword("is")) {
            Take();
            const bool negated = AcceptKeyword("not");
            ExpectKeyword("null");
            left = TruthExpr("(" + ValueSql(left) + (negated ? " IS NOT NULL)" : " IS NULL)"));
            continue;
        }
        const bool negated = AtKeyword("not") && (AtKeyword("like", 1) || AtKeyword("between", 1) ||
                                                  AtKeyword("in", 1));
        if (negated)
            Take();
        const std::string notSql = negated ? " NOT" : "";
        if (AcceptKeyword("like")) {
            const Expr pattern = ParseConcat();
            left = TruthExpr("(" + ValueSql(left) + notSql + " LIKE " + ValueSql(pattern) + ")");
            continue;
        }
        if (AcceptKeyword("between")) {
            const Expr low = ParseConcat();
            ExpectKeyword("and");
            const Expr high = ParseConcat();
            left = TruthExpr("(" + ComparedSql(left, low) + notSql + " BETWEEN " + ValueSql(low) +
                             " AND " + ValueSql(high) + ")");
            continue;
        }
        if (AcceptKeyword("in")) {
            Expr none;
            left = TruthExpr("(" + ComparedSql(left, none) + notSql + " IN " + ParseInList() + ")");
            continue;
        }
        return left;
    }
}

std::string SqlParser::ParseInList() {
    if (!AtSymbol("("))
        FailExpression(QStringLiteral("ожидается «(» после IN"));
    if (AtKeyword("select", 1))
        return ParseSubquery().sql;
    Take();
    std::string sql = "(";
    do {
        if (sql.size() > 1)
            sql += ", ";
        sql += ValueSql(ParseExpression());
    } while (AcceptSymbol(","));
    if (!AcceptSymbol(")"))
        FailExpression(QStringLiteral("ожидается «)»"));
    return sql + ")";
}

Expr SqlParser::ParseConcat() {
    // Date fields hold day numbers; "&" writes them as the engine's date text. A chain of "&"
    // is one call, so that a caption is not copied once per piece; a very long chain is cut
    // into calls below SQLite's limit on arguments.
    constexpr int kMaxConcatArguments = 100;
    Expr left = ParseAdditive();
    if (!AtSymbol("&"))
        return left;
    std::string arguments = TextSql(left);
    int count = 1;
    while (AcceptSymbol("&")) {
        if (count == kMaxConcatArguments) {
            arguments = "jet_concat(" + arguments + ")";
            count = 1;
        }
        arguments += ", " + TextSql(ParseAdditive());
        ++count;
    }
    left = ValueExpr("jet_concat(" + arguments + ")");
    left.text = true;
    return left;
}

Expr SqlParser::ParseAdditive() {
    Expr left = ParseMod();
    while (AtSymbol("+") || AtSymbol("-")) {
        const bool plus = Take().text == "+";
        const Expr right = ParseMod();
        // A date plus or minus days stays a date; the difference of two dates is a number.
        int type = 0;
        if (left.type == dbDate && right.type != dbDate)
            type = dbDate;
        if (plus && right.type == dbDate && left.type != dbDate)
            type = dbDate;
        left =
            ValueExpr("(" + ValueSql(left) + (plus ? " + " : " - ") + ValueSql(right) + ")", type);
    }
    return left;
}

Expr SqlParser::ParseMod() {
    Expr left = ParseIntDiv();
    while (AcceptKeyword("mod")) {
        const Expr right = ParseIntDiv();
        left = ValueExpr("jet_mod(" + ValueSql(left) + ", " + ValueSql(right) + ")");
    }
    return left;
}

Expr SqlParser::ParseIntDiv() {
    Expr left = ParseMultiplicative();
    while (AcceptSymbol("\\")) {
        const Expr right = ParseMultiplicative();
        left = ValueExpr("jet_intdiv(" + ValueSql(left) + ", " + ValueSql(right) + ")");
    }
    return left;
}

Expr SqlParser::ParseMultiplicative() {
    Expr left = ParseUnary();
    while (AtSymbol("*") || AtSymbol("/")) {
        const bool times = Take().text == "*";
        const Expr right = ParseUnary();
        left = times ? ValueExpr("(" + ValueSql(left) + " * " + ValueSql(right) + ")")
                     : ValueExpr("jet_div(" + ValueSql(left) + ", " + ValueSql(right) + ")");
    }
    return left;
}

Expr SqlParser::ParseUnary() {
    if (AcceptSymbol("-")) {
        Expr operand = ParseUnary();
        Expr result = ValueExpr("(-" + ValueSql(operand) + ")", operand.type);
        result.literal = operand.literal;
        return result;
    }
    if (AcceptSymbol("+"))
        return ParseUnary();
    return ParsePower();
}

Expr SqlParser::ParsePower() {
    Expr left = ParsePrimary();
    while (AcceptSymbol("^")) {
        // The exponent may carry its own sign: 2 ^ -1.
        Expr right;
        if (AcceptSymbol("-")) {
            const Expr operand = ParsePrimary();
            right = ValueExpr("(-" + ValueSql(operand) + ")");
        } else {
            right = ParsePrimary();
        }
        left = ValueExpr("power(" + ValueSql(left) + ", " + ValueSql(right) + ")");
    }
    return left;
}

Expr SqlParser::ParsePrimary() {
    const Token& token = Peek();
    switch (token.kind) {
        case TokenKind::Number: {
            Take();
            Expr expr;
            if (token.text.startsWith(u'&')) {
                expr.sql = QString::number(token.text.mid(2).toLongLong(nullptr, 16)).toStdString();
            } else {
                expr.sql = token.text.toStdString();
            }
            expr.literal = true;
            return expr;
        }
        case TokenKind::String: {
            Take();
            Expr expr = ValueExpr(SqlText(token.text));
            expr.text = true;
            return expr;
        }
        case TokenKind::Date: {
            double serial = 0;
            if (!ParseDateLiteral(token.text, &serial)) {
                FailExpression(QStringLiteral("неверная дата"));
            }
            Take();
            Expr expr = ValueExpr(SqlNumber(serial), dbDate);
            expr.literal = true;
            return expr;
        }
        case TokenKind::Parameter: {
            // Numbered by its place in the text: a crosstab reads its aggregate after its
            // SELECT and repeats it per column, and each copy takes the same value.
            const auto at = tokens_.begin() + static_cast<std::ptrdiff_t>(pos_);
            const int number =
                1 + static_cast<int>(std::count_if(tokens_.begin(), at, [](const Token& earlier) {
                    return earlier.kind == TokenKind::Parameter;
                }));
            Take();
            parameterCount_ = std::max(parameterCount_, number);
            return ValueExpr("?" + std::to_string(number));
        }
        case TokenKind::Symbol:
            if (token.text == "(") {
                if (AtKeyword("select", 1))
                    return ParseSubquery();
                Take();
                Expr inner = ParseExpression();
                if (!AcceptSymbol(")"))
                    FailExpression(QStringLiteral("ожидается «)»"));
                inner.sql = "(" + inner.sql + ")";
                inner.column = false;
                return inner;
            }
            break;
        case TokenKind::Name:
            if (IsReservedWord(token))
                break;
            if (IsKeyword(token, "null")) {
                Take();
                Expr expr = ValueExpr("NULL");
                expr.literal = true;
                return expr;
            }
            if (IsKeyword(token, "true") || IsKeyword(token, "yes") || IsKeyword(token, "false") ||
                IsKeyword(token, "no")) {
                const bool yes = IsKeyword(token, "true") || IsKeyword(token, "yes");
                Take();
                Expr expr = ValueExpr(yes ? "-1" : "0", dbBoolean);
                expr.literal = true;
                return expr;
            }
            if (IsKeyword(token, "exists") && AtSymbol("(", 1)) {
                Take();
                return TruthExpr("EXISTS " + ParseSubquery().sql);
            }
            if (AtSymbol("(", 1))
                return ParseFunction(Take());
            return ParseNameReference();
        case TokenKind::Bracketed:
            return ParseNameReference();
        case TokenKind::End:
            FailExpression(QStringLiteral("выражение не закончено"));
    }
    FailExpression(QStringLiteral("пропущен операнд"));
}

SelectQuery SqlParser::ParseParenthesizedSelect() {
    ExpectSymbol("(");
    selectLists_.push_back(nullptr);
    SelectQuery query = ParseSelectQuery();
    selectLists_.pop_back();
    if (!AcceptSymbol(")"))
        FailExpression(QStringLiteral("ожидается «)»"));
    return query;
}

Expr SqlParser::ParseSubquery() {
    const SelectQuery query = ParseParenthesizedSelect();
    Expr expr = ValueExpr("(" + query.Sql() + ")");
    const std::vector<int> types = query.ColumnTypes();
    if (types.size() == 1 && types.front() > 0)
        expr.type = types.front();
    return expr;
}

void SqlParser::ResolveDerivedColumn(Expr& column) const {
    const int dot = static_cast<int>(column.name.indexOf(u'.'));
    if (column.qualifier.isEmpty() || dot <= 0)
        return;
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (const SourceTable& source : *scope) {
            if (source.reference().compare(column.qualifier, Qt::CaseInsensitive) != 0)
                continue;
            const DerivedColumn* shown = nullptr;
            for (const DerivedColumn& derived : source.columns) {
                if (derived.name.compare(column.name, Qt::CaseInsensitive) == 0)
                    return;
                if (derived.fieldQualifier.compare(column.name.left(dot), Qt::CaseInsensitive) ==
                        0 &&
                    derived.field.compare(column.name.mid(dot + 1), Qt::CaseInsensitive) == 0) {
                    shown = &derived;
                }
            }
            if (shown != nullptr)
                column.name = shown->name;
            return;
        }
    }
}

Expr SqlParser::ParseFunction(const Token& nameToken) {
    const QString lower = nameToken.text.toLower();
    Take();  // "("
    std::vector<Expr> args;
    const bool aggregate = IsAggregate(lower);
    // Inside a crosstab's aggregate, each aggregate sees only the rows of its pivot value.
    const bool filtered = aggregate && pivotAggregate_;
    if (aggregate)
        pivotAggregate_ = false;  // aggregates do not nest
    if (lower == "count" && AtSymbol("*") && AtSymbol(")", 1)) {
        Take();
        args.push_back(ValueExpr("*"));
    } else if (!AtSymbol(")")) {
        do {
            args.push_back(ParseExpression());
        } while (AcceptSymbol(","));
    }
    if (!AcceptSymbol(")"))
        FailExpression(QStringLiteral("ожидается «)»"));
    if (filtered)
        pivotAggregate_ = true;

    if (lower == "iif") {
        if (args.size() < 2 || args.size() > 3) {
            FailAt(kSyntaxError, nameToken, QStringLiteral("IIf требует двух или трех аргументов"));
        }
        // Lazy, as the engine evaluates it in queries; a Null condition takes the false branch.
        std::string sql = "(CASE WHEN " + args[0].sql + " THEN " + ValueSql(args[1]);
        std::string text = "(CASE WHEN " + args[0].sql + " THEN " + TextSql(args[1]);
        if (args.size() == 3) {
            sql += " ELSE " + ValueSql(args[2]);
            text += " ELSE " + TextSql(args[2]);
        }
        sql += " END)";
        text += " END)";
        Expr result = ValueExpr(sql, IIfType({args.begin() + 1, args.end()}));
        // Each branch keeps its own text form: a date in one, a text in the other.
        if (text != sql)
            result.textSql = text;
        return result;
    }

    std::string sql = SqlName(nameToken.text) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += ValueSql(args[i]);
    }
    sql += ")";
    if (filtered) {
        const std::string filter = std::string(" FILTER (WHERE ") + kPivotCondition + ")";
        sql += filter;
        // A crosstab cell without rows is empty, also for Count.
        if (lower == "count")
            sql = "(CASE WHEN count(*)" + filter + " > 0 THEN " + sql + " END)";
    }
    int type = 0;
    if (ReturnsDate(lower)) {
        type = dbDate;
    } else if (KeepsArgumentType(lower) && !args.empty()) {
        type = args.front().type;
    } else if (lower == "nz" && !args.empty()) {
        type = NzType(args);
    }
    return ValueExpr(sql, type);
}

std::vector<QString> SqlParser::ParseNameParts(bool* star) {
    std::vector<QString> parts;
    *star = false;
    parts.push_back(Take().text);
    while (AtSymbol(".") || AtSymbol("!")) {
        const Token& next = Peek(1);
        if (next.kind == TokenKind::Name || next.kind == TokenKind::Bracketed) {
            Take();
            parts.push_back(Take().text);
        } else if (next.kind == TokenKind::Symbol && next.text == "*") {
            Take();
            Take();
            *star = true;
            break;
        } else {
            Take();
            FailExpression(QStringLiteral("ожидается имя поля"));
        }
    }
    return parts;
}

Expr SqlParser::ParseNameReference() {
    const Token& first = Peek();
    bool star = false;
    std::vector<QString> parts = ParseNameParts(&star);
    if (star)
        FailAt(kSyntaxError, first, QStringLiteral("«*» здесь не допускается"));
    Expr expr;
    expr.column = true;
    if (parts.size() == 1) {
        const QString& name = parts.front();
        // "[t.status]" names the field status of the source t when t is one; otherwise the dot
        // is part of a field name that an earlier query made ("p.id").
        const int dot = static_cast<int>(name.indexOf(u'.'));
        if (first.kind == TokenKind::Bracketed && dot > 0 && IsSourceReference(name.left(dot))) {
            expr.qualifier = name.left(dot);
            expr.name = name.mid(dot + 1);
        } else {
            if (first.kind == TokenKind::Name || first.kind == TokenKind::Bracketed) {
                if (const Expr* aliased = FindSelectAlias(name)) {
                    Expr copy = *aliased;
                    copy.sql = "(" + ValueSql(copy) + ")";
                    copy.truth = false;
                    copy.column = false;
                    return copy;
                }
            }
            expr.name = name;
        }
    } else {
        // "q.eating.id": the field "eating.id" of the source q.
        expr.qualifier = parts.front();
        QStringList rest;
        for (std::size_t i = 1; i < parts.size(); ++i)
            rest << parts[i];
        expr.name = rest.join(u'.');
        ResolveDerivedColumn(expr);
    }
    expr.sql = expr.qualifier.isEmpty() ? SqlName(expr.name)
                                        : SqlName(expr.qualifier) + "." + SqlName(expr.name);
    expr.type = FieldType(expr);
    return expr;
}

}  // namespace jet::detail
