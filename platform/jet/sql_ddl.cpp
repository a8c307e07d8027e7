// Data-definition statements become structures that the table definitions carry out.
#include <QStringList>

#include "platform/jet/error.h"
#include "platform/jet/sql_parser.h"

namespace jet::detail {

namespace {

struct TypeWord {
    const char* word;
    int type;
    int size;  // 0 for text: the size comes from the statement
    int attributes;
};

// The engine's type words with the type code, size and attributes it reports for them.
constexpr TypeWord kTypeWords[] = {
    {"counter", dbLong, 4, dbFixedField | dbAutoIncrField},
    {"string", dbText, 0, dbVariableField},
    {"text", dbText, 0, dbVariableField},
    {"varchar", dbText, 0, dbVariableField},
    {"char", dbText, 0, dbVariableField},
    {"memo", dbMemo, 0, dbVariableField},
    {"longtext", dbMemo, 0, dbVariableField},
    {"bit", dbBoolean, 1, dbFixedField},
    {"yesno", dbBoolean, 1, dbFixedField},
    {"logical", dbBoolean, 1, dbFixedField},
    {"byte", dbByte, 1, dbFixedField},
    {"smallint", dbInteger, 2, dbFixedField},
    {"short", dbInteger, 2, dbFixedField},
    {"integer", dbLong, 4, dbFixedField},
    {"long", dbLong, 4, dbFixedField},
    {"int", dbLong, 4, dbFixedField},
    {"single", dbSingle, 4, dbFixedField},
    {"real", dbSingle, 4, dbFixedField},
    {"double", dbDouble, 8, dbFixedField},
    {"float", dbDouble, 8, dbFixedField},
    {"datetime", dbDate, 8, dbFixedField},
    {"date", dbDate, 8, dbFixedField},
    {"currency", dbCurrency, 8, dbFixedField},
    {"money", dbCurrency, 8, dbFixedField},
};

// A text field without a size holds up to 255 characters.
constexpr int kDefaultTextSize = 255;

}  // namespace

FieldDef SqlParser::ParseFieldDefinition() {
    FieldDef field;
    field.name = TakeName("имя поля");
    const Token& typeToken = Peek();
    const TypeWord* typeWord = nullptr;
    for (const TypeWord& candidate : kTypeWords) {
        if (IsKeyword(typeToken, candidate.word))
            typeWord = &candidate;
    }
    if (typeWord == nullptr)
        Fail(QStringLiteral("ожидается тип данных поля"));
    Take();
    field.type = typeWord->type;
    field.size = typeWord->size;
    field.attributes = typeWord->attributes;
    if (field.type == dbText) {
        field.size = kDefaultTextSize;
        if (AcceptSymbol("(")) {
            bool ok = false;
            if (Peek().kind == TokenKind::Number)
                field.size = Peek().text.toInt(&ok);
            if (!ok || field.size < 1 || field.size > kDefaultTextSize) {
                Fail(QStringLiteral("ожидается длина текстового поля от 1 до 255"));
            }
            Take();
            ExpectSymbol(")");
        }
    }
    return field;
}

Statement SqlParser::ParseCreate() {
    ExpectKeyword("create");
    Statement statement;
    if (AcceptKeyword("table")) {
        statement.kind = StatementKind::CreateTable;
        statement.table.name = TakeName("имя таблицы");
        statement.target = statement.table.name;
        ExpectSymbol("(");
        do {
            statement.table.fields.push_back(ParseFieldDefinition());
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    } else {
        statement.kind = StatementKind::CreateIndex;
        statement.index.unique = AcceptKeyword("unique");
        ExpectKeyword("index");
        statement.index.name = TakeName("имя индекса");
        ExpectKeyword("on");
        statement.target = TakeName("имя таблицы");
        ExpectSymbol("(");
        QStringList fields;
        do {
            const QString name = TakeName("имя поля");
            const bool descending = AcceptKeyword("desc");
            if (!descending)
                AcceptKeyword("asc");
            fields << (descending ? "-" : "+") + name;
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        statement.index.fields = fields.join(u';');
        if (AcceptKeyword("with")) {
            ExpectKeyword("primary");
            statement.index.primary = true;
            statement.index.unique = true;
        }
    }
    ExpectStatementEnd();
    return statement;
}

Statement SqlParser::ParseAlter() {
    ExpectKeyword("alter");
    ExpectKeyword("table");
    Statement statement;
    statement.target = TakeName("имя таблицы");
    if (AcceptKeyword("add")) {
        AcceptKeyword("column");
        statement.kind = StatementKind::AddColumn;
        statement.field = ParseFieldDefinition();
    } else if (AcceptKeyword("alter")) {
        AcceptKeyword("column");
        statement.kind = StatementKind::AlterColumn;
        statement.field = ParseFieldDefinition();
    } else if (AcceptKeyword("drop")) {
        AcceptKeyword("column");
        statement.kind = StatementKind::DropColumn;
        statement.field.name = TakeName("имя поля");
    } else {
        Fail(QStringLiteral("ожидается ADD, ALTER или DROP"));
    }
    ExpectStatementEnd();
    return statement;
}

Statement SqlParser::ParseDrop() {
    ExpectKeyword("drop");
    Statement statement;
    if (AcceptKeyword("table")) {
        statement.kind = StatementKind::DropTable;
        statement.target = TakeName("имя таблицы");
    } else if (AcceptKeyword("index")) {
        statement.kind = StatementKind::DropIndex;
        statement.index.name = TakeName("имя индекса");
        ExpectKeyword("on");
        statement.target = TakeName("имя таблицы");
    } else {
        Fail(QStringLiteral("ожидается TABLE или INDEX"));
    }
    ExpectStatementEnd();
    return statement;
}

}  // namespace jet::detail
