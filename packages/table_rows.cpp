#include "packages/table_rows.h"

#include <QDateTime>

#include "packages/xml_package.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"

namespace packages {

int InsertRow(jet::Database& database, const QString& table, const FieldList& fields,
              const QString& keyField) {
    return RowInserter(database, table, keyField).Insert(fields);
}

RowInserter::RowInserter(jet::Database& database, const QString& table, const QString& keyField)
    : rows_(database.OpenRecordset(QStringLiteral("select * from [%1] where 1=0").arg(table))),
      keyField_(keyField) {}

int RowInserter::Insert(const FieldList& fields) {
    rows_.AddNew();
    for (const auto& [field, value] : fields) {
        rows_.setValue(field, value);
    }
    const int id = rows_.value(keyField_).toInt();
    rows_.Update();
    return id;
}

NameIds::NameIds(jet::Database& database, const QString& table, const QString& nameField) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, [%1] from [%2] order by id").arg(nameField, table), {},
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        if (!rows.value(1).isNull()) {
            Add(rows.value(1).toString(), rows.value(0).toInt());
        }
    }
}

int NameIds::Find(const QString& name) const {
    return ids_.value(name.toCaseFolded(), 0);
}

void NameIds::Add(const QString& name, int id) {
    const QString key = name.toCaseFolded();
    if (!ids_.contains(key)) {
        ids_.insert(key, id);
    }
}

int LookupId(jet::Database& database, const QString& sql,
             const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? 0 : rows.value(QStringLiteral("id")).toInt();
}

int MenuTypeIdByName(jet::Database& database, const QString& name, int season) {
    return season != 0
               ? LookupId(database,
                          QStringLiteral("select * from type_menu where tname = ? and sezon = ?"),
                          {name, season})
               : LookupId(database, QStringLiteral("select * from type_menu where tname = ?"),
                          {name});
}

bool RowExists(jet::Database& database, const QString& sql,
               const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    return !rows.EOF_();
}

jet::Value ConvertForField(const jet::Recordset& rows, int fieldIndex,
                           const pugi::xml_node& element) {
    const QString text = Text(element);
    const QString trimmed = text.trimmed();
    const auto type = static_cast<jet::DataType>(rows.fieldType(fieldIndex));
    switch (type) {
        case jet::dbText:
            return PackageName(element);
        case jet::dbMemo:
            return PackageName(element, LineBreaks::Allowed);
        case jet::dbBoolean:
            return ReadFlag(trimmed);
        case jet::dbDate: {
            for (const char* format : {"hh:mm:ss", "hh:mm", "h:mm"}) {
                const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format));
                if (time.isValid()) {
                    return jet::Value::Date(time.msecsSinceStartOfDay() / 86400000.0);
                }
            }
            const QDate date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
            return date.isValid() ? jet::Value::Date(date) : jet::Value::Null();
        }
        case jet::dbByte:
        case jet::dbInteger:
        case jet::dbLong:
            if (trimmed.isEmpty()) {
                return jet::Value::Null();
            }
            return static_cast<int>(PackageNumber(element, type));
        default:
            if (trimmed.isEmpty()) {
                return jet::Value::Null();
            }
            return PackageNumber(element, type);
    }
}

bool IsFreeColumn(const jet::Recordset& rows, const QString& name, const QStringList& ownColumns) {
    if (rows.fieldIndex(name) < 0) {
        return false;
    }
    for (const QString& own : ownColumns) {
        if (own.compare(name, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace packages
