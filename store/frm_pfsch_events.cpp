/*
 * Keeps the editor's screen and its state in step: it lists and totals the rows, moves header
 * fields to and from a save request, tracks changes, and handles keys and closing. ListRows is the
 * centre of the list side; it fills the list, remembers the total and stores it if allowed. On the
 * header side CollectHeader builds the request, SaveHeader writes it and ShowSavedHeader makes the
 * saved values the new reference for FieldChanged. The vectors controls_, tags_, layout_.header
 * and request.fields share one index, so their order must agree. Closing ends in closeEvent, which
 * settles unsaved changes before it reports the result.
 */
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>
#include <algorithm>

#include "common/combo_box_helpers.h"
#include "common/date_box.h"
#include "common/journal_period.h"
#include "common/list_column_layout.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/save_changes_question.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/unpriced_note.h"
#include "platform/settings/settings.h"
#include "store/document_totals.h"
#include "store/frm_pfsch.h"

namespace {

const QString kDayMenuHint = QStringLiteral(
    "Меню на день создано. Вам необходимо ввести количество порций по каждому типу "
    "довольствующихся, для этого дважды щелкните по строке с наименованием блюда и заполните "
    "количество. Показывать это сообщение в дальнейшем?");

// A field without a tag counts as 0, so a combo at its first item or an unchecked box is then
// taken as unchanged.
int TagNumber(const std::optional<QString>& tag) {
    return tag ? static_cast<int>(jet::Val(*tag)) : 0;
}

}  // namespace

// A document confirmed by OK counts as saved even if its header was not written here; closeEvent
// uses the same condition.
StoreDocumentResult frmPFSch::result() const {
    return {loaded_, headerSaved_ || confirmed_, documentId_};
}

// Out-of-range indexes, negative ones included, give nullptr, so a caller may pass a "no field"
// index and test the result.
QWidget* frmPFSch::FieldControl(int i) const {
    return i >= 0 && i < static_cast<int>(controls_.size()) ? controls_[i] : nullptr;
}

QLabel* frmPFSch::FieldLabel(int i) const {
    return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[i] : nullptr;
}

// --- The rows list and the total ---

void frmPFSch::ref() {
    ListRows(KeepTotal::Yes);
}

// Reads the rows, fills the list, then settles the total and the notes. KeepTotal decides whether
// the new total is also written to the database or merely shown.
void frmPFSch::ListRows(KeepTotal keep) {
    const bool dayMenu = layout_.kind == ref_mode::DayMenus;
    const CostBasis basis = ChosenCostBasis();
    // Rows are costed as of today, except in a day menu with the box checked, which uses the
    // document's own date.
    RowsRequest request{
        documentId_, basis,
        dayMenu && updateSumma_->isChecked() ? DocumentDate() : QDate::currentDate()};
    DocumentRows rows;
    try {
        rows = ListDocumentRows(database_, layout_, request, StoredRoundingDigits());
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        // Old rows are removed on failure, so the list never shows rows that could not be
        // confirmed by this read.
        list_->clear();
        unpricedNote_->hide();
        ui::MsgBox(QStringLiteral("Не удалось прочитать строки документа: ") + error.description(),
                   ui::Icon::Warning);
        return;
    }
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& cells : rows.rows) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < cells.size(); ++c) {
            // Cells start at column 1 and column 0 stays empty: three cells fill columns 1 to 3.
            // Code that counts from the last column relies on the final cells being the keys.
            item->setText(c + 1, cells[c]);
            item->setTextAlignment(c + 1, Qt::Alignment(list_->headerItem()->textAlignment(c + 1)));
        }
        items << item;
    }
    list_->addTopLevelItems(items);
    // The columns follow their longest values.
    resizeEvent(nullptr);
    if (!rows.costFailure.isEmpty()) {
        ui::MsgBox(rows.costFailure, ui::Icon::Warning);
    }
    // A failed costing leaves no total, which stops KeepListedTotal from storing an incomplete
    // sum.
    listedTotal_ = rows.costFailure.isEmpty() ? std::optional<double>(rows.total) : std::nullopt;
    if (keep == KeepTotal::Yes) {
        KeepListedTotal();
    }
    // An executed day menu shows the total it was executed with; the note tells when its rows,
    // listed by today's cards and prices, come to another.
    std::optional<double> keptTotal;
    if (dayMenu && documentId_ > 0) {
        // If this read fails the error is logged and keptTotal stays empty, so the label falls
        // back to the total just listed.
        SkipAndLogErrors([&] { keptTotal = ExecutedDayMenuTotal(database_, documentId_); });
    }
    summa_->setText(TotalLabel(keptTotal.value_or(rows.total), currency_,
                               dayMenu && basis == CostBasis::LastReceipt));
    QStringList notes;
    if (!rows.unpriced.isEmpty()) {
        notes << UnpricedNote(rows.unpriced);
    }
    // The comparison needs both figures; after a failed costing there is nothing to set against
    // the executed total.
    if (keptTotal && listedTotal_) {
        if (const QString note = ExecutedTotalNote(*keptTotal, *listedTotal_); !note.isEmpty()) {
            notes << note;
        }
    }
    unpricedNote_->setText(notes.join(QLatin1Char('\n')));
    unpricedNote_->setVisible(!notes.isEmpty());
}

