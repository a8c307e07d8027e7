#pragma once

#include "db/new_database.h"

// The fill of a new database from the packages shipped in the examples folder.
NewDatabaseFill ShippedPackagesFill();
