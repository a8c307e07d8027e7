/*
 * Carries out what the user orders in a store document's editor: OK, the row commands of the
 * toolbar, and printing. OK saves a changed header first, then goes one of three ways by document
 * kind and closes through CloseAfterOk. Adding rows needs a stored document, so SaveBeforeContinue
 * offers to save the header first. The row card gets its input through shared values set just
 * before it opens and answers through DialogConfirmed and CurrentRecordId. The flags
 * storedForRows_, normCopyPending_ and confirmed_ decide whether closing removes a document that
 * was stored only provisionally.
 */
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

#include "common/action_log.h"
#include "common/date_box.h"
#include "common/figure_text.h"
#include "common/journal_period.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "store/day_menu_ok.h"
#include "store/day_menu_order.h"
#include "store/document_ok.h"
#include "store/document_printout.h"
#include "store/document_row_deletion.h"
#include "store/frm_pfsch.h"
#include "store/row_card_handover.h"
#include "store/store_document_editor.h"

namespace {

const QString kParentsMenu = QStringLiteral("Меню для родителей");

}  // namespace

// --- OK ---

void frmPFSch::OkClicked() {
    // A date typed but not taken is a change, whether or not anything else changed.
    if (!RealDatesStand(this)) {
        return;
    }
    // A norm can need its header written although no field was touched, for instance while it is
    // still a copy, so the copy flags take part in the decision.
    const bool norm = layout_.kind == ref_mode::Norms;
    const bool modified =
        norm ? NormOkWritesHeader(hasUnsavedChanges_, copy_, normCopyPending_) : hasUnsavedChanges_;
    if (modified) {
        // CollectHeader passes this flag on as request.modified, so it is raised even when only
        // the copy state led here.
        hasUnsavedChanges_ = true;
        if (!SaveHeaderNow()) {
            return;
        }
        // From here on the document is kept: with these two flags down, neither
        // DropPendingNormCopy nor DropEmptyNewDocument will delete it on closing.
        normCopyPending_ = false;
        storedForRows_ = false;
    }
    if (norm) {
        CloseAfterOk();
    } else if (layout_.kind == ref_mode::DayMenus) {
        DayMenuOk();
    } else {
        DocumentOk();
    }
}

// Runs in the order choice, write, recalculation. A missing choice or a missing result of the
// write ends it early and leaves the editor open.
void frmPFSch::DocumentOk() {
    // The expense of a menu-requirement opens after its "Выполнить расход?" was answered Yes:
    // the same question is not asked again. Closing the window instead leaves it a draft.
    const std::optional<DocumentOkChoice> choice =
        executionChosen_ ? DocumentOkChoice::Execute : AskDocumentOk(layout_.kind);
    if (!choice) {
        return;
    }
    const std::optional<std::int32_t> dayMenuId =
        WriteDocumentOk(database_, layout_.kind, documentId_, *choice, DocumentDate());
    if (!dayMenuId) {
        return;
    }
    // The recalculation reads the expense's day menu there to leave it out; other documents
    // have none and leave the day menu in hand alone.
    if (*dayMenuId != 0) {
        RequirementDayMenuId = *dayMenuId;
    }
    // An executed document is recalculated once its window is gone, a draft before.
    if (*choice == DocumentOkChoice::Execute) {
        // The recalculation below still reads layout_ and documentId_ after this close, so the
        // object has to outlive close().
        CloseAfterOk();
    }
    RecalcAfterDocumentOk(database_, layout_.kind, documentId_, *choice, RequirementExpenseRunning,
                          ReferenceRecordSeams().RecalcBatchConsumption);
    if (*choice == DocumentOkChoice::Draft) {
        CloseAfterOk();
    }
}

// The total is stored before the choice is acted on because KeepListedTotal leaves an executed day
// menu alone; after the opening it would write nothing.
void frmPFSch::DayMenuOk() {
    const std::optional<DayMenuOkChoice> choice = AskDayMenuOk();
    if (!choice) {
        return;
    }
    // Opening wrote nothing: the day menu leaves with the total and price basis it shows.
    KeepListedTotal();
    if (*choice == DayMenuOkChoice::Draft) {
        if (DraftDayMenu(database_, documentId_)) {
            CloseAfterOk();
        }
        return;
    }
    // Taken out beforehand so that the requirement hangs on this editor's parent and its callback
    // needs nothing from the editor, which closeEditor may have closed by then.
    QWidget* owner = parentWidget();
    DayMenuOpenCalls calls;
    // The write-off is shown on top of this editor, so this callback, unlike openRequirement, must
    // run while the editor still exists.
    calls.showWriteOff = [this](std::int32_t writeOffId) {
        StoreDocumentRequest request;
        request.kind = ref_mode::WriteOffs;
        request.documentId = writeOffId;
        ShowStoreDocumentEditor(database_, request, this);
    };
    calls.closeEditor = [this] { CloseAfterOk(); };
    calls.openRequirement = [owner](std::int32_t dayMenuId) {
        return OpenDayMenuRequirement(owner, dayMenuId, 0);
    };
    OpenDayMenuFromEditor(database_, documentId_, DocumentDate(), calls);
}

