#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/tech_card_save.h"
#include "platform/jet/database.h"

// Row actions of the technology card editor apart from its window: the check that the card is
// stored before a row is touched, and the deletion of selected rows with its usage checks.

namespace cards {

// Whether a row action may go on. `unsaved`: the editor holds unsaved changes, or a card never
// stored. An unstored or changed card is saved first through `save`,
// which returns true when the card row was stored; a deletion is then refused all the same, so
// the user repeats it on the stored card. With `acceptUnsaved` a stored card with unsaved
// changes passes at once. An unstored card not marked unsaved is refused after
// `focusNumber`.
bool RequireCardSaved(bool forDeletion, bool acceptUnsaved, bool unsaved,
                      const TechCardState& state, const std::function<bool()>& save,
                      const std::function<void()>& focusNumber);

// A selected row of one of the lists.
struct TechSelectedRow {
    std::int32_t key = 0;  // 0: the row has no key
    QString name;          // as the list shows it
    int position = 0;      // from 1
};

struct TechDeletionResult {
    bool confirmed = false;         // the user agreed to delete
    bool stoppedAtOutputQuestion = false;  // the output confirmation was declined
    int deleted = 0;
    int firstPosition = 0;          // position of the first selected row
    // The card's new per-output composition when it was recalculated, for the editor to show.
    std::vector<double> recalculatedComposition;
};

// Deletes the selected lines (`ingredients`) or outputs of card `cardId` after the question;
// `started` runs once the user agreed. A nested dish's ingredient and a line with variants
// are reported and kept, as is an output whose dish is used for its type of eaters in a plan
// menu, a day menu or a menu-requirement; each report lets the user stop. The first output
// deleted asks for confirmation. A failing delete is reported and not counted. After lines
// were deleted the card's recalculation is offered.
TechDeletionResult DeleteTechCardRows(jet::Database& database, bool ingredients,
                                      std::int32_t cardId,
                                      const std::vector<TechSelectedRow>& selected,
                                      const std::function<void()>& started);

}  // namespace cards
