#pragma once

#include <cstdint>

#include "platform/jet/database.h"

class frmSprav;

// Deletes every nutrition norm of the type of eaters with the points of those norms, in one
// transaction: on a failure (thrown) nothing is deleted.
void DeleteNormsOfEaterType(jet::Database& database, std::int32_t eaterType);

// The norms window's command: after the question, every norm of the type chosen in the
// window's filter goes, and the window is refreshed.
void DeleteAllNormsOfEaterType(frmSprav& window);
