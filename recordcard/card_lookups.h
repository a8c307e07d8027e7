#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// Lookups that fill a row of the record card from the row another row chose. A lookup that
// cannot read leaves its row as it was.

// `field` of the first row of `sql`; none when there is no row or it cannot be read (logged).
std::optional<jet::Value> FirstLookupValue(jet::Database& database, const QString& sql,
                                           const std::vector<jet::Value>& params,
                                           const QString& field);

// Store and expense lines: the store and the unit of the chosen lot.
void ShowLotStore(jet::Database& database, RecordCardState& state);
void ShowLotUnit(jet::Database& database, RecordCardState& state);
// Day-menu line: the number of eaters of the chosen type of eaters.
void ShowEatersQuantity(jet::Database& database, RecordCardState& state);
// Norm row: the stored norm of the chosen product group for the type of eaters.
void ShowGroupNorm(jet::Database& database, RecordCardState& state);
// Receipt and order lines: the unit the product was last received in, else its own.
void ShowProductUnit(jet::Database& database, RecordCardState& state);

// Whether `dish` is a nested-dish line of `card` or of a card nested in it, at any depth. Each
// card is walked once, so a stored cycle ends.
bool IsDishNestedInCard(jet::Database& database, std::int32_t card, std::int32_t dish);
