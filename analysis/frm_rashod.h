#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>
#include <cstdint>

#include "analysis/analysis_rows.h"
#include "common/child_window.h"
#include "common/list_column_layout.h"
#include "platform/jet/database.h"

class ChildActivation;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The analysis window of a plan menu, in the mode RefKind had when it was made: the norms
// (51), energy by meals (60), repeated dishes (61) or products by dishes (70) of the plan menu
// CurrentMenuTypeId, which it reads each time it computes; or the products that the day menu
// CurrentDocumentId (of menu type SelectedMenuTypeId) needs against the store (33), whose OK
// writes the day menu's expense document. The repeated dishes leave out the plan-menu row
// `leftOutPlanRowId` (0: none), the one edited in the plan-menu window that started them.
class frmRashod : public QWidget, public ChildWindow {
public:
    explicit frmRashod(std::int32_t leftOutPlanRowId = 0, QWidget* parent = nullptr);

    void ref() override;
    void bPrint_Click() override;
    void Form_Activate() override;
    // A click on a row of the main list.
    void MainListItemClick(QTreeWidgetItem* item);

    int mode() const { return mode_; }
    QTreeWidget* mainList() const { return list_; }
    QTreeWidget* detailList() const { return detail_; }
    QComboBox* choiceBox() const { return choice_; }
    QLabel* periodLabel() const { return period_; }
    QPushButton* parametersButton() const { return parameters_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ApplyColumnWidths();
    void FillAnalysisDayCombo();
    void ShowAnalysisPeriod();
    void RefreshNorms();
    void ShowNormsForDay();
    void CalcEnergyDistribution();
    void ListDishRepeats();
    void ListDishDays(QTreeWidgetItem* item);
    void RefreshProducts();
    void RefreshDayMenuExpense();
    void OkDayMenuExpense();
    void SelectFirstRow();
    void ShowRowStatus();
    void OpenParameters();
    void ChoiceClicked();
    // Runs a computation; a failure is logged and the user told that the analysis failed.
    template <typename Computation>
    bool Compute(Computation&& computation);

    int mode_ = 0;
    std::int32_t leftOutPlanRowId_ = 0;
    QTime lastActivation_{0, 0};
    std::int32_t chosenProductId_ = 0;
    AnalysisRows productRows_;
    // Mode 33: the day menu until OK replaces it by the expense document written from it.
    std::int32_t documentId_ = 0;
    QDate documentDate_;
    ListColumnLayout mainColumns_;
    ListColumnLayout detailColumns_;
    ChildActivation* activation_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QTreeWidget* detail_ = nullptr;
    QWidget* choiceFrame_ = nullptr;
    QComboBox* choice_ = nullptr;
    QLabel* period_ = nullptr;
    QPushButton* parameters_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Registers the window for the analysis modes and the four analysis commands. The repeats
// command's argument is the plan-menu row its window leaves out (0: none).
void RegisterAnalysisWindows();

// The steps before the window of analysis `mode` at the windows' edge: the type of menu the
// plan-menu or reference window handed over (AnalysisMenuTypeKnown, CurrentMenuTypeId), or else
// the user's choice; a type given or chosen is published for the window (CurrentMenuTypeId,
// RefKind, AnalysisMenuTypeKnown back to false). True when the window is to open.
bool StartHandedOverAnalysis(jet::Database& database, int mode);