void frmPFSch::CloseAfterOk() {
    // Its journal lists the document at the date OK gave it; an expense the program wrote and
    // the user only confirms was never saved from this window before.
    NoteSavedDocument(layout_.kind, DocumentDate());
    // Makes result() and closeEvent report acceptance even if no header was saved from this
    // window, and keeps DropEmptyNewDocument away from the document.
    confirmed_ = true;
    hasUnsavedChanges_ = false;
    // The opener learns the outcome from these shared values: -1 means confirmed, and the id tells
    // which record to select.
    DialogConfirmed = -1;
    CurrentRecordId = documentId_;
    if (inCloseEvent_) {
        // The close box's question ran OK: that close goes on.
        okClosed_ = true;
        return;
    }
    // Lets closeEvent pass without asking about unsaved changes again.
    closingAllowed_ = true;
    close();
}

// Called when the user answers No to saving: removes a norm copy that was stored but not yet
// confirmed by OK. If the deletion fails, the id and the flags stay as they were.
void frmPFSch::DropPendingNormCopy() {
    if (layout_.kind != ref_mode::Norms || !normCopyPending_ || documentId_ == 0) {
        return;
    }
    if (DeleteNormCopy(database_, documentId_)) {
        normCopyPending_ = false;
        documentId_ = 0;
        // closeEvent derives the dialog's result from this flag, so a dropped copy no longer
        // counts as saved.
        headerSaved_ = false;
    }
}

// Concerns a document whose header SaveBeforeContinue stored merely so that rows could be entered.
// Once OK has saved or confirmed it, the first test turns this into a no-op.
void frmPFSch::DropEmptyNewDocument() {
    if (!storedForRows_ || confirmed_ || documentId_ == 0) {
        return;
    }
    if (DeleteEmptyNewDocument(database_, layout_.kind, documentId_)) {
        documentId_ = 0;
        headerSaved_ = false;
        CurrentDocumentId = 0;
    }
}

// --- Toolbar and rows ---

bool frmPFSch::SaveBeforeContinue() {
    // An id alone is not enough: with documentId_ 15, copy_ true and headerSaved_ false the
    // question is still asked, because the copy has no header of its own yet.
    if (headerSaved_ || (documentId_ != 0 && !copy_)) {
        return true;
    }
    const QString what =
        layout_.kind == ref_mode::Norms ? QStringLiteral("норму") : QStringLiteral("документ");
    if (ui::MsgBox(QStringLiteral("Для продолжения необходимо сохранить ") + what +
                       QStringLiteral(". Сохранить?"),
                   ui::Icon::Question, ui::Buttons::OkCancel) != ui::Answer::Ok) {
        return false;
    }
    // Forces the write for a new document in which no field was changed.
    hasUnsavedChanges_ = true;
    if (!SaveHeaderNow()) {
        return false;
    }
    // Marks the document as provisional until OK saves it; closing before that may delete it
    // again.
    storedForRows_ = true;
    return true;
}

// An unknown key does nothing. The save question comes ahead of the branches, so a refusal stops
// every command, printing included.
void frmPFSch::Toolbar1_ButtonClick(const QString& key) {
    QAction* button = ToolAction(key);
    if (button == nullptr) {
        return;
    }
    LogAction(QStringLiteral("Кнопка тулбара ") + button->text() + QStringLiteral(" (") +
              windowTitle() + QStringLiteral(")"));
    if (!SaveBeforeContinue()) {
        return;
    }
    if (key == QStringLiteral("keyAdd")) {
        AddRow();
    } else if (key == QStringLiteral("keyEdit")) {
        EditRow();
    } else if (key == QStringLiteral("keyCopy")) {
        CopyRow();
    } else if (key == QStringLiteral("keyDel")) {
        DeleteSelectedRows();
    } else if (key == QStringLiteral("keyAllDay")) {
        DeleteAllRows();
    } else if (key == QStringLiteral("keyUp") || key == QStringLiteral("keyDown")) {
        // Both keys share one branch: keyDown passes true, keyUp passes false.
        MoveRow(key == QStringLiteral("keyDown"));
    } else if (key == QStringLiteral("keyPrint") && layout_.kind == ref_mode::DayMenus &&
               ui::MsgBox(QStringLiteral("Печатать меню в Excel?"), ui::Icon::Question,
                          ui::Buttons::YesNo) == ui::Answer::Yes) {
        // The parents' menu keeps the last choice of its calculation.
        PrintParentsMenu();
    }
}

