#pragma once

#include <QString>
#include <cstdint>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// The field handlers of the record card, as plain functions over its state. The dialog calls
// them for the user's edits and shows the state afterwards; the loading calls the few that
// run while it fills the rows. Every change handler does nothing while the card is loading.

// Appends " *" to the title once and marks the card modified.
void MarkModified(RecordCardState& state);

// A number as the card shows it: "," as the decimal point.
QString CardNumberText(double value);
// A stored value as the card shows it: Null as "", numbers with ",".
QString CardValueText(const jet::Value& value);
// A number typed into the card ("," or "."); 0 for anything else.
double CardNumber(const QString& text);

// Fills a list row with list `kind`, emptied first and with nothing chosen.
void FillListRow(CardField& field, int kind, std::int32_t filterId = 0, bool useExtra = false,
                 const QString& extraSql = {});
// Chooses the first item carrying `id` and notes its position in the tag; false when none.
bool SelectListById(CardField& field, std::int32_t id, bool setTag = true);
// Chooses the last item whose text is `text` and notes its position; false when none.
bool SelectListByText(CardField& field, const QString& text);
// Numbers equal item texts " [1]", " [2]", ... in list order; texts holding "[" or "]" are
// never the first of a group.
void NumberDuplicateNames(std::vector<ChoiceListItem>& items);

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
// The sale-by date of a product made on `made` with shelf life `amount` in `period` units
// (1 hours, 2 days, 3 weeks, 4 months, 5 years); none for another period.
std::optional<QDate> SellByDate(const QDate& made, double amount, int period);

// Recipe line (mode Recipes): rewrites row 3 and the requirements for the line's kind, and enables
// and fills the main product or dish of row 8.
void RecipeLineComment(jet::Database& database, RecordCardState& state);
void RecipeLineMainProduct(RecordCardState& state);

// Dependent lookups of the list rows.
void ShowLotStore(jet::Database& database, RecordCardState& state);
void ShowLotUnit(jet::Database& database, RecordCardState& state);
void ShowEatersQuantity(jet::Database& database, RecordCardState& state);
void ShowGroupNorm(jet::Database& database, RecordCardState& state);
void ShowProductUnit(jet::Database& database, RecordCardState& state);

// The search card: any change starts the next search anew from the current row.
void RestartSearch();

// Whether `dish` is a nested-dish line of `card` or of a card nested in it, at any depth. Each
// card is walked once, so a stored cycle ends.
bool IsDishNestedInCard(jet::Database& database, std::int32_t card, std::int32_t dish);
