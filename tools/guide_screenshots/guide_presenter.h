#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/message_box.h"

// The questions of the program while the guide's screenshots are made. Every message is
// written to the standard error; a question is answered as the user the guide describes
// answers it (Yes to a question, OK to a message) unless an answer was set for its text. A
// message armed with Capture is shown on the screen as the program shows it, so that it can be
// photographed; `onShown` gets it while it waits for its answer.
class GuidePresenter : public ui::MessagePresenter {
public:
    ui::Answer Show(const ui::Message& message) override;
    QString Input(const ui::InputRequest& request) override;

    // The next message whose text holds `part` is answered with `answer`.
    void Answer(const QString& part, ui::Answer answer);
    // The next message whose text holds `part` is shown on the screen; `onShown` is called
    // once it is up and must answer it.
    void Capture(const QString& part, std::function<void()> onShown);
    // The parts of the captured messages that never came.
    QStringList PendingCaptures() const;

private:
    struct Rule {
        QString part;
        ui::Answer answer;
        std::function<void()> onShown;  // set: shown on the screen
    };
    std::vector<Rule> rules_;
};
