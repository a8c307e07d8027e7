#include <sqlite3.h>

#include "platform/jet/error_texts.h"
#include "platform/jet/field_ranges.h"
#include "platform/jet/recordset.h"
#include "platform/jet/recordset_impl.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_statement.h"

namespace jet {
namespace {

// The value as the field's type stores it, as the engine converts on assignment.
Value Converted(const Value& value, int dataType) {
    if (value.isNull()) {
        // A yes/no field is never Null.
        return dataType == dbBoolean ? Value(false) : value;
    }
    switch (dataType) {
        case dbBoolean:
            if (value.type() == ValueType::Text) {
                const QString text = value.text().trimmed();
                if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                    return Value(true);
                }
                if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                    return Value(false);
                }
            }
            return Value(value.cdbl() != 0);
        case dbByte:
        case dbInteger:
        case dbLong: {
            const double number = RoundHalfEven(value.cdbl());
            detail::RequireFits(Value(number), dataType);
            return Value(static_cast<std::int64_t>(number));
        }
        case dbCurrency:
        case dbSingle:
        case dbDouble: {
            const Value number(value.cdbl());
            detail::RequireFits(number, dataType);
            return number;
        }
        case dbDate: {
            double serial = 0;
            if (value.type() != ValueType::Text) {
                serial = value.number();
            } else if (!ParseDateText(value.text(), &serial)) {
                throw detail::MakeError(kTypeMismatch);
            }
            const Value date = Value::Date(serial);
            detail::RequireFits(date, dataType);
            return date;
        }
        case dbText:
        case dbMemo:
            return Value(value.toString());
        default:
            return value;
    }
}

// The next auto-increment key of `table`, taken at once so that no other insert gets it: the
// engine gives the key of a new row before the row is written.
std::int64_t ReserveKey(detail::Connection& connection, const QString& table) {
    const QString quoted = detail::QuoteIdentifier(table);
    const auto next = connection.SqliteSelect(
        QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                       "coalesce((SELECT max(rowid) FROM %1), 0)) + 1")
            .arg(quoted));
    const detail::ResultRows rows = detail::ReadRows(connection.handle(), *next, {Value(table)});
    const std::int64_t key = rows.cells.at(0).integer();
    const auto update = connection.SqliteAction(
        QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1"));
    detail::BindValues(update->handle.get(), {Value(table), Value(key)});
    detail::RunToEnd(connection.handle(), update->handle.get());
    if (sqlite3_changes(connection.handle()) == 0) {
        const auto insert = connection.SqliteAction(
            QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"));
        detail::BindValues(insert->handle.get(), {Value(table), Value(key)});
        detail::RunToEnd(connection.handle(), insert->handle.get());
    }
    return key;
}

void RunWrite(detail::Connection& connection, const QString& sql,
              const std::vector<Value>& parameters) {
    const auto statement = connection.SqliteAction(sql);
    detail::BindValues(statement->handle.get(), parameters);
    detail::RunToEnd(connection.handle(), statement->handle.get());
}

}  // namespace

void Recordset::setValue(const QString& name, const Value& value) {
    setValue(Impl::Of(impl_).requireColumn(name), value);
}

void Recordset::setValue(int index, const Value& value) {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    const detail::ResultColumn& column = impl.column(index);
    if (impl.editMode == Impl::EditMode::None) {
        throw detail::MakeError(kUpdateWithoutEdit);
    }
    if (column.column.isEmpty() || column.table.compare(impl.editTable, Qt::CaseInsensitive) != 0) {
        throw detail::MakeError(detail::kFieldNotUpdatable, column.name);
    }
    work.buffer[static_cast<std::size_t>(index)] = Converted(value, column.type);
    work.changed[static_cast<std::size_t>(index)] = true;
}

