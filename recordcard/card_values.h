#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/value.h"
#include "recordcard/card_state.h"

// The values of the record card's rows: numbers as the card shows and reads them, list rows
// filled and chosen, and the change mark of the card.

// Marks the card modified; the window shows the mark beside its title.
void MarkModified(RecordCardState& state);
// Whether the card holds changes that closing it asks to save; the search and the print
// parameters never ask.
bool HasUnsavedChanges(const RecordCardState& state);
// Whether the title shows the unsaved mark: a copy asks at closing from the start, yet its
// title is marked only from its first change.
bool ShowsUnsavedMark(const RecordCardState& state);

// A stored value as the card shows it: Null as "", numbers with ",".
QString CardValueText(const jet::Value& value);
// A stored vitamin amount as a card's box shows it: "0" for a Null amount or none stored.
QString AmountShown(const std::optional<jet::Value>& stored);
// Whether a vitamin box still shows what was stored: saving then keeps the stored amount (a
// Null stays unknown), where writing the box would store the "0" it shows for it.
bool AmountUntouched(const QString& shown, const std::optional<jet::Value>& stored);
// A number typed into the card ("," or "."); 0 for anything else.
double CardNumber(const QString& text);
// A decimal amount typed into the card (a quantity, a price, a weight, a share): a number, not
// negative, and 0 or within what the fields amounts are kept in hold — no larger than the money
// type's limit (about 9.2e14), no nearer 0 than the smallest single-precision number kept whole
// (about 1.2e-38). Blank reads as 0. False for anything else.
bool ParseCardAmount(const QString& text, double* amount);

// Fills a list row with list `kind`, emptied first and with nothing chosen; a dependent list is
// limited by the card's `lists`.
void FillListRow(CardField& field, const ListQueryContext& lists, int kind,
                 std::int32_t filterId = 0, bool useExtra = false, const QString& extraSql = {});
// Chooses the first item carrying `id` and notes its position in the tag; false when none.
bool SelectListById(CardField& field, std::int32_t id, bool setTag = true);
// Chooses the last item whose text is `text` and notes its position; false when none.
bool SelectListByText(CardField& field, const QString& text);
// Numbers equal item texts " [1]", " [2]", ... in list order; texts holding "[" or "]" are
// never the first of a group.
void NumberDuplicateNames(std::vector<ChoiceListItem>& items);
