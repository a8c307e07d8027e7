#pragma once

#include <QByteArray>
#include <optional>

#include "platform/jet/error.h"

struct sqlite3;

namespace jet::detail {

// The collation every text column is declared with: case-insensitive for Cyrillic as for
// Latin, Russian alphabetical order, "ё" sorting with "е".
inline constexpr const char* kTextCollation = "JETTEXT";
// The order of that collation for two UTF-8 texts: negative, zero (equal) or positive.
int CompareTextUtf8(const QByteArray& a, const QByteArray& b);

// Registers on one connection the engine's functions with their own semantics (IIf, Nz,
// Format, DateAdd, Round half to even, Mid, InStr, First, Last, ...), the helper functions
// the translated SQL calls (see translator.h), the LIKE of the engine's patterns and the
// text collation. Called for every connection the layer opens.
void RegisterJetFunctions(sqlite3* connection);

// A registered function that fails (CDbl of a word, CLng overflow, ...) reports its error as
// the statement's message in the form "#<number> <description>"; this gives the error back,
// or nothing for any other message.
std::optional<Error> FunctionErrorFromMessage(const char* message);

}  // namespace jet::detail
