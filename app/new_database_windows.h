#pragma once

#include <QPointer>

#include "db/new_database.h"

class FRMBar;

// The questionnaire and the progress window of a new database, as windows.
class NewDatabaseWindows : public NewDatabaseFrontEnd {
public:
    ~NewDatabaseWindows() override;
    NewDatabaseAnswers AskQuestionnaire() override;
    void ShowProgress() override;
    void SetProgressLabel(const QString& text) override;
    void SetProgressValue(int step) override;
    void CloseProgress() override;
    bool MainWindowHasLoaded() const override;

private:
    QPointer<FRMBar> progress_;
};
