#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/jet/connection.h"
#include "platform/jet/recordset.h"

namespace jet {
namespace detail {

// What editing, finding and seeking keep between calls. Made when first used: most
// recordsets are only read, and opening and closing those, the layer's most frequent work,
// then touches none of it.
struct RecordsetWork {
    std::vector<Value> buffer;  // the row being edited or added
    std::vector<bool> changed;
    int positionBeforeAdd = 0;

    QString findCriteria;
    std::vector<int> findMatches;

    std::vector<std::pair<QString, bool>> seekFields;  // the index set for Seek

    // The INSERT of the last added row and the buffer positions it writes, kept while added
    // rows set the same fields: a table filled row by row builds its statement once.
    std::vector<bool> insertChanged;
    std::vector<int> insertColumns;
    QString insertSql;

    // Every member back to its initial value, keeping the storage (a member added here is
    // added there too).
    void Reset();
};

// What a recordset holds besides its rows, all of it as a new recordset has it when made with
// its initial values.
struct RecordsetState {
    enum class EditMode { None, Edit, AddNew };

    int position = 0;             // -1 before the first row, rowCount() after the last
    bool currentDeleted = false;  // the current row was deleted and no move has followed
    EditMode editMode = EditMode::None;
    bool noMatch = false;

    bool hasWork() const { return kept != nullptr; }
    RecordsetWork& work() {
        if (!kept) {
            kept = std::make_unique<RecordsetWork>();
        }
        return *kept;
    }
    // Puts every member back to its initial value; the storage of the work is kept for reuse.
    void Reset() {
        position = 0;
        currentDeleted = false;
        editMode = EditMode::None;
        noMatch = false;
        if (kept) [[unlikely]] {
            kept->Reset();
        }
    }

private:
    std::unique_ptr<RecordsetWork> kept;
};

}  // namespace detail

// The rows of a recordset in memory, with the current position and the pending edit.
class Recordset::Impl : public detail::ResultRows, public detail::RecordsetState {
public:
    Impl(std::weak_ptr<detail::Connection> connection, RecordsetType type);
    ~Impl();

    // A recordset of `type` without rows yet. Opening one after another is the most frequent
    // use of the layer, so the storage of the last one closed is taken again when there is one.
    static std::unique_ptr<Impl> Make(const std::shared_ptr<detail::Connection>& connection,
                                      RecordsetType type);
    // Keeps the storage of a closed recordset for the next Make, or frees it when one is kept
    // already; `impl` is empty afterwards.
    static void Recycle(std::unique_ptr<Impl>& impl) noexcept;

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
    void rowsChanged() {
        if (hasWork()) {
            work().findCriteria.clear();
        }
    }
    // Positions of the rows that meet `criteria`, in row order.
    const std::vector<int>& matches(const QString& criteria);

    std::weak_ptr<detail::Connection> connection;
    RecordsetType type;

private:
    [[noreturn]] static void throwNoColumn(int index);
    [[noreturn]] void throwNoCurrent() const;
};

}  // namespace jet
