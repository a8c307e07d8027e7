#pragma once

#include <sqlite3.h>

#include <cstddef>

#include "platform/jet/error.h"
#include "platform/jet/value.h"

// The functions have no side effects, so saved queries (views) may use them whatever the
// schema trust setting.
inline constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_INNOCUOUS;

// Shared plumbing of the functions registered on a connection: SQLite values in and out as
// Value, and errors reported so that the layer can turn them back into jet::Error.
namespace jet::detail {

Value ArgumentValue(sqlite3_value* argument);
void SetResult(sqlite3_context* context, const Value& value);
// Sets a text result of `size` bytes, read by SQLite before this returns.
void SetTextResult(sqlite3_context* context, const char* text, std::size_t size);
void SetError(sqlite3_context* context, const Error& error);

// Runs `body` (returning a Value) and sets its result, or the error it throws.
template <typename Body>
void Evaluate(sqlite3_context* context, Body&& body) {
    try {
        SetResult(context, body());
    } catch (const Error& error) {
        SetError(context, error);
    }
}

// A function of the engine on Values; `arguments` holds `count` values.
using ValueFunction = Value (*)(const Value* arguments, int count);
// The same function for the arguments list queries pass row after row (numbers, plain text),
// on SQLite's own values with no Value or QString made: sets the result and gives true, or
// gives false, leaving any other case to the ValueFunction.
using DirectFunction = bool (*)(sqlite3_context* context, int count, sqlite3_value** arguments);

struct FunctionEntry {
    const char* name;
    int minArguments;
    int maxArguments;
    ValueFunction function;
    // Most of the engine's functions give Null when any argument is Null.
    bool nullGivesNull = true;
    bool deterministic = true;
    DirectFunction direct = nullptr;
};

// Registers each entry for every number of arguments it takes; errors the functions throw
// become the statement's error.
void RegisterValueFunctions(sqlite3* connection, const FunctionEntry* entries, int count);

template <int N>
void RegisterValueFunctions(sqlite3* connection, const FunctionEntry (&entries)[N]) {
    RegisterValueFunctions(connection, entries, N);
}

// The argument as a date serial: numbers as they are, text read as a date (or as a number);
// other text is a type mismatch.
double DateOperand(const Value& value);

[[noreturn]] void ThrowInvalidArgument();

// Registers a deterministic scalar function of `arity` arguments (-1: any number).
void RegisterScalar(sqlite3* connection, const char* name, int arity,
                    void (*function)(sqlite3_context*, int, sqlite3_value**),
                    bool deterministic = true);

// The groups of functions, each in its own file.
void RegisterTextCollation(sqlite3* connection);
void RegisterLike(sqlite3* connection);
void RegisterOperatorFunctions(sqlite3* connection);
void RegisterConversionFunctions(sqlite3* connection);
void RegisterMathFunctions(sqlite3* connection);
void RegisterTextFunctions(sqlite3* connection);
void RegisterDateFunctions(sqlite3* connection);
void RegisterFormatFunction(sqlite3* connection);
void RegisterAggregateFunctions(sqlite3* connection);

}  // namespace jet::detail
