#pragma once

#include <QString>
#include <optional>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// The steps LoadRecordCard runs once the layout is built: each row loaded by its kind
// (card_row_loaders.cpp), then the steps of the mode that follow the rows
// (card_after_load.cpp), and the reads they share.

// The column of the loaded row, or none when no row is loaded or the table lacks the column.
std::optional<jet::Value> RecordValue(const RecordCardState& state, const QString& column);
// The card shows a stored row.
bool IsLoaded(const RecordCardState& state);
// `field` of the first row of `sql`; none when there is no row or it cannot be read (logged).
std::optional<jet::Value> FirstRowValue(jet::Database& database, const QString& sql,
                                        const QString& field);

// The dish category chosen in `meal` becomes the one the card's dish lists keep; none chosen
// keeps the one they had.
void KeepChosenMealType(RecordCardState& state, const CardField& meal);

// Loads row `i` by its control kind: its value, its list, its enabled and read-only state.
void LoadRow(jet::Database& database, RecordCardState& state, int i);
// The mode's steps after every row is loaded: preselections of a new row from the request,
// defaults, values kept for the save, and the title.
void AfterTheRows(jet::Database& database, RecordCardState& state);
