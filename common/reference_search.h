#pragma once

#include <functional>

class QComboBox;
class QTreeView;

// The row-by-row search of the list windows, with its state kept between searches in
// common/shared_state.h (SearchPosition, SearchStartPosition, SearchWrapped, ...), and the
// guard the list windows call before they add a record.

// Selects the next row of `list` whose column of the searchable field `fieldId`
// (nametable.IDNT) fits `soughtText`, starting at SearchPosition and walking the list
// cyclically in `direction` (0 forward, 1 backward). The text is a wildcard pattern ("*", "?",
// "#", "[...]"); letter case never matters; with `wholeValue` 1 it must fit the whole column,
// otherwise any part of it. With `allSections` 1 in a sectioned list (mode SavedRefKind), the
// search moves on through the sections of `sectionCombo`, whose change makes the window refill
// its list. When a cycle comes back to where it began, a message says so, the state is reset
// and the search card is shown again.
void SearchReference(QTreeView* list, QComboBox* sectionCombo, const QString& soughtText,
                     int fieldId, int direction, int allSections, int wholeValue);

// Whether the list of `mode` shows one section at a time.
bool IsSectionedMode(int mode);

// How the search card is shown again (created when it is not loaded) at the end of a cycle;
// registered by the search card's owner.
void SetSearchCardOpener(std::function<void()> open);

// Closes the search card when it is loaded. The editors that open a card of their own call
// it first, so no search keeps walking a list under them; other cards are modal and cannot
// be open then.
void CloseSearchCard();

// Whether a record may be added in the window of `mode`: every reference a new record of that
// kind needs holds rows. Otherwise the user is offered to open the first empty reference, and
// the answer is false.
bool RequireReferenceFilled(int mode);
