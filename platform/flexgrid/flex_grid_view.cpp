#include "platform/flexgrid/flex_grid_view.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <cmath>

namespace flexgrid {

namespace {

bool IsNumber(QString text) {
    bool ok = false;
    text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

}  // namespace

void FlexGridItemModel::SetGrid(const FlexGrid& grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

int FlexGridItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.Rows();
}

int FlexGridItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.Cols();
}

QVariant FlexGridItemModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const int col = index.column();
    const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    switch (role) {
        case Qt::DisplayRole:
            return grid_.Text(row, col);
        case Qt::TextAlignmentRole:
            if (grid_.Alignment(row, col) == CellAlignment::Center) {
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            }
            return QVariant::fromValue(
                Qt::Alignment(Qt::AlignVCenter |
                              (IsNumber(grid_.Text(row, col)) ? Qt::AlignRight : Qt::AlignLeft)));
        case Qt::FontRole: {
            if (grid_.FontSize(row, col) <= 0 && !grid_.Bold(row, col)) {
                return {};
            }
            QFont font;
            if (grid_.FontSize(row, col) > 0) {
                font.setPointSizeF(grid_.FontSize(row, col));
            }
            font.setBold(grid_.Bold(row, col));
            return font;
        }
        case Qt::BackgroundRole:
            return fixed ? QVariant::fromValue(QPalette().button()) : QVariant();
        case Qt::ForegroundRole:
            return fixed ? QVariant::fromValue(QPalette().buttonText()) : QVariant();
        default:
            return {};
    }
}

FlexGridView::FlexGridView(QWidget* parent)
    : QTableView(parent), model_(new FlexGridItemModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The fixed rows and columns are the headers.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit CellClicked(index.row(), index.column()); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        emit CellDoubleClicked(index.row(), index.column());
    });
    left_ = MakeFrozen();
    top_ = MakeFrozen();
    corner_ = MakeFrozen();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

QTableView* FlexGridView::MakeFrozen() {
    auto* view = new QTableView(this);
    view->setModel(model_);
    view->setSelectionModel(selectionModel());
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(0);
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit CellClicked(index.row(), index.column()); });
    connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        emit CellDoubleClicked(index.row(), index.column());
    });
    return view;
}

int FlexGridView::Pixels(int twips, bool vertical) const {
    const double dpi = vertical ? logicalDpiY() : logicalDpiX();
    // A row or column of a few twips stays visible as a line.
    return std::max(1, static_cast<int>(std::lround(twips * dpi / 1440.0)));
}

void FlexGridView::LayOut(QTableView* view) const {
    const FlexGrid& grid = model_->Grid();
    view->clearSpans();
    for (const CellSpan& span : grid.Spans()) {
        view->setSpan(span.row, span.col, span.rowSpan, span.colSpan);
    }
    const bool leftPart = view == left_ || view == corner_;
    const bool topPart = view == top_ || view == corner_;
    for (int row = 0; row < grid.Rows(); ++row) {
        const int twips = grid.RowHeight(row);
        const bool hidden = twips == 0 || (topPart && row >= grid.FixedRows());
        view->setRowHidden(row, hidden);
        if (!hidden && twips != FlexGrid::kDefaultSize) {
            view->setRowHeight(row, Pixels(twips, true));
        }
    }
    for (int col = 0; col < grid.Cols(); ++col) {
        const int twips = grid.ColWidth(col);
        const bool hidden = twips == 0 || (leftPart && col >= grid.FixedCols());
        view->setColumnHidden(col, hidden);
        if (!hidden && twips != FlexGrid::kDefaultSize) {
            view->setColumnWidth(col, Pixels(twips, false));
        }
    }
}

void FlexGridView::SetGrid(const FlexGrid& grid) {
    model_->SetGrid(grid);
    for (QTableView* view : {static_cast<QTableView*>(this), left_, top_, corner_}) {
        LayOut(view);
    }
    PlaceFrozen();
}

void FlexGridView::SetCurrentCell(int row, int col) {
    setCurrentIndex(model_->index(row, col));
}

void FlexGridView::PlaceFrozen() {
    const FlexGrid& grid = model_->Grid();
    int width = 0;
    for (int col = 0; col < grid.FixedCols(); ++col) {
        width += isColumnHidden(col) ? 0 : columnWidth(col);
    }
    int height = 0;
    for (int row = 0; row < grid.FixedRows(); ++row) {
        height += isRowHidden(row) ? 0 : rowHeight(row);
    }
    const int frame = frameWidth();
    left_->setGeometry(frame, frame, width, viewport()->height());
    top_->setGeometry(frame, frame, viewport()->width(), height);
    corner_->setGeometry(frame, frame, width, height);
    left_->setVisible(width > 0);
    top_->setVisible(height > 0);
    corner_->setVisible(width > 0 && height > 0);
    corner_->raise();
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void FlexGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

void FlexGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) {
        return;
    }
    const QRect rect = visualRect(index);
    const int frozenWidth = left_->isVisible() ? left_->width() : 0;
    if (index.column() >= Grid().FixedCols() && rect.left() < frozenWidth) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left() - frozenWidth);
    }
    const int frozenHeight = top_->isVisible() ? top_->height() : 0;
    if (index.row() >= Grid().FixedRows() && rect.top() < frozenHeight) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top() - frozenHeight);
    }
}

void FlexGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit EnterPressed(Row(), Col());
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            emit ArrowKeyPressed(event->key(), Row(), Col());
            break;
        default:
            break;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace flexgrid
