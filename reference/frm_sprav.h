#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "common/child_window.h"
#include "reference/list_layout.h"

class QAction;
class QComboBox;
class DateBox;
class ChildActivation;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The reference and journal window: one reference book or journal per mode (RefKind when it
// is made), its master list "Спр" and, in the master-detail modes, the detail list "Спр2" of
// the selected master row, a filter combo and a period on the toolbar row, and the toolbar
// "Toolbar1" of the mode's record commands.
class frmSprav : public QWidget, public ChildWindow {
    Q_OBJECT

public:
    explicit frmSprav(QWidget* parent = nullptr);
    ~frmSprav() override;

    // Child-window commands.
    void ref() override;
    void bPrint_Click() override;
    void Toolbar1_ButtonClick(const QString& key) override;
    void Form_Activate() override;
    // Another child became active: gives the main window's actions menu back and stores the
    // filter position.
    void Form_Deactivate();
    // A chosen entry of the print drop-down.
    void Toolbar1_ButtonMenuClick(const QString& key, const QString& text);

    // What the record, deletion and printout routines read and set.
    int WindowMode() const { return windowMode_; }
    void SetWindowMode(int mode) { windowMode_ = mode; }
    QTreeWidget* MasterList() const { return master_; }
    QTreeWidget* DetailList() const { return detail_; }
    QComboBox* FilterCombo() const { return filter_; }
    QToolBar* Toolbar() const { return toolbar_; }
    QAction* Button(const QString& key) const;
    QDate PeriodStart() const;
    QDate PeriodEnd() const;
    // Item data of the filter's choice; none when nothing is chosen.
    std::optional<std::int32_t> FilterValue() const;
    const ModeLayouts& Layouts() const { return layouts_; }
    bool MasterSortDescending() const { return masterSortDescending_; }
    bool DetailSortDescending() const { return detailSortDescending_; }
    // Sorts `list` again by its own sort column, direction and column kind, as a click on that
    // header last sorted it; a list without a sorted column keeps its order.
    void SortAgain(QTreeWidget* list);
    QString MasterSource;
    QString DetailSource;
    std::int32_t CopySourceId = 0;

    // CurrentRecordId := the key of the selected master row; -1 for an empty list, 0 when the
    // key cannot be read.
    void SetIds();
    // A master row was chosen: the detail list follows it.
    void MasterItemClick(QTreeWidgetItem* item);
    // Fills the detail list for the selected master row (the registered detail fill).
    void FillDetailList();
    // The outputs card (mode 51) of the filter's dish category for the type of eaters of the
    // selected output row ("Выходы").
    void OpenOutputsCard();

    // The record key of a row (its last column); 0 when it is no number.
    static std::int32_t RowId(const QTreeWidgetItem* row);
    // Selects one row the way the program does: alone, current and scrolled into view.
    static void SelectOnly(QTreeWidget* list, QTreeWidgetItem* row);
    // The technology-card printout's layout for the sanitary-norm edition in force.
    int TechCardEditionArgument() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the detail list for `masterRow` and selects its first row when nothing is.
    void FillDetailListFor(QTreeWidgetItem* masterRow);
    // Loading.
    void BuildControls();
    void BuildToolbar();
    void ApplyModeSetup();
    // Activation and filter.
    void SetUpFilter();
    void ArrangePeriodPickers();
    // A journal's period: shown as it was left, kept when it changes, and widened to the
    // documents saved outside it since the journal last listed them.
    bool KeepsPeriod() const;
    void ShowKeptPeriod();
    void KeepShownPeriod() const;
    void WidenToSavedDocuments();
    void RestoreFilterPosition();
    void ChooseSavedDishCategory();
    void SelectSavedDishRowInList();
    void RestoreSelectedRows();
    void Cm1_Click();
    void Cm1_Change();
    void StoreFilterPosition() const;
    bool ChooseFilterItemWithData(std::int32_t data);
    void LocateProductRow();
    // Refresh.
    void FillMasterRows();
    // Layout.
    void ApplyColumnWidths(QTreeWidget* list, const ListColumnLayout& layout);
    // Commands.
    void DispatchKey(const QString& key);
    void PrintButton();
    void PrintPlainButton();
    void RunPrintout(const QString& caption, int argument = 0);
    void RecalculateComposition();
    void AnalysePlanMenu();
    void Import();
    void CopyAllRows();
    // List events.
    void UpdateCurrentRow();
    void ShowRowStatus(QTreeWidget* list);
    // Keeps the row status of `list`, while it is the one shown, to the rows it lists: rows
    // added or removed by any refresh count once the change is over.
    void FollowRowCounts(QTreeWidget* list);
    // Whether the status bar's row status is this window's: it is the active window of the
    // document area, or shown on its own outside one.
    bool ShowsItsStatus() const;
    void RestartSearch(bool fromSelectedRow);
    void DetailListClick();
    void ListKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool fromDetail);
    void ShowActionsPopup(const QPoint& globalPosition);
    void SortMasterByColumn(int column);
    void SortDetailByColumn(int column);
    // A click on the header of `column` of `list`: sorts by it, the other way round when the
    // list is sorted by it already.
    void SortByClickedColumn(QTreeWidget* list, int column);
    // Opens the card of the current row of `list`; a list without rows adds one instead.
    void EditRowOrAdd(QTreeWidget* list);
    void EditRowOrOpenOwner();
    void OpenDishTechCard();
    // Composition rows of the dishes and recipes windows.
    void UpdateDetailActions();
    void OpenCompositionItem();
    void OpenDetailRowItem();
    void OpenRowProduct();
    std::int32_t CompositionItemId() const;
    // Closing.
    void Form_Unload();

    int windowMode_ = 0;
    // The mode the window was opened in, which its columns are laid out for; `windowMode_`
    // differs while the window lends its mode to an editor opened from it.
    int listedMode_ = 0;
    ModeLayouts layouts_;
    QToolBar* toolbar_ = nullptr;
    QWidget* filterFrame_ = nullptr;  // "Рамка4"
    QComboBox* filter_ = nullptr;     // "Cm1"
    DateBox* periodStart_ = nullptr;
    DateBox* periodEnd_ = nullptr;
    QTreeWidget* master_ = nullptr;  // "Спр"
    QTreeWidget* detail_ = nullptr;  // "Спр2"
    bool masterSortDescending_ = false;
    bool detailSortDescending_ = false;
    int masterSelectedIndex_ = 0;
    // Set while the activation runs the master click, which then keeps the remembered row.
    bool keepMasterRowIndex_ = false;
    int detailSelectedIndex_ = 0;
    bool firstActivationPending_ = true;
    bool periodSetupPending_ = true;
    std::optional<QTime> lastActivationTime_;
    ChildActivation* activation_ = nullptr;
    bool unloaded_ = false;
    // The list whose row status the status bar shows, and whether its recount is due.
    QTreeWidget* statusList_ = nullptr;
    bool rowStatusPending_ = false;
};
