#pragma once

#include <QString>
#include <vector>

namespace jet {

// Field data type codes as the engine numbers them.
enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

// Field attribute bits.
enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
};

// Recordset kinds. All of them read their rows when opened and hold no lock afterwards.
enum class RecordsetType : int {
    Table = 1,
    Dynaset = 2,
    Snapshot = 4,
};

// Options of Database::Execute. Scoped, so that a number in a call is never taken for an
// option: Execute(sql, {2}) binds 2 to the statement's "?".
enum class ExecuteOption : int {
    FailOnError = 128,
};

// A set of ExecuteOption bits; empty by default.
class ExecuteOptions {
public:
    constexpr ExecuteOptions() = default;
    constexpr ExecuteOptions(ExecuteOption option) : bits_(static_cast<int>(option)) {}
    constexpr bool has(ExecuteOption option) const {
        return (bits_ & static_cast<int>(option)) != 0;
    }

private:
    int bits_ = 0;
};

struct FieldDef {
    QString name;
    int type = dbText;
    int size = 0;        // characters for text; the engine's width for the others
    int attributes = 0;  // dbFixedField, dbVariableField, dbAutoIncrField bits
};

struct IndexDef {
    QString name;    // unique within its table only, as the engine keeps it
    QString fields;  // "+id;-date": a sign and a field name per field, joined by ";"
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;  // as stored, letter case included
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    // Lookups ignore letter case, as the engine's collections do.
    const FieldDef* field(const QString& name) const;
    const IndexDef* index(const QString& name) const;
};

}  // namespace jet