// Does nothing before the document has an id or while no valid total is known. Errors are logged
// and skipped, so a failed write does not interrupt the listing or OK.
void frmPFSch::KeepListedTotal() {
    if (documentId_ <= 0 || !listedTotal_) {
        return;
    }
    SkipAndLogErrors([&] {
        if (layout_.kind != ref_mode::DayMenus) {
            // An executed day menu must keep the total it was executed with, so the listed one is
            // stored only while it is not executed. The price basis goes with it, as its position
            // in the combo.
            StoreDocumentTotal(database_, layout_, documentId_, *listedTotal_);
        } else if (!DayMenuExecuted(database_, documentId_)) {
            StoreDayMenuTotal(database_, documentId_, *listedTotal_, ChosenCostBasisPosition());
        }
    });
}

// The meaning of a combo position depends on the VestSkl switch, so a position must be turned into
// a basis through here; one without a basis falls back to plan product prices.
CostBasis frmPFSch::ChosenCostBasis() const {
    return CostBasisAt(ChosenCostBasisPosition(), InfSwitch(database_, QStringLiteral("VestSkl")))
        .value_or(CostBasis::PlanProductPrices);
}

int frmPFSch::ChosenCostBasisPosition() const {
    // Qt reports -1 when nothing is selected; that is treated as the first position.
    return std::max(0, cms_->currentIndex());
}

// The layout depends on the chosen basis, so it is rebuilt first, then the columns, and only then
// the rows that go into them. The header controls are not rebuilt, so the new layout must keep the
// header fields in the same order.
void frmPFSch::CostBasisChosen() {
    layout_ = DocumentLayout(layout_.kind, {currency_, menuTypeStatus_, cms_->currentText()});
    LayOutColumns();
    ref();
}

// Finds the row by the id in the last column. With ids 7, 7, 9, id 7 and place 1 select row 1, and
// a larger place stops there too. An id not in the list leaves the selection alone.
void frmPFSch::SelectRowWithId(std::int32_t id, int place) {
    const int last = list_->columnCount() - 1;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (CellNumber(list_->topLevelItem(row)->text(last)) == id) {
            // The row at `place` in the block of rows of the id, or its last row.
            while (place > 0 && row + 1 < list_->topLevelItemCount() &&
                   CellNumber(list_->topLevelItem(row + 1)->text(last)) == id) {
                ++row;
                --place;
            }
            QTreeWidgetItem* item = list_->topLevelItem(row);
            list_->clearSelection();
            list_->setCurrentItem(item);
            item->setSelected(true);
            list_->scrollToItem(item);
            return;
        }
    }
}

