#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <cstdint>

#include "common/list_column_layout.h"
#include "planmenu/tablet_model.h"
#include "platform/jet/database.h"

class QEvent;
struct TabletStats;

class QTableWidget;
class QTreeWidget;
class QPlainTextEdit;

// A tablet cell highlighted by the tablet, with the colours it had before.
struct TabletCellMark {
    int row = -1;
    int col = -1;
    QColor backColor;
    QColor foreColor;
    int flag = 0;
};

// The tablet view of the plan-menu window: the grid of planned days by meals, its statistics
// list (which the window places in its statistics panel) and the ingredient hint. It changes
// plan_menu itself for a paste and a drag and drop, and asks the window, by its signals, for
// the commands the window owns (the dish picker, deletes, cut and copy, the edit lock).
class TabletWidget : public QWidget {
    Q_OBJECT

public:
    explicit TabletWidget(jet::Database& database, QWidget* parent = nullptr);
    ~TabletWidget() override;

    // What the window's selectors and check boxes hold; the next fill, statistics run, paste or
    // drop reads them. An id of 0 means nothing is selected.
    void setMenuTypeId(std::int32_t menuTypeId);
    void setEaterTypeId(std::int32_t eaterTypeId);
    void setCostShown(bool shown);        // "Рассчитать стоимость"
    void setVitaminsShown(bool shown);    // "Рассчитать витамины"
    void setRepeatCheck(bool on);         // "Выполнять проверку на повтор блюд"
    // Width in twips of each day's dish column (the user's section width).
    void setSectionWidth(int twips);

    // Rebuilds the grid. `selectEditedRow`: the dish of the edited row (the one last clicked,
    // held, pasted or saved) is selected at the end; `keepSelection` false: the selection first
    // goes back to the first dish of the first meal of the first day, true: the cell remembered
    // last stays.
    void fillPlanTablet(bool selectEditedRow, bool keepSelection);
    // Rebuilds the grid with plan-menu row `rowId`, just saved elsewhere, as the edited row.
    void showSavedRow(std::int32_t rowId);
    // Remembers the selected cell as the one a fill with `keepSelection` selects.
    void rememberSelectedCell();
    // Recomputes the statistics list for the selected cell.
    void calcTabletStats();
    // Highlights the selected cell; gives the previously marked cell (and, unless
    // `keepClipboardMark`, the clipboard cell) its own colours back.
    void markTabletCell(bool keepClipboardMark);

    // The ids of the selected cell.
    TabletCellIds selectedCellIds() const;
    // The text of the selected cell (captions of the volume and energy lines included).
    QString selectedCellText() const;

    // The pending cut or copy. Cancelling restores the marked cells' colours, forgets the
    // clipboard cell and withdraws the paste; beginning one holds the selected cell's ids (its
    // row also as the edited row), marks it as the clipboard cell and offers the paste.
    bool copyPending() const;
    bool cutPending() const;
    void cancelPendingMark();
    void beginPendingMark(bool copying);
    // Pastes the held dish, meal or day into the selected cell (a pending cut moves the dish).
    void pasteDishToCell();

    // The grid, the statistics list and the ingredient hint, for the window to place.
    QTableWidget* grid() const;
    QTreeWidget* statsList() const;
    QPlainTextEdit* hintBox() const;
    // Column layout of the statistics list as the last statistics run built it; sizes its
    // columns to the list's present width.
    const ListColumnLayout& statsLayout() const;
    void applyStatsColumnWidths();

    const TabletModel& model() const;
    // The cell a paste or a drop works with.
    const TabletCellIds& heldCell() const;

signals:
    // A cell was clicked (by mouse, arrow key or a key command): the window applies its lock.
    void cellClickStarted();
    // The selected cell holds a dish (true: the dish commands may run) or none (false: they,
    // and the paste, are withdrawn).
    void dishCommandsChanged(bool hasDish);
    // A fill ended: whether the selected cell holds a dish whose card can be opened.
    void findEnabledChanged(bool enabled);
    // The paste is offered (a cut or copy is pending) or withdrawn.
    void pasteEnabledChanged(bool enabled);
    // Keys and clicks asking for the window's commands.
    void cutCopyRequested(bool copying);
    void addDishRequested();
    void changeDishRequested();
    void deleteRequested();
    // Editing is locked: the window shows its message.
    void editLockMessageRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModel();
    void applySectionWidths();
    void selectCell(int row, int column);
    void scrollToSelection();
    void restoreMarkColours(const TabletCellMark& mark);
    void fillStatsList(const TabletStats& stats);
    // The grid's click: the statistics of the cell, and a dish taken over as the held cell.
    void clickHandling();
    void doubleClickHandling();
    bool keyHandling(int key, Qt::KeyboardModifiers modifiers);
    void stepSelection(int rowStep, int columnStep);
    void dropHeldDish(int row, int column);
    void moveHeldDish(bool keepHeldRow);
    void showHint(const QPoint& position);
    void setPasteOffered(bool offered);

    jet::Database& database_;
    QTableWidget* grid_ = nullptr;
    QTreeWidget* statsList_ = nullptr;
    QPlainTextEdit* hintBox_ = nullptr;

    std::int32_t menuTypeId_ = 0;
    std::int32_t eaterTypeId_ = 0;
    bool costShown_ = false;
    bool vitaminsShown_ = false;
    bool repeatCheck_ = true;
    int sectionTwips_ = kTabletSectionTwipsDefault;

    TabletModel model_;
    ListColumnLayout statsLayout_;
    bool copyPending_ = false;
    bool cutPending_ = false;
    int selRow_ = 2;
    int selCol_ = 1;
    TabletCellMark markedCell_;
    TabletCellMark clipboardCell_;
    // The dish, meal, day and row last taken over by a click or a cut or copy.
    TabletCellIds held_;
    // The plan-menu row a fill with `selectEditedRow` selects.
    std::int32_t editedRowId_ = 0;
    bool dragOnClick_ = true;
    bool dragging_ = false;
    QPoint dragStart_;
};