// Checks for a stored document itself because the Insert key reaches it without passing the
// toolbar handler.
void frmPFSch::AddRow() {
    if (SaveBeforeContinue()) {
        OpenRowEditor(RecordCardAction::Add);
    }
}

void frmPFSch::EditRow() {
    if (list_->topLevelItemCount() > 0) {
        OpenRowEditor(RecordCardAction::Edit);
    }
}

void frmPFSch::CopyRow() {
    OpenRowEditor(RecordCardAction::Copy);
}

// Gives the texts by list column, including column 0, so positions match those of the list. The
// result is empty without a current row, and also when the current row is not selected, since Qt
// keeps the two states apart.
QStringList frmPFSch::SelectedRowTexts() const {
    QTreeWidgetItem* item = list_->currentItem();
    QStringList texts;
    if (item == nullptr || !item->isSelected()) {
        return texts;
    }
    for (int c = 0; c < list_->columnCount(); ++c) {
        texts << item->text(c);
    }
    return texts;
}

void frmPFSch::OpenRowEditor(RecordCardAction action) {
    // An open row card is closed first, so that the values published below are read by the card
    // opened here and not mixed with an earlier one.
    for (QWidget* window : LoadedWindows()) {
        if (window->inherits("frmSD1")) {
            window->close();
        }
    }
    const std::optional<RecordCardRequest> request = HandOverRowCard(
        database_, {layout_.kind, action, documentId_, DocumentDate(), SelectedRowTexts()});
    // Without a request the shared values are still untouched and no card opens.
    if (!request) {
        return;
    }
    // The card opens through its menu command, which reads what it edits from the hand-over
    // values.
    PublishRequest(*request);
    if (layout_.kind == ref_mode::DayMenus) {
        RowMenuTypeId = request->rowMenuTypeId;
        MenuTypeStatus = request->menuTypeStatus;
    }
    // Reset before the card opens, so that a -1 found afterwards comes from the card and not from
    // an earlier dialog.
    DialogConfirmed = 0;
    CardContext = request->context;
    RunMenuCommand(QStringLiteral("frmSD1"));
    // Both answers are copied at once, because they are shared variables that later steps could
    // overwrite before the row is selected.
    const bool confirmed = DialogConfirmed == -1;
    const std::int32_t saved = CurrentRecordId;
    RefKind = layout_.kind;
    CopyRowFlag = false;
    if (layout_.kind == ref_mode::Norms) {
        // The sum and the list are refreshed even if the card was cancelled; only the selection
        // below depends on confirmation.
        ShowNormSum(true);
    }
    ref();
    if (confirmed) {
        SelectRowWithId(saved);
    }
}

// Puts the sum of the norm's rows into the norm field. Row edits ask for the figure with 2 digits,
// deletions for the unrestricted one.
void frmPFSch::ShowNormSum(bool rounded) {
    const int field = layout_.FieldOfRole(HeaderRole::GroupNorm);
    auto* text = field >= 0 ? qobject_cast<QLineEdit*>(controls_[field]) : nullptr;
    if (text == nullptr) {
        return;
    }
    const jet::Value sum = LookupValue(
        database_, QStringLiteral("select sum(kol) as d from norms_point where id_norms=?"),
        {jet::Value(documentId_)}, QStringLiteral("d"));
    // SQL gives a null sum when there are no rows to add; the field then keeps its text.
    if (sum.isNull()) {
        return;
    }
    // setText marks the header modified when the sum differs from the stored norm.
    text->setText(rounded ? FigureText(sum.toDouble(), 2) : FigureText(sum.toDouble()));
}

