#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/message_box.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "recordcard/card_state.h"
#include "recordcard/card_values.h"
#include "recordcard/record_save.h"
#include "recordcard/record_save_questions.h"

// What a save hands back to the window that opened the card. Kept here while the
// transaction is open and taken into the card's result only after it committed, so a failed
// save never leaves the result naming rows that do not exist.
struct SaveHandBacks {
    std::optional<std::int32_t> recordId;  // the row saved
    std::optional<std::int32_t> masterRowId;
    std::optional<std::int32_t> ownerId;
    std::optional<std::int32_t> filterValue;
    std::optional<bool> productReplaced;
    bool confirmed = false;  // the row was saved
};

// Takes the hand-backs that were set into `result`; called once the save's transaction
// committed.
void TakeHandBacks(RecordCardResult& result, const SaveHandBacks& handBacks);

// The working state of one save, shared by its steps.
struct SaveRun {
    SaveRun(jet::Database& database, RecordCardState& card, SaveQuestions& asked)
        : db(database), state(card), questions(asked) {}

    jet::Database& db;
    RecordCardState& state;
    SaveQuestions& questions;  // the choices of the steps go through it (messages do by themselves)
    int loadMode = 0;          // the mode the card was loaded in (the checks may change it)
    // Mode MenuTypes: the chosen status differs from the stored one.
    bool menuStatusChanged = false;
    int storedMenuStatus = 0;
    bool newDishSaved = false;  // a new technology card was written
    SaveHandBacks handBacks;
    // Recipe lines: the answer to whether a line that stops being a variant becomes the main line
    // of its group, asked before the transaction opened.
    std::optional<bool> makeFormerVariantMain;
    // Shown, and offered, once the transaction committed.
    std::vector<std::pair<QString, ui::Icon>> noticesAfterCommit;
    bool offerCardRecalc = false;  // a recipe line changed
    bool openEaterTypes = false;   // a plan menu was copied and the user asked for its eaters

    // The row saved (the id the card opened with until the row is written), and the owner row
    // of a new row, as the save's own steps see them before they are taken into the result.
    std::int32_t savedId() const;
    std::int32_t ownerId() const;

    // The row being written: the existing row in edit mode, or a pending new row.
    jet::Recordset row;
    QString rowTable;
    QString rowKey;
    bool rowOpen = false;

    bool isChange() const { return state.recordId != 0 && !state.copy; }
    bool addsRow() const { return state.recordId == 0 || state.copy; }

    CardField* field(int i) {
        return state.has(i) ? &state.fields[static_cast<std::size_t>(i)] : nullptr;
    }
    QString text(int i) const;           // the row's text, trimmed
    std::int32_t chosenId(int i) const;  // the id of the chosen item, 0 when none
    bool checked(int i) const;
    // The same for the row of `role`.
    QString text(FieldRole role) const { return text(state.fieldWith(role)); }
    std::int32_t chosenId(FieldRole role) const { return chosenId(state.fieldWith(role)); }
    bool checked(FieldRole role) const { return checked(state.fieldWith(role)); }

    // Writes `text` into `column` of the row, by the trimmed-value rule; a text the column
    // cannot hold exactly refuses the save on row `fieldIndex`.
    void assignText(const QString& column, const QString& text, int fieldIndex);
    void assign(const QString& column, const jet::Value& value);

private:
    std::map<QString, std::pair<int, int>> columnTypes_;  // lower-case column: type, size
    QString columnTypesTable_;                            // the table they were read for
    void loadColumnTypes();
};

// A value typed into a row that its column cannot hold; the save stops on that row.
struct FieldRefused {
    int field;
    QString text;
};

// Table and key column of the rows a mode writes.
QString SaveTable(int mode);
QString SaveKey(int mode);

// Whether `text` (already trimmed, not empty) reads into a column of `type` and `size`
// without change.
bool ColumnHoldsExactly(int type, int size, const QString& text);

// `text` trimmed for `column` of `table`: Null when empty; a text the column cannot hold
// exactly refuses the save on row `field`.
jet::Value TypedColumnValue(jet::Database& database, const QString& table, const QString& column,
                            const QString& text, int field);

// Questions the steps need answered, asked before the save's transaction opens.
void AskBeforeWriting(SaveRun& run);

// Steps of the save, in the order the command runs them.
SaveCheck CheckFields(SaveRun& run);             // common field checks
SaveCheck CheckNormGroup(SaveRun& run);          // norms: group, group norm, duplicates
void CopyEatersOverDay(SaveRun& run);            // day-menu lines
SaveCheck WriteRequirementOutput(SaveRun& run);  // mode RequirementOutputs: a new dish output
SaveCheck WriteRequirementCell(SaveRun& run);    // mode RequirementQuantities: corrected quantities
void CreateRow(SaveRun& run);                    // opens or adds the row
void WriteFields(SaveRun& run);                  // the card's fields into the row
void WriteExactOrInterval(SaveRun& run);         // modes DishVolumes and EnergyDistribution
SaveCheck CopyForNewEaterType(SaveRun& run);     // mode EaterTypes
void StoreRowAndFollowUps(SaveRun& run);         // the row and its related tables
SaveCheck WriteCategoryOutputs(SaveRun& run);    // mode OutputsCard
void ConvertAndFillMenuType(SaveRun& run);       // mode MenuTypes after the row
void ClosingWrites(SaveRun& run);                // print options, main currency
void HandBack(SaveRun& run);                     // values for the opening window
void NewDishOutputs(SaveRun& run);               // outputs of a new technology card
void AfterCommit(SaveRun& run);                  // hand-backs, notices and offers
void OpenListsAfterCommit(SaveRun& run);         // the lists the saved row asks to fill next
void RunSearch(SaveRun& run);                    // mode Search

// The installed seams.
const EaterTypeSourceChooser& CurrentEaterTypeSourceChooser();
const MenuTypeChooser& CurrentPlanMenuSourceChooser();
void OpenListWindow(int mode);
