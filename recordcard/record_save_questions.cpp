/*
 * Gives a save that may run several times its answers by position: Show, Input and Choose turn a
 * question into a text key, and Ask returns the reply recorded at next_ when the keys match,
 * otherwise asks, or throws QuestionPending while writing_ is set. SaveTransaction sets that flag
 * and clears it on commit or destruction. After a stopped run AnswerPending must come before
 * Rewind, which drops the pending question and resets the position.
 */
#include "recordcard/record_save_questions.h"

#include <QStringList>
#include <utility>

ui::Answer SaveQuestions::Show(const ui::Message& message) {
    // The zero character keeps neighbouring parts apart, so "ab" with "c" differs from "a" with
    // "bc"; the leading word keeps a message from matching an input's reply, on which std::get
    // would throw.
    const QString key = QStringList{QStringLiteral("message"),
                                    message.text,
                                    message.title,
                                    QString::number(static_cast<int>(message.icon)),
                                    QString::number(static_cast<int>(message.buttons)),
                                    QString::number(static_cast<int>(message.defaultButton))}
                            .join(QChar(0));
    return std::get<ui::Answer>(Ask(key, [this, message] { return Reply(screen_.Show(message)); }));
}

QString SaveQuestions::Input(const ui::InputRequest& request) {
    const QString key =
        QStringList{QStringLiteral("input"), request.prompt, request.title, request.defaultText}
            .join(QChar(0));
    return std::get<QString>(Ask(key, [this, request] { return Reply(screen_.Input(request)); }));
}

MenuTypeChoice SaveQuestions::Choose(const MenuTypeChooser& chooser,
                                     const std::vector<ChoiceListItem>& offered) {
    QStringList parts{QStringLiteral("choice")};
    for (const ChoiceListItem& item : offered) {
        parts << QString::number(item.id) << item.text;
    }
    return std::get<MenuTypeChoice>(
        Ask(parts.join(QChar(0)), [chooser, offered] { return Reply(chooser(offered)); }));
}

void SaveQuestions::Rewind() {
    next_ = 0;
    writing_ = false;
    pending_.reset();
}

void SaveQuestions::AnswerPending() {
    if (!pending_) {
        return;
    }
    Pending pending = std::move(*pending_);
    pending_.reset();
    // The stopped run left next_ at the unanswered question, so the new answer lands exactly
    // there; next_ does not advance.
    given_.resize(next_);
    given_.push_back(Given{pending.key, AskScreen(pending.ask)});
}

SaveQuestions::Reply SaveQuestions::AskScreen(const std::function<Reply()>& ask) {
    asking_ = true;
    // The destructor clears the flag even when ask() throws; left set, it would make later
    // questions bypass the record.
    struct Done {
        bool& asking;
        ~Done() { asking = false; }
    } done{asking_};
    return ask();
}

SaveQuestions::Reply SaveQuestions::Ask(const QString& key, std::function<Reply()> ask) {
    if (asking_) {
        return ask();  // a question the one being asked raises itself (a chooser's own message)
    }
    if (next_ < given_.size()) {
        if (given_[next_].key == key) {
            return given_[next_++].reply;
        }
        // With three answers and a mismatch at index 1, the first stays and the other two go.
        given_.resize(next_);  // this run took another way: the later answers do not apply
    }
    if (writing_) {
        pending_ = Pending{key, std::move(ask)};
        throw QuestionPending{};
    }
    given_.push_back(Given{key, AskScreen(ask)});
    return given_[next_++].reply;
}

SaveTransaction::SaveTransaction(jet::Database& database, SaveQuestions& questions)
    : transaction_(database), questions_(questions) {
    questions_.writing_ = true;
}

SaveTransaction::~SaveTransaction() {
    questions_.writing_ = false;
}

void SaveTransaction::Commit() {
    transaction_.Commit();
    questions_.writing_ = false;
}