void frmPFSch::resizeEvent(QResizeEvent* event) {
    // ListRows calls this with a null event just to refit the columns; the base class must not
    // receive that.
    if (event != nullptr) {
        QDialog::resizeEvent(event);
    }
    // A resize can arrive before the list has been created.
    if (list_ == nullptr) {
        return;
    }
    // The room inside the list's frame, beside its vertical scroll bar.
    const int room =
        list_->width() - 2 * list_->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Column widths are kept in twips, 1440 to the inch: at 96 DPI a pixel is 15 twips, so a room
    // of 600 pixels becomes 9000.
    FitListColumnWidths(list_, ColumnLayout(), PixelsToTwips(room, logicalDpiX()));
}

ListColumnLayout frmPFSch::ColumnLayout() const {
    ListColumnLayout columns;
    for (const RowColumn& column : layout_.columns) {
        ListColumn shown;
        shown.caption = column.caption;
        shown.divisor = column.divisor;
        shown.minTwips = column.minWidth;
        // Converts by number, so the two alignment enumerations must keep the same values.
        shown.alignment = static_cast<ListColumnAlignment>(column.align);
        shown.field = column.field;
        columns.push_back(shown);
    }
    return columns;
}

// --- The header ---

QDate frmPFSch::DocumentDate() const {
    // A layout without a date field gives today's date, so callers get a usable date for every
    // kind.
    const int i = layout_.FieldOfRole(HeaderRole::Date);
    auto* date = i >= 0 ? qobject_cast<QDateEdit*>(controls_[i]) : nullptr;
    return date != nullptr ? date->date() : QDate::currentDate();
}

// In an editable combo the text can differ from the current item. For required fields such text is
// matched to an item before saving, because CollectHeader takes the id from the current index.
void frmPFSch::SelectTypedItems() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto* combo = qobject_cast<QComboBox*>(controls_[i]);
        if (combo == nullptr || layout_.header[i].required == 0) {
            continue;
        }
        if (combo->currentIndex() < 0 ||
            combo->itemText(combo->currentIndex()) != combo->currentText()) {
            ComboSelectByText(combo, 0);
        }
    }
}

// Adds one value per control, even for a control type not handled below, so that request.fields[i]
// belongs to controls_[i]; ShowProposedNumber and ShowSavedHeader rely on it.
HeaderSaveRequest frmPFSch::CollectHeader() const {
    HeaderSaveRequest request;
    request.documentId = documentId_;
    request.copy = copy_;
    request.copySourceId = copySourceId_;
    request.autoExpense = autoExpense_;
    request.modified = hasUnsavedChanges_;
    request.dayMenuTypeId = dayMenuTypeId_;
    request.comment = comment_->text();
    for (QWidget* control : controls_) {
        HeaderFieldValue value;
        if (auto* text = qobject_cast<QLineEdit*>(control)) {
            value.text = text->text();
        } else if (qobject_cast<QPlainTextEdit*>(control) != nullptr) {
            // The list of days is taken from planDayList_, not from the text in the box.
            value.text = planDayList_;
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            value.text = combo->currentText();
            // Without a current item the text goes alone and choiceId keeps its default.
            if (combo->currentIndex() >= 0) {
                value.choiceId = combo->currentData().toInt();
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            value.checked = check->isChecked();
        } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
            value.date = date->date();
        } else if (auto* time = qobject_cast<QTimeEdit*>(control)) {
            value.time = time->time();
        }
        request.fields.push_back(value);
    }
    const int group = layout_.FieldOfRole(HeaderRole::ProductGroup);
    if (auto* combo = group >= 0 ? qobject_cast<QComboBox*>(controls_[group]) : nullptr) {
        // A typed name selects nothing, even while the combo keeps its last item current.
        request.norm.groupSelected = combo->currentIndex() >= 0 &&
                                     combo->itemText(combo->currentIndex()) == combo->currentText();
        for (int i = 0; i < combo->count(); ++i) {
            request.norm.groupNames << combo->itemText(i);
        }
        // A copy is passed as 0, since it has no stored record of its own yet.
        request.norm.currentDocumentId = copy_ ? 0 : documentId_;
        request.norm.copyPending = normCopyPending_;
    }
    return request;
}

