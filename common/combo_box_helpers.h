#pragma once

class QComboBox;

// Editable combo boxes complete what the user types from their own items and accept only an
// item's text.

// Completes the text to the first item that begins with it (letter case aside) and selects
// the completed tail.
void ComboAutoComplete(QComboBox* combo);
// Before Backspace is handled: widens the selection by the character before it, so that the
// completed tail and the last typed character go at once.
void ComboBackspace(QComboBox* combo);
// On leaving the combo box: selects the item that equals the text exactly; when none does,
// empties the text unless `keyCode` is Backspace (8).
void ComboSelectByText(QComboBox* combo, int keyCode);

// Wires the three helpers to an editable combo box: text edited by the user, Backspace
// without Shift, and the loss of focus. The combo box's own completion and insertion of
// typed texts are switched off, since only items may be chosen.
void InstallComboCompletion(QComboBox* combo);
