/*
 * Runs a card as a loop between a loaded state and the controls that show it: an event reaches a
 * field handler, the handler changes the state, and Refresh copies the state back into the
 * controls. The rows are built only after the load has succeeded. The event filter decides when a
 * row counts as left, moves on at Enter and keeps input away from locked lists. Saving, cancelling
 * and closing share closing_, which tells the close paths that the question of unsaved changes is
 * settled. Controls, labels and shown items are vectors indexed by the field number of the state.
 */
#include "recordcard/record_card_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/date_box.h"
#include "common/key_press.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/save_changes_question.h"
#include "common/shared_state.h"
#include "common/window_title.h"
#include "recordcard/card_editing.h"
#include "recordcard/card_loading.h"
#include "recordcard/card_numbers.h"
#include "recordcard/card_values.h"
#include "recordcard/record_card.h"

namespace {

// Order counts as well as text and id, because the state picks an item by its index.
bool SameItems(const std::vector<ChoiceListItem>& a, const std::vector<ChoiceListItem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].text != b[k].text || a[k].id != b[k].id) {
            return false;
        }
    }
    return true;
}

// Keys a locked list lets through: moving on and closing. Every other key could choose an
// item (arrows, page keys, F4 and Alt+Down open the list) and is swallowed.
bool PassesLockedList(const QKeyEvent* key) {
    // Modifier keys pass only on their own: Alt+Down arrives with the key Down and is swallowed.
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            return true;
        default:
            return false;
    }
}

// A locked box looks locked: with the window's background it does not invite typing that it
// would ignore. Its text can still be selected and copied.
void ShowLocked(QWidget* box, bool locked) {
    // Only the Base brush of the box's own palette changes. Both brushes come from the
    // application's palette for this kind of widget, so unlocking brings back the normal
    // background even after the box's own palette was altered.
    QPalette palette = box->palette();
    const QPalette normal = QApplication::palette(box);
    palette.setBrush(QPalette::Base,
                     locked ? normal.brush(QPalette::Window) : normal.brush(QPalette::Base));
    box->setPalette(palette);
}

}  // namespace

frmSD1::frmSD1(jet::Database& database, QWidget* parent)
    : frmSD1(database, RequestFromHandOvers(), parent) {}

frmSD1::frmSD1(jet::Database& database, const RecordCardRequest& request, QWidget* parent)
    : QDialog(parent), database_(database) {
    setObjectName(QStringLiteral("frmSD1"));
    PublishRequest(request);
    loaded_ = LoadRecordCard(database_, state_, request) == LoadOutcome::Loaded;
    // Without a row there are no controls: ok_ stays null and FieldControl gives null for every
    // index, so an opener has to ask loaded() before it uses the card.
    if (!loaded_) {
        return;
    }
    BuildRows();
    Refresh();
}

void frmSD1::Refresh(int typedField) {
    // The windows opened from the card, and after it, see the grouping of the type of menu the
    // card follows.
    MenuTypeStatus = state_.menuTypeStatus;
    // Disabling the focused control makes it lose the focus. While this flag is set the event
    // filter ignores lost focus, so a refresh does not start a row's leave handling, which would
    // refresh again.
    refreshing_ = true;
    for (int i = 0; i < state_.fieldCount(); ++i) {
        if (i == typedField) {
            continue;  // the text being typed and completed stays as the user sees it
        }
        const CardField& field = state_.fields[static_cast<std::size_t>(i)];
        if (QLabel* label = labels_[static_cast<std::size_t>(i)]) {
            label->setText(field.label.isEmpty() ? field.row.caption : field.label);
        }
        QWidget* control = controls_[static_cast<std::size_t>(i)];
        if (control == nullptr) {
            continue;
        }
        control->setEnabled(field.enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setReadOnly(field.readOnly);
            ShowLocked(edit, field.readOnly);
            // Text is written only when it differs, because setText moves the cursor to the end
            // and drops the selection.
            if (edit->text() != field.text) {
                edit->setText(field.text);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            auto& shown = shownItems_[static_cast<std::size_t>(i)];
            // The comparison is with the copy kept from the last fill. Refilling comes before the
            // index and the text are set, since clear() loses both.
            if (!SameItems(shown, field.items)) {
                combo->clear();
                for (const ChoiceListItem& item : field.items) {
                    combo->addItem(item.text, item.id);
                }
                shown = field.items;
            }
            // Adding items to an empty box can select the first one, so the index is set
            // afterwards, -1 for no choice included.
            if (combo->currentIndex() != field.listIndex) {
                combo->setCurrentIndex(field.listIndex);
            }
            // The text comes after the index, because choosing an index overwrites it. An editable
            // box may hold text that matches no item; on a box that is not editable setEditText
            // does nothing.
            if (combo->currentText() != field.text) {
                combo->setEditText(field.text);
            }
            // Only an editable box has a line edit. In the others the lock rests on the event
            // filter, which swallows the keys, clicks and wheel.
            if (combo->lineEdit() != nullptr) {
                combo->lineEdit()->setReadOnly(field.readOnly);
            }
        } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
            box->setChecked(field.checked);
        } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control)) {
            // A date typed that is no date stays in its box until the user mends it.
            const auto* box = qobject_cast<DateBox*>(control);
            // An invalid date in the state writes nothing either, so the box goes on showing what
            // it had.
            if (field.dateTime.isValid() && (box == nullptr || !box->holdsImpossibleDate())) {
                dateTime->setDateTime(field.dateTime);
            }
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
            text->setReadOnly(field.readOnly);
            ShowLocked(text, field.readOnly);
            if (text->toPlainText() != field.text) {
                text->setPlainText(field.text);
            }
        }
    }
    ShowTitle();
    refreshing_ = false;
}

