#pragma once

#include "common/skipped_error.h"

// Runs one statement of a routine that goes on past its failing statements: a database error
// is logged and passed over, and the routine continues with its next statement; a failure of
// the file or the disk under it is thrown on and stops the routine (see LogSkippedError).
template <typename Statement>
bool SkipErrors(Statement&& statement) {
    return SkipAndLogErrors(std::forward<Statement>(statement));
}
