#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "common/child_window.h"
#include "platform/flexgrid/flex_grid.h"
#include "requirement/requirement_grid.h"
#include "requirement/requirement_printouts.h"

class ChildActivation;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
namespace flexgrid {
class FlexGridView;
}

// Makes the menu-requirement window the window of its mode ("Меню-требование").
void RegisterRequirementWindow();

// The menu-requirement window: one day menu's requirement held in its own working copy, as a
// grid of products by dishes with the store balances of the day, the list of products the store
// cannot cover, the cell information panel, the sum, and the commands that save, approve,
// execute the expense, replace products and print. Made right after a caller has computed or
// loaded the working copy and published it (requirement/requirement_state.h); every window keeps
// its own ids, so several may be open at once.
class frmHPos : public QWidget, public ChildWindow {
    Q_OBJECT

public:
    explicit frmHPos(QWidget* parent = nullptr);
    ~frmHPos() override;

    // Child-window commands.
    void ref() override;
    // "Печать" itself: the requirement in net quantities.
    void bPrint_Click() override;
    void Toolbar1_ButtonClick(const QString& key) override;
    // Counts the store balances of the working copy again and redraws.
    void Form_Activate() override;

    // An item of the print menu.
    void Toolbar1_ButtonMenuClick(const QString& key);
    // The requirement (paramm 0, in the layout INF.schab chooses) or the menu for the cook
    // (paramm 1), in gross quantities when `printBrut`.
    void bPrint_Click(int paramm, bool notMsg, bool printBrut);
    // The day-menu printouts: kind 5 the form N 3-ОПит, 3 the issue requirement, any other
    // the day menu.
    void PrintDayMenuCommand(int kind, bool withCosts, bool option, bool brutto);
    // "Сохранить и закрыть".
    void Command1_Click();
    // "Заменить": the product of the cell in hand through the replacement dialog.
    void Command2_Click();
    // A double click or Enter on a cell: the cell through the record card.
    void HF1_DblClick();
    // Fills the information panel from the cell in hand.
    void ShowCellInformation();

    // The window's own requirement.
    std::int32_t OwnDayMenuId() const { return ownDayMenuId_; }
    std::int32_t OwnCopyId() const { return ownCopyId_; }
    std::int32_t StoredRequirementId() const { return storedRequirementId_; }
    // The working copy holds changes not stored yet (the caption's mark shows it).
    bool HoldsUnsavedChanges() const { return unsaved_; }
    // The product the window selects again after a change; 0: none.
    std::int32_t FollowedProductId() const { return focusProductId_; }
    QString SelectedProductName() const { return selectedProductName_; }
    double ExtraWidth() const { return extraWidth_; }
    const RequirementGridIds& GridIds() const { return ids_; }
    RequirementPrintTarget PrintTarget() const;

    // Controls, by their roles.
    QComboBox* Cm1() const { return cm1_; }      // view
    QComboBox* CmPar() const { return cmPar_; }  // quantities shown
    QComboBox* Cm2() const { return cm2_; }      // shortage filter
    QComboBox* CmdS() const { return cmdS_; }    // store
    QCheckBox* Check1() const { return check1_; }
    QTreeWidget* List1() const { return list1_; }
    flexgrid::FlexGridView* HF1() const { return hf1_; }
    QLineEdit* SummText() const { return summText_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    QGroupBox* Frame1() const { return frame1_; }
    // The panel's value labels: product, meal or category, dish, output, type of eaters,
    // eaters, balance, need.
    enum class PanelLine { Product, Group, Dish, Output, EaterType, Eaters, Balance, Needed };
    QLabel* PanelValue(PanelLine line) const { return values_[static_cast<int>(line)]; }
    QLabel* GroupCaptionLabel() const { return label6_; }
    QAction* Button(const QString& key) const;
    QAction* MenuItem(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Loading and layout.
    void BuildControls();
    void BuildToolbar();
    void Form_Load();
    void Form_Resize();
    int DotsPerInch() const;
    // Selectors and the shortage list.
    void Cm1_Click();
    void Cm2_Click();
    void CmdS_Click();
    void CmPar_Click();
    void Check1_Click();
    void List1_Click();
    void FillShortageList();
    void SelectListProduct(const QString& name);
    // Marking the working copy changed (the caption's mark follows), and stored.
    void Mark();
    void Unmark();
    // Commands.
    void keyOtm();
    void keySav();
    // Stores the working copy; false after telling the user why it was not stored.
    bool Commit(bool approve, bool updateDayMenu);
    // False, the user told and the box focused, when the sum box holds what is not a sum.
    bool TypedSumAccepted();
    // The interactive expense; true when it went ahead (the store document editor is open on
    // its document, and the window closes next without questions). RequirementExpenseRunning
    // stands while that editor lives, however it is closed.
    bool RunExpense();
    // Leaves the window for the requirements journal after an expense.
    void ReturnToJournal();
    // Saves the quantity selector for the next window.
    void SaveQuantitySetting() const;
    // The store chosen in the window; 0: all stores.
    std::int32_t OwnStoreId() const;
    // Puts the window's own day menu into RequirementDayMenuId for the windows it opens.
    void HandOverIds() const;
    // The closing questions; false keeps the window open.
    bool Form_Unload();

    std::int32_t ownDayMenuId_ = 0;
    std::int32_t ownCopyId_ = 0;
    std::int32_t storedRequirementId_ = 0;
    std::int32_t ownExcludedExpenseId_ = 0;
    QString selectedProductName_;
    std::int32_t selectedProductId_ = 0;
    int shortageFilter_ = 0;
    bool listRefilling_ = false;
    bool closingByCommand_ = false;
    bool closingAfterExpense_ = false;  // the expense went ahead: closing asks nothing
    bool unloaded_ = false;
    bool unsaved_ = false;
    std::int32_t focusProductId_ = 0;
    double extraWidth_ = 0;

    flexgrid::FlexGrid grid_;
    RequirementGridIds ids_;

    QToolBar* toolbar_ = nullptr;
    QWidget* frame4_ = nullptr;  // "Рамка4": view, quantities, sum and "Сохранить и закрыть"
    // The first two items of the view list: the totals, and a row per category of eaters; a
    // category of its own follows them.
    static constexpr int kTotalView = 0;
    static constexpr int kPerCategoryView = 1;
    QComboBox* cm1_ = nullptr;
    QComboBox* cmPar_ = nullptr;
    QComboBox* cm2_ = nullptr;
    QComboBox* cmdS_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QTreeWidget* list1_ = nullptr;
    flexgrid::FlexGridView* hf1_ = nullptr;
    QLineEdit* summText_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label8_ = nullptr;
    std::array<QLabel*, 8> values_{};
    ChildActivation* activation_ = nullptr;
};
