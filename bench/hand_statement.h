/*
 * Wraps one SQLite statement from preparation to finalization. Callers bind parameters, counted
 * from 1, then step and read columns, counted from 0, while step returns true.
 */
#pragma once

#include <sqlite3.h>

#include <QString>
#include <string>

namespace direct {

// The hand-written side's prepared statement: plain SQLite, no layer in between.
class Statement {
public:
    Statement(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    // Two copies would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int value) {
        sqlite3_bind_int(s_, index, value);
        return *this;
    }
    Statement& bind(int index, double value) {
        sqlite3_bind_double(s_, index, value);
        return *this;
    }
    // Needed before binding again after stepping; values already bound stay in place.
    Statement& reset() {
        sqlite3_reset(s_);
        return *this;
    }
    // False means the rows have ended or an error occurred; the two are not told apart.
    bool step() { return sqlite3_step(s_) == SQLITE_ROW; }
    int integer(int column) { return sqlite3_column_int(s_, column); }
    double number(int column) { return sqlite3_column_double(s_, column); }
    // Tells a stored zero from NULL, which integer and number both read as 0.
    bool null(int column) { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
    int type(int column) { return sqlite3_column_type(s_, column); }
    QString text(int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s_, column)),
                                 sqlite3_column_bytes(s_, column));
    }
    std::string utf8(int column) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form.
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return chars != nullptr ? std::string(chars, sqlite3_column_bytes(s_, column)) : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace direct
