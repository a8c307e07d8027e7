/*
 * Saves a record card in one transaction, from the questions asked beforehand to the lists opened
 * afterwards. SaveRecordCard repeats SaveOnce until no question is left pending; SaveOnce
 * validates the card, hands it to WriteRow or WriteCategoryOutputs, makes the closing writes and
 * commits. A SaveRun carries the database, the card and the open row from step to step, and a step
 * returns a SaveCheck that holds a value when the save must stop. Stops leave the transaction
 * uncommitted and give the card back its mode and change mark. The choosers and the list opener
 * are shared by the whole process and can be replaced.
 */
#include "recordcard/record_save.h"

#include <QDateTime>

#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/save_error_message.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "platform/jet/error.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_checks.h"
#include "recordcard/record_save_questions.h"
#include "recordcard/record_save_run.h"

namespace {

// The static is created at the first call, so a chooser can be set before other globals of the
// program exist. Setter and getter go through this one reference.
EaterTypeSourceChooser& EaterChooser() {
    static EaterTypeSourceChooser chooser;
    return chooser;
}

MenuTypeChooser& PlanMenuChooser() {
    static MenuTypeChooser chooser;
    return chooser;
}

// Holds the replaceable way to open a list window. The default sets the shared RefKind before
// OpenTableWindow, which takes no argument and so cannot be told the mode directly.
std::function<void(int)>& ListOpener() {
    static std::function<void(int)> opener = [](int mode) {
        RefKind = mode;
        OpenTableWindow();
    };
    return opener;
}

const QString kLockMessage = QStringLiteral(
    "Извините, но эта строка (или соседняя строка) данного справочника редактируется другим "
    "пользователем. Одновременное внесение изменений несколькими пользователями в одну строку "
    "может привести к порче данных. Попробуйте отредактировать строку в другое время. Сейчас "
    "возможен только просмотр.");

// An undated opening-balance lot is saved even when unchanged, so that it gets its
// date through the checks.
void MarkUndatedOpeningLot(SaveRun& run) {
    // Leaves new rows and cards that are already changed alone: the first have no stored lot to
    // look at, the second go through the checks anyway.
    if (run.state.mode != ref_mode::Stock || run.state.recordId == 0 || run.state.isModified) {
        return;
    }
    jet::Recordset lot = run.db.OpenRecordset(QStringLiteral("select * from storage where id=?"),
                                              {jet::Value(run.state.recordId)});
    if (!lot.EOF_() && lot.value(QStringLiteral("status")).toBool() &&
        lot.value(QStringLiteral("rddate")).isNull()) {
        MarkModified(run.state);
    }
}

// A typed list text chooses the first item that begins with it.
void CompleteListTexts(RecordCardState& state) {
    for (CardField& field : state.fields) {
        // Skips fields that are not lists, rows already chosen and empty texts. An empty text has
        // to be skipped because each item begins with it, and the first one would be chosen.
        if (field.row.kind != ControlKind::List || field.listIndex >= 0 || field.text.isEmpty()) {
            continue;
        }
        for (std::size_t i = 0; i < field.items.size(); ++i) {
            // With the items "Масло" and "Молоко", a typed "мол" gives index 1 and the text
            // "Молоко". Without a match the field stays unchosen, and the later checks see it that
            // way.
            if (field.items[i].text.startsWith(field.text, Qt::CaseInsensitive)) {
                field.listIndex = static_cast<int>(i);
                field.text = field.items[i].text;
                break;
            }
        }
    }
}

// The row to change must still be there to be edited.
bool OpenRowForChange(SaveRun& run) {
    const int mode = run.state.mode;
    // These cards have no single stored row to open: the three named modes, cards that do not
    // change a row, and modes without a table of their own.
    if (mode == ref_mode::Search || mode == ref_mode::RequirementQuantities ||
        mode == ref_mode::OutputsCard || !run.isChange() || SaveTable(mode).isEmpty()) {
        return true;
    }
    run.rowTable = SaveTable(mode);
    run.rowKey = SaveKey(mode);
    // Table and key come from the mode and are joined as text; the record's id is a parameter.
    run.row = run.db.OpenRecordset(
        QStringLiteral("select * from %1 where %2=?").arg(run.rowTable, run.rowKey),
        {jet::Value(run.state.recordId)});
    if (run.row.EOF_()) {
        return false;
    }
    // The row is put into edit mode before the checks, and rowOpen is set only after that worked;
    // an error in Edit leaves through the exception.
    run.row.Edit();
    run.rowOpen = true;
    return true;
}

// A type of menu: a new one needs its number of days; a changed one notes whether its status
// changed.
SaveCheck CheckMenuType(SaveRun& run) {
    RecordCardState& state = run.state;
    if (state.mode != ref_mode::MenuTypes) {
        return std::nullopt;
    }
    if (run.addsRow()) {
        const int days = state.fieldWith(FieldRole::DayCount);
        double count = 0;
        const QString text = state.textWith(FieldRole::DayCount).trimmed();
        // A card without the field, a text that is not a number and a count of 0 all stop the
        // save. ParseNumber must succeed before count means anything.
        if (days < 0 || !jet::ParseNumber(text, &count) || count == 0) {
            ui::MsgBox(QStringLiteral("Введите количество дней план-меню."), ui::Icon::Warning);
            return SaveStop{SaveFocus{days}};
        }
    }
    if (run.isChange()) {
        // Read before WriteRow, while the database still holds the old status; afterwards the
        // comparison could no longer show a change.
        run.storedMenuStatus =
            LookupValue(run.db, QStringLiteral("select * from type_menu where id=?"),
                        {jet::Value(state.recordId)}, QStringLiteral("status"))
                .toInt();
        run.menuStatusChanged = run.storedMenuStatus != run.chosenId(FieldRole::MenuGrouping);
    }
    return std::nullopt;
}

// A refusal of the checks before writing as the save's stop.
SaveCheck Checked(const CheckResult& result) {
    if (result.passed) {
        return std::nullopt;
    }
    SaveStop stop;
    // A negative index means that the check named no field; the stop then carries no focus but
    // still counts as a stop.
    if (result.focusField >= 0) {
        stop.focus = SaveFocus{result.focusField, result.selectText};
    }
    return stop;
}

// Turns a stop into the outcome for the caller: either the card closes, or it stays open with the
// field to focus, if there is one.
SaveOutcome Stop(const SaveStop& stop) {
    if (stop.closeCard) {
        return SaveOutcome{SaveResult::Closed, std::nullopt};
    }
    return SaveOutcome{SaveResult::Stopped, stop.focus};
}

// A changed card: its fields checked, its row created or opened and written, with the checks
// of the row around the write. Either card then writes its exact-or-interval choice, the
// copies of a new type of eaters and the row's follow-ups.
SaveCheck WriteRow(SaveRun& run, bool checkAndWriteFields) {
    RecordCardState& state = run.state;
    if (checkAndWriteFields) {
        // The condition asks whether the result holds a value, so a stop without a focus ends the
        // save as well.
        if (SaveCheck stop = CheckFields(run)) {
            return stop;
        }
        if (SaveCheck stop = Checked(CheckExpenseLine(run.db, state))) {
            return stop;
        }
        if (state.mode == ref_mode::Norms) {
            if (SaveCheck stop = CheckNormGroup(run)) {
                return stop;
            }
        }
        if (state.mode == ref_mode::DayMenus) {
            CopyEatersOverDay(run);
        }
        // Comes before CreateRow, so a refusal here does not leave a half-made row to undo.
        if (SaveCheck stop = Checked(CheckRowBeforeWriting(run.db, state))) {
            return stop;
        }
        // The two requirement modes write through their own functions and leave here, so they skip
        // the row, the exact-or-interval choice and the follow-ups below.
        if (state.mode == ref_mode::RequirementOutputs) {
            return WriteRequirementOutput(run);
        }
        if (state.mode == ref_mode::RequirementQuantities) {
            return WriteRequirementCell(run);
        }
        if (SaveCheck stop = Checked(CheckSeasonalPeriod(run.db, state))) {
            return stop;
        }
        CreateRow(run);
        // Comes after CreateRow but before the fields are written; what has been written by then
        // is undone by the rollback if it refuses.
        if (SaveCheck stop = Checked(CheckAndPrepareRow(run.db, state))) {
            return stop;
        }
        // A search has no fields to store; SaveOnce runs it after the commit.
        if (state.mode != ref_mode::Search) {
            WriteFields(run);
        }
    }
    // Runs for an unchanged card too, as do the two steps after it.
    WriteExactOrInterval(run);
    if (SaveCheck stop = CopyForNewEaterType(run)) {
        return stop;
    }
    StoreRowAndFollowUps(run);
    return std::nullopt;
}

void ShowSaveError(const jet::Error& error) {
    ui::MsgBox(SaveErrorMessage(error, QStringLiteral("справочнике")), ui::Icon::Warning);
}

}  // namespace

