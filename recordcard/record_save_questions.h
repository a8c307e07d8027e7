#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "calc/plan_menu_copy.h"
#include "common/message_box.h"
#include "platform/jet/database.h"

// The questions of one save and the answers given to them. The save writes in one transaction
// and no question may wait while that transaction is open: a question first met while it is
// open stops the run (QuestionPending), the transaction rolls back, the question is asked, and
// the save runs again from its start, each question answered so far getting its answer again
// in turn. A question met while nothing is open is asked at once and replayed the same way.
class SaveQuestions : public ui::MessagePresenter {
public:
    explicit SaveQuestions(ui::MessagePresenter& screen) : screen_(screen) {}

    ui::Answer Show(const ui::Message& message) override;
    QString Input(const ui::InputRequest& request) override;
    // The choice `chooser` makes among `offered`, asked and replayed as a message is.
    MenuTypeChoice Choose(const MenuTypeChooser& chooser,
                          const std::vector<ChoiceListItem>& offered);

    // A new run of the save: its questions get the answers from the first one on.
    void Rewind();
    // Asks the question that stopped the last run, once its transaction rolled back.
    void AnswerPending();

private:
    friend class SaveTransaction;
    using Reply = std::variant<ui::Answer, QString, MenuTypeChoice>;
    struct Given {
        QString key;  // the question as asked, to tell whether a run asks the same one
        Reply reply;
    };
    struct Pending {
        QString key;
        std::function<Reply()> ask;
    };
    Reply Ask(const QString& key, std::function<Reply()> ask);
    Reply AskScreen(const std::function<Reply()>& ask);

    ui::MessagePresenter& screen_;
    std::vector<Given> given_;
    std::size_t next_ = 0;
    bool writing_ = false;
    bool asking_ = false;  // a question is on the screen
    std::optional<Pending> pending_;
};

// Thrown out of a run of the save by a question met while its transaction is open.
struct QuestionPending {};

// The save's transaction: while it is open, a question not yet answered stops the run.
class SaveTransaction {
public:
    SaveTransaction(jet::Database& database, SaveQuestions& questions);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
    void Commit();

private:
    jet::Transaction transaction_;
    SaveQuestions& questions_;
};
