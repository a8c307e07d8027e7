#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/jet/connection.h"
#include "platform/jet/recordset.h"

namespace jet {

// The rows of a recordset in memory, with the current position and the pending edit.
class Recordset::Impl {
public:
    Impl(std::weak_ptr<detail::Connection> connection, detail::ResultRows rows, RecordsetType type);

    enum class EditMode { None, Edit, AddNew };

    // The rows of an open recordset; kObjectClosed after Close.
    static Impl& Of(const std::unique_ptr<Impl>& impl);

    int columnCount() const { return static_cast<int>(columns->size()); }
    int rowCount() const {
        return columnCount() == 0 ? 0 : static_cast<int>(cells.size()) / columnCount();
    }
    const detail::ResultColumn& column(int index) const;
    Value* row(int index) {
        return cells.data() + static_cast<std::size_t>(index) * columns->size();
    }
    int columnIndex(const QString& name) const;  // -1 when missing
    int requireColumn(const QString& name) const;
    int dataType(int column) const;

    bool hasCurrent() const { return position >= 0 && position < rowCount(); }
    void requireCurrent() const;
    bool writable() const { return type != RecordsetType::Snapshot && !editTable.isEmpty(); }
    void requireWritable() const;
    detail::Connection& live() const;

    // Leaves a pending edit without writing it, as any move does.
    void dropEdit();
    // After rows change, find results are made anew.
    void rowsChanged() { findCriteria.clear(); }
    // Positions of the rows that meet `criteria`, in row order.
    const std::vector<int>& matches(const QString& criteria);

    std::weak_ptr<detail::Connection> connection;
    RecordsetType type;
    std::shared_ptr<const std::vector<detail::ResultColumn>> columns;
    std::vector<Value> cells;
    std::vector<std::int64_t> rowids;
    QString editTable;

    int position = 0;             // -1 before the first row, rowCount() after the last
    bool currentDeleted = false;  // the current row was deleted and no move has followed
    EditMode editMode = EditMode::None;
    std::vector<Value> buffer;  // the row being edited or added
    std::vector<bool> changed;
    int positionBeforeAdd = 0;
    bool noMatch = false;

    QString findCriteria;
    std::vector<int> findMatches;

    std::vector<std::pair<QString, bool>> seekFields;  // the index set for Seek
};

}  // namespace jet
