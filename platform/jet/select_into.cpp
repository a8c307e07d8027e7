#include "platform/jet/select_into.h"

#include <sqlite3.h>

#include "platform/jet/connection.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

namespace jet::detail {
namespace {

// The type of a column that no declaration or expression tells, from its values: whole numbers
// that fit a Long, other numbers as Double, text up to the text size as Text, longer as Memo.
FieldDef FieldFromValues(const QString& name, const std::vector<Value>& cells, std::size_t column,
                         std::size_t width) {
    bool anyText = false;
    bool anyReal = false;
    bool anyLong = false;
    bool anyDate = false;
    bool anyBoolean = false;
    int longest = 0;
    for (std::size_t i = column; i < cells.size(); i += width) {
        const Value& value = cells[i];
        switch (value.type()) {
            case ValueType::Null:
                break;
            case ValueType::Boolean:
                anyBoolean = true;
                break;
            case ValueType::Integer:
                anyLong = true;
                anyReal = anyReal || value.integer() != static_cast<std::int32_t>(value.integer());
                break;
            case ValueType::Double:
                anyReal = true;
                break;
            case ValueType::Date:
                anyDate = true;
                break;
            case ValueType::Text:
                anyText = true;
                longest = std::max(longest, static_cast<int>(value.text().size()));
                break;
        }
    }
    FieldDef field;
    field.name = name;
    if (anyText) {
        field.type = longest > kMaxTextSize ? dbMemo : dbText;
    } else if (anyReal) {
        field.type = dbDouble;
    } else if (anyLong) {
        field.type = dbLong;
    } else if (anyDate) {
        field.type = dbDate;
    } else if (anyBoolean) {
        field.type = dbBoolean;
    } else {
        field.type = dbText;
    }
    return NormalizedField(field);
}

}  // namespace

int SelectInto(Connection& connection, PreparedQuery& query, const std::vector<Value>& parameters,
               bool temporary) {
    const QString& target = query.statement.target;
    const std::optional<SchemaObject> existing = FindObject(connection, target);
    if (existing && (!temporary || existing->temporary)) {
        throw MakeError(kTableExists, target);
    }
    const ResultRows rows = ReadRows(connection.handle(), query, parameters);
    const std::vector<ResultColumn>& columns = *rows.columns;
    const std::size_t width = columns.size();

    TableDef table;
    table.name = target;
    for (std::size_t i = 0; i < width; ++i) {
        const ResultColumn& column = columns[i];
        // An expression's text has no declared size: its values tell Text or Memo.
        if (column.type == 0 || (column.type == dbText && column.table.isEmpty())) {
            table.fields.push_back(FieldFromValues(column.name, rows.cells, i, width));
            continue;
        }
        // A copied auto-increment key is a plain Long in the new table.
        FieldDef field;
        field.name = column.name;
        field.type = column.type;
        field.size = column.size;
        table.fields.push_back(NormalizedField(field));
    }

    sqlite3* db = connection.handle();
    Savepoint savepoint(db, "select_into");
    CreateTable(connection, table, temporary);
    QStringList placeholders;
    for (std::size_t i = 1; i <= width; ++i) {
        placeholders << QStringLiteral("?%1").arg(i);
    }
    const StatementHandle insert = PrepareStatement(
        db, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                .arg(QuoteIdentifier(target), placeholders.join(QLatin1String(", ")))
                .toUtf8());
    for (std::size_t start = 0; start < rows.cells.size(); start += width) {
        for (std::size_t i = 0; i < width; ++i) {
            BindValue(insert.get(), static_cast<int>(i) + 1, rows.cells[start + i]);
        }
        RunToEnd(db, insert.get());
    }
    savepoint.Release();
    return width == 0 ? 0 : static_cast<int>(rows.cells.size() / width);
}

}  // namespace jet::detail
