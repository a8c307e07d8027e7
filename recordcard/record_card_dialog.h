#pragma once

#include <QDialog>
#include <vector>

#include "platform/jet/database.h"
#include "recordcard/card_state.h"
#include "recordcard/record_card_request.h"

class QLabel;
class QPushButton;

// The record card: one row of controls per field of its mode, built from the loaded state,
// which the field handlers change and the dialog shows again after every edit.
class frmSD1 : public QDialog {
    Q_OBJECT

public:
    // Loads the card for `request`, whose values it first publishes as the hand-over values the
    // save and the windows it opens read; loaded() tells whether its row was found.
    frmSD1(jet::Database& database, const RecordCardRequest& request, QWidget* parent = nullptr);
    // The same for the request the hand-over values describe (RefKind, CurrentRecordId, ...).
    explicit frmSD1(jet::Database& database, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }
    RecordCardState& state() { return state_; }

    // The value control of field `i`: nothing for a heading, a password row or no such row.
    QWidget* FieldControl(int i) const;
    QLabel* FieldLabel(int i) const;
    QPushButton* okButton() const { return ok_; }

    // Moves the focus on from row `i` (Enter).
    void FocusNextField(int i);
    // OK: the focused row's leave handling, then the save; the card closes when it went through.
    void Ok_Click();
    // Esc, "Отмена" and the close box: the save question when the card holds changes.
    void Cancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildRows();
    QWidget* BuildControl(int i);
    void Connect(int i, QWidget* control);
    // Shows the state in the controls, silently; `typedField` is left as the user typed it.
    void Refresh(int typedField = -1);
    // The title with the unsaved mark shown while the card holds changes.
    void ShowTitle();
    // Leave handling of the row whose control has the focus; false when it refuses.
    bool LeaveFocusedRow();
    bool LeaveRow(int i);
    int FieldOf(QObject* object) const;
    // A list row the user may not change (keys, wheel and drop-down are swallowed).
    bool IsLockedList(int i) const;

    jet::Database& database_;
    RecordCardState state_;
    bool loaded_ = false;
    bool refreshing_ = false;
    bool activated_ = false;
    bool closing_ = false;
    int pendingLeave_ = -1;  // the row left for OK, whose leave OK runs
    int leftByEnter_ = -1;   // the row Enter just left, while the focus moves on
    std::vector<QWidget*> controls_;
    std::vector<QLabel*> labels_;
    std::vector<std::vector<ChoiceListItem>> shownItems_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};
