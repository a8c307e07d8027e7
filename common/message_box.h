#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Every question and message of the program goes through one small interface: windows show
// it as a message box with the application title as caption, tests answer it.
namespace ui {

enum class Icon { None, Critical, Question, Warning, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;  // empty: the application title
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual Answer Show(const Message& message) = 0;
};

// Shows a message through the current presenter and returns the user's answer.
Answer MsgBox(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
              const QString& title = {});

// The presenter in force; by default message boxes on the screen.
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

// A presenter that records every message and gives queued answers (then a default one).
class RecordingPresenter : public MessagePresenter {
public:
    explicit RecordingPresenter(Answer defaultAnswer = Answer::Ok) : default_(defaultAnswer) {}
    Answer Show(const Message& message) override;

    void QueueAnswer(Answer answer) { queued_.push_back(answer); }
    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;

private:
    Answer default_;
    std::vector<Answer> queued_;
    std::vector<Message> messages_;
};

}  // namespace ui
