#pragma once

#include <QString>
#include <cstdint>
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