void SetEaterTypeSourceChooser(EaterTypeSourceChooser chooser) {
    EaterChooser() = std::move(chooser);
}

const EaterTypeSourceChooser& CurrentEaterTypeSourceChooser() {
    return EaterChooser();
}

void SetPlanMenuSourceChooser(MenuTypeChooser chooser) {
    PlanMenuChooser() = std::move(chooser);
}

const MenuTypeChooser& CurrentPlanMenuSourceChooser() {
    return PlanMenuChooser();
}

// Replaces the opener for later calls; an empty function turns OpenListWindow into a call that
// does nothing.
void SetListWindowOpener(std::function<void(int)> opener) {
    ListOpener() = std::move(opener);
}

void OpenListWindow(int mode) {
    if (ListOpener()) {
        ListOpener()(mode);
    }
}

namespace {

// One run of the save. A question met while its transaction is open ends the run with
// QuestionPending; the messages of a stop come after the transaction rolled back.
SaveOutcome SaveOnce(jet::Database& database, RecordCardState& state, SaveQuestions& questions) {
    // The mode and the change mark are noted before AskBeforeWriting, so that a stop restores the
    // card as the user left it.
    SaveRun run(database, state, questions);
    run.loadMode = state.mode;
    const int modeAtStart = state.mode;
    const bool modifiedAtStart = state.isModified;
    AskBeforeWriting(run);
    // A stopped save leaves the card as it was, its mode and change mark included.
    auto stopped = [&](const SaveStop& stop) {
        // A stop that closes the card clears the change mark, as nothing is left to save; other
        // stops restore both values.
        if (stop.closeCard) {
            state.isModified = false;
        } else {
            state.mode = modeAtStart;
            state.isModified = modifiedAtStart;
        }
        return Stop(stop);
    };
    try {
        // The transaction lives inside the try block, so leaving it by a return or an exception
        // ends the transaction before a catch block shows its message.
        SaveTransaction transaction(database, questions);
        // Must come before the test of isModified below, which would otherwise send an undated lot
        // past the checks.
        MarkUndatedOpeningLot(run);
        // Comes before ValidateFields, so that a typed text counts as a choice when the fields are
        // checked.
        CompleteListTexts(state);
        if (!OpenRowForChange(run)) {
            ui::MsgBox(kLockMessage, ui::Icon::Warning);
            return stopped(SaveStop{});
        }
        if (state.mode != ref_mode::PrintParameters) {
            if (SaveCheck stop = Checked(ValidateFields(database, state))) {
                return stopped(*stop);
            }
        }
        if (SaveCheck stop = CheckMenuType(run)) {
            return stopped(*stop);
        }
        if (state.mode == ref_mode::OutputsCard) {
            if (SaveCheck stop = WriteCategoryOutputs(run)) {
                return stopped(*stop);
            }
        } else {
            // Print parameters and unchanged cards skip the checks and the writing of the fields,
            // but WriteRow still does its closing part for them.
            const bool unchanged = state.mode == ref_mode::PrintParameters || !state.isModified;
            if (SaveCheck stop = WriteRow(run, !unchanged)) {
                return stopped(*stop);
            }
        }
        // Closing steps that write, then the commit; the lists and the search come after it.
        if (state.mode == ref_mode::Search) {
            state.isModified = false;
            transaction.Commit();
            TakeHandBacks(state.result, run.handBacks);
            RunSearch(run);
            return SaveOutcome{SaveResult::Hidden, std::nullopt};
        }
        if (state.mode == ref_mode::RequirementOutputs ||
            state.mode == ref_mode::RequirementQuantities) {
            run.handBacks.productReplaced = state.isModified;
        }
        // These four steps still write, so they must stay before the commit; an error in one of
        // them undoes the row as well.
        ClosingWrites(run);
        ConvertAndFillMenuType(run);
        HandBack(run);
        NewDishOutputs(run);
        transaction.Commit();
        // Follows the commit, so the lists opened from here on can show the saved row.
        AfterCommit(run);
        OpenListsAfterCommit(run);
        return SaveOutcome{SaveResult::Closed, std::nullopt};
    } catch (const FieldRefused& refused) {
        // The refused field may not be on the card, so has() is asked before indexing; the message
        // then gets an empty caption.
        const QString caption =
            state.has(refused.field)
                ? state.fields[static_cast<std::size_t>(refused.field)].row.caption
                : QString();
        ui::MsgBox(WrongValueMessage(refused.text, caption), ui::Icon::Warning);
        return stopped(SaveStop{SaveFocus{refused.field}});
    } catch (const jet::Error& error) {
        if (state.mode != ref_mode::Search) {
            ShowSaveError(error);
        }
        return stopped(SaveStop{});
    }
}

}  // namespace

SaveOutcome SaveRecordCard(jet::Database& database, RecordCardState& state) {
    // Takes the current presenter before the next line puts `questions` in its place; in the other
    // order it would hold itself and could not reach the user.
    SaveQuestions questions(ui::CurrentPresenter());
    const ui::ScopedPresenter asking(questions);
    // What a run may change of the card, so that the next run starts from the same values.
    const int mode = state.mode;
    const bool modified = state.isModified;
    const std::vector<CardField> fields = state.fields;
    for (;;) {
        // Sets the questions back to the start, so that the new run meets them in the same order
        // as the one before.
        questions.Rewind();
        try {
            return SaveOnce(database, state, questions);
        } catch (const QuestionPending&) {
            // The unfinished run may have completed list texts or changed the mode, and its
            // transaction is gone by now. The card is put back before the user is asked, and the
            // loop then runs the whole save again with the answer known.
            state.mode = mode;
            state.isModified = modified;
            state.fields = fields;
            questions.AnswerPending();
        }
    }
}
