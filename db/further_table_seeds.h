#pragma once

#include "db/table_definition.h"
#include "platform/jet/database.h"

// Writes the seed rows of a further table right after it has been created (RECEPTUR,
// NAMETABLE, SEZON, VALUTA, STORAGES, CARD_VITAMIN, FNORMS_VIT; the others have none). Each
// statement goes on past its own failure: a failing row is lost, the others are written.
void WriteSeedRows(jet::Database& database, const TableDefinition& definition);
