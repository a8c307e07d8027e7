// The menu-requirement window's commands: toolbar, saving and closing, the expense, the
// replacement, the cell edit and printing.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/journal_period.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "platform/flexgrid/flex_grid_view.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"
#include "requirement/approved_requirement.h"
#include "requirement/frm_form1.h"
#include "requirement/frm_hpos.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_window_values.h"
#include "requirement/working_copy.h"
#include "store/frm_pfsch.h"
#include "store/store_document_editor.h"

namespace {

const QString kNotComputed = QStringLiteral("Меню-требование не рассчитано: ");
const QString kNotStored = QStringLiteral("Меню-требование не сохранено: ");
// The caption of the sum box, as its label shows it.
const QString kSumCaption = QStringLiteral("Сумма");

// Any answer other than Yes counts as a refusal.
bool AskYes(const QString& question) {
    return ui::MsgBox(question, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// Discards the working copy; a copy that cannot be deleted stays behind unused, which the log
// records.
void DiscardWorkingCopy(jet::Database& database, std::int32_t copyId) {
    // The error stops here because callers are replacing the copy or closing the window, and a
    // leftover copy must not hold up either.
    try {
        ClearTempRequirement(database, copyId);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
}

// The date the query reads for the requirement `id`; none when it finds no row or cannot run.
QDate StoredDate(jet::Database& database, const QString& sql, std::int32_t id) {
    try {
        // Every query passed in must name its date column d and take the id as its only parameter.
        jet::Recordset rows =
            database.OpenRecordset(sql, {jet::Value(id)}, jet::RecordsetType::Snapshot);
        return rows.EOF_() ? QDate() : rows.value(QStringLiteral("d")).toDate();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return {};
    }
}

// Notes the stored requirement and its expense, when it has one, for their journals, which
// widen their periods to a requirement made for another day than they show.
void NoteSavedRequirement(jet::Database& database, std::int32_t requirementId) {
    NoteSavedDocument(
        ref_mode::Requirements,
        StoredDate(database, QStringLiteral("select [date] as d from menutr where idm=?"),
                   requirementId));
    // For a requirement without an expense the join finds no row, and the date passed on is null.
    NoteSavedDocument(
        ref_mode::Expenses,
        StoredDate(database,
                   QStringLiteral("select e.ddate as d from menutr as m, "
                                  "expence_docum as e where m.idm=? and e.id=m.id_ex"),
                   requirementId));
}

}  // namespace

// Logs the press, publishes the day menu and then runs the command of the key. The log names the
// button by its tooltip, or by the bare key when there is no such button.
void frmHPos::Toolbar1_ButtonClick(const QString& key) {
    const QAction* button = Button(key);
    LogAction(QStringLiteral("Кнопка тулбара ") + (button ? button->toolTip() : key) +
              QStringLiteral(" (") + windowTitle() + QLatin1Char(')'));
    HandOverIds();
    if (key == QLatin1String("keyOtm")) {
        keyOtm();
    } else if (key == QLatin1String("keySav")) {
        keySav();
    } else if (key == QLatin1String("Den")) {
        bPrint_Click(0, false, false);
    }
}

// Runs a print menu item by its key. Net and gross variants share a printing method and differ in
// the last argument, so keyDen and keyDenBrut both reach bPrint_Click with form 0.
void frmHPos::Toolbar1_ButtonMenuClick(const QString& key) {
    const QAction* item = MenuItem(key);
    LogAction(QStringLiteral("Кнопка тулбара ") + (item ? item->text() : key) +
              QStringLiteral(" (") + windowTitle() + QLatin1Char(')'));
    // The visibility test holds for direct calls too, so a key in kHiddenPrintItems is logged and
    // then does nothing.
    if (item == nullptr || !item->isVisible()) {
        return;
    }
    if (key == QLatin1String("keyTreb")) {
        PrintDayMenuCommand(3, true, false, true);
    } else if (key == QLatin1String("keyDen")) {
        bPrint_Click(0, false, false);
    } else if (key == QLatin1String("keyPrintPovar")) {
        bPrint_Click(1, false, false);
    } else if (key == QLatin1String("keyMTopit")) {
        PrintDayMenuCommand(5, true, false, false);
    } else if (key == QLatin1String("keyDenBrut")) {
        bPrint_Click(0, false, true);
    } else if (key == QLatin1String("keyPrintPovarBrut")) {
        bPrint_Click(1, false, true);
    } else if (key == QLatin1String("keyMTopitBrut")) {
        PrintDayMenuCommand(5, true, false, true);
    } else if (key == QLatin1String("keyRodM")) {
        // The switch is shared and keeps its last value, so both calculation items set it before
        // printing; leaving it out here would carry over the -1 of the item below.
        MenuPrintWithoutCalculation = 0;
        PrintDayMenuCommand(0, true, false, false);
    } else if (key == QLatin1String("keyRodM1")) {
        MenuPrintWithoutCalculation = -1;
        // The answer only decides whether costs are printed. After No the menu is still printed,
        // without them.
        PrintDayMenuCommand(0, AskYes(QStringLiteral("Печатать меню со стоимостью блюд?")), false,
                            false);
    }
}

void frmHPos::bPrint_Click() { bPrint_Click(0, false, false); }

// Picks a printout from the registered slots. A slot may be empty, and then the command ends
// quietly, which is why each one is tested before its call.
void frmHPos::bPrint_Click(int paramm, bool notMsg, bool printBrut) {
    HandOverIds();
    const RequirementPrintouts& printouts = RequirementPrintSlots();
    jet::Database& database = AppDatabase();
    const RequirementPrintTarget target = PrintTarget();
    // The cook's menu has a single form, so the layout setting is not consulted for it.
    if (paramm == 1) {
        if (printouts.PrintMenuReqCook) {
            printouts.PrintMenuReqCook(database, this, target, notMsg, printBrut);
        }
        return;
    }
    // A missing setting reads as 0 and gives the first layout; a number outside 0 to 2 prints
    // nothing.
    switch (InfNumber(database, QStringLiteral("schab"), 0)) {
        case 0:
            if (printouts.PrintMenuReqProducts) {
                printouts.PrintMenuReqProducts(database, this, target, printBrut);
            }
            break;
        case 1:
            if (printouts.PrintMenuReqNewTemplate) {
                printouts.PrintMenuReqNewTemplate(database, this, target, notMsg, printBrut);
            }
            break;
        case 2:
            if (printouts.PrintMenuReqOkud) {
                printouts.PrintMenuReqOkud(database, this, target, notMsg, printBrut);
            }
            break;
        default:
            break;
    }
}

// Like bPrint_Click, hands the window's ids to a registered slot and does nothing when that slot
// is empty. Kinds 5 and 3 have slots of their own, and every other number goes to the day-menu
// sheet.
void frmHPos::PrintDayMenuCommand(int kind, bool withCosts, bool option, bool brutto) {
    HandOverIds();
    const RequirementPrintouts& printouts = RequirementPrintSlots();
    jet::Database& database = AppDatabase();
    const RequirementPrintTarget target = PrintTarget();
    if (kind == 5) {
        if (printouts.PrintMenuFormOpit) {
            printouts.PrintMenuFormOpit(database, this, target, brutto);
        }
    } else if (kind == 3) {
        if (printouts.PrintIssueRequirement) {
            printouts.PrintIssueRequirement(database, this, target, false, option);
        }
    } else if (printouts.PrintDayMenuSheet) {
        printouts.PrintDayMenuSheet(database, this, target, withCosts, option);
    }
}

// Computes the requirement afresh from the day menu into a new working copy and switches the
// window over to it. A refusal or a failed computation leaves the window on its old copy.
void frmHPos::keyOtm() {
    if (!AskYes(QStringLiteral("Создать заново меню-требование по меню на день?"))) {
        return;
    }
    jet::Database& database = AppDatabase();
    // The old copy goes only once the new one exists, so a failed computation loses nothing.
    const WorkingCopyResult copy = ComputeRequirement(database, {.dayMenuId = ownDayMenuId_});
    if (!copy.done()) {
        ui::MsgBox(kNotComputed + copy.failure, ui::Icon::Warning);
        return;
    }
    DiscardWorkingCopy(database, ownCopyId_);
    // Both ids change before Form_Activate, which counts the balances of whichever copy the window
    // owns at that moment.
    ownCopyId_ = copy.workingCopyId;
    ownExcludedExpenseId_ = copy.excludedExpenseId;
    // The new copy's balances count every store; the window's store is counted again.
    Form_Activate();
    // The new copy exists only as a working copy; the stored requirement is untouched until a
    // save.
    Mark();
}

void frmHPos::SaveQuantitySetting() const {
    // An empty selector has index -1 and is stored as 0. Form_Load reads the same setting back and
    // checks it against the length of the list.
    settings::WriteSetting(settings::kUserSection, QStringLiteral("ParamMT_BN"),
                           QString::number(std::max(cmPar_->currentIndex(), 0)));
}

// Gathers the window's ids, store and sum into one commit, stores it and takes over the resulting
// requirement id. It leaves the caption mark alone: callers clear it beforehand and put it back
// when this returns false.
bool frmHPos::Commit(bool approve, bool updateDayMenu) {
    HandOverIds();
    RequirementCommit commit{.dayMenuId = ownDayMenuId_,
                             .workingCopyId = ownCopyId_,
                             .requirementId = storedRequirementId_};
    commit.storeId = OwnStoreId();
    // Checked here as well as in the save commands, because Form_Unload comes straight to this
    // method.
    if (!TypedSumAccepted()) {
        return false;
    }
    // A sum the window could not compute (the box left blank) leaves the stored one as it is.
    if (const QString sumText = summText_->text().trimmed(); !sumText.isEmpty()) {
        commit.sum = SumFromText(sumText);
    }
    commit.approve = approve;
    commit.updateDayMenu = updateDayMenu;
    const RequirementOutcome outcome = CommitMenuRequirement(AppDatabase(), commit);
    if (!outcome.done()) {
        ui::MsgBox(kNotStored + outcome.failure, ui::Icon::Warning);
        return false;
    }
    // The id is read back from the commit, so that the window's document, the journals and the
    // next save all refer to the requirement just stored.
    storedRequirementId_ = commit.requirementId;
    SetWindowDocument(this, storedRequirementId_);
    NoteSavedRequirement(AppDatabase(), storedRequirementId_);
    return true;
}

// A blank box passes, since Commit then leaves the sum out. Only text that cannot be read as a sum
// is refused, and it is selected so that typing replaces it.
bool frmHPos::TypedSumAccepted() {
    const QString sumText = summText_->text().trimmed();
    if (sumText.isEmpty() || SumFromText(sumText)) {
        return true;
    }
    ui::MsgBox(WrongValueMessage(sumText, kSumCaption), ui::Icon::Warning);
    summText_->setFocus();
    summText_->selectAll();
    return false;
}

// Carries out the expense of the working copy, then opens the store document editor on the
// document made. On success it leaves closingAfterExpense_ set, and the caller is expected to
// close the window or be closing it already.
bool frmHPos::RunExpense() {
    HandOverIds();
    // Cleared first, so that after a failed or declined expense the flag does not still tell of an
    // earlier one.
    ExpenseFromJournalFlag = false;
    RequirementExpense expense{.dayMenuId = ownDayMenuId_, .workId = ownCopyId_};
    expense.requirementId = storedRequirementId_;
    expense.storeId = OwnStoreId();
    // Called back during the expense with the products that fall short; the user's answer decides
    // whether it goes on.
    expense.confirmShortage = [](const std::vector<ShortProduct>& shortProducts) {
        return AskYes(ShortageQuestion(shortProducts));
    };
    jet::Database& database = AppDatabase();
    const RequirementExpenseOutcome outcome = RunRequirementExpense(database, expense);
    if (outcome.result == RequirementExpenseOutcome::Result::Failed) {
        ui::MsgBox(kExpenseFailedPrefix + outcome.failure, ui::Icon::Warning);
    }
    // Besides failure there is the outcome of a declined expense. It returns false without a
    // message, as the user has just made that choice.
    if (outcome.result != RequirementExpenseOutcome::Result::Done) {
        return false;
    }
    // The expense stores the requirement too, so the id is taken back as it is after a commit.
    storedRequirementId_ = expense.requirementId;
    SetWindowDocument(this, storedRequirementId_);
    NoteSavedRequirement(database, storedRequirementId_);
    ExpenseFromJournalFlag = true;
    RefKind = ref_mode::Expenses;
    StoreDocumentRequest request;
    request.kind = ref_mode::Expenses;
    request.documentId = outcome.documentId;
    request.executionChosen = true;
    // The editor outlives this window, which closes next.
    QWidget* host = window() == this ? nullptr : window();
    // Makes Form_Unload skip its questions and only discard the working copy.
    closingAfterExpense_ = true;
    const frmPFSch* editor = OpenStoreDocumentEditor(database, request, host, true);
    // The expense follows in the editor, whose recalculation leaves this day menu out; once
    // the editor is gone, by OK or not, none follows.
    if (editor != nullptr) {
        RequirementExpenseRunning = true;
        // The handler captures nothing and has no receiver object, so it still clears the flag
        // after this window has been deleted.
        QObject::connect(editor, &QObject::destroyed, [] { RequirementExpenseRunning = false; });
    }
    return true;
}

void frmHPos::ReturnToJournal() {
    // OpenTableWindow opens the table of the current mode, so the mode is switched for that call
    // only and then set back to the expense mode that RunExpense left for the editor.
    RefKind = ref_mode::Requirements;
    OpenTableWindow();
    RefKind = ref_mode::Expenses;
}

// Stores the requirement and keeps the window open, unless an expense follows and goes ahead. With
// store accounting the question is about the expense, without it about the approval.
void frmHPos::keySav() {
    // Refused before any question: the expense's road would not store the sum at all.
    if (!TypedSumAccepted()) {
        return;
    }
    // The mark is cleared before the outcome is known, so its earlier state is remembered. A
    // failed save on a changed copy shows the asterisk again, while one on an unchanged copy stays
    // without it.
    const bool wasMarked = unsaved_;
    SaveQuantitySetting();
    Unmark();
    HandOverIds();
    const auto restore = [&] {
        if (wasMarked) {
            Mark();
        }
    };
    if (StoreAccountingOn(AppDatabase())) {
        if (AskYes(QStringLiteral("Выполнить расход?"))) {
            // The requirement is stored before the expense starts. If the expense is then
            // declined, the window stays open without its mark, because nothing is left unsaved.
            if (!Commit(false, true)) {
                restore();
                return;
            }
            if (RunExpense()) {
                // Closing asks nothing now, since RunExpense has set closingAfterExpense_. The
                // object itself is deleted only when control returns to the event loop, so the
                // next call may still use it.
                close();
                ReturnToJournal();
            }
        } else if (!Commit(false, true)) {
            restore();
        }
        return;
    }
    // Without store accounting an approval is stored at once: no expense follows it.
    if (!Commit(AskYes(QStringLiteral("Утвердить меню-требование?")), true)) {
        restore();
    }
}

// Saves and closes. Closing goes through closeEvent and Form_Unload, which finds the mark cleared
// and closingByCommand_ set and so discards the copy without asking a second time.
void frmHPos::Command1_Click() {
    if (!TypedSumAccepted()) {
        return;
    }
    const bool wasMarked = unsaved_;
    // Must be back to false on every way out below. Left set in a window that stays open, it would
    // silence the approval question when the user closes it later.
    closingByCommand_ = true;
    Unmark();
    HandOverIds();
    bool closing = false;
    if (StoreAccountingOn(AppDatabase())) {
        if (AskYes(QStringLiteral("Выполнить расход?"))) {
            // No commit comes first here, unlike in keySav: the expense stores the requirement
            // itself, and a declined one leaves the changes unsaved.
            if (RunExpense()) {
                close();
                ReturnToJournal();
            } else {
                // Nothing was stored: the window stays open with its changes marked.
                if (wasMarked) {
                    Mark();
                }
            }
            closingByCommand_ = false;
            return;
        }
        closing = Commit(false, true);
    } else {
        closing = Commit(AskYes(QStringLiteral("Утвердить меню-требование?")), true);
        SaveQuantitySetting();
    }
    if (closing) {
        // Reached only after a successful commit, so discarding the working copy during the close
        // loses nothing.
        close();
    } else {
        if (wasMarked) {
            Mark();
        }
    }
    closingByCommand_ = false;
}

// Settles what becomes of the working copy before the window goes. Unsaved changes bring the
// three-way question, an unchanged but unapproved requirement brings the approval question, and a
// window closed by its own command gets neither. False is returned only when a commit failed, and
// the copy is kept then.
bool frmHPos::Form_Unload() {
    HandOverIds();
    jet::Database& database = AppDatabase();
    if (closingAfterExpense_) {
        // The window's own expense stored the requirement: the copy has served. Another
        // window's expense does not spare this one's changes the question.
        DiscardWorkingCopy(database, ownCopyId_);
        return true;
    }
    const bool storeAccounting = StoreAccountingOn(database);
    bool expense = false;
    bool saved = true;
    if (unsaved_) {
        // Cleared before the question; a failed commit marks the copy again below.
        Unmark();
        if (storeAccounting) {
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Были внесены изменения в меню-требование. Выполнить расход и "
                               "сохранить меню-требование? \"Да\" - сохранить меню-требование "
                               "и выполнить расход, \"Нет\" - сохранить изменения в "
                               "меню-требовании, \"Отмена\" - не сохранять изменения."),
                ui::Icon::Question, ui::Buttons::YesNoCancel);
            if (answer == ui::Answer::Yes) {
                // The changes are stored before the expense, which may yet be declined.
                saved = Commit(false, true);
                expense = saved;
            } else if (answer == ui::Answer::No) {
                // Stores the changes and leaves the day menu as it is; the other saves of this
                // window update it too.
                saved = Commit(false, false);
            }
        } else {
            // The "C" of "Cохранить" is the Latin letter.
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Были внесены изменения в меню-требование. Cохранить и утвердить "
                               "меню-требование? \"Да\" - сохранить меню-требование и "
                               "утвердить, \"Нет\" - сохранить изменения в меню-требовании, "
                               "\"Отмена\" - не сохранять изменения."),
                ui::Icon::Question, ui::Buttons::YesNoCancel);
            if (answer == ui::Answer::Yes) {
                saved = Commit(true, true);
            } else if (answer == ui::Answer::No) {
                saved = Commit(false, true);
            }
        }
    } else if (!closingByCommand_) {
        bool approved = false;
        try {
            // When the state cannot be read, approved stays false and the user is asked, rather
            // than an unapproved requirement being passed over in silence.
            approved = RequirementApproved(database, storedRequirementId_);
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
        if (!approved) {
            if (storeAccounting) {
                // Yes leads to the expense alone: there are no changes to commit first, and the
                // expense stores the requirement.
                expense = AskYes(QStringLiteral("Данное меню-требование не утверждено. Утвердить "
                                                "меню-требование и выполнить расход?"));
            } else if (AskYes(QStringLiteral(
                           "Данное меню-требование не утверждено. Утвердить меню-требование?"))) {
                saved = Commit(true, true);
            }
        }
    }
    // Cancel does not come this way: saved is still true for it, so the window closes and its
    // changes go with the copy. Only a commit that was tried and failed keeps the window.
    if (!saved) {
        Mark();
        return false;
    }
    // The window closes whether or not the expense goes ahead; the journal is opened only when it
    // does.
    if (expense && RunExpense()) {
        RefKind = ref_mode::Requirements;
        OpenTableWindow();
    }
    HandOverIds();
    // By now the changes are either stored or given up, so the copy has no further use.
    DiscardWorkingCopy(database, ownCopyId_);
    return true;
}