// Works on the selected rows, not just the current one. No is the default button, so a stray Enter
// deletes nothing.
void frmPFSch::DeleteSelectedRows() {
    QList<QTreeWidgetItem*> selected;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (list_->topLevelItem(row)->isSelected()) {
            selected << list_->topLevelItem(row);
        }
    }
    if (ui::MsgBox(
            QStringLiteral("Удалить выделенн") +
                (selected.size() < 2 ? QStringLiteral("ую строку?") : QStringLiteral("ые строки?")),
            ui::Icon::Warning, ui::Buttons::YesNo, QString(),
            ui::DefaultButton::Second) != ui::Answer::Yes) {
        list_->setFocus();
        return;
    }
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetStatusText(QStringLiteral("Идет удаление строк..."));
    const int last = list_->columnCount() - 1;
    std::vector<DocumentListRow> rows;
    for (const QTreeWidgetItem* item : selected) {
        // The last two columns carry what identifies a row, passed with the last one first. Moving
        // columns in the layout therefore affects deletion.
        rows.push_back({item->text(last), item->text(last - 1)});
    }
    // Must be read before ref(), which destroys the list items.
    const int first = selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
    const RowDeletion deletion = DeleteDocumentRows(database_, layout_.kind, documentId_, rows);
    if (!deletion.deleted) {
        port.SetStatusText(QStringLiteral("Строка не удалена."));
        return;
    }
    if (deletion.count > 0) {
        if (layout_.kind == ref_mode::Norms) {
            ShowNormSum(false);
        }
        ref();
        // Selects the row that moved into the gap, or the new last one: deleting rows 3 to 5 of 6
        // (counted from 0) leaves 3 rows, and min(3, 2) gives row 2. An emptied list gives -1 and
        // selects nothing.
        const int shown = std::min(first, list_->topLevelItemCount() - 1);
        if (shown >= 0) {
            list_->clearSelection();
            list_->setCurrentItem(list_->topLevelItem(shown));
            list_->scrollToItem(list_->topLevelItem(shown));
        }
    }
    list_->setFocus();
    port.SetStatusText(QStringLiteral("Удалено строк: ") + QString::number(deletion.count));
}

void frmPFSch::DeleteAllRows() {
    if (documentId_ == 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("Удалить все строки?"), ui::Icon::Warning, ui::Buttons::YesNo,
                   QString(), ui::DefaultButton::Second) == ui::Answer::Yes) {
        DeleteAllDocumentRows(database_, layout_.kind, documentId_);
    }
    // The list is read again whatever the answer was.
    ref();
    list_->setFocus();
}

void frmPFSch::MoveRow(bool down) {
    if (layout_.kind != ref_mode::DayMenus) {
        return;
    }
    QTreeWidgetItem* current = list_->currentItem();
    if (current == nullptr || !current->isSelected()) {
        ui::MsgBox(QStringLiteral("Не выделена строка. Сначала выделите строку, которую нужно "
                                  "переместить."),
                   ui::Icon::Warning);
        return;
    }
    const int last = list_->columnCount() - 1;
    // One key per visible row, so a dish shown in several rows repeats its key and indexes here
    // equal list rows.
    std::vector<std::int32_t> keys;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        keys.push_back(list_->topLevelItem(row)->text(last).toInt());
    }
    // A dish shows one row per type of eaters; the selection keeps its place among them.
    const int selected = list_->indexOfTopLevelItem(current);
    // Counts the rows of the same dish above the selected one: with keys 7, 7, 7, 9 and row 2
    // selected, place becomes 2, and SelectRowWithId later picks the third row of the moved dish.
    int place = 0;
    while (selected - place > 0 && keys[selected - place - 1] == keys[selected]) {
        ++place;
    }
    std::optional<std::int32_t> moved;
    try {
        moved = MoveDayMenuRow(database_, keys, selected, down);
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Строка не перемещена: ") + error.description(),
                   ui::Icon::Warning);
        return;
    }
    // No id means nothing moved, so the list and its selection stay as they are.
    if (moved) {
        ref();
        SelectRowWithId(*moved, place);
    }
}

// --- Printing ---

void frmPFSch::PrintParentsMenu() {
    CurrentDocumentId = documentId_;
    RunMenuCommand(kParentsMenu);
}

void frmPFSch::bPrint_Click() {
    // The first call covers a document not stored yet, the second a stored one with edits.
    // Printing works from documentId_, so unsaved fields would be missing from the paper.
    if (!SaveBeforeContinue() || (hasUnsavedChanges_ && !SaveHeaderNow())) {
        return;
    }
    const StorePrintResult printed =
        PrintStoreDocument(database_, layout_.kind, documentId_, ui::CurrentPresenter());
    switch (printed.outcome) {
        case StorePrintOutcome::ParentsMenuWithCalculation:
            // Set before the command runs, for it takes no arguments. The toolbar's print button
            // skips this and so reuses the previous value.
            MenuPrintWithoutCalculation = 0;
            PrintParentsMenu();
            break;
        case StorePrintOutcome::ParentsMenuWithoutCalculation:
            MenuPrintWithoutCalculation = -1;
            PrintParentsMenu();
            break;
        default:
            break;
    }
}