void Recordset::AddNew() {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    impl.requireWritable();
    detail::Connection& connection = impl.live();
    impl.dropEdit();
    work.buffer.assign(impl.columns->size(), Value());
    work.changed.assign(impl.columns->size(), false);
    for (int i = 0; i < impl.columnCount(); ++i) {
        const detail::ResultColumn& column = impl.column(i);
        if (column.table.compare(impl.editTable, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (column.autoIncrement) {
            work.buffer[i] = Value(ReserveKey(connection, impl.editTable));
            work.changed[i] = true;
        } else if (column.declaredType == dbBoolean && !column.column.isEmpty()) {
            // What the table stores for a yes/no field the new row leaves out.
            work.buffer[i] = Value(false);
        }
    }
    impl.editMode = Impl::EditMode::AddNew;
    work.positionBeforeAdd = impl.currentDeleted ? impl.position - 1 : impl.position;
}

void Recordset::Edit() {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    impl.requireWritable();
    impl.requireCurrent();
    impl.live();
    const Value* row = impl.row(impl.position);
    work.buffer.assign(row, row + impl.columnCount());
    work.changed.assign(impl.columns->size(), false);
    impl.editMode = Impl::EditMode::Edit;
}

void Recordset::Update() {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    if (impl.editMode == Impl::EditMode::None) {
        throw detail::MakeError(kUpdateWithoutEdit);
    }
    detail::Connection& connection = impl.live();
    if (impl.editMode == Impl::EditMode::AddNew) {
        if (work.insertSql.isEmpty() || work.changed != work.insertChanged) {
            QStringList names;
            QStringList placeholders;
            work.insertColumns.clear();
            for (int i = 0; i < impl.columnCount(); ++i) {
                const QString& column = impl.column(i).column;
                if (work.changed[i] &&
                    !names.contains(detail::QuoteIdentifier(column), Qt::CaseInsensitive)) {
                    names << detail::QuoteIdentifier(column);
                    placeholders << QStringLiteral("?%1").arg(names.size());
                    work.insertColumns.push_back(i);
                }
            }
            const QString table = detail::QuoteIdentifier(impl.editTable);
            work.insertSql = names.isEmpty()
                                 ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, names.join(QLatin1String(", ")),
                                            placeholders.join(QLatin1String(", ")));
            work.insertChanged = work.changed;
        }
        std::vector<Value> values;
        values.reserve(work.insertColumns.size());
        for (const int i : work.insertColumns) {
            values.push_back(work.buffer[static_cast<std::size_t>(i)]);
        }
        RunWrite(connection, work.insertSql, values);
        const int oldCount = impl.rowCount();
        impl.cells.insert(impl.cells.end(), std::make_move_iterator(work.buffer.begin()),
                          std::make_move_iterator(work.buffer.end()));
        impl.rowids.push_back(sqlite3_last_insert_rowid(connection.handle()));
        // The row that was current before AddNew stays current; from past the end it stays past
        // the end.
        impl.position =
            work.positionBeforeAdd >= oldCount ? impl.rowCount() : work.positionBeforeAdd;
        impl.currentDeleted = false;
        impl.dropEdit();
        impl.rowsChanged();
        return;
    }
    QStringList names;
    std::vector<Value> values;
    int rowidColumn = -1;
    for (int i = 0; i < impl.columnCount(); ++i) {
        const detail::ResultColumn& column = impl.column(i);
        if (column.autoIncrement) {
            rowidColumn = i;
        }
        if (work.changed[i] && !names.contains(column.column, Qt::CaseInsensitive)) {
            names << detail::QuoteIdentifier(column.column);
            values.push_back(work.buffer[i]);
        }
    }
    const QString table = detail::QuoteIdentifier(impl.editTable);
    if (!names.isEmpty()) {
        QStringList assignments;
        for (int i = 0; i < names.size(); ++i) {
            assignments << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
        }
        values.push_back(Value(impl.rowids[impl.position]));
        RunWrite(connection,
                 QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                     .arg(table, assignments.join(QLatin1String(", ")))
                     .arg(values.size()),
                 values);
        std::copy(work.buffer.begin(), work.buffer.end(), impl.row(impl.position));
        if (rowidColumn >= 0 && work.changed[rowidColumn]) {
            impl.rowids[impl.position] = work.buffer[rowidColumn].integer();
        }
    }
    impl.dropEdit();
    impl.rowsChanged();
}

void Recordset::CancelUpdate() {
    Impl& impl = Impl::Of(impl_);
    if (impl.editMode == Impl::EditMode::None) {
        throw detail::MakeError(kUpdateWithoutEdit);
    }
    impl.dropEdit();
}

void Recordset::Delete() {
    Impl& impl = Impl::Of(impl_);
    impl.requireWritable();
    impl.requireCurrent();
    detail::Connection& connection = impl.live();
    impl.dropEdit();
    RunWrite(connection,
             QStringLiteral("DELETE FROM %1 WHERE rowid = ?1")
                 .arg(detail::QuoteIdentifier(impl.editTable)),
             {Value(impl.rowids[impl.position])});
    const auto first =
        impl.cells.begin() + static_cast<std::ptrdiff_t>(impl.position) * impl.columnCount();
    impl.cells.erase(first, first + impl.columnCount());
    impl.rowids.erase(impl.rowids.begin() + impl.position);
    impl.currentDeleted = true;
    impl.rowsChanged();
}

}  // namespace jet
