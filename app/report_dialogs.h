#pragma once

#include <cstdint>
#include <optional>

#include "printforms/report_questions.h"

// Answers the main menu reports' questions with the report parameter dialog, registers the
// reports under their captions and fills the menu-requirement window's printout slots.
void InstallReportDialogs();

// The store asked with the report parameter dialog; nothing when the user cancels or chooses
// no store.
std::optional<std::int32_t> AskReportStore();

// The costing card's answers the report parameter dialog left in the registry: its date, store
// and price basis. The last delivery (id 0) counts only with store accounting on; otherwise
// the list's first item, id 0 too, is the plan price.
CostingCardAnswer StoredCostingCardAnswer();
