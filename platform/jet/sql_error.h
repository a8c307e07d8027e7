#pragma once

#include <QString>

namespace jet::detail {

// Throws Error(number) for text the translator cannot understand: the description says what
// was expected and quotes the place, with its 1-based character position in the text.
// number is kSyntaxError inside an expression, kSyntaxErrorInStatement otherwise.
[[noreturn]] void ThrowSyntaxError(int number, const QString& sql, int position,
                                   const QString& what);

}  // namespace jet::detail