void frmSD1::ShowTitle() {
    // The title goes first: Qt shows the modified mark only where the title holds its [*]
    // placeholder.
    setWindowTitle(TitleWithModifiedMark(state_.title));
    setWindowModified(ShowsUnsavedMark(state_));
}

bool frmSD1::IsLockedList(int i) const {
    // Callers pass the result of FieldOf unchecked, -1 included, so the row is tested before it is
    // used as an index.
    if (!state_.has(i)) {
        return false;
    }
    const CardField& field = state_.fields[static_cast<std::size_t>(i)];
    return field.readOnly &&
           (field.row.kind == ControlKind::List || field.row.kind == ControlKind::TextList);
}

QWidget* frmSD1::FieldControl(int i) const {
    return i >= 0 && i < static_cast<int>(controls_.size()) ? controls_[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

QLabel* frmSD1::FieldLabel(int i) const {
    return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

// Editable lists and date boxes take keys and focus through an inner child, so a descendant counts
// as its field. An object that belongs to no row gives -1.
int frmSD1::FieldOf(QObject* object) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        QWidget* control = controls_[i];
        if (control != nullptr &&
            (object == control || control->isAncestorOf(qobject_cast<QWidget*>(object)))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// With rows 0 to 4 and a heading in row 3, Enter in row 2 goes to row 4, and Enter in row 4 goes
// to OK. One heading is stepped over; a target that is disabled or has no control leaves the focus
// where it is.
void frmSD1::FocusNextField(int i) {
    const int last = state_.fieldCount() - 1;
    int n = i + 1;
    if (n > last) {
        ok_->setFocus();
        return;
    }
    const auto noControl = [this](int k) {
        const ControlKind kind = state_.fields[static_cast<std::size_t>(k)].row.kind;
        return kind == ControlKind::Heading;
    };
    if (noControl(n)) {
        ++n;
        if (n > last) {
            ok_->setFocus();
            return;
        }
    }
    QWidget* control = FieldControl(n);
    if (control != nullptr && control->isEnabled()) {
        control->setFocus();
    }
}

// True lets the caller go on, and a row the state does not have counts as left. Only a text row
// can refuse: the state is shown first, then the box gets the focus back with its text selected,
// because setting the text later would drop the selection.
bool frmSD1::LeaveRow(int i) {
    if (!state_.has(i)) {
        return true;
    }
    switch (state_.fields[static_cast<std::size_t>(i)].row.kind) {
        case ControlKind::Text: {
            if (OnTextLeft(database_, state_, i) == LeaveResult::Refused) {
                Refresh();
                if (auto* edit = qobject_cast<QLineEdit*>(FieldControl(i))) {
                    edit->setFocus();
                    edit->selectAll();
                }
                return false;
            }
            break;
        }
        case ControlKind::List:
            OnListEvent(database_, state_, i, ListEvent::LostFocus);
            break;
        case ControlKind::Date:
            OnDateLeft(database_, state_, i);
            break;
        default:
            break;
    }
    Refresh();
    return true;
}

// A click on OK has already moved the focus to the button, so the row comes from pendingLeave_;
// with Ctrl+Enter the row itself still has the focus. The pending row is cleared before its
// handling runs, so it is handled once.
bool frmSD1::LeaveFocusedRow() {
    int i = FieldOf(focusWidget());
    if (i < 0) {
        i = pendingLeave_;
    }
    pendingLeave_ = -1;
    return i < 0 || LeaveRow(i);
}

void frmSD1::Ok_Click() {
    // If the date check says no, the leave handling is not reached and a pending row stays pending
    // for the next try. Either refusal ends the click before the saver runs.
    if (!RealDatesStand(this) || !LeaveFocusedRow()) {
        return;
    }
    const SaveOutcome outcome = CurrentRecordCardSaver()(database_, state_);
    // The saver works on the state, so the controls are updated before the focus and selection are
    // placed.
    Refresh();
    switch (outcome.result) {
        case SaveResult::Hidden:
            // Set before hiding; showEvent clears it when the same card is shown again.
            closing_ = true;
            hide();
            break;
        case SaveResult::Closed:
            closing_ = true;
            accept();
            break;
        case SaveResult::Stopped:
            if (outcome.focus) {
                QWidget* control = FieldControl(outcome.focus->field);
                if (control != nullptr) {
                    control->setFocus();
                    if (auto* edit = qobject_cast<QLineEdit*>(control);
                        edit && outcome.focus->selectText) {
                        edit->selectAll();
                    }
                }
            }
            break;
    }
}

void frmSD1::Cancel_Click() {
    if (!HasUnsavedChanges(state_)) {
        closing_ = true;
        // The base version is called by name, because the override does nothing once closing_ is
        // set.
        QDialog::reject();
        return;
    }
    switch (AskToSaveChanges()) {
        case ui::Answer::Yes:
            // The card closes only after a save that went through.
            Ok_Click();
            break;
        case ui::Answer::No:
            state_.isModified = false;
            closing_ = true;
            QDialog::reject();
            break;
        // Any other answer keeps the card open with its changes. closing_ stays false, which makes
        // closeEvent ignore the event.
        default:
            break;
    }
}

void frmSD1::reject() {
    if (!closing_) {
        Cancel_Click();
    }
}

void frmSD1::closeEvent(QCloseEvent* event) {
    // A close already decided passes without a second question.
    if (closing_) {
        event->accept();
        return;
    }
    Cancel_Click();
    if (closing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void frmSD1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A card that was hidden and is shown again must be able to close anew; with the flag still
    // set, reject() would do nothing.
    closing_ = false;
    if (state_.mode == ref_mode::Search) {
        state_.isModified = false;
    }
    // The rest runs on the first show only, so a later show does not move the focus back to the
    // first field.
    if (activated_) {
        return;
    }
    activated_ = true;
    if (state_.mode == ref_mode::RequirementQuantities &&
        state_.request.context.requirementCell.eaterTypeId == 0) {
        ComputeReqEaterShares(database_, state_);
    }
    if (const auto first = FirstFocusField(state_)) {
        if (QWidget* control = FieldControl(*first)) {
            control->setFocus();
        }
    }
}

// The order of the key tests matters: Ctrl+Enter saves from any watched control, and Enter is
// dealt with before the lock test, so it also moves on from a locked list. Returning true ends the
// event; the rest goes on to the control.
bool frmSD1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int i = FieldOf(watched);
        if (IsEnterKey(key) && key->modifiers() == Qt::ControlModifier) {
            Ok_Click();
            return true;
        }
        // Long text is left out, so Enter can still start a new line there. In the other rows
        // Enter is swallowed even when the leave is refused, and the focus then stays in the row.
        if (IsEnterKey(key) && key->modifiers() == Qt::NoModifier && i >= 0 &&
            state_.fields[static_cast<std::size_t>(i)].row.kind != ControlKind::LongText) {
            if (LeaveRow(i)) {
                // The focus move that follows is no second leave of the row.
                leftByEnter_ = i;
                FocusNextField(i);
                leftByEnter_ = -1;
            }
            return true;
        }
        if (IsEnterKey(key) && (watched == ok_ || watched == cancel_ || watched == help_)) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        if (IsLockedList(i) && !PassesLockedList(key)) {
            return true;
        }
        // The handler runs before the box itself sees the key. Refresh(i) skips this row, so the
        // text being typed is not overwritten, while the other rows show what the handler changed.
        if (i >= 0 && watched == controls_[static_cast<std::size_t>(i)] &&
            state_.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::List) {
            OnListEvent(database_, state_, i, ListEvent::KeyDown);
            Refresh(i);
        }
    } else if ((event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonDblClick) &&
               IsLockedList(FieldOf(watched))) {
        // Neither the wheel nor a click on the arrow chooses in a locked list.
        if (event->type() != QEvent::Wheel) {
            if (QWidget* control = FieldControl(FieldOf(watched))) {
                control->setFocus(Qt::MouseFocusReason);
            }
        }
        return true;
    } else if (event->type() == QEvent::FocusIn) {
        // A text box entered selects its whole text.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && FieldOf(edit) >= 0) {
            // Queued, so that it runs after the click that brought the focus; the click sets the
            // cursor and would drop a selection made now.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::FocusOut && !refreshing_) {
        const int i = FieldOf(watched);
        auto* focus = static_cast<QFocusEvent*>(event);
        // Leaving a row for another part of the same control, or for another window, is no
        // leave.
        if (i >= 0 && i != leftByEnter_ && focus->reason() != Qt::PopupFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason &&
            FieldOf(QApplication::focusWidget()) != i) {
            // The application already names the new focus widget here. Leaving row 3 for OK stores
            // 3, and the click then runs LeaveRow(3) through LeaveFocusedRow, where a refusal can
            // still stop the save.
            if (QApplication::focusWidget() == ok_) {
                pendingLeave_ = i;  // OK runs it before saving
            } else {
                LeaveRow(i);
            }
        } else if (watched == ok_ && pendingLeave_ >= 0 &&
                   focus->reason() != Qt::ActiveWindowFocusReason) {
            // OK lost the focus with the row still pending, so its leave handling is made up for
            // now. The member is cleared first, because a refusal moves the focus again.
            const int row = pendingLeave_;
            pendingLeave_ = -1;
            LeaveRow(row);
        }
    }
    return QDialog::eventFilter(watched, event);
}
