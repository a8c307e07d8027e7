#include "platform/jet/tabledefs.h"

#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/database_impl.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/schema.h"
#include "platform/jet/select_into.h"
#include "platform/jet/table_changes.h"

namespace jet {

TableDefs::TableDefs(Database& database) : database_(database) {}

QStringList TableDefs::names() const {
    return detail::TableNames(database_.impl().live());
}

bool TableDefs::exists(const QString& name) const {
    const auto object = detail::FindObject(database_.impl().live(), name);
    return object && !object->isView;
}

std::optional<TableDef> TableDefs::find(const QString& name) const {
    std::optional<detail::TableInfo> info = detail::ReadTable(database_.impl().live(), name);
    if (!info) {
        return std::nullopt;
    }
    return std::move(info->definition);
}

void TableDefs::Append(const TableDef& table) {
    detail::CreateTable(database_.impl().live(), table);
}

void TableDefs::Drop(const QString& name) {
    detail::DropTable(database_.impl().live(), name);
}

void TableDefs::AppendField(const QString& table, const FieldDef& field) {
    detail::AddField(database_.impl().live(), table, field);
}

void TableDefs::DropField(const QString& table, const QString& field) {
    detail::DropField(database_.impl().live(), table, field);
}

void TableDefs::RenameField(const QString& table, const QString& oldName, const QString& newName) {
    detail::RenameField(database_.impl().live(), table, oldName, newName);
}

void TableDefs::SetFieldAttributes(const QString& table, const QString& field, int attributes) {
    detail::SetFieldAttributes(database_.impl().live(), table, field, attributes);
}

void TableDefs::CreateIndex(const QString& table, const IndexDef& index) {
    detail::CreateIndex(database_.impl().live(), table, index);
}

bool TableDefs::RenewYesNoFields(const QString& table) {
    return detail::RenewYesNoFields(database_.impl().live(), table);
}

void TableDefs::SelectIntoTemporary(const QString& sql) {
    detail::Connection& connection = database_.impl().live();
    const std::shared_ptr<detail::PreparedQuery> query = connection.Query(sql);
    if (query->statement.kind != detail::StatementKind::SelectInto) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    detail::SelectInto(connection, *query, {}, true);
}

void TableDefs::DropIndex(const QString& table, const QString& indexName) {
    detail::DropIndex(database_.impl().live(), table, indexName);
}

}  // namespace jet
