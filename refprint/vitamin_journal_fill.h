#pragma once

#include <QDate>

#include "platform/jet/database.h"

// Why a fill wrote nothing, or that it ran.
enum class JournalFillOutcome { Filled, NoVitaminGroup, NoApprovedRequirements, NoVitaminProducts };

// Writes one vitamin-journal row (PRO set) per dish, vitamin preparation and day from the
// approved menu-requirements dated `start` to `end`, both days included. The preparations are
// the products of the first group (by id) whose name contains "Витамин". A row already held
// for the same dish, preparation and day is overwritten, its notes kept; rows naming a vitamin
// (PRO not set) are never touched. A dish given a preparation at two meals keeps the values of
// the meal with the higher id. The eaters are those of every line of the requirement's day
// menus serving the dish at the meal; none clears the quantity per eater. All in one
// transaction: a failure (thrown) writes nothing.
JournalFillOutcome FillVitaminJournal(jet::Database& database, const QDate& start,
                                      const QDate& end);
