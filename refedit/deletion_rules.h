#pragma once

#include <QString>
#include <cstdint>

#include "refedit/deletion_steps.h"

namespace refedit {

// What one run of the deletion knows and counts; nothing survives the run.
struct DeletionRunState {
    // Selected rows, lowered by refusals and by rows a question kept.
    int selected = 0;
    int deleted = 0;
    bool somethingDeleted = false;
    // 1-based list position of the first selected row that reached its rule.
    int firstPosition = 0;
    // The norms window: the user agreed once for the whole run.
    bool confirmed = false;
    // The recipe lines window: the card of the last line deleted.
    QString cardName;
    std::int32_t cardId = 0;
};

// The rule of a mode; none for a mode whose rows are not deleted.
const Rule* RuleFor(int mode);

// The list column (QTreeWidget column, sub-item numbering) that names a row in `mode`, when
// the rule names it by a fixed sub-item rather than by a caption; 0 otherwise.
int NameSubItem(int mode);
// The caption of the column that names a row in `mode`; empty where a sub-item is fixed.
QString NameCaption(int mode);

}  // namespace refedit
