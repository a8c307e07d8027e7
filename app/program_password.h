#pragma once

#include <QString>

// The program password (settings User/Passw), kept as a salted slow hash. A stored value that
// is not a hash is a clear-text password of an earlier version: it is checked as such once and
// then replaced by its hash. Typed passwords are trimmed of leading and trailing blanks both
// when set and when checked.

bool IsProgramPasswordSet();
// Checks a typed password against the stored one.
bool CheckProgramPassword(const QString& typed);
// Stores the password's hash; an empty password removes the protection.
void SetProgramPassword(const QString& password);
