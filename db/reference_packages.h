#pragma once

// The reference packages a new database is filled from live in the package library.
#include "packages/reference_archive.h"
