#pragma once

#include "platform/jet/database.h"

// Users' passwords (USERS.PSSW) kept as hashes: a field too narrow for a hash is widened, and
// every clear-text password an earlier version stored is replaced by its hash, all in one
// transaction. A file without the table or the field is left to the base-table check. False,
// after its message, when the file could not be brought over; it is then left as it was.
bool HashUserPasswords(jet::Database& database);
