#pragma once

#include <QDialog>

#include "common/new_database_answers.h"

class QCheckBox;
class QComboBox;

// The new-database questionnaire "Параметры:": the edition of the sanitary norms, the working
// week, the children's stay and, by the stay, the pair of meals or the dense afternoon snack.
// It cannot be declined: "ОК", "Отмена" and the close box all take the answers as they stand
// (answers()) and show a summary of them.
class frmSpros : public QDialog {
    Q_OBJECT

public:
    explicit frmSpros(QWidget* parent = nullptr);

    QComboBox* CmPrAct() const { return edition_; }
    QComboBox* CmNed() const { return week_; }
    QComboBox* Cm1() const { return stay_; }
    QComboBox* Cm2() const { return mealPair_; }
    QCheckBox* ChP() const { return denseSnack_; }
    QCheckBox* Check1() const { return fillPlanMenu_; }

    // The answers taken when the window closed.
    const NewDatabaseAnswers& answers() const { return answers_; }

protected:
    void done(int result) override;

private:
    void CmPrAct_Click();
    void Cm1_Click();
    void TakeAnswers();

    QComboBox* edition_;
    QComboBox* week_;
    QComboBox* stay_;
    QComboBox* mealPair_;
    QCheckBox* denseSnack_;
    QCheckBox* fillPlanMenu_;
    bool summaryShown_ = false;
    NewDatabaseAnswers answers_{};
};
