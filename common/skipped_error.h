#pragma once

#include <QString>

#include "platform/jet/error.h"

// A database error that a routine passes over by design (it goes on past failing statements,
// or keeps a documented fallback): written to the action log and to the program's warnings, so
// that the failure stays visible to whoever looks into a wrong result.
void LogSkippedError(const jet::Error& error);

// Runs one statement of a routine that goes on past its failing statements: a database error
// is logged and passed over. True when the statement ran through.
template <typename Statement>
bool SkipAndLogErrors(Statement&& statement) {
    try {
        statement();
        return true;
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return false;
    }
}
