// INSERT, UPDATE and DELETE. The engine updates and deletes through joins; SQLite does not,
// so those forms find the rows of the target table by rowid through the join.
#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

namespace {

const SourceTable* FindSource(const SelectCore& source, const QString& reference) {
    for (const SourceTable& table : source.sources) {
        if (table.reference().compare(reference, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

}  // namespace

Statement SqlParser::ParseInsert() {
    ExpectKeyword("insert");
    ExpectKeyword("into");
    std::string sql = "INSERT INTO " + SqlName(TakeName("имя таблицы"));
    if (AtKeyword("in"))
        Fail(QStringLiteral("внешние базы данных не поддерживаются"));
    if (AcceptSymbol("(")) {
        std::string columns;
        do {
            if (!AtName())
                Fail(QStringLiteral("ожидается имя поля"));
            bool star = false;
            const std::vector<QString> parts = ParseNameParts(&star);
            if (star)
                Fail(QStringLiteral("ожидается имя поля"));
            if (!columns.empty())
                columns += ", ";
            columns += SqlName(parts.back());  // "t.f" names the field f of the target
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        sql += " (" + columns + ")";
    }
    if (AcceptKeyword("values")) {
        ExpectSymbol("(");
        sql += " VALUES (" + ParseExpressionList() + ")";
        ExpectSymbol(")");
    } else if (AtKeyword("select")) {
        sql += " " + ParseSelectQuery().Sql();
    } else {
        Fail(QStringLiteral("ожидается VALUES или SELECT"));
    }
    ExpectStatementEnd();
    Statement statement;
    statement.kind = StatementKind::Action;
    statement.sql = std::move(sql);
    return statement;
}

Statement SqlParser::ParseUpdate() {
    ExpectKeyword("update");
    AcceptKeyword("distinctrow");
    SelectCore source;
    scopes_.emplace_back();
    ParseFromClause(source);
    ExpectKeyword("set");
    struct Assignment {
        QString qualifier;
        QString column;
        std::string value;
        Token token;
    };
    std::vector<Assignment> assignments;
    do {
        if (!AtName())
            Fail(QStringLiteral("ожидается имя поля"));
        const Token token = Peek();
        const bool bracketed = token.kind == TokenKind::Bracketed;
        bool star = false;
        std::vector<QString> parts = ParseNameParts(&star);
        if (star)
            Fail(QStringLiteral("ожидается имя поля"));
        Assignment assignment;
        assignment.token = token;
        if (parts.size() == 1) {
            const int dot = static_cast<int>(parts.front().indexOf(u'.'));
            if (bracketed && dot > 0 && IsSourceReference(parts.front().left(dot))) {
                assignment.qualifier = parts.front().left(dot);
                assignment.column = parts.front().mid(dot + 1);
            } else {
                assignment.column = parts.front();
            }
        } else {
            assignment.qualifier = parts.front();
            assignment.column = parts.back();
        }
        ExpectSymbol("=");
        assignment.value = ValueSql(ParseExpression());
        assignments.push_back(std::move(assignment));
    } while (AcceptSymbol(","));
    std::string where;
    if (AcceptKeyword("where"))
        where = ParseCondition();
    ExpectStatementEnd();
    scopes_.pop_back();

    Statement statement;
    statement.kind = StatementKind::Action;
    if (!source.joined) {
        if (source.sources.front().name.isEmpty())
            Fail(QStringLiteral("ожидается имя таблицы"));
        std::string sql = "UPDATE " + source.from + " SET ";
        for (std::size_t i = 0; i < assignments.size(); ++i) {
            if (i > 0)
                sql += ", ";
            sql += SqlName(assignments[i].column) + " = " + assignments[i].value;
        }
        if (!where.empty())
            sql += " WHERE " + where;
        statement.sql = std::move(sql);
        return statement;
    }

    // One target table: the source the assigned fields are qualified with, else the first.
    QString reference = source.sources.front().reference();
    for (const Assignment& assignment : assignments) {
        if (!assignment.qualifier.isEmpty()) {
            reference = assignment.qualifier;
            break;
        }
    }
    for (const Assignment& assignment : assignments) {
        if (!assignment.qualifier.isEmpty() &&
            assignment.qualifier.compare(reference, Qt::CaseInsensitive) != 0) {
            FailAt(kSyntaxErrorInStatement, assignment.token,
                   QStringLiteral("изменение полей нескольких таблиц одной инструкцией не "
                                  "поддерживается"));
        }
    }
    const SourceTable* target = FindSource(source, reference);
    if (target == nullptr || target->name.isEmpty()) {
        Fail(QStringLiteral("не найдена изменяемая таблица %1").arg(reference));
    }
    std::string values = SqlName(reference) + ".rowid AS jet_rowid";
    std::string sets;
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const std::string name = "jet_value" + std::to_string(i);
        values += ", " + assignments[i].value + " AS " + name;
        if (i > 0)
            sets += ", ";
        sets += SqlName(assignments[i].column) + " = jet_joined." + name;
    }
    const std::string table = SqlName(target->name);
    statement.sql = "UPDATE " + table + " SET " + sets + " FROM (SELECT " + values + " FROM " +
                    source.from + (where.empty() ? "" : " WHERE " + where) +
                    ") AS jet_joined WHERE " + table + ".rowid = jet_joined.jet_rowid";
    return statement;
}

Statement SqlParser::ParseDelete() {
    ExpectKeyword("delete");
    AcceptKeyword("distinctrow");
    QString reference;
    if (!AcceptSymbol("*")) {
        while (AtName() && AtSymbol(".", 1) && AtSymbol("*", 2)) {
            const QString qualifier = Take().text;
            if (!reference.isEmpty() && reference.compare(qualifier, Qt::CaseInsensitive) != 0) {
                Fail(
                    QStringLiteral("удаление из нескольких таблиц одной инструкцией не "
                                   "поддерживается"));
            }
            reference = qualifier;
            Take();
            Take();
            if (!AcceptSymbol(","))
                break;
        }
    }
    ExpectKeyword("from");
    SelectCore source;
    scopes_.emplace_back();
    ParseFromClause(source);
    std::string where;
    if (AcceptKeyword("where"))
        where = ParseCondition();
    ExpectStatementEnd();
    scopes_.pop_back();

    Statement statement;
    statement.kind = StatementKind::Action;
    if (!source.joined) {
        if (source.sources.front().name.isEmpty())
            Fail(QStringLiteral("ожидается имя таблицы"));
        statement.sql = "DELETE FROM " + source.from + (where.empty() ? "" : " WHERE " + where);
        return statement;
    }
    if (reference.isEmpty())
        reference = source.sources.front().reference();
    const SourceTable* target = FindSource(source, reference);
    if (target == nullptr || target->name.isEmpty()) {
        Fail(QStringLiteral("не найдена таблица %1").arg(reference));
    }
    statement.sql = "DELETE FROM " + SqlName(target->name) + " WHERE rowid IN (SELECT " +
                    SqlName(reference) + ".rowid FROM " + source.from +
                    (where.empty() ? "" : " WHERE " + where) + ")";
    return statement;
}

}  // namespace jet::detail
