#pragma once

#include <QString>
#include <vector>

#include "platform/jet/database.h"
#include "refedit/deletion_rules.h"

namespace refedit {

enum class RowResult { Deleted, Refused, Skipped, StopLoop, Abandon };

struct RowOutcome {
    RowResult result = RowResult::Skipped;
    // Refused: the text shown through the refusal protocol.
    QString refusal;
};

// Runs `rule` for one row: its checks, questions and, in one transaction, its deletes. A count,
// look-up or delete that fails refuses the row naming the error; a failed delete changes
// nothing. Questions go through ui::MsgBox; skipping a row after a question lowers
// state.selected, as the rules ask.
RowOutcome RunRule(const Rule& rule, RuleContext& context, DeletionRunState& state);

// A selected list row: its 1-based position and what the rule reads of it.
struct SelectedRow {
    int position = 0;
    RowFacts facts;
};

struct DeletionInput {
    int mode = 0;
    // None: the rows pass through untouched.
    const Rule* rule = nullptr;
    std::int32_t eaterType = 0;
    QString login;
};

enum class RunEnd { Finished, Abandoned };

// The walk over the selected rows, top to bottom: each row through the mode's rule, a refused
// row through the refusal protocol (its text, and while more than one row is selected the
// offer to go on with the others). Each row's deletes are all or nothing; the run's deletes
// reach the file together when the walk ends, and when that fails the user is told and
// nothing counts as deleted. Fills the counters of `state`; Abandoned means the run is to end
// without its end part.
RunEnd RunDeletionLoop(jet::Database& database, const DeletionInput& input,
                       const std::vector<SelectedRow>& rows, DeletionRunState& state);

// `text` with every {key} replaced by texts[key]; an unknown key stays as it is.
QString FillText(const QString& text, const QHash<QString, QString>& texts);

}  // namespace refedit
