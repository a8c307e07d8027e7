#pragma once

#include <QDate>
#include <cstdint>

#include "platform/jet/database.h"

// The store balances an automatic order run sets its needs against.

// Rebuilds the lot balance queries of the run (suffix "AvtoZ", lots of listed stores only) on
// `today` and fills VREM_OS with one row per store, product and lot unit: the balance in grams
// (the unit's balance at 3 decimals times its factor), rounded to the product's rule's decimals
// (the rounding precision of totals for a product without a rule); zero and negative balances
// included. Errors go to the caller.
void FillOrderBalances(jet::Database& database, const QDate& today);

// Sets each need of VREM_TAB_KOL against the balance rows of its product not yet used up (of
// `storeId`, or of every store for 0), counted in the product's unit; a shortfall is added to
// VREM_TAB for `storeId`. The remainder, in grams rounded by the product's rule, stays on the
// first of those rows and the others hold 0; when short, all of them are marked used up, so a
// later menu type of the run orders its whole need. Errors go to the caller.
void SetNeedsAgainstBalances(jet::Database& database, std::int32_t storeId);
