#include "common/combo_box_helpers.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/guarded_connect.h"

void ComboAutoComplete(QComboBox* combo) {
    if (combo == nullptr || combo->lineEdit() == nullptr) {
        return;
    }
    const QString typed = combo->currentText();
    if (typed.isEmpty()) {
        return;
    }
    const qsizetype typedLength = typed.size();
    const QString typedUpper = typed.toUpper();
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.size() < typedLength || item.left(typedLength).toUpper() != typedUpper) {
            continue;
        }
        combo->setCurrentIndex(i);
        // setCurrentIndex leaves the text unchanged when the index was already current.
        combo->setEditText(item);
        combo->lineEdit()->setSelection(static_cast<int>(typedLength),
                                        static_cast<int>(item.size() - typedLength));
        return;
    }
}

void ComboBackspace(QComboBox* combo) {
    if (combo == nullptr || combo->lineEdit() == nullptr) {
        return;
    }
    QLineEdit* edit = combo->lineEdit();
    const QString selected = edit->selectedText();
    if (selected == edit->text()) {
        return;
    }
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // Before the first character there is nothing to take along.
    if (start == 0) {
        return;
    }
    edit->setSelection(start - 1, static_cast<int>(selected.size()) + 1);
}

void ComboSelectByText(QComboBox* combo, int keyCode) {
    if (combo == nullptr) {
        return;
    }
    const QString text = combo->currentText();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    constexpr int kBackspace = 8;
    if (keyCode == kBackspace) {
        return;
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

namespace {

// Hands Backspace and the loss of focus of one combo box to the helpers.
class ComboCompletionFilter : public QObject {
public:
    explicit ComboCompletionFilter(QComboBox* combo) : QObject(combo), combo_(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A combo box that has the focus when it is destroyed loses it from QWidget's own
        // destructor, when its QComboBox part is gone: then there is nothing to complete.
        if (qobject_cast<QComboBox*>(watched) == nullptr) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace && !(key->modifiers() & Qt::ShiftModifier)) {
                ComboBackspace(combo_);
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the drop-down list or switching to another window does not leave the
            // combo box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                ComboSelectByText(combo_, 0);
            }
        }
        return false;
    }

private:
    QComboBox* combo_;
};

}  // namespace

void InstallComboCompletion(QComboBox* combo) {
    if (combo == nullptr || !combo->isEditable() || combo->lineEdit() == nullptr) {
        return;
    }
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* filter = new ComboCompletionFilter(combo);
    // The line edit hands its focus and keys to the combo box, so one filter sees both.
    combo->installEventFilter(filter);
    ConnectGuarded(combo->lineEdit(), &QLineEdit::textEdited, combo,
                   [combo] { ComboAutoComplete(combo); });
}
