#pragma once

#include "platform/jet/database.h"

// Marks (vitamin.ispCard) exactly the vitamins and minerals that an edition of the sanitary
// norms takes into the calculations, adding the missing ones and giving the marked ones their
// standard names; every other vitamin keeps its row and loses its mark. Vitamins are matched
// by their short name. Failing statements are passed over.
void SeedVitamins(jet::Database& database, int edition);
