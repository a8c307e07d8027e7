#include "platform/jet/recordset.h"

#include "platform/jet/error_texts.h"
#include "platform/jet/recordset_impl.h"

namespace jet {

namespace {

// The storage of the last recordset closed on this thread, kept for the next one opened.
thread_local std::unique_ptr<Recordset::Impl> spare;

// The field as the current row or the pending edit has it: every field read comes here.
inline const Value& CurrentValue(Recordset::Impl& impl, int index) {
    impl.column(index);
    if (impl.editMode != Recordset::Impl::EditMode::None) {
        return impl.work().buffer[static_cast<std::size_t>(index)];
    }
    impl.requireCurrent();
    return impl.row(impl.position)[index];
}

// Only the first recordset of a thread, or one opened while another is open, needs new
// storage: kept apart from the path that reuses it.
[[gnu::cold]] [[gnu::noinline]] std::unique_ptr<Recordset::Impl> MakeNew(
    const std::shared_ptr<detail::Connection>& connection, RecordsetType type) {
    return std::make_unique<Recordset::Impl>(connection, type);
}

bool SameOwner(const std::weak_ptr<detail::Connection>& a,
               const std::shared_ptr<detail::Connection>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void detail::RecordsetWork::Reset() {
    buffer.clear();
    changed.clear();
    positionBeforeAdd = 0;
    findCriteria.clear();
    findMatches.clear();
    seekFields.clear();
    insertChanged.clear();
    insertColumns.clear();
    insertSql.clear();
}

Recordset::Impl::Impl(std::weak_ptr<detail::Connection> connection, RecordsetType type)
    : connection(std::move(connection)), type(type) {}

// Out of line, so that the many places that drop a recordset's storage call it rather than
// each holding a copy of all its members' destruction.
Recordset::Impl::~Impl() = default;

std::unique_ptr<Recordset::Impl> Recordset::Impl::Make(
    const std::shared_ptr<detail::Connection>& connection, RecordsetType type) {
    if (!spare) [[unlikely]] {
        return MakeNew(connection, type);
    }
    std::unique_ptr<Impl> impl = std::move(spare);
    // Assigning the same connection again would only count references up and down.
    if (!SameOwner(impl->connection, connection)) {
        impl->connection = connection;
    }
    impl->type = type;
    return impl;
}

// The kept storage holds no strong reference to a connection, so that closing a database still
// closes its file; the column description is kept for when the same statement comes next.
void Recordset::Impl::Recycle(std::unique_ptr<Impl>& impl) noexcept {
    if (spare || !impl) [[unlikely]] {
        impl.reset();
        return;
    }
    impl->cells.clear();
    impl->rowids.clear();
    impl->editTable.clear();
    impl->keyColumn = -1;
    impl->Reset();
    spare = std::move(impl);
}

Recordset::Impl& Recordset::Impl::Of(const std::unique_ptr<Impl>& impl) {
    if (!impl) {
        throw detail::MakeError(detail::kObjectClosed);
    }
    return *impl;
}

void Recordset::Impl::throwNoColumn(int index) {
    throw detail::MakeError(kItemNotFound, QString::number(index));
}

int Recordset::Impl::columnIndex(const QString& name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if ((*columns)[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    // A column named "table.field" is also found by its own name, and any column by
    // "table.field".
    for (int i = 0; i < count; ++i) {
        const detail::ResultColumn& column = (*columns)[i];
        if (column.baseName.compare(name, Qt::CaseInsensitive) == 0 ||
            (!column.table.isEmpty() && (column.table + QLatin1Char('.') + column.baseName)
                                                .compare(name, Qt::CaseInsensitive) == 0)) {
            return i;
        }
    }
    return -1;
}

int Recordset::Impl::requireColumn(const QString& name) const {
    const int index = columnIndex(name);
    if (index < 0) {
        throw detail::MakeError(kItemNotFound, name);
    }
    return index;
}

// A column whose type neither its declaration nor its expression tells takes the type of its
// first value.
int Recordset::Impl::dataType(int index) const {
    const detail::ResultColumn& described = column(index);
    if (described.type != 0) {
        return described.type;
    }
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        switch (cells[static_cast<std::size_t>(r) * columns->size() + index].type()) {
            case ValueType::Null:
                continue;
            case ValueType::Boolean:
                return dbBoolean;
            case ValueType::Integer:
                return dbLong;
            case ValueType::Double:
                return dbDouble;
            case ValueType::Date:
                return dbDate;
            case ValueType::Text:
                return dbText;
        }
    }
    return dbText;
}

void Recordset::Impl::throwNoCurrent() const {
    if (currentDeleted) {
        throw detail::MakeError(detail::kRecordDeleted);
    }
    throw detail::MakeError(kNoCurrentRecord);
}

void Recordset::Impl::requireWritable() const {
    if (!writable()) {
        throw detail::MakeError(kNotUpdatable);
    }
}

detail::Connection& Recordset::Impl::live() const {
    const std::shared_ptr<detail::Connection> open = connection.lock();
    if (!open) {
        throw detail::MakeError(detail::kObjectClosed);
    }
    return *open;
}

void Recordset::Impl::dropEdit() {
    editMode = EditMode::None;
    if (hasWork()) {
        work().buffer.clear();
        work().changed.clear();
    }
}

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Recordset::~Recordset() {
    Impl::Recycle(impl_);
}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& other) noexcept {
    if (this != &other) {
        Impl::Recycle(impl_);
        impl_ = std::move(other.impl_);
    }
    return *this;
}

bool Recordset::isOpen() const {
    return impl_ != nullptr;
}
void Recordset::Close() {
    Impl::Recycle(impl_);
}

int Recordset::fieldCount() const {
    return Impl::Of(impl_).columnCount();
}
QString Recordset::fieldName(int index) const {
    return Impl::Of(impl_).column(index).name;
}
int Recordset::fieldType(int index) const {
    return Impl::Of(impl_).dataType(index);
}

int Recordset::fieldIndex(const QString& name) const {
    return Impl::Of(impl_).columnIndex(name);
}

const Value& Recordset::value(const QString& name) const& {
    Impl& impl = Impl::Of(impl_);
    return CurrentValue(impl, impl.requireColumn(name));
}

Value Recordset::value(const QString& name) && {
    return value(name);
}

const Value& Recordset::value(int index) const& {
    return CurrentValue(Impl::Of(impl_), index);
}

Value Recordset::value(int index) && {
    return value(index);
}

bool Recordset::EOF_() const {
    const Impl& impl = Impl::Of(impl_);
    return !impl.currentDeleted && impl.position >= impl.rowCount();
}

bool Recordset::BOF_() const {
    const Impl& impl = Impl::Of(impl_);
    return impl.rowCount() == 0 || (!impl.currentDeleted && impl.position < 0);
}

void Recordset::MoveFirst() {
    Impl& impl = Impl::Of(impl_);
    if (impl.rowCount() == 0) {
        throw detail::MakeError(kNoCurrentRecord);
    }
    impl.dropEdit();
    impl.currentDeleted = false;
    impl.position = 0;
}

void Recordset::MoveLast() {
    Impl& impl = Impl::Of(impl_);
    if (impl.rowCount() == 0) {
        throw detail::MakeError(kNoCurrentRecord);
    }
    impl.dropEdit();
    impl.currentDeleted = false;
    impl.position = impl.rowCount() - 1;
}

void Recordset::MoveNext() {
    Impl& impl = Impl::Of(impl_);
    if (EOF_()) {
        throw detail::MakeError(kNoCurrentRecord);
    }
    impl.dropEdit();
    // After a delete the rows behind have moved up: the next row is at the same position.
    if (!std::exchange(impl.currentDeleted, false)) {
        ++impl.position;
    }
}

void Recordset::MovePrevious() {
    Impl& impl = Impl::Of(impl_);
    if (BOF_()) {
        throw detail::MakeError(kNoCurrentRecord);
    }
    impl.dropEdit();
    impl.currentDeleted = false;
    impl.position = std::min(impl.position, impl.rowCount()) - 1;
}

int Recordset::RecordCount() const {
    return Impl::Of(impl_).rowCount();
}

int Recordset::AbsolutePosition() const {
    const Impl& impl = Impl::Of(impl_);
    return impl.hasCurrent() && !impl.currentDeleted ? impl.position : -1;
}

void Recordset::setAbsolutePosition(int position) {
    Impl& impl = Impl::Of(impl_);
    if (position < 0 || position >= impl.rowCount()) {
        throw detail::MakeError(kNoCurrentRecord);
    }
    impl.dropEdit();
    impl.currentDeleted = false;
    impl.position = position;
}

bool Recordset::NoMatch() const {
    return Impl::Of(impl_).noMatch;
}

}  // namespace jet
