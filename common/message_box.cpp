#include "common/message_box.h"

#include <QtGlobal>

namespace ui {
namespace {

// A program without windows: each message goes to the warnings and is answered as Escape
// would answer it, so that nothing goes ahead that nobody agreed to.
class UnattendedPresenter : public MessagePresenter {
public:
    Answer Show(const Message& message) override {
        qWarning("%s", qUtf8Printable(message.text));
        switch (message.buttons) {
            case Buttons::Ok:
                return Answer::Ok;
            case Buttons::YesNo:
                return Answer::No;
            case Buttons::AbortRetryIgnore:
                return Answer::Abort;
            case Buttons::OkCancel:
            case Buttons::YesNoCancel:
            case Buttons::RetryCancel:
                break;
        }
        return Answer::Cancel;
    }
    QString Input(const InputRequest& request) override {
        qWarning("%s", qUtf8Printable(request.prompt));
        return {};
    }
};

MessagePresenter*& Current() {
    static UnattendedPresenter unattended;
    static MessagePresenter* current = &unattended;
    return current;
}

}  // namespace

Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
              DefaultButton defaultButton) {
    return CurrentPresenter().Show(Message{text, icon, buttons, title, defaultButton});
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Echoed(const QString& value) {
    // About a line of the box: enough to tell the value, short enough for the rest to show.
    constexpr qsizetype kEchoLength = 80;
    if (value.size() <= kEchoLength) {
        return value;
    }
    qsizetype cut = kEchoLength;
    if (value.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return value.left(cut) + QChar(0x2026);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return CurrentPresenter().Input(InputRequest{prompt, title, defaultText});
}

MessagePresenter& CurrentPresenter() {
    return *Current();
}

ScopedPresenter::ScopedPresenter(MessagePresenter& presenter) : previous_(Current()) {
    Current() = &presenter;
}

ScopedPresenter::~ScopedPresenter() {
    Current() = previous_;
}

Answer RecordingPresenter::Show(const Message& message) {
    messages_.push_back(message);
    if (queued_.empty()) {
        return default_;
    }
    const Answer answer = queued_.front();
    queued_.erase(queued_.begin());
    return answer;
}

QString RecordingPresenter::Input(const InputRequest& request) {
    inputs_.push_back(request);
    if (queuedInputs_.empty()) {
        return request.defaultText;
    }
    const QString text = queuedInputs_.front();
    queuedInputs_.erase(queuedInputs_.begin());
    return text;
}

QStringList RecordingPresenter::texts() const {
    QStringList result;
    for (const Message& message : messages_) {
        result << message.text;
    }
    return result;
}

}  // namespace ui
