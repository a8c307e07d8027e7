#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/jet/connection.h"
#include "platform/jet/recordset.h"

namespace jet {
namespace detail {

// What a recordset holds besides its rows, all of it as a new recordset has it when made with
// its initial values. Reset puts every member back to that value (a member added here is added
// there too): kept storage is made new without building and dropping a whole fresh state.
struct RecordsetState {
    enum class EditMode { None, Edit, AddNew };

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

    // The INSERT of the last added row and the buffer positions it writes, kept while added
    // rows set the same fields: a table filled row by row builds its statement once.
    std::vector<bool> insertChanged;
    std::vector<int> insertColumns;
    QString insertSql;

    void Reset() {
        position = 0;
        currentDeleted = false;
        editMode = EditMode::None;
        buffer.clear();
        changed.clear();
        positionBeforeAdd = 0;
        noMatch = false;
        findCriteria.clear();
        findMatches.clear();
        seekFields.clear();
        insertChanged.clear();
        insertColumns.clear();
        insertSql.clear();
    }
};

}  // namespace detail

// The rows of a recordset in memory, with the current position and the pending edit.
class Recordset::Impl : public detail::ResultRows, public detail::RecordsetState {
public:
    Impl(std::weak_ptr<detail::Connection> connection, RecordsetType type);

    // A recordset of `type` without rows yet. Opening one after another is the most frequent
    // use of the layer, so the storage of the last one closed is taken again when there is one.
    static std::unique_ptr<Impl> Make(const std::shared_ptr<detail::Connection>& connection,
                                      RecordsetType type);
    // Keeps the storage of a closed recordset for the next Make; frees it when one is kept.
    static void Recycle(std::unique_ptr<Impl> impl) noexcept;

    // The rows of an open recordset; kObjectClosed after Close.
    static Impl& Of(const std::unique_ptr<Impl>& impl);

    int columnCount() const { return static_cast<int>(columns->size()); }
    int rowCount() const {
        return columnCount() == 0 ? 0 : static_cast<int>(cells.size()) / columnCount();
    }
    const detail::ResultColumn& column(int index) const {
        if (index < 0 || index >= columnCount()) {
            throwNoColumn(index);
        }
        return (*columns)[static_cast<std::size_t>(index)];
    }
    Value* row(int index) {
        return cells.data() + static_cast<std::size_t>(index) * columns->size();
    }
    int columnIndex(const QString& name) const;  // -1 when missing
    int requireColumn(const QString& name) const;
    int dataType(int column) const;

    // position < rowCount() without dividing (cells hold whole rows): every field read checks it.
    bool hasCurrent() const {
        return position >= 0 && static_cast<std::size_t>(position) * columns->size() < cells.size();
    }
    void requireCurrent() const {
        if (currentDeleted || !hasCurrent()) {
            throwNoCurrent();
        }
    }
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

private:
    [[noreturn]] static void throwNoColumn(int index);
    [[noreturn]] void throwNoCurrent() const;
};

}  // namespace jet
