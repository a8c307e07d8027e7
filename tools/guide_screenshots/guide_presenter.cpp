#include "tools/guide_screenshots/guide_presenter.h"

#include <QTimer>
#include <cstdio>

#include "common/screen_presenter.h"

namespace {

ui::Answer AgreeingAnswer(ui::Buttons buttons) {
    switch (buttons) {
        case ui::Buttons::YesNo:
        case ui::Buttons::YesNoCancel:
            return ui::Answer::Yes;
        case ui::Buttons::RetryCancel:
            return ui::Answer::Cancel;
        case ui::Buttons::AbortRetryIgnore:
            return ui::Answer::Abort;
        case ui::Buttons::Ok:
        case ui::Buttons::OkCancel:
            break;
    }
    return ui::Answer::Ok;
}

}  // namespace

ui::Answer GuidePresenter::Show(const ui::Message& message) {
    std::fprintf(stderr, "message: %s\n", message.text.toUtf8().constData());
    for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
        if (!message.text.contains(rule->part)) {
            continue;
        }
        const Rule matched = *rule;
        rules_.erase(rule);
        if (!matched.onShown) {
            return matched.answer;
        }
        // The box is modal: the photograph is taken from the event loop it runs.
        QTimer::singleShot(600, matched.onShown);
        return ui::ScreenPresenter().Show(message);
    }
    return AgreeingAnswer(message.buttons);
}

QString GuidePresenter::Input(const ui::InputRequest& request) {
    std::fprintf(stderr, "input: %s\n", request.prompt.toUtf8().constData());
    return request.defaultText;
}

QStringList GuidePresenter::PendingCaptures() const {
    QStringList pending;
    for (const Rule& rule : rules_) {
        if (rule.onShown) {
            pending.append(rule.part);
        }
    }
    return pending;
}

void GuidePresenter::Answer(const QString& part, ui::Answer answer) {
    rules_.push_back({part, answer, nullptr});
}

void GuidePresenter::Capture(const QString& part, std::function<void()> onShown) {
    rules_.push_back({part, ui::Answer::Ok, std::move(onShown)});
}