// Collects the line of the cell in hand from the grid, the list and the panel, lets the
// replacement dialog work on it and refreshes the window. The panel must describe the current
// cell, because the eaters, balance and need are read from its labels.
void frmHPos::Command2_Click() {
    // A dash in the dish line is the panel's starting text and means that no dish cell has been
    // chosen.
    if (RequirementCallerKind != ref_mode::Requirement ||
        PanelValue(PanelLine::Dish)->text() == QLatin1String("-")) {
        return;
    }
    const int row = hf1_->Row();
    const int col = hf1_->Col();
    const QTreeWidgetItem* listItem = list1_->currentItem();
    jet::Database& database = AppDatabase();
    // The number of eaters comes from the label's text, and halves go to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    ReplacementDialogRequest request{.line = {.workId = ownCopyId_, .dayMenuId = ownDayMenuId_},
                                     .eaterCount = static_cast<std::int16_t>(jet::RoundHalfEven(
                                         jet::ValLocal(PanelValue(PanelLine::Eaters)->text()))),
                                     .storeBalanceText = PanelValue(PanelLine::Balance)->text(),
                                     .needBruttoText = PanelValue(PanelLine::Needed)->text()};
    ReplaceLine& line = request.line;
    line.productId = ids_.ProductOfRow(row);
    // The product is sought in three places: the row of the grid, then the current item of the
    // list, and last the product remembered from an earlier selection.
    if (line.productId == 0) {
        line.productId = listItem ? listItem->data(1, Qt::UserRole).toInt() : selectedProductId_;
    }
    line.mealId = ids_.GroupOfColumn(col);
    line.cardId = ids_.CardOfColumn(col);
    // With a row per category the eater type belongs to the row. In the other views it comes from
    // the view's own data, where a negative value is raised to 0.
    line.eaterTypeId = cm1_->currentIndex() == kPerCategoryView
                           ? ids_.EaterTypeOfRow(row)
                           : std::max(cm1_->currentData().toInt(), 0);
    line.byDishCategory = MenuTypeStatus == kGroupByDishCategory;
    line.date = LookupValue(database, QStringLiteral("select ddate from day_menu where id=?"),
                            {jet::Value(ownDayMenuId_)}, QStringLiteral("ddate"))
                    .toDate();
    line.storeId = OwnStoreId();
    try {
        // When this cannot be read the field keeps its initial value, and the dialog opens all the
        // same.
        line.excludedExpenseId = ApprovedRequirementExpense(database, ownDayMenuId_);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    const ReplacementDialogResult replaced = ShowForm1(this, request);
    // The shared flag tells that the replacement was made. The window then follows the substitute,
    // as the old product may be gone from the grid.
    if (ProductReplaced) {
        Mark();
        focusProductId_ = replaced.substituteId;
        selectedProductId_ = focusProductId_;
        selectedProductName_ =
            LookupValue(database, QStringLiteral("select pname from products where id=?"),
                        {jet::Value(focusProductId_)}, QStringLiteral("pname"))
                .toString();
    }
    // Runs after a cancelled dialog too, and after the followed product is set, so that the
    // refresh can select it.
    Cm2_Click();
}

