/*
 * Lets the user edit one long text in a dialog and leaves the outcome in two places: text_value_
 * holds the text to use, and the shared DialogConfirmed turns -1 when Cancel_Click or a No at the
 * close box drops the edit. The buttons, Ctrl+Enter, Esc and the close box all lead to closeEvent,
 * the one place that calls done(). modified_ marks unsaved edits, and closing_ tells closeEvent
 * that the decision has been made, so the save question is not asked again.
 */
#include "cards/frm_edit_tech.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cards/field_form.h"
#include "common/action_log.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/key_press.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/save_changes_question.h"

frmEditTech::frmEditTech(const QString& text, QWidget* parent)
    : QDialog(parent), text_value_(text) {
    LogAction(QStringLiteral("Открыли окно редактора технологии"));
    setWindowTitle(QString());
    text_ = new QPlainTextEdit(this);
    // Sizes are converted from twips at 15 to a pixel: 12735 / 15 by 6855 / 15 gives at least 849
    // by 457 pixels.
    text_->setMinimumSize(12735 / cards::kTwipsPerPixel, 6855 / cards::kTwipsPerPixel);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    help_ = new QPushButton(QStringLiteral("Помощь"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {ok_, cancel_, help_}) {
        button->setFixedSize(1215 / cards::kTwipsPerPixel, 315 / cards::kTwipsPerPixel);
        // Otherwise a button in a dialog can become its default and answer a plain Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    setTabOrder(text_, ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, help_);
    ConnectGuarded(ok_, &QPushButton::clicked, this, [this] { Ok_Click(); });
    ConnectGuarded(cancel_, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ConnectGuarded(help_, &QPushButton::clicked, this, [] { OpenUserManual(); });

    text_->setPlainText(text_value_);
    // Connected only after the first setPlainText, so that loading the text does not count as an
    // edit.
    ConnectGuarded(text_, &QPlainTextEdit::textChanged, this, [this] { modified_ = true; });
    modified_ = false;
    // The editor sees the keys before the text does.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void frmEditTech::Ok_Click() {
    text_value_ = text_->toPlainText().trimmed();
    modified_ = false;
    closing_ = true;
    close();
}

void frmEditTech::Cancel_Click() {
    DialogConfirmed = -1;
    modified_ = false;
    closing_ = true;
    close();
}

bool frmEditTech::HandleKey(QKeyEvent* event) {
    const bool enter = IsEnterKey(event);
    const Qt::KeyboardModifiers mods = CommandModifiers(event);
    if (enter && mods == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // With unsaved edits Esc asks first: Yes keeps the text, Cancel goes through Cancel_Click.
        // Any other answer closes with text_value_ still holding the text handed in and
        // DialogConfirmed untouched.
        if (modified_) {
            const ui::Answer answer = AskToSaveChanges();
            if (answer == ui::Answer::Yes) {
                Ok_Click();
                return true;
            }
            if (answer == ui::Answer::Cancel) {
                Cancel_Click();
                return true;
            }
            modified_ = false;
        }
        closing_ = true;
        close();
        return true;
    }
    return false;
}

bool frmEditTech::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditTech::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) {
        QDialog::keyPressEvent(event);
    }
}

// QDialog's own reject() would end the dialog without passing through closeEvent, and the save
// question would be skipped.
void frmEditTech::reject() {
    // Esc is handled above; the close box comes through closeEvent.
    close();
}

void frmEditTech::closeEvent(QCloseEvent* event) {
    if (modified_ && !closing_) {
        const ui::Answer answer = AskToSaveChanges();
        if (answer == ui::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == ui::Answer::Yes) {
            text_value_ = text_->toPlainText().trimmed();
        } else {
            DialogConfirmed = -1;
        }
        modified_ = false;
    }
    closing_ = false;
    event->accept();
    // The result is Accepted even when the edit was dropped, so a caller has to look at
    // DialogConfirmed, not at the result code.
    done(QDialog::Accepted);
}
