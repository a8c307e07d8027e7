#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "common/child_window.h"
#include "common/list_column_layout.h"
#include "planmenu/frm_pm_routing.h"
#include "planmenu/plan_menu_edit.h"

class QAction;
class QCheckBox;
class QComboBox;
class ChildActivation;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TabletWidget;

// The plan-menu window: the plan menu of one menu type, as two lists (the planned days and the
// dishes of the chosen day beside the summary against the norms) or as the tablet of days by
// meals with its statistics. Menu types grouped by dish category are shown as lists only.
class frmPM : public QWidget, public ChildWindow {
    Q_OBJECT

public:
    explicit frmPM(QWidget* parent = nullptr);
    ~frmPM() override;

    // Child-window commands.
    void ref() override;
    void bPrint_Click() override;
    void Toolbar1_ButtonClick(const QString& key) override;
    void Form_Activate() override;
    void Form_Deactivate();
    void Toolbar1_ButtonMenuClick(const QString& key, const QString& text);

    bool TabletView() const { return tabletView_; }
    QAction* Button(const QString& key) const;
    QAction* MenuItem(const QString& key) const;
    QComboBox* MenuTypeCombo() const { return menuTypes_; }
    QComboBox* EaterTypeCombo() const { return eaterTypes_; }
    QTreeWidget* DayList() const { return days_; }
    QTreeWidget* DishList() const { return dishes_; }
    TabletWidget* Tablet() const { return tablet_; }
    // The chosen menu type's id; 0 when none is chosen.
    std::int32_t MenuTypeId() const;
    // The chosen type of eaters' id; 0 when none is chosen.
    std::int32_t EaterTypeId() const;

    // CurrentRecordId := the selected day's id; -1 for an empty days list.
    void SetIds();
    // A day was chosen: its dishes are shown.
    void DayItemClick(QTreeWidgetItem* item);
    // The dishes of the selected day, with the outputs per type of eaters while INF.galka is on.
    void FillSelectedDayDishes();
    // Locks or unlocks the editing commands by the user's setting, with the caption.
    void ApplyPlanMenuEditLock();
    void ShowEditLockMessage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's logical resolution (96 when the screen gives none).
    int DotsPerInch() const;
    // A number the user section keeps as text, read after a leading "0" so that an empty value
    // reads as 0; one past the range of an int gives the default.
    static int UserNumber(const QString& key, const QString& defaultText);
    // Loading and layout.
    void BuildControls();
    void BuildToolbar();
    void SetupPlanMenuToolbar(bool firstSetup);
    void Form_Resize();
    void SizeColumns(QTreeWidget* list, const ListColumnLayout& layout);
    void ChangeSectionWidth(int step);
    // Menu type and type of eaters.
    void MenuTypeChosen();
    void EaterTypeChosen();
    void EnsurePlanMenuDays();
    void RestoreListSelection();
    void SummaryOptionClicked(bool cost);
    void TabletOptionClicked(bool cost);
    void CalcPlanMenuSummary();
    // Lists.
    void FillDayDishes(std::int32_t dayId);
    void FillDayDishesWithOutputs(std::int32_t dayId);
    void MarkShownDay(std::int32_t dayId);
    void ShowRowStatus(QTreeWidget* list);
    void DayListClick();
    void DishListClick();
    void SortDaysByColumn(int column);
    void DayListDoubleClick();
    void DishListDoubleClick();
    void HandleListKey(int key, Qt::KeyboardModifiers modifiers, bool fromDishes);
    void UpdateOpenRecipeCommands();
    std::int32_t SelectedDayId() const;
    std::int32_t SelectedDishCardId() const;
    // The cards of the dishes list's rows, in list order.
    std::vector<std::int32_t> DayDishCardIds() const;
    std::int32_t SelectedDishRowId() const;
    // Commands.
    void RunCommand(PlanMenuCommand command, const QString& key);
    // The commands that change plan_menu through the change functions.
    void RunChangeCommand(PlanMenuCommand command);
    void CopyDay();
    void MoveRow(MoveDirection direction);
    void DeleteWholeMenu();
    void DeleteCell();
    void DeleteRows(QTreeWidget* list);
    void ShowView(bool tablet);
    void AddPlanMenuDish();
    void ChangePlanMenuDish();
    void CopyPlanMenuRow();
    // Marks the tablet's selected cell for a paste: its dish to move, or its dish, meal or day
    // to copy.
    void CutCopyTabletCell(bool copying);
    void OpenDishPicker(bool adding);
    void OpenPlanMenuRowCard();
    void OpenTechCard();
    void FindDishInCardReference();
    // Runs the analysis `command` on the plan menu shown, handing it `argument`.
    void Analyse(const QString& command, bool needsNorms, bool needsMealGrouping, int argument = 0);
    void PrintButton();
    void PrintWithQuestion();
    void PrintMenuItem(const QString& key);
    void HandCellToPrintouts();
    int NewSanpin() const;
    void Form_Unload();

    int windowMode_ = 6;
    bool tabletView_ = true;
    bool firstActivation_ = true;
    bool checksBusy_ = false;
    bool listActivating_ = false;
    bool unloaded_ = false;
    int selectedDayIndex_ = 0;
    int selectedDishIndex_ = 0;
    int daySortColumn_ = 1;
    bool daySortDescending_ = false;
    std::int32_t shownDayId_ = 0;
    ListColumnLayout dayLayout_;
    ListColumnLayout dishLayout_;
    ListColumnLayout summaryLayout_;

    QToolBar* toolbar_ = nullptr;
    QWidget* frame4_ = nullptr;        // "Рамка4"
    QComboBox* menuTypes_ = nullptr;   // "Cm1(0)"
    QComboBox* eaterTypes_ = nullptr;  // "Cm1(1)"
    QTreeWidget* days_ = nullptr;      // "Спр"
    QTreeWidget* dishes_ = nullptr;    // "Спр2"
    QTabBar* tabs_ = nullptr;          // "TS"
    QWidget* frame1_ = nullptr;        // "Frame1"
    QTreeWidget* summary_ = nullptr;   // "Справ"
    QCheckBox* check1_ = nullptr;
    QCheckBox* check5_ = nullptr;
    TabletWidget* tablet_ = nullptr;   // holds "HF"
    QWidget* statsFrame_ = nullptr;    // "FrmListHF"
    QCheckBox* check2_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QCheckBox* check4_ = nullptr;
    QToolButton* narrower_ = nullptr;  // "Вид(0)"
    QToolButton* wider_ = nullptr;     // "Вид(1)"
    ChildActivation* activation_ = nullptr;
};
