#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "calc/plan_menu_copy.h"
#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// The record card's save command: checks the card's values, writes its row into the table of
// its mode with the mode's effects on related tables, and hands the result back to the window
// that opened the card. Questions and refusals go through ui::MsgBox, so it runs without a
// window, and none of them waits while the save's transaction is open (record_save_questions.h).
// All writes of one save commit together; a refusal, a cancel or a failed write keeps none of
// them.

// Where a stopped save leaves the focus.
struct SaveFocus {
    int field = -1;
    bool selectText = false;  // the whole text of the row selected
};

// A check's verdict: go on (nothing), or stop with the card open and the focus on a row.
struct SaveStop {
    std::optional<SaveFocus> focus;
    // The card closes without saving and without the closing question (the save is dropped).
    bool closeCard = false;
};
using SaveCheck = std::optional<SaveStop>;

// Choice of the type of eaters a new type copies from: confirmed with OK, and the id chosen
// (-1: none). Installed by the program; the default offers no type.
using EaterTypeSourceChooser =
    std::function<MenuTypeChoice(const std::vector<ChoiceListItem>& offered)>;
void SetEaterTypeSourceChooser(EaterTypeSourceChooser chooser);
// Choice of the plan menu a new menu type is filled from.
void SetPlanMenuSourceChooser(MenuTypeChooser chooser);
// Opens the list window of a mode (the outputs and recipes lists after a new technology
// card); by default through OpenTableWindow.
void SetListWindowOpener(std::function<void(int mode)> opener);

enum class SaveResult {
    Stopped,  // the card stays open
    Closed,   // saved (or dropped by the user's cancel); the card closes
    Hidden,   // the search ran; the card hides
};

struct SaveOutcome {
    SaveResult result = SaveResult::Stopped;
    std::optional<SaveFocus> focus;
};

// The save command of the card.
SaveOutcome SaveRecordCard(jet::Database& database, RecordCardState& state);
