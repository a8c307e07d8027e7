// INSERT, UPDATE and DELETE. The engine updates and deletes through joins; SQLite does not,
// so those forms find the rows of the target table by rowid through the join.
#include <algorithm>

#include "platform/jet/error.h"
#include "platform/jet/field_ranges.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

Statement SqlParser::ParseInsert() {
    ExpectKeyword("insert");
    ExpectKeyword("into");
    const QString table = TakeName("имя таблицы");
    const std::string into = " INTO " + SqlName(table);
    if (AtKeyword("in"))
        Fail(QStringLiteral("внешние базы данных не поддерживаются"));
    std::string columns;
    std::vector<int> types;  // of the listed fields, in order
    if (AcceptSymbol("(")) {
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
            types.push_back(TargetFieldType(table, parts.back()));
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        columns = " (" + columns + ")";
    } else if (fieldOrder_) {
        // Without a field list the values fill the table's fields in order.
        types = fieldOrder_(table);
    }
    const bool fitted = std::any_of(types.begin(), types.end(), IsFitted);
    Statement statement;
    statement.kind = StatementKind::Action;
    if (AcceptKeyword("values")) {
        ExpectSymbol("(");
        std::string values;
        std::size_t i = 0;
        do {
            const std::string value = ValueSql(ParseExpression());
            if (!values.empty())
                values += ", ";
            values += i < types.size() ? FittedSql(value, types[i]) : value;
            ++i;
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        ExpectStatementEnd();
        statement.sql = "INSERT" + into + columns + " VALUES (" + values + ")";
        return statement;
    }
    if (!AtKeyword("select"))
        Fail(QStringLiteral("ожидается VALUES или SELECT"));
    const std::string select = ParseSelectQuery().Sql();
    ExpectStatementEnd();
    if (!fitted) {
        statement.sql = "INSERT" + into + columns + " " + select;
        statement.skippingSql = "INSERT OR IGNORE" + into + columns + " " + select;
        return statement;
    }
    // The selected rows are named column by column, so that each value is checked against
    // the range of the field it goes into (left out, as refused rows are, when not failing) and
    // a Null going into a yes/no field is written as No.
    std::string names;
    std::string fittedValues;
    std::string plain;
    std::string fits;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::string name = "jet_c" + std::to_string(i);
        const std::string separator = i == 0 ? "" : ", ";
        names += separator + name;
        fittedValues += separator + FittedSql(name, types[i]);
        plain += separator + StoredSql(name, types[i]);
        if (HasRange(types[i]))
            fits += (fits.empty() ? "" : " AND ") + FitsSql(name, types[i]);
    }
    const std::string rows = " WITH jet_rows(" + names + ") AS (" + select + ") SELECT ";
    statement.sql = "INSERT" + into + columns + rows + fittedValues + " FROM jet_rows";
    statement.skippingSql = "INSERT OR IGNORE" + into + columns + rows + plain + " FROM jet_rows" +
                            (fits.empty() ? "" : " WHERE " + fits);
    return statement;
}

int SqlParser::TargetFieldType(const QString& table, const QString& field) const {
    return fieldTypes_ ? fieldTypes_(table, field) : 0;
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
        const QString& table = source.sources.front().name;
        for (const Assignment& assignment : assignments) {
            if (!sets.empty())
                sets += ", ";
            sets += SqlName(assignment.column) + " = " +
                    FittedSql(assignment.value, TargetFieldType(table, assignment.column));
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
    const QString target = ActionTarget(source, reference);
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
        sets += SqlName(assignment.column) + " = " +
                FittedSql("jet_joined." + name, TargetFieldType(target, assignment.column));
    }
    const std::string table = SqlName(target);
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
