#include "common/message_box.h"

#include <QtGlobal>
#include <optional>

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

struct WaitingQuestion {
    QString text;
    std::function<void(Answer)> answered;
};

std::optional<WaitingQuestion>& Waiting() {
    static std::optional<WaitingQuestion> waiting;
    return waiting;
}

}  // namespace

Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
              DefaultButton defaultButton) {
    return Show(Message{text, icon, buttons, title, defaultButton, {}});
}

Answer Show(const Message& message) {
    const bool error = message.icon == Icon::Critical || message.icon == Icon::Warning;
    if (!Waiting() || !error || message.buttons != Buttons::Ok) {
        return CurrentPresenter().Show(message);
    }
    WaitingQuestion question = std::move(*Waiting());
    Waiting().reset();
    Message joined = message;
    joined.text += QStringLiteral("\n\n") + question.text;
    joined.buttons = Buttons::YesNo;
    question.answered(CurrentPresenter().Show(joined));
    return Answer::Ok;
}

void AskWithNextError(const QString& question, std::function<void(Answer)> answered) {
    Waiting() = WaitingQuestion{question, std::move(answered)};
}

bool WithdrawQuestion() {
    const bool waiting = Waiting().has_value();
    Waiting().reset();
    return waiting;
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
