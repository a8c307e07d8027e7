#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "recordcard/card_lookups.h"
#include "recordcard/card_state.h"
#include "recordcard/card_values.h"

// The field handlers of the record card, as plain functions over its state: how the card
// reacts to a list choice, a check box, an option, a typed text or a date. The dialog calls
// them for the user's edits and shows the state afterwards; the loading calls the few that
// run while it fills the rows. Every change handler does nothing while the card is loading.
// The row values they work with are in card_values.h, the lookups they run in card_lookups.h.

// The list events of a list row, each running its steps in its own order.
enum class ListEvent { Click, Change, KeyDown, LostFocus };
// Typing and Backspace are completed by the combo box itself (InstallComboCompletion).
void OnListEvent(jet::Database& database, RecordCardState& state, int field, ListEvent event);

// A check box was clicked (its `checked` already changed).
void OnCheckClicked(jet::Database& database, RecordCardState& state, int field);
// An option button was switched on.
void OnOptionClicked(RecordCardState& state, int field);
// Switches the exact-or-interval rows of modes DishVolumes and EnergyDistribution to one option.
void ApplyExactOrInterval(RecordCardState& state, bool interval);
// A text row's text changed (its `text` already changed).
void OnTextChanged(RecordCardState& state, int field);
// A date or time changed (its `dateTime` already changed).
void OnDateChanged(RecordCardState& state, int field);
// The focus left a date row.
void OnDateLeft(jet::Database& database, RecordCardState& state, int field);

// Modes Stock and Receipts, while the card is modified: offers to set "Реализовать до" from
// "Дата выработки" and the product's shelf life.
void RecalcSellByDate(jet::Database& database, RecordCardState& state);

// Recipe line (mode Recipes): rewrites row 3 and the requirements for the line's kind, and enables
// and fills the main product or dish of row 8.
void RecipeLineComment(jet::Database& database, RecordCardState& state);
void RecipeLineMainProduct(RecordCardState& state);
