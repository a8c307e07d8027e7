/*
 * Runs the ordinary creation of a new database with nobody at the screen: a presenter prints
 * messages and gives fixed answers, and a front end fills in the questionnaire from the first
 * choices. Both are in place before CreateNewDatabase starts. The finished file is then closed and
 * taken through the upgrade pass, and the run succeeds only if both stages do.
 */
#include "db/new_database_without_windows.h"

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/tempp_extract.h"
#include "db/open_database.h"
#include "db/questionnaire_answers.h"

namespace {

class PrintingPresenter : public ui::MessagePresenter {
public:
    explicit PrintingPresenter(QTextStream& out) : out_(out) {}
    ui::Answer Show(const ui::Message& message) override {
        // Qt::endl also flushes, so a message is out before the work after it goes on.
        out_ << QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
             << Qt::endl;
        // Cancel ends a retry that nobody is there to help, while Ignore lets the work continue
        // past the fault.
        switch (message.buttons) {
            case ui::Buttons::YesNo:
            case ui::Buttons::YesNoCancel:
                return ui::Answer::Yes;
            case ui::Buttons::RetryCancel:
                return ui::Answer::Cancel;
            case ui::Buttons::AbortRetryIgnore:
                return ui::Answer::Ignore;
            default:
                return ui::Answer::Ok;
        }
    }
    // A question asking for text takes its proposed answer.
    QString Input(const ui::InputRequest& request) override {
        out_ << request.prompt << Qt::endl;
        return request.defaultText;
    }

private:
    QTextStream& out_;
};

// Answers the questionnaire as it opens, after the same examination of the main collection.
class AnswersAsTheyStand : public NewDatabaseFrontEnd {
public:
    explicit AnswersAsTheyStand(const NewDatabaseFill& fill) : fill_(fill) {}
    NewDatabaseAnswers AskQuestionnaire() override {
        // Must be set in the fill: calling an empty std::function throws, and CreateNewDatabase
        // then reports a failed fill.
        const bool collectionHasPlans = fill_.collectionHasPlans();
        const ChoiceListItem& edition = NormsEditionChoices().front();
        const ChoiceListItem& week = WorkWeekChoices().front();
        const ChoiceListItem& stay = StayChoices().front();
        // The stay is turned into a meal scheme; the week appears only in the summary below.
        const NewDatabaseAnswers answers{
            .normsEdition = edition.id,
            .mealScheme = MealSchemeForStay(stay.id, kDefaultMealPair, false),
            .fillPlanMenu = collectionHasPlans,
        };
        ui::MsgBox(QuestionnaireSummary(edition.text, week.text, stay.text, answers.fillPlanMenu),
                   ui::Icon::Information);
        return answers;
    }
    void ShowProgress() override {}
    void SetProgressLabel(const QString&) override {}
    void SetProgressValue(int) override {}
    void CloseProgress() override {}
    // A run without windows has no main window.
    bool MainWindowHasLoaded() const override { return false; }

private:
    const NewDatabaseFill& fill_;
};

}  // namespace

int RunNewDatabaseWithoutWindows(const QString& path, QTextStream& out,
                                 const NewDatabaseFill& fill) {
    // Declared before `scoped`, so it is destroyed after it and outlives its use as the presenter.
    PrintingPresenter presenter(out);
    ui::ScopedPresenter scoped(presenter);
    // The questions and the fill look at the examples several times: a fault once.
    const ExtractionFaultsToldOnce archiveFaultsToldOnce;
    AnswersAsTheyStand answers(fill);
    if (!CreateNewDatabase(path, answers, fill)) {
        return 1;
    }
    // Success leaves the file open as AppDatabase, which must let go of it before the path is
    // opened again.
    CloseAppDatabase();
    return OpenAndUpgradeDatabase(path, OpenMode::Open) ? 0 : 1;
}