// Brings the group combo and the norm field in line with what the save worked out. Callers run it
// before testing the outcome, so these steps show even when the save was refused.
void frmPFSch::ShowNormSteps(const HeaderSaveResult& saved) {
    if (!saved.norm) {
        return;
    }
    // The casts and indexes are unchecked: a result with a norm part requires a layout that has
    // both the group and the norm field.
    auto* combo = static_cast<QComboBox*>(controls_[layout_.FieldOfRole(HeaderRole::ProductGroup)]);
    const QStringList& names = saved.norm->groupNames;
    // One more name than items means a group was added in front. With 3 items and 4 names, the
    // first is inserted at 0, the old items shift by one, and the loop rewrites the texts. The new
    // item has no id attached.
    if (names.size() > combo->count()) {
        combo->insertItem(0, names.front());
    }
    for (int i = 0; i < names.size() && i < combo->count(); ++i) {
        combo->setItemText(i, names[i]);
    }
    if (saved.norm->selectedGroup >= 0) {
        combo->setCurrentIndex(saved.norm->selectedGroup);
    }
    static_cast<QLineEdit*>(controls_[layout_.FieldOfRole(HeaderRole::GroupNorm)])
        ->setText(saved.norm->normText);
    // This close still passes through closeEvent, which asks if changes are unsaved.
    if (saved.closeEditor) {
        close();
    }
}

// Saves the header as part of a transaction that the caller holds. The form's id and saved flags
// are left alone and the request is kept in pendingSave_, so the window does not show as saved
// what could still be rolled back.
std::optional<std::int32_t> frmPFSch::StoreHeaderInOpenTransaction() {
    SelectTypedItems();
    HeaderSaveRequest request = CollectHeader();
    // The write is wanted here even if the user changed nothing.
    request.modified = true;
    const HeaderSaveResult saved = SaveHeader(database_, layout_, request);
    ShowProposedNumber(request);
    ShowNormSteps(saved);
    if (saved.outcome != HeaderSaveOutcome::Saved) {
        return std::nullopt;
    }
    pendingSave_ = request;
    return saved.documentId;
}

void frmPFSch::ShowProposedNumber(const HeaderSaveRequest& request) {
    // A norm has no number.
    const int number = layout_.FieldOfRole(HeaderRole::Number);
    if (number >= 0) {
        static_cast<QLineEdit*>(controls_[number])->setText(request.fields[number].text);
    }
}

// Saves the header on its own and sets DialogConfirmed to -1 on success, leaving 0 on each early
// return. OK, the row commands and printing depend on the returned bool.
bool frmPFSch::SaveHeaderNow() {
    DialogConfirmed = 0;
    if (!RealDatesStand(this)) {
        return false;
    }
    SelectTypedItems();
    HeaderSaveRequest request = CollectHeader();
    const HeaderSaveResult saved = SaveHeader(database_, layout_, request);
    ShowProposedNumber(request);
    ShowNormSteps(saved);
    // stored() is a wider test than the outcome Saved: a result can pass here and still skip
    // ShowSavedHeader, in which case the form's id and flags do not change.
    if (!saved.stored()) {
        if (QWidget* control = FieldControl(saved.focusField)) {
            control->setFocus();
        }
        return false;
    }
    if (saved.outcome == HeaderSaveOutcome::Saved) {
        ShowSavedHeader(request, saved.documentId);
    }
    DialogConfirmed = -1;
    return true;
}

