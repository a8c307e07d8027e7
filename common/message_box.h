#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Every question and message of the program goes through one small interface: windows show
// it as a message box with the application title as caption, tests answer it.
namespace ui {

enum class Icon { None, Critical, Question, Warning, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
// Which button Enter presses: the first, second or third of the set.
enum class DefaultButton { First, Second, Third };

struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;  // empty: the application title
    DefaultButton defaultButton = DefaultButton::First;
    // Shown only on request, behind a button of the box: what support needs, not the user.
    QString details;
};

// A question answered with a line of text.
struct InputRequest {
    QString prompt;
    QString title;  // empty: the application title
    QString defaultText;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual Answer Show(const Message& message) = 0;
    // The text typed, or an empty text when the user cancelled.
    virtual QString Input(const InputRequest& request) = 0;
};

// Shows a message through the current presenter and returns the user's answer.
Answer MsgBox(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
              const QString& title = {}, DefaultButton defaultButton = DefaultButton::First);

// The same for a message that needs more than the fields above.
Answer Show(const Message& message);

// A question that the next error message (a box with only the OK button and the Critical or
// Warning icon) asks below its own text, with the buttons Yes and No, so that the user gets the
// failure and the way out in one box; `answered` is called with the answer once that box is
// closed, and the message's caller gets Ok as usual. A later question replaces one still
// waiting.
void AskWithNextError(const QString& question, std::function<void(Answer)> answered);
// Takes back the question still waiting for an error message; false when there is none.
bool WithdrawQuestion();

// A name or value as messages show it: between double quotes.
QString Quoted(const QString& text);

// A value the user typed or imported, as a message that refuses it echoes it: whole, or cut to
// its first characters and "…" when it is too long to read in a box.
QString Echoed(const QString& value);

// Asks for a line of text; an empty text when the user cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// The presenter in force. Until one is put in force (ScreenPresenter for the windows, a
// recording one in tests), a program without windows: each message is written to the
// warnings and answered as Escape would answer it (Cancel, No, Abort, or Ok when it is the only
// button), and an input box is cancelled.
MessagePresenter& CurrentPresenter();

// Replaces the presenter while it lives (tests, tools without windows), then restores the
// previous one.
class ScopedPresenter {
public:
    explicit ScopedPresenter(MessagePresenter& presenter);
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    MessagePresenter* previous_;
};

// A presenter that records every message and input request and gives queued answers (then
// a default one; an input request without a queued text is answered with its default text).
class RecordingPresenter : public MessagePresenter {
public:
    explicit RecordingPresenter(Answer defaultAnswer = Answer::Ok) : default_(defaultAnswer) {}
    Answer Show(const Message& message) override;
    QString Input(const InputRequest& request) override;

    void QueueAnswer(Answer answer) { queued_.push_back(answer); }
    void QueueInput(const QString& text) { queuedInputs_.push_back(text); }
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    QStringList texts() const;

private:
    Answer default_;
    std::vector<Answer> queued_;
    std::vector<QString> queuedInputs_;
    std::vector<Message> messages_;
    std::vector<InputRequest> inputs_;
};

}  // namespace ui
