// INSERT, UPDATE and DELETE. The engine updates and deletes through joins; SQLite does not,
// so those forms find the rows of the target table by rowid through the join.
#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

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
    bool fromSelect = false;
    if (AcceptKeyword("values")) {
        ExpectSymbol("(");
        sql += " VALUES (" + ParseExpressionList() + ")";
        ExpectSymbol(")");
    } else if (AtKeyword("select")) {
        sql += " " + ParseSelectQuery().Sql();
        fromSelect = true;
    } else {
        Fail(QStringLiteral("ожидается VALUES или SELECT"));
    }
    ExpectStatementEnd();
    Statement statement;
    statement.kind = StatementKind::Action;
    if (fromSelect) {
        statement.skippingSql = "INSERT OR IGNORE" + sql.substr(std::string("INSERT").size());
    }
    statement.sql = std::move(sql);
    return statement;
}

SelectCore SqlParser::ParseActionSource() {
    SelectCore source;
    scopes_.emplace_back();
    const Token& first = Peek();
    ParseFromClause(source);
    if (!source.joined && source.sources.front().name.isEmpty()) {
        FailAt(kSyntaxErrorInStatement, first, QStringLiteral("ожидается имя таблицы"));
    }
    return source;
}

std::string SqlParser::ParseActionEnd() {
    std::string where;
    if (AcceptKeyword("where"))
        where = " WHERE " + ParseCondition();
    ExpectStatementEnd();
    scopes_.pop_back();
    return where;
}

QString SqlParser::ActionTarget(const SelectCore& source, const QString& reference) const {
    for (const SourceTable& table : source.sources) {
        if (table.reference().compare(reference, Qt::CaseInsensitive) == 0 &&
            !table.name.isEmpty()) {
            return table.name;
        }
    }
    Fail(QStringLiteral("не найдена изменяемая таблица %1").arg(reference));
}

Statement SqlParser::ParseUpdate() {
    ExpectKeyword("update");
    AcceptKeyword("distinctrow");
    const SelectCore source = ParseActionSource();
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
        Assignment assignment;
        assignment.token = Peek();
        bool star = false;
        const std::vector<QString> parts = ParseNameParts(&star);
        if (star)
            Fail(QStringLiteral("ожидается имя поля"));
        const int dot = static_cast<int>(parts.front().indexOf(u'.'));
        if (parts.size() > 1) {
            assignment.qualifier = parts.front();
            assignment.column = parts.back();
        } else if (assignment.token.kind == TokenKind::Bracketed && dot > 0 &&
                   IsSourceReference(parts.front().left(dot))) {
            assignment.qualifier = parts.front().left(dot);
            assignment.column = parts.front().mid(dot + 1);
        } else {
            assignment.column = parts.front();
        }
        ExpectSymbol("=");
        assignment.value = ValueSql(ParseExpression());
        assignments.push_back(std::move(assignment));
    } while (AcceptSymbol(","));
    const std::string where = ParseActionEnd();

    Statement statement;
    statement.kind = StatementKind::Action;
    std::string sets;
    if (!source.joined) {
        for (const Assignment& assignment : assignments) {
            if (!sets.empty())
                sets += ", ";
            sets += SqlName(assignment.column) + " = " + assignment.value;
        }
        statement.sql = "UPDATE " + source.from + " SET " + sets + where;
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
    std::string values = SqlName(reference) + ".rowid AS jet_rowid";
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const Assignment& assignment = assignments[i];
        if (!assignment.qualifier.isEmpty() &&
            assignment.qualifier.compare(reference, Qt::CaseInsensitive) != 0) {
            FailAt(kSyntaxErrorInStatement, assignment.token,
                   QStringLiteral("изменение полей нескольких таблиц одной инструкцией не "
                                  "поддерживается"));
        }
        const std::string name = "jet_value" + std::to_string(i);
        values += ", " + assignment.value + " AS " + name;
        if (!sets.empty())
            sets += ", ";
        sets += SqlName(assignment.column) + " = jet_joined." + name;
    }
    const std::string table = SqlName(ActionTarget(source, reference));
    statement.sql = "UPDATE " + table + " SET " + sets + " FROM (SELECT " + values + " FROM " +
                    source.from + where + ") AS jet_joined WHERE " + table +
                    ".rowid = jet_joined.jet_rowid";
    return statement;
}

Statement SqlParser::ParseDelete() {
    ExpectKeyword("delete");
    AcceptKeyword("distinctrow");
    QString reference;
    if (!AcceptSymbol("*")) {
        while (AtName() && AtSymbol(".", 1) && AtSymbol("*", 2)) {
            const Token& qualifier = Take();
            if (!reference.isEmpty() &&
                reference.compare(qualifier.text, Qt::CaseInsensitive) != 0) {
                FailAt(kSyntaxErrorInStatement, qualifier,
                       QStringLiteral("удаление из нескольких таблиц одной инструкцией не "
                                      "поддерживается"));
            }
            reference = qualifier.text;
            Take();
            Take();
            if (!AcceptSymbol(","))
                break;
        }
    }
    ExpectKeyword("from");
    const SelectCore source = ParseActionSource();
    const std::string where = ParseActionEnd();

    Statement statement;
    statement.kind = StatementKind::Action;
    if (!source.joined) {
        statement.sql = "DELETE FROM " + source.from + where;
        return statement;
    }
    if (reference.isEmpty())
        reference = source.sources.front().reference();
    statement.sql = "DELETE FROM " + SqlName(ActionTarget(source, reference)) +
                    " WHERE rowid IN (SELECT " + SqlName(reference) + ".rowid FROM " + source.from +
                    where + ")";
    return statement;
}

}  // namespace jet::detail
