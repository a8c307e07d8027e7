#include "platform/jet/schema_mapping.h"

#include <QRegularExpression>

#include "platform/jet/functions.h"

namespace jet::detail {
namespace {

int DefaultSize(int type) {
    switch (type) {
        case dbBoolean:
        case dbByte:
            return 1;
        case dbInteger:
            return 2;
        case dbLong:
        case dbSingle:
            return 4;
        case dbCurrency:
        case dbDouble:
        case dbDate:
            return 8;
        default:
            return 0;
    }
}

const char* DeclaredTypeWord(int type) {
    switch (type) {
        case dbBoolean:
            return "BIT";
        case dbByte:
            return "BYTE";
        case dbInteger:
            return "SMALLINT";
        case dbLong:
            return "INTEGER";
        case dbCurrency:
            return "CURRENCY";
        case dbSingle:
            return "SINGLE";
        case dbDouble:
            return "DOUBLE";
        case dbDate:
            return "DATETIME";
        case dbMemo:
            return "LONGTEXT";
        default:
            return "VARCHAR";
    }
}

}  // namespace

QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

FieldDef NormalizedField(const FieldDef& field) {
    FieldDef result = field;
    if ((field.attributes & dbAutoIncrField) != 0) {
        result.type = dbLong;
        result.size = DefaultSize(dbLong);
        result.attributes = dbAutoIncrField | dbFixedField;
        return result;
    }
    if (result.type == dbText) {
        if (result.size <= 0 || result.size > kMaxTextSize) {
            result.size = kMaxTextSize;
        }
    } else {
        result.size = DefaultSize(result.type);
    }
    const bool variable = result.type == dbText || result.type == dbMemo;
    result.attributes = variable ? dbVariableField : dbFixedField;
    return result;
}

QString ColumnDefinition(const FieldDef& definition) {
    const FieldDef field = NormalizedField(definition);
    const QString name = QuoteIdentifier(field.name);
    if ((field.attributes & dbAutoIncrField) != 0) {
        return name + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString column = name + QLatin1Char(' ') + QLatin1String(DeclaredTypeWord(field.type));
    if (field.type == dbText) {
        column += QStringLiteral("(%1) COLLATE %2 CONSTRAINT %3 CHECK (length(%4) <= %1)")
                      .arg(field.size)
                      .arg(QLatin1String(kTextCollation), QLatin1String(kSizeConstraintName), name);
    } else if (field.type == dbMemo) {
        column += QStringLiteral(" COLLATE %1").arg(QLatin1String(kTextCollation));
    } else if (field.type == dbBoolean) {
        // A yes/no field is never Null: a write that leaves it out or writes Null stores No.
        column += QLatin1String(" NOT NULL ON CONFLICT REPLACE DEFAULT 0");
    } else if (field.type == dbByte || field.type == dbInteger) {
        // Numbers only: a text that is no number is the conversion's error, not an overflow.
        column += QStringLiteral(
                      " CONSTRAINT %1 CHECK (%2 BETWEEN %3 AND %4 OR typeof(%2) NOT IN "
                      "('integer', 'real'))")
                      .arg(QLatin1String(kRangeConstraintName), name)
                      .arg(field.type == dbByte ? 0 : -32768)
                      .arg(field.type == dbByte ? 255 : 32767);
    }
    return column;
}

int DataTypeOfDeclaration(const QString& declaredType) {
    const QString word = declaredType.section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    static const struct {
        const char* word;
        int type;
    } kWords[] = {{"BIT", dbBoolean},   {"BYTE", dbByte},         {"SMALLINT", dbInteger},
                  {"INTEGER", dbLong},  {"CURRENCY", dbCurrency}, {"SINGLE", dbSingle},
                  {"DOUBLE", dbDouble}, {"DATETIME", dbDate},     {"VARCHAR", dbText},
                  {"LONGTEXT", dbMemo}};
    for (const auto& entry : kWords) {
        if (word == QLatin1String(entry.word)) {
            return entry.type;
        }
    }
    return 0;
}

FieldDef FieldFromDeclaration(const QString& name, const QString& declaredType, bool rowidKey) {
    FieldDef field;
    field.name = name;
    if (rowidKey) {
        field.attributes = dbAutoIncrField;
        return NormalizedField(field);
    }
    field.type = DataTypeOfDeclaration(declaredType);
    if (field.type == dbText) {
        static const QRegularExpression kSize(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const QRegularExpressionMatch match = kSize.match(declaredType);
        field.size = match.hasMatch() ? match.captured(1).toInt() : kMaxTextSize;
    }
    return NormalizedField(field);
}

}  // namespace jet::detail
