#pragma once

#include <cstdint>

#include "platform/jet/database.h"

// Planned cost of a technology card for 100 g of its dish: product lines by brutto at the
// plan price per gram (seasonally corrected for today when the INF switch is on), nested cards
// by netto / 100 of their own cost. Rounded to StoredRoundingDigits at every card. A card reached
// again through its own nested cards adds nothing (logged). Reads only. A failing statement
// is thrown as jet::Error: no cost of the lines that happened to be read is given.
double CalcCardPlanCost(jet::Database& database, std::int32_t cardId);

// Asks whether to recompute the stored costs of the cards of dish category `categoryId` (Yes),
// of every card (No) or none (Cancel), then stores them in one transaction, showing progress
// in the main window's status bar. A failure rolls every card back and is shown.
void RecalcCardCosts(jet::Database& database, std::int32_t categoryId);
