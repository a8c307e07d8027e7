#pragma once

#include <QString>

// A table or field name written into SQL text as a quoted identifier ("[name]"), so that a
// name is never read as part of the statement. A name holding "]" cannot be quoted so: it is
// refused with jet::Error (kSyntaxError) rather than let out of its brackets.
QString SqlIdentifier(const QString& name);
