#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "platform/flexgrid/flex_grid.h"

namespace flexgrid {

// A FlexGrid as a table model: texts, alignment, fonts; fixed cells in the colours of headers.
class FlexGridItemModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetGrid(const FlexGrid& grid);
    const FlexGrid& Grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    FlexGrid grid_;
};

// Shows a FlexGrid: merged cells as spans, heights and widths from twips (0 hides), the fixed
// rows and columns frozen in place over the scrolling cells. Reports the user's clicks and
// keys with the cell they concern.
class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(QWidget* parent = nullptr);

    // Shows a copy of `grid`; the current cell is lost.
    void SetGrid(const FlexGrid& grid);
    const FlexGrid& Grid() const { return model_->Grid(); }

    // The current cell; -1 when there is none.
    int Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    int Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
    void SetCurrentCell(int row, int col);

signals:
    void CellClicked(int row, int col);
    void CellDoubleClicked(int row, int col);
    void EnterPressed(int row, int col);
    // An arrow key (Qt::Key_Left ... Qt::Key_Down) with the cell current before it moves.
    void ArrowKeyPressed(int key, int row, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keeps the cell in hand clear of the frozen rows and columns that lie over the cells.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    QTableView* MakeFrozen();
    void LayOut(QTableView* view) const;
    void PlaceFrozen();
    int Pixels(int twips, bool vertical) const;

    FlexGridItemModel* model_;
    QTableView* left_;
    QTableView* top_;
    QTableView* corner_;
};

}  // namespace flexgrid
