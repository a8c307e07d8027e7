#pragma once

#include <QString>
#include <stdexcept>

namespace jet {

// Error numbers as the database engine numbered them, so that messages which append
// "number + description" read as users know them.
enum ErrorNumber : int {
    kInvalidProcedureCall = 5,
    kOverflow = 6,
    kTypeMismatch = 13,
    kInvalidUseOfNull = 94,
    kDatabaseExists = 3204,
    kFileNotFound = 3024,
    kFileInUse = 3045,
    kNotADatabase = 3343,
    kTableNotFound = 3078,   // input table or query not found
    kObjectNotFound = 3011,  // saved query or object not found
    kObjectExists = 3012,    // saved query already exists
    kTableExists = 3010,
    kItemNotFound = 3265,  // field or index not found in the collection
    kFieldExists = 3191,
    kIndexExists = 3375,
    kTooFewParameters = 3061,        // an unknown name in SQL becomes a parameter
    kSyntaxError = 3075,             // syntax error in an expression
    kSyntaxErrorInStatement = 3134,  // syntax error in a statement
    kDuplicateKey = 3022,
    kFieldTooSmall = 3163,
    kCriteriaTypeMismatch = 3464,
    kNoCurrentRecord = 3021,
    kUpdateWithoutEdit = 3020,
    kNotUpdatable = 3027,
    kNullInRequired = 3314,
    kTransactionState = 3034,  // commit or rollback without a transaction
    kEngineError = 3146,       // any other failure reported by the storage engine
};

// A failure of the database layer, carrying a number and a Russian description.
class Error : public std::runtime_error {
public:
    // Where the failure lies: in what the program asked for, or in the file or the disk under
    // it (full, failing, read-only, held by another program, damaged, gone), whose
    // description then says what the user can do.
    enum class Cause { Request, Storage };

    Error(int number, const QString& description, Cause cause = Cause::Request);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    Cause cause() const { return cause_; }

private:
    int number_;
    QString description_;
    Cause cause_;
};

}  // namespace jet