// Turns the form into the editor of a stored document: the copy state ends, and the present values
// become the tags that later edits are compared with. Without new tags, FieldChanged would measure
// against the values from before the save.
void frmPFSch::ShowSavedHeader(const HeaderSaveRequest& request, std::int32_t id) {
    documentId_ = id;
    copy_ = false;
    copySourceId_ = 0;
    hasUnsavedChanges_ = false;
    starred_ = false;
    headerSaved_ = true;
    CurrentDocumentId = id;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        QWidget* control = controls_[i];
        if (auto* text = qobject_cast<QLineEdit*>(control)) {
            text->setText(request.fields[i].text);
            // The tag is read back from the box, so it equals what FieldChanged will compare.
            tags_[i] = text->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            tags_[i] = QString::number(combo->currentIndex());
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            tags_[i] = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
            tags_[i] = picker->text();
        }
    }
    commentTag_ = comment_->text();
    NoteSavedDocument(layout_.kind, DocumentDate());
    ShowTitle();
}

void frmPFSch::MarkModified() {
    // Both flags are tested because OK and SaveBeforeContinue raise hasUnsavedChanges_ without
    // touching the title; an edit after that must still mark it.
    if (starred_ && hasUnsavedChanges_) {
        return;
    }
    starred_ = true;
    hasUnsavedChanges_ = true;
    ShowTitle();
}

// Compares the field with its tag: the text of a line, the index of a combo, 0 or 1 for a check
// box. Other controls, dates among them, are not judged here. Typing the old value back does not
// take the mark away.
void frmPFSch::FieldChanged(int i) {
    // Filling the form also fires change signals, which are not edits by the user.
    if (formLoading_) {
        return;
    }
    QWidget* control = controls_[i];
    bool changed = false;
    if (auto* text = qobject_cast<QLineEdit*>(control)) {
        changed = text->text() != tags_[i].value_or(QString());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        changed = TagNumber(tags_[i]) != combo->currentIndex();
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        changed = TagNumber(tags_[i]) != (check->isChecked() ? 1 : 0);
    }
    if (changed) {
        MarkModified();
    }
}

void frmPFSch::FocusNextField(int i) {
    const int next = i + 1;
    // After the last field the focus goes to the OK button.
    if (next >= static_cast<int>(controls_.size())) {
        ok_->setFocus();
    } else {
        controls_[next]->setFocus();
    }
}

// --- Activation, keys and the rows list ---

void frmPFSch::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The same event type also reports losing activation, which is ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
    }
}

