/*
 * Creates, checks and extends the tables of a database file from numbered table definitions. For a
 * new file CreateBaseTables makes the base tables in one transaction; for an existing one
 * VerifyBaseTables compares them with the same definitions and stops at the first difference.
 * CreateMissingExtraTables adds the further tables a file lacks, each through CreateFurtherTable
 * in a transaction of its own. A pass that returns false has already shown the user a message, so
 * its caller need not show another.
 */
#include "db/schema_passes.h"

#include "common/message_box.h"
#include "db/base_tables.h"
#include "db/extra_tables.h"
#include "db/further_table_seeds.h"
#include "db/schema_messages.h"
#include "platform/jet/tabledefs.h"

namespace {

void ShowFormatMismatch(const QString& text) {
    ui::MsgBox(text, ui::Icon::Critical);
}

// The first difference between a field and its definition, as its message; empty when none.
QString FieldMismatch(const jet::FieldDef& actual, const jet::FieldDef& expected,
                      const QString& table) {
    // Type is compared before size and attributes, so a field that differs in several ways is
    // reported by its type alone.
    if (actual.type != expected.type) {
        return QStringLiteral(
                   "Тип данных поля %1 таблицы %2 не соответствует формату. "
                   "Продолжение работы невозможно.")
            .arg(expected.name, table);
    }
    if (actual.size != expected.size) {
        return QStringLiteral(
                   "Размер поля %1 таблицы %2 не соответствует формату. "
                   "Продолжение работы невозможно.")
            .arg(expected.name, table);
    }
    if (actual.attributes != expected.attributes) {
        return QStringLiteral(
                   "Параметры поля %1 таблицы %2 не соответствуют формату. "
                   "Продолжение работы невозможно.")
            .arg(expected.name, table);
    }
    return {};
}

// The name passed in must already be in upper case: only the file's names are converted, so "Menu"
// would not match even a table called "Menu".
bool HasTableInAnyCase(jet::Database& database, const QString& upperName) {
    for (const QString& name : database.tableDefs().names()) {
        if (name.toUpper() == upperName) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CreateBaseTables(jet::Database& database) {
    // The file is new: a failure leaves it without tables rather than with some of them.
    jet::Transaction transaction(database);
    // Definitions are numbered from 1, hence the inclusive bound. A fresh TableDefinition on each
    // turn keeps the fields and indexes of one table out of the next.
    for (int n = 1; n <= kBaseTableCount; ++n) {
        TableDefinition definition;
        DefineBaseTable(n, definition);
        try {
            const QString createTable = BuildCreateTableSql(definition);
            if (!createTable.isEmpty()) {
                database.Execute(createTable);
            }
            for (int k = 0; k < definition.DefIndexNames.size(); ++k) {
                const QString createIndex = BuildCreateIndexSql(definition, k);
                if (!createIndex.isEmpty()) {
                    database.Execute(createIndex);
                }
            }
        } catch (const std::exception& error) {
            ShowCreationError(error);
            // Leaving before Commit gives up the tables made on earlier turns too, not just the
            // one that failed.
            return false;
        }
    }
    try {
        // The commit has its own handler because it can still fail, for example on a full disk,
        // after all the statements have succeeded.
        transaction.Commit();
    } catch (const std::exception& error) {
        ShowCreationError(error);
        return false;
    }
    return true;
}

bool VerifyBaseTables(jet::Database& database) {
    for (int n = 1; n <= kBaseTableCount; ++n) {
        TableDefinition definition;
        DefineBaseTable(n, definition);
        if (!VerifyBaseTable(database, definition)) {
            return false;
        }
    }
    return true;
}

bool VerifyBaseTable(jet::Database& database, const TableDefinition& definition) {
    const QString& tableName = definition.DefTableName;
    try {
        // The base tables must keep the letter case of their definitions.
        if (!database.tableDefs().names().contains(tableName, Qt::CaseSensitive)) {
            ShowMissingTable(tableName);
            return false;
        }
        const std::optional<jet::TableDef> table = database.tableDefs().find(tableName);
        if (!table) {
            ShowMissingTable(tableName);
            return false;
        }
        // The loop walks the definition and not the file, so fields the file has beyond it are
        // accepted. This matters because upgrades add fields to existing files.
        for (const jet::FieldDef& expected : definition.DefFields) {
            const jet::FieldDef* actual = table->field(expected.name);
            if (actual == nullptr) {
                ShowFormatMismatch(QStringLiteral("Обнаружены ошибки в структуре файла базы "
                                                  "данных! В таблице: %1 отсутствует поле: %2. "
                                                  "Продолжение работы с этим файлом невозможно.")
                                       .arg(tableName, expected.name));
                return false;
            }
            const QString mismatch = FieldMismatch(*actual, expected, tableName);
            if (!mismatch.isEmpty()) {
                ShowFormatMismatch(mismatch);
                return false;
            }
        }
        for (int k = 0; k < definition.DefIndexNames.size(); ++k) {
            const QString& indexName = definition.DefIndexNames.at(k);
            // A single space as the name marks a position without an index to check. The same k
            // selects the entry in DefIndexFields, so the two lists must stay in step.
            if (indexName == QStringLiteral(" ")) {
                continue;
            }
            const jet::IndexDef* index = table->index(indexName);
            if (index == nullptr) {
                ShowFormatMismatch(QStringLiteral("Обнаружены ошибки в структуре файла базы "
                                                  "данных! В таблице: %1 отсутствует индекс: %2. "
                                                  "Продолжение работы с этим файлом невозможно.")
                                       .arg(tableName, indexName));
                return false;
            }
            if (index->fields != definition.DefIndexFields.at(k)) {
                ShowFormatMismatch(QStringLiteral("Параметры индекса %1 таблицы %2 не "
                                                  "соответствует формату. Продолжение работы "
                                                  "невозможно.")
                                       .arg(indexName, tableName));
                return false;
            }
        }
    } catch (const std::exception& error) {
        ShowUnexpectedCheckError(error);
        return false;
    }
    return true;
}

bool CreateMissingExtraTables(jet::Database& database) {
    for (int n = 1; n <= kExtraTableCount; ++n) {
        TableDefinition definition;
        DefineExtraTables(n, definition);
        bool present = false;
        try {
            present = HasTableInAnyCase(database, definition.DefTableName);
        } catch (const jet::Error&) {
            // Not readable: the creation below reports what is wrong.
        }
        // A table already present is neither checked nor seeded here. Each created table is
        // committed by itself, so those made before a failure remain, and the next open passes
        // over them.
        if (!present && !CreateFurtherTable(database, definition)) {
            return false;
        }
    }
    return true;
}

bool CreateFurtherTable(jet::Database& database, const TableDefinition& definition) {
    jet::TableDef table;
    table.name = definition.DefTableName;
    for (const jet::FieldDef& field : definition.DefFields) {
        // A name given twice makes one field.
        if (table.field(field.name) == nullptr) {
            // The first definition of a repeated name wins; the type and size of a later one are
            // ignored.
            table.fields.push_back(field);
        }
    }
    // The table, its index and its seed rows appear together or not at all, so a failed
    // creation is attempted again at the next open.
    jet::Transaction transaction(database);
    try {
        // The table has to exist before the index statements below can refer to it.
        database.tableDefs().Append(table);
        for (int k = 0; k < definition.DefIndexNames.size(); ++k) {
            const QString createIndex = BuildCreateIndexSql(definition, k);
            if (!createIndex.isEmpty()) {
                database.Execute(createIndex);
            }
        }
    } catch (const std::exception& error) {
        ShowTableCreationFailed(definition.DefTableName, error);
        return false;
    }
    // Must stay between the table's creation and the commit. If the table were committed without
    // its rows, the next open would find it present and not come here to seed it.
    WriteSeedRows(database, definition);
    try {
        transaction.Commit();
    } catch (const std::exception& error) {
        ShowTableCreationFailed(definition.DefTableName, error);
        return false;
    }
    return true;
}
