#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/jet/types.h"
#include "platform/jet/value.h"

namespace jet {

class Database;

// The rows of a table or query, read when opened. A recordset holds no lock: the table it
// came from may be changed or dropped while it is open. On a source over one table (also a
// saved query over one table) rows can be added, edited and deleted.
class Recordset {
public:
    Recordset();  // empty: isOpen() is false
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void Close();

    // Fields: names are matched without regard to letter case; where two columns share a
    // name, each is also reachable as "table.field".
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldType(int index) const;  // DataType code
    int fieldIndex(const QString& name) const;  // -1 when missing
    // The field of the current row, or of the row being edited. A recordset held in a variable
    // gives it in place, without copying: valid until the recordset next moves, is edited or
    // closes, so a value kept longer is copied into a Value of its own. A temporary recordset
    // (the result of OpenRecordset read at once) gives a copy, which outlives it.
    const Value& value(const QString& name) const&;  // kItemNotFound, kNoCurrentRecord
    Value value(const QString& name) &&;
    const Value& value(int index) const&;
    Value value(int index) &&;
    const Value& operator[](const QString& name) const& { return value(name); }
    Value operator[](const QString& name) && { return value(name); }
    // Only between AddNew/Edit and Update.
    void setValue(const QString& name, const Value& value);
    void setValue(int index, const Value& value);

    // Navigation.
    bool EOF_() const;
    bool BOF_() const;
    bool atEnd() const { return EOF_(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    int AbsolutePosition() const;  // -1 when there is no current row
    void setAbsolutePosition(int position);

    // Editing. After AddNew the auto-increment key of the new row is already readable.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();

    // Criteria in the engine's dialect ("id=5 and pname like 'А*'"); NoMatch tells the result.
    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindPrevious(const QString& criteria);
    bool NoMatch() const;
    // On a Table recordset: positions on the first row whose index fields equal the keys.
    void setIndex(const QString& indexName);
    void Seek(const QString& comparison, const std::vector<Value>& keys);

    class Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace jet
