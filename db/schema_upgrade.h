#pragma once

#include "platform/jet/database.h"

// Adds to existing tables the fields later versions brought, with their first values in the
// rows already there; each upgrade item runs in a transaction of its own. False, after its
// message, when a table is missing or a field cannot be added; items done before stay done.
bool UpgradeSchemaFields(jet::Database& database);
