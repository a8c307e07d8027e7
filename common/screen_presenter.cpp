/*
 * Puts messages and text prompts on the screen with Qt dialogs, behind the MessagePresenter
 * interface. Show translates the program's icon and button values to Qt's, runs the box until the
 * user answers and translates the pressed button back. The three button switches, ToQtButtons,
 * ButtonOrder and FromQtButton, have to agree, so a new button set needs a case in the first two
 * and any new button one in the third.
 */
#include "common/screen_presenter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "common/application_title.h"

namespace ui {
namespace {

QMessageBox::Icon ToQtIcon(Icon icon) {
    switch (icon) {
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::None:
            break;
    }
    // Reached by Icon::None and by a value outside the enumeration.
    return QMessageBox::NoIcon;
}

// The result is a set of flags without an order, which is why the choice of a default button goes
// through ButtonOrder instead.
QMessageBox::StandardButtons ToQtButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Takes an int because QMessageBox::exec() returns one. Ok has no case of its own: it falls to the
// default, together with any code not listed here.
Answer FromQtButton(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Abort:
            return Answer::Abort;
        case QMessageBox::Ignore:
            return Answer::Ignore;
        default:
            return Answer::Ok;
    }
}

QString TitleOr(const QString& title) {
    return title.isEmpty() ? kApplicationTitle : title;
}

// The buttons of a set in the order they are offered, for the default-button choice.
std::vector<QMessageBox::StandardButton> ButtonOrder(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return {QMessageBox::Ok};
        case Buttons::OkCancel:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case Buttons::YesNo:
            return {QMessageBox::Yes, QMessageBox::No};
        case Buttons::YesNoCancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case Buttons::RetryCancel:
            return {QMessageBox::Retry, QMessageBox::Cancel};
        case Buttons::AbortRetryIgnore:
            return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

class MessageBoxes : public MessagePresenter {
public:
    Answer Show(const Message& message) override {
        QMessageBox box(ToQtIcon(message.icon), TitleOr(message.title), message.text,
                        ToQtButtons(message.buttons), QApplication::activeWindow());
        // Must list the same buttons as ToQtButtons, since Qt ignores a default button that the
        // box does not hold.
        const auto order = ButtonOrder(message.buttons);
        const auto index = static_cast<std::size_t>(message.defaultButton);
        // An index past the end picks the last button: for YesNoCancel 1 gives No, while 5 is cut
        // to 2 and gives Cancel. No order is empty, so size() - 1 cannot wrap around.
        box.setDefaultButton(order[std::min(index, order.size() - 1)]);
        box.setDetailedText(message.details);
        return FromQtButton(box.exec());
    }

    QString Input(const InputRequest& request) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), TitleOr(request.title),
                                  request.prompt, QLineEdit::Normal, request.defaultText, &ok);
        // Cancelling gives a null string, so a caller testing isEmpty() sees it the same as an
        // accepted empty entry.
        return ok ? text : QString();
    }
};

}  // namespace

MessagePresenter& ScreenPresenter() {
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid.
    static MessageBoxes screen;
    return screen;
}

}  // namespace ui