// Opens the record card on the cell in hand in one of two modes: the outputs for row 2, the
// quantities for the product rows below it. Anywhere else no card opens and nothing is refreshed.
void frmHPos::HF1_DblClick() {
    const int row = hf1_->Row();
    const int col = hf1_->Col();
    const int rows = grid_.Rows();
    const int cols = grid_.Cols();
    const int view = cm1_->currentIndex();
    const std::int32_t viewData = cm1_->currentData().toInt();
    // Leaves out the first and the last column: of six columns, 1 to 4 belong to dishes.
    const bool dishColumn = col > 0 && col != cols - 1;
    // With dish categories in row 1 the column names no meal.
    const std::int32_t mealId =
        MenuTypeStatus == kGroupByDishCategory ? 0 : ids_.GroupOfColumn(col);
    bool opened = false;
    RequirementCell cell;
    cell.cardId = ids_.CardOfColumn(col);
    cell.mealId = mealId;
    cell.workingId = ownCopyId_;
    cell.byDishCategory = MenuTypeStatus == kGroupByDishCategory;
    // A row per category has no single eater type for the whole column, so outputs are not opened
    // from that view; nor are they while no view is chosen.
    if (row == 2 && dishColumn && view != kPerCategoryView && view >= 0) {
        cell.eaterTypeId = viewData;
        CardContext = RecordCardContext{};
        CardContext.requirementCell = cell;
        RefKind = ref_mode::RequirementOutputs;
        RunMenuCommand(QStringLiteral("frmSD1"));
        // Rows 0 to 2 are headings and the last two hold no products: with ten rows, 3 to 7
        // qualify. An empty cell has no quantity to open.
        opened = true;
    } else if (row > 2 && row < rows - 2 && dishColumn && !grid_.Text(row, col).isEmpty()) {
        // The totals take type 0, a row per category takes the type of its row, and a single
        // category takes the type held by the view.
        cell.eaterTypeId = view == 0                  ? 0
                           : view == kPerCategoryView ? ids_.EaterTypeOfRow(row)
                                                      : viewData;
        // Only the totals view has a product in each row. In the other views the whole grid
        // belongs to the product selected in the list.
        if (view == 0) {
            cell.productId = ids_.ProductOfRow(row);
        } else if (const QTreeWidgetItem* item = list1_->currentItem()) {
            cell.productId = item->data(1, Qt::UserRole).toInt();
        }
        // The shared context is replaced as a whole, so that nothing from an earlier card remains
        // beside the new cell.
        CardContext = RecordCardContext{};
        CardContext.requirementCell = cell;
        RefKind = ref_mode::RequirementQuantities;
        RunMenuCommand(QStringLiteral("frmSD1"));
        opened = true;
    }
    // The card reports a change through the same shared flag as the replacement dialog.
    if (ProductReplaced) {
        Mark();
    }
    // Set before the refresh below, so that the product just edited can be selected again.
    focusProductId_ = cell.productId;
    if (opened) {
        Cm2_Click();
    }
}
