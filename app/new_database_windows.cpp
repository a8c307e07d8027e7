#include "app/new_database_windows.h"

#include <QLabel>
#include <QProgressBar>

#include "app/frm_bar.h"
#include "app/frm_spros.h"
#include "common/program_values.h"

NewDatabaseWindows::~NewDatabaseWindows() {
    CloseProgress();
}

NewDatabaseAnswers NewDatabaseWindows::AskQuestionnaire() {
    frmSpros questionnaire;
    questionnaire.exec();
    return questionnaire.answers();
}

void NewDatabaseWindows::ShowProgress() {
    if (progress_.isNull()) {
        progress_ = new FRMBar;
        progress_->setAttribute(Qt::WA_DeleteOnClose);
    }
    progress_->show();
    progress_->repaint();
}

void NewDatabaseWindows::SetProgressLabel(const QString& text) {
    if (!progress_.isNull()) {
        progress_->Label1()->setText(text);
        progress_->repaint();
    }
}

void NewDatabaseWindows::SetProgressValue(int step) {
    if (!progress_.isNull()) {
        progress_->ProgressBar1()->setValue(step);
        progress_->repaint();
    }
}

bool NewDatabaseWindows::MainWindowHasLoaded() const {
    return MainWindowLoaded != 0;
}

void NewDatabaseWindows::CloseProgress() {
    if (!progress_.isNull()) {
        progress_->close();
    }
}
