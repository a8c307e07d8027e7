#pragma once

#include <cstdint>
#include <vector>

// The answer of the last modal dialog: the caller sets it to 0, shows the dialog, and reads -1
// when the dialog was confirmed.
inline int DialogConfirmed = 0;

// Per-output protein, fat, carbohydrates, energy, then the card vitamins of a card just
// recalculated after its recipe changed: handed from the window that changed the recipe (the
// reference list, the record card, the technology card's own rows) to the card editor (the
// technology card, the product card), which shows them when next activated and empties the
// list.
inline std::vector<double> RecalculatedComposition;

// The menu type chosen in a menu-type choice; also the type of eaters copied from. Windows
// hand it to the printouts and commands they start.
inline std::int32_t SelectedMenuTypeId = 0;
