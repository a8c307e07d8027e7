#pragma once

#include "platform/jet/database.h"
#include "recordcard/card_state.h"

// The record card's checks before its save writes a row: the per-mode blocks of the field
// values, the stock of the lot of an expense or write-off line, the per-mode row checks and the
// duplicate checks within the parent document. Each shows its own messages through ui::MsgBox
// and tells the save whether it may go on and where the focus belongs after a refusal.
// They read the card's state and its request (the document, the row's type of menu); the
// state's recordId and copy give the save case.
// A check that cannot read what it compares with throws the jet::Error: it never passes on an
// error, and the save refuses with its save-error message and writes nothing.

struct CheckResult {
    bool passed = true;
    // The row whose control takes the focus after a refusal; -1 leaves the focus where it is.
    int focusField = -1;
    // The focus row's whole text is selected (the stock questions answered No).
    bool selectText = false;

    explicit operator bool() const { return passed; }

    static CheckResult Pass() { return {}; }
    static CheckResult Stop(int focusField = -1, bool selectText = false) {
        return {false, focusField, selectText};
    }
};

// The per-mode blocks in their fixed order, the first refusal ending them. Some blocks change
// the card: the vitamin short name's points become "_" (mode Vitamins), the journal total is
// recomputed (mode VitaminJournal), and a card loaded in mode TechCards (technology cards) is
// turned into mode Dishes for the rest of the save; the caller keeps the loaded mode if it needs it
// afterwards. Mode WriteOffs ends with the stock question of the write-off line. Not called in mode
// PrintParameters.
CheckResult ValidateFields(jet::Database& database, RecordCardState& state);

// Expense line (mode Expenses): the lot must count on the document date and should cover the
// quantity (a shortage asks, No as default), then a type of eaters off allowance asks.
// Passes at once in other modes.
CheckResult CheckExpenseLine(jet::Database& database, const RecordCardState& state);

// The single-mode checks before writing of modes Units, RequirementPrintParameters, Replacements,
// PlanDays, VitaminContents, Outputs and Recipes (the dish nested into itself). Passes at once in
// other modes.
CheckResult CheckRowBeforeWriting(jet::Database& database, const RecordCardState& state);

// Mode SeasonLosses: the seasonal loss period may not overlap another period of the product. Runs
// before the new row is created. Passes at once in other modes.
CheckResult CheckSeasonalPeriod(jet::Database& database, const RecordCardState& state);

// After the new row is created: the duplicate checks within the parent document or plan
// (modes Dishes, Receipts, Orders, WriteOffs, Expenses, PlanMenus, DayMenus) and, for a main
// currency (mode Currencies), the main mark taken from every other currency (a write; the caller's
// transaction holds it).
CheckResult CheckAndPrepareRow(jet::Database& database, const RecordCardState& state);

// Modes Stock and Receipts: the date the lot reached the store (a lot's own delivery date, its
// receipt's date, else today), for the production date to be compared with and proposed by.
QDateTime DeliveryDate(jet::Database& database, const RecordCardState& state);
