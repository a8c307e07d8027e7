#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Expansion of dishes into the products they consume, through nested cards to any depth, as
// one UNION ALL text whose members the database sums. A card reached again
// through its own nested cards (the dish an entry operation starts from included) is counted as
// nothing and logged, so no expansion runs without end.

// Visits a cost computation may make with one budget.
inline constexpr int kExpansionVisitBudget = 3000;

// The visits the expansions of one cost computation have made; the caller starts a fresh one
// for each computation whose budget stands apart.
struct ExpansionBudget {
    int visits = 0;
    bool exceeded = false;  // a visit was refused because the budget had run out
};

// The product lines of card `cardId` at `multiplier` grams per portion, then those of its
// nested cards, each member ("union all ..." each) carrying `topCardId` and the owning card.
// Each card visited spends one visit of `budget`; nothing when the budget had already run out
// at this card. A visit refused deeper down sets `budget.exceeded`, and the caller reports the
// cost as failed.
std::optional<QString> ExpandNestedCard(jet::Database& database, std::int32_t cardId,
                                        double multiplier, std::int32_t topCardId,
                                        ExpansionBudget& budget);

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
