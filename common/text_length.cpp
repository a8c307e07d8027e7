#include "common/text_length.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "common/message_box.h"

namespace {

// Takes back a change the user makes that leaves the text longer than both the limit and the
// text before it. A validator cannot tell a text the program puts in from a typed one, and the
// box stops refusing once it holds a text its validator refused.
class TextLengthGuard : public QObject {
public:
    TextLengthGuard(QLineEdit* edit, int length, QString fieldName)
        : QObject(edit),
          edit_(edit),
          length_(length),
          fieldName_(std::move(fieldName)),
          held_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
        // A user's change comes before its textChanged: held_ is still the text before it.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { Check(text); });
    }

private:
    void Check(const QString& text) {
        if (text.size() <= length_ || text.size() <= held_.size()) {
            return;
        }
        // Taken back once the box has finished with the key or the paste: taken back inside
        // it, the box would still announce the longer text after the shorter one.
        QMetaObject::invokeMethod(
            this,
            [this, before = held_, text] {
                if (edit_->text() == text) {
                    const int cursor = edit_->cursorPosition() - int(text.size() - before.size());
                    edit_->setText(before);
                    edit_->setCursorPosition(std::max(cursor, 0));
                }
                ui::MsgBox(TooLongTextMessage(fieldName_, length_, text.size()), ui::Icon::Warning);
                edit_->setFocus();
            },
            Qt::QueuedConnection);
    }

    QLineEdit* edit_;
    int length_;
    QString fieldName_;
    QString held_;
};

}  // namespace

void LimitTextLength(QLineEdit* edit, int length, const QString& fieldName) {
    // The box's own limit (32767 unless set) would cut a longer text without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (length > 0) {
        new TextLengthGuard(edit, length, fieldName);
    }
}

QString TooLongTextMessage(const QString& fieldName, int length, qsizetype typed) {
    return QStringLiteral(
               "Поле %1 вмещает не больше %2 символов, а введенный текст длиннее: %3 "
               "символов. Текст не принят.")
        .arg(ui::Quoted(fieldName))
        .arg(length)
        .arg(typed);
}
