/*
 * Turns a table definition into the text of its create statements without running them. Both
 * builders add ", " after each column and cut the last one off, and both return empty text when no
 * column came out, so a caller has to check for that before executing.
 */
#include "db/table_definition.h"

namespace {

// Type words of the create statements, indexed by type code; entry 0 is the key's word.
QString TypeWord(const jet::FieldDef& field) {
    // The empty entries hold the places of type codes without a word, so that the position stays
    // equal to the code.
    static const char* const kWords[] = {"COUNTER", "BIT",    "BYTE",   "SMALLINT", "INTEGER",
                                         "",        "SINGLE", "DOUBLE", "DATETIME", "",
                                         "STRING",  "",       "MEMO"};
    // Tested before the type and for exact equality: a field with any further attribute bit gets
    // the word of its type instead.
    if (field.attributes == kKeyAttributes) {
        return QString::fromLatin1(kWords[0]);
    }
    if (field.type < 0 || field.type > 12) {
        return {};
    }
    return QString::fromLatin1(kWords[field.type]);
}

}  // namespace

int DefaultFieldAttributes(int type) {
    return type == jet::dbText || type == jet::dbMemo ? jet::dbVariableField : jet::dbFixedField;
}

QString BuildCreateTableSql(const TableDefinition& definition) {
    QString columns;
    for (const jet::FieldDef& field : definition.DefFields) {
        columns += QStringLiteral("[%1] %2").arg(field.name, TypeWord(field));
        if (field.type == jet::dbText) {
            columns += QStringLiteral("(%1)").arg(field.size);
        }
        columns += QStringLiteral(", ");
    }
    if (columns.size() <= 1) {
        return {};
    }
    columns.chop(2);
    return QStringLiteral("CREATE TABLE %1 (%2);").arg(definition.DefTableName, columns);
}

// "+id;-date" becomes "id, date DESC", and blank parts are skipped. Signs are removed wherever
// they stand in a part, so a field name cannot contain + or -. Position k must exist in both index
// lists.
QString BuildCreateIndexSql(const TableDefinition& definition, int k) {
    QString columns;
    for (const QString& part : definition.DefIndexFields.at(k).split(u';')) {
        if (part.trimmed().isEmpty()) {
            continue;
        }
        if (part.contains(u'-')) {
            columns += QString(part).remove(u'-') + QStringLiteral(" DESC, ");
        } else {
            columns += QString(part).remove(u'+') + QStringLiteral(", ");
        }
    }
    if (columns.size() <= 1) {
        return {};
    }
    columns.chop(2);
    const QString& name = definition.DefIndexNames.at(k);
    const QString primary =
        name.contains(QStringLiteral("PrimaryKey")) ? QStringLiteral(" WITH PRIMARY") : QString();
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4;")
        .arg(name, definition.DefTableName, columns, primary);
}
