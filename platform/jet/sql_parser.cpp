/*
 * Holds the parser's shared ground: writing names, texts and numbers as SQLite source, moving over
 * the token list, raising syntax errors and looking up names. ParseStatement picks a branch by the
 * first keyword, and the grammar methods then consume tokens through one cursor while building
 * SQLite text. Name lookups walk a stack of source lists from the innermost select outwards, so a
 * lookup is meaningful only while the select that pushed its sources is still being read.
 */
#include "platform/jet/sql_parser.h"

#include <sqlite3.h>

#include <QSet>

#include "platform/jet/error.h"
#include "platform/jet/sql_error.h"

namespace jet::detail {

// Three forms are tried in turn. A name of ASCII letters, digits and underscores that neither
// starts with a digit nor is an SQLite keyword stays bare; others go in brackets. Brackets have no
// escape for "]", so a name containing it goes in double quotes with inner quotes doubled: a]"b
// becomes "a]""b".
std::string SqlName(const QString& name) {
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
              u == u'_')) {
            plain = false;
            break;
        }
    }
    const QByteArray utf8 = name.toUtf8();
    if (plain && !sqlite3_keyword_check(utf8.constData(), static_cast<int>(utf8.size()))) {
        return utf8.toStdString();
    }
    if (!name.contains(u']'))
        return "[" + utf8.toStdString() + "]";
    std::string quoted = "\"";
    for (char c : utf8) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string SqlText(const QString& text) {
    std::string quoted = "'";
    for (char c : text.toUtf8()) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// Seventeen significant digits are enough to tell any two doubles apart; 0.1 is written as
// 0.10000000000000001.
std::string SqlNumber(double value) {
    return QString::number(value, 'g', 17).toStdString();
}

// The SQL text and both lookups are kept as references, so the caller's objects must outlive the
// parser.
SqlParser::SqlParser(const QString& sql, const FieldTypeLookup& fieldTypes,
                     const FieldOrderLookup& fieldOrder)
    : sql_(sql), fieldTypes_(fieldTypes), fieldOrder_(fieldOrder), tokens_(Tokenize(sql)) {}

// Looking past the end yields the last token, so lookahead needs no bounds check of its own, but
// the token list must not be empty.
const Token& SqlParser::Peek(int ahead) const {
    const std::size_t at = pos_ + ahead;
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

// The cursor stops on the last token instead of passing it, so further calls return that token
// again.
const Token& SqlParser::Take() {
    const Token& token = Peek();
    if (pos_ + 1 < tokens_.size())
        ++pos_;
    return token;
}

bool SqlParser::AtKeyword(const char* keyword, int ahead) const {
    return IsKeyword(Peek(ahead), keyword);
}

bool SqlParser::AtSymbol(const char* symbol, int ahead) const {
    const Token& token = Peek(ahead);
    return token.kind == TokenKind::Symbol && token.text == QLatin1String(symbol);
}

bool SqlParser::AcceptKeyword(const char* keyword) {
    if (!AtKeyword(keyword))
        return false;
    Take();
    return true;
}

bool SqlParser::AcceptSymbol(const char* symbol) {
    if (!AtSymbol(symbol))
        return false;
    Take();
    return true;
}

void SqlParser::ExpectKeyword(const char* keyword) {
    if (!AcceptKeyword(keyword)) {
        Fail(QStringLiteral("ожидается %1").arg(QLatin1String(keyword).toString().toUpper()));
    }
}

void SqlParser::ExpectSymbol(const char* symbol) {
    if (!AcceptSymbol(symbol))
        Fail(QStringLiteral("ожидается «%1»").arg(QLatin1String(symbol)));
}

// The error position is that of the next unread token, so call this before taking the token at
// fault.
void SqlParser::Fail(const QString& what) const {
    FailAt(kSyntaxErrorInStatement, Peek(), what);
}

void SqlParser::FailExpression(const QString& what) const {
    FailAt(kSyntaxError, Peek(), what);
}

void SqlParser::FailAt(int number, const Token& token, const QString& what) const {
    ThrowSyntaxError(number, sql_, token.position, what);
}

// Only bare names can be reserved: [order] in brackets arrives as another token kind and remains
// usable as a name.
bool IsReservedWord(const Token& token) {
    static const QSet<QString> kReserved = {
        "select",  "from", "where", "group",     "order",    "having", "union", "into",
        "on",      "join", "inner", "set",       "values",   "by",     "and",   "or",
        "not",     "as",   "pivot", "transform", "distinct", "in",     "is",    "like",
        "between", "xor",  "eqv",   "imp",       "mod"};
    return token.kind == TokenKind::Name && kReserved.contains(token.text.toLower());
}

bool SqlParser::AtName() const {
    return Peek().kind == TokenKind::Bracketed ||
           (Peek().kind == TokenKind::Name && !IsReservedWord(Peek()));
}

QString SqlParser::TakeName(const char* what) {
    if (!AtName())
        Fail(QStringLiteral("ожидается %1").arg(QString::fromUtf8(what)));
    return Take().text;
}

void SqlParser::ExpectStatementEnd() {
    while (AcceptSymbol(";")) {
    }
    if (Peek().kind != TokenKind::End)
        Fail(QStringLiteral("лишний текст после конца инструкции"));
}

Statement SqlParser::ParseStatement() {
    Statement statement;
    if (AtKeyword("select")) {
        const SelectQuery query = ParseSelectQuery();
        ExpectStatementEnd();
        statement.sql = query.Sql();
        // For a union, the first select is also written out alone. Its TOP survives as a LIMIT,
        // while the ordering, which belongs to the whole query, is left out.
        if (query.cores.size() > 1) {
            SelectQuery head;
            head.cores.push_back(query.cores.front());
            statement.headSql = head.Sql();
        }
        statement.columnTypes = query.ColumnTypes();
        statement.starSources = query.cores.front().StarSources();
        const SelectCore& outer = query.cores.front();
        statement.combinesRows = query.cores.size() > 1 || outer.distinct ||
                                 !outer.groupBy.empty() || !outer.having.empty();
        statement.joined = outer.joined;
        if (!query.cores.front().into.isEmpty()) {
            statement.kind = StatementKind::SelectInto;
            statement.target = query.cores.front().into;
        }
    } else if (AtKeyword("transform")) {
        statement = ParseTransform();
    } else if (AtKeyword("insert")) {
        statement = ParseInsert();
    } else if (AtKeyword("update")) {
        statement = ParseUpdate();
    } else if (AtKeyword("delete")) {
        statement = ParseDelete();
    } else if (AtKeyword("create")) {
        statement = ParseCreate();
    } else if (AtKeyword("alter")) {
        statement = ParseAlter();
    } else if (AtKeyword("drop")) {
        statement = ParseDrop();
    } else {
        Fail(QStringLiteral(
            "ожидается SELECT, INSERT, UPDATE, DELETE, TRANSFORM, CREATE, ALTER или DROP"));
    }
    // Set after the branches because most of them replace the whole statement, which would wipe
    // out an earlier value.
    statement.parameterCount = parameterCount_;
    return statement;
}

// Outer scopes count too, so a correlated subquery can name a table of the select around it.
bool SqlParser::IsSourceReference(const QString& name) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (const SourceTable& source : *scope) {
            if (source.reference().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Searches just the innermost select list, which holds the items already finished. The result
// points into that growing vector, so it must not be kept once another column is added.
const Expr* SqlParser::FindSelectAlias(const QString& name) const {
    if (selectLists_.empty() || selectLists_.back() == nullptr)
        return nullptr;
    for (const SelectColumn& column : *selectLists_.back()) {
        if (!column.alias.isEmpty() && column.alias.compare(name, Qt::CaseInsensitive) == 0) {
            return &column.expr;
        }
    }
    return nullptr;
}

// The lookup gets the table's real name, not its alias: with orders AS o, the column o.id is asked
// for as id of orders. An unqualified name tries the named sources until one gives a nonzero type.
// A qualified one is settled by the first source that matches, even when the answer is 0, as it is
// for a subquery.
int SqlParser::FieldType(const Expr& column) const {
    if (!fieldTypes_ || !column.column)
        return 0;
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (const SourceTable& source : *scope) {
            if (column.qualifier.isEmpty()) {
                if (source.name.isEmpty())
                    continue;
                if (const int type = fieldTypes_(source.name, column.name))
                    return type;
            } else if (source.reference().compare(column.qualifier, Qt::CaseInsensitive) == 0) {
                return source.name.isEmpty() ? 0 : fieldTypes_(source.name, column.name);
            }
        }
    }
    return 0;
}

}  // namespace jet::detail
