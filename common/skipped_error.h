#pragma once

#include <QString>
#include <functional>

#include "platform/jet/error.h"

// A database error that a routine passes over by design (it goes on past failing statements,
// or keeps a documented fallback): written to the action log and to the program's warnings, so
// that the failure stays visible to whoever looks into a wrong result. Only a statement's own
// failure is passed over: a failure of the file or the disk under it (jet::Error::Cause::Storage)
// is thrown on, for the operation to stop and tell the user, since every later statement meets
// it too and whatever the routine went on to show or save would be incomplete.
void LogSkippedError(const jet::Error& error);

// Runs one statement of a routine that goes on past its failing statements: a database error
// is logged and passed over, a storage failure thrown on (see LogSkippedError). True when the
// statement ran through.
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

// Runs a step that only speeds later work up (refreshing query statistics) once an operation's
// data is stored: whatever fails, a failing disk included, is logged and passed over. Nothing of
// the user's is lost with it, and failing the operation would tell the user that data already
// stored was not; the next write that needs the disk tells its failure.
void SkipSpeedUpStep(const std::function<void()>& step);