void frmPFSch::Form_Activate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), true);
    if (layout_.kind == ref_mode::DayMenus && !hintShown_) {
        const QString shown = settings::ReadSettingText(
            settings::kUserSection, QStringLiteral("vopr"), QStringLiteral("1"));
        if (shown == QStringLiteral("1")) {
            // Set before the question opens: closing that message box activates this window again,
            // and the hint would otherwise come back at once.
            hintShown_ = true;
            const bool again =
                ui::MsgBox(kDayMenuHint, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
            // Answering No stores "0", which keeps the hint from appearing in later windows as
            // well.
            settings::WriteSetting(settings::kUserSection, QStringLiteral("vopr"),
                                   again ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    // The starting focus is set on the first activation only, so returning from another window
    // leaves the user where they were. A new document starts at its date, an existing one at its
    // rows.
    if (!activated_) {
        activated_ = true;
        const int date = layout_.FieldOfRole(HeaderRole::Date);
        if (documentId_ != 0 || date < 0) {
            list_->setFocus();
        } else {
            controls_[date]->setFocus();
        }
    }
}

bool frmPFSch::RowsMayChange() const {
    // The visibility of the delete button serves as the permission for changing rows by key, so
    // hiding it also disables Enter, F9 and Delete in the list.
    QAction* del = ToolAction(QStringLiteral("keyDel"));
    return del != nullptr && del->isVisible();
}

// Handles keys by priority: Ctrl+Enter as OK, then the list's own keys, then Enter as a step to
// the next field. Returning true consumes the event.
bool frmPFSch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == list_->viewport()) {
        RowsDoubleClicked();
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The Enter key of the numeric pad carries the keypad modifier; removing it lets both Enter
    // keys act alike.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const auto field = std::find(controls_.begin(), controls_.end(), watched);
    if (enter && modifiers == Qt::ControlModifier && watched != comment_) {
        if (field != controls_.end()) {
            if (auto* combo = qobject_cast<QComboBox*>(*field)) {
                // Typed text is matched to an item first, since the combo has not lost focus when
                // OK runs.
                ComboSelectByText(combo, 0);
            }
        }
        OkClicked();
        return true;
    }
    if (watched == list_) {
        if (modifiers != Qt::NoModifier) {
            return false;
        }
        // Insert stands before the permission test, so it does not depend on the delete button.
        if (key->key() == Qt::Key_Insert) {
            AddRow();
            return true;
        }
        if (!RowsMayChange()) {
            return false;
        }
        if (enter) {
            EditRow();
        } else if (key->key() == Qt::Key_F9) {
            CopyRow();
        } else if (key->key() == Qt::Key_Delete) {
            DeleteSelectedRows();
        } else {
            return false;
        }
        return true;
    }
    // A multi-line box keeps Enter for its own line breaks.
    if (field == controls_.end() || !enter || modifiers != Qt::NoModifier ||
        qobject_cast<QPlainTextEdit*>(*field) != nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    if (auto* combo = qobject_cast<QComboBox*>(*field)) {
        ComboSelectByText(combo, 0);
    }
    FocusNextField(static_cast<int>(field - controls_.begin()));
    return true;
}

void frmPFSch::RowsDoubleClicked() {
    if (!SaveBeforeContinue()) {
        return;
    }
    // An empty list has no row to edit, so the double click adds one.
    if (list_->topLevelItemCount() > 0) {
        EditRow();
    } else {
        AddRow();
    }
}

// --- Closing ---

void frmPFSch::AskSaveChanges() {
    if (hasUnsavedChanges_) {
        switch (AskToSaveChanges()) {
            case ui::Answer::Yes:
                // OK closes the window when it goes through.
                OkClicked();
                return;
            case ui::Answer::No:
                // Lowered so that the close() below does not ask a second time.
                hasUnsavedChanges_ = false;
                DropPendingNormCopy();
                break;
            // Cancelling returns without closing, and the changes stay pending.
            default:
                return;
        }
    }
    closingAllowed_ = true;
    close();
}

// Esc arrives here. The base reject() is not called, so that leaving passes through close() and
// the clean-up in closeEvent.
void frmPFSch::reject() {
    AskSaveChanges();
}

// Covers the close box as well as close() from code. closingAllowed_ tells that the question has
// been settled already.
void frmPFSch::closeEvent(QCloseEvent* event) {
    if (!closingAllowed_ && hasUnsavedChanges_) {
        switch (AskToSaveChanges()) {
            case ui::Answer::Yes:
                // The window closes only once OK went through.
                inCloseEvent_ = true;
                // While inCloseEvent_ is set, CloseAfterOk does not call close() again but reports
                // through okClosed_. If OK stops early the flag stays false and the window remains
                // open.
                okClosed_ = false;
                OkClicked();
                inCloseEvent_ = false;
                if (!okClosed_) {
                    event->ignore();
                    return;
                }
                break;
            case ui::Answer::No:
                hasUnsavedChanges_ = false;
                DropPendingNormCopy();
                break;
            default:
                event->ignore();
                return;
        }
    }
    // The permission holds for one close; a later showing of the same window must ask again.
    closingAllowed_ = false;
    // Has to come before done(): it can lower headerSaved_, and an abandoned empty document must
    // then end as rejected.
    DropEmptyNewDocument();
    event->accept();
    QDialog::done(headerSaved_ || confirmed_ ? QDialog::Accepted : QDialog::Rejected);
}
