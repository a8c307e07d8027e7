#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Expansion of dishes into the products they consume, through nested cards to any depth, as
// one UNION ALL text in CardExpansionSql whose members the database sums. A card reached again
// through its own nested cards (the dish an entry operation starts from included) is counted as
// nothing and logged, so no expansion runs without end.

// Visits a cost computation may make between two resets of ExpansionVisitCount.
inline constexpr int kExpansionVisitBudget = 3000;

// Appends to CardExpansionSql the product lines of card `cardId` at `multiplier` grams per
// portion, then those of its nested cards, each
// member carrying `topCardId` and the owning card. Returns the text, or nothing when the visit
// budget had already run out; a refused visit anywhere sets ExpansionBudgetExceeded, and the
// caller reports the cost as failed.
std::optional<QString> ExpandNestedCard(jet::Database& database, std::int32_t cardId,
                                        double multiplier, std::int32_t topCardId);

// Plan-menu family: grams per portion of every product of the days selected by
// `dayCondition` (" pm.id_day = <id>" joined by " or pm.id_day = "), for one type of eaters
// with `consumers` consumers; rebuilds the saved query cc.
void PlanMenuProductsSql(jet::Database& database, const QString& dayCondition,
                         std::int32_t eaterTypeId, int consumers, std::int32_t menuTypeId);

// Day-menu family: brutto and netto grams per portion of every product of a day menu for one
// type of eaters with its eater count; rebuilds cc.
void DayMenuProductsSql(jet::Database& database, std::int32_t dayMenuId, std::int32_t eaterTypeId);

// One-card family: rebuilds cc for one dish, one type of eaters and `eaters` eaters, and
// returns the query that sums it per product (ordered by product name).
QString CardProductsSql(jet::Database& database, std::int32_t cardId, std::int32_t eaterTypeId,
                        float eaters);

// Replaces the saved query cc by `sql`. A text that is no valid query is thrown as jet::Error,
// and then no cc is left.
void ReplaceCardQuery(jet::Database& database, const QString& sql);
