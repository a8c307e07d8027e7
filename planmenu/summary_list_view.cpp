#include "planmenu/summary_list_view.h"

#include <QFont>
#include <QTreeWidget>

void ShowIndicatorList(QTreeWidget* list, const ListColumnLayout& layout,
                       const std::vector<TabletStatsRow>& rows) {
    list->clear();
    const int columns = static_cast<int>(layout.size());
    list->setColumnCount(columns);
    QStringList captions;
    for (const ListColumn& column : layout) {
        captions << column.caption;
    }
    list->setHeaderLabels(captions);
    std::vector<Qt::Alignment> alignments;
    for (const ListColumn& column : layout) {
        alignments.push_back((column.alignment == kAlignRight    ? Qt::AlignRight
                              : column.alignment == kAlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft) |
                             Qt::AlignVCenter);
    }
    for (int column = 0; column < columns; ++column) {
        list->headerItem()->setTextAlignment(column, alignments[column]);
    }
    for (const TabletStatsRow& row : rows) {
        auto* item = new QTreeWidgetItem(list);
        for (int column = 0; column < columns && column < static_cast<int>(row.cells.size());
             ++column) {
            const TabletStatsCell& cell = row.cells[column];
            item->setText(column, cell.text);
            item->setTextAlignment(column, alignments[column]);
            if (cell.bold) {
                QFont font = item->font(column);
                font.setBold(true);
                item->setFont(column, font);
            }
            if (cell.red) {
                item->setForeground(column, QColor(255, 0, 0));
            }
        }
    }
    SizeIndicatorListColumns(list, layout);
}

void SizeIndicatorListColumns(QTreeWidget* list, const ListColumnLayout& layout) {
    if (layout.empty() || list->columnCount() < 1) {
        return;
    }
    ApplyListColumnWidths(list, layout, PixelsToTwips(list->width(), list->logicalDpiX()));
}
