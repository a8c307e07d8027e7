#pragma once

#include <QDialog>

#include "analysis/analysis_period.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The analysed period of the menu type CurrentMenuTypeId: every planned day, or a first day and
// a number of days. OK stores it.
class FrmParAnaliz : public QDialog {
public:
    explicit FrmParAnaliz(QWidget* parent = nullptr);

    // False when the menu type has no row: the user has been told and there is nothing to edit.
    bool loaded() const { return loaded_; }

    QCheckBox* allDaysBox() const { return allDays_; }
    QComboBox* dayBox() const { return day_; }
    QLineEdit* countBox() const { return count_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
    int maxDays() const { return maxDays_; }

    void accept() override;

private:
    void AllDaysClicked();
    void DayChosen();

    bool loaded_ = false;
    std::vector<DayItem> days_;
    int maxDays_ = 1;
    QCheckBox* allDays_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QComboBox* day_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* count_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

// Shows the dialog modally; true when the setting was stored.
bool RunAnalysisParameters(QWidget* parent);
