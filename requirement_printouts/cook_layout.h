#pragma once

#include "requirement_printouts/print_frame.h"

// The menu-requirement for the cook ("Меню-требование"): one column per dish and type of
// eaters (with a total column per dish when there are several types), grouped by dish category
// or meal, one pair of rows per product (the quantity for one portion above the one for all
// portions), totals per type and in all as formulas, built on "Лист2" under the heading the
// template's "Лист1" holds and finished there with its title and the signatures; "Лист1" is
// removed.
RequirementPrintout CookPrintout(bool notMsg, bool printBrut);
