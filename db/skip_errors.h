#pragma once

#include "platform/jet/error.h"

// Runs one statement of a routine that goes on past its failing statements: a database error
// is passed over and the routine continues with its next statement.
template <typename Statement>
bool SkipErrors(Statement&& statement) {
    try {
        statement();
        return true;
    } catch (const jet::Error&) {
        return false;
    }
}
