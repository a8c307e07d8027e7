#include "common/list_column_layout.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

std::vector<int> ColumnWidthsTwips(const ListColumnLayout& layout, int listTwips) {
    std::vector<int> widths;
    widths.reserve(layout.size());
    for (const ListColumn& column : layout) {
        int width = 0;
        if (column.divisor > 0) {
            width = static_cast<int>(std::rint(static_cast<double>(listTwips) / column.divisor));
        }
        widths.push_back(std::max(width, column.minTwips));
    }
    return widths;
}

int ListColumnsLeastWidth(const QTreeWidget* list, const ListColumnLayout& layout) {
    const int dpi = list->logicalDpiX() > 0 ? list->logicalDpiX() : 96;
    const QHeaderView* header = list->header();
    int width = 0;
    for (std::size_t i = 0; i < layout.size() && static_cast<int>(i) < list->columnCount(); ++i) {
        if (!layout[i].hidden()) {
            width += std::max(TwipsToPixels(layout[i].minTwips, dpi),
                              header->sectionSizeHint(static_cast<int>(i)));
        }
    }
    return width;
}

int TwipsToPixels(double twips, int dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

int PixelsToTwips(int pixels, int dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch)) : 0;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    const int dpi = widget->logicalDpiX();
    widget->setGeometry(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi),
                        TwipsToPixels(width, dpi), TwipsToPixels(height, dpi));
}

void SetListViewColumns(QTreeWidget* list, const ListColumnLayout& layout) {
    QVariantList captions;
    QVariantList alignments;
    for (const ListColumn& column : layout) {
        captions << column.caption;
        alignments << static_cast<int>(column.alignment);
    }
    SetListViewColumns(list, captions, alignments);
}

void ApplyListColumnWidths(QTreeWidget* list, const ListColumnLayout& layout, int listTwips) {
    const int dpi = list->logicalDpiX() > 0 ? list->logicalDpiX() : 96;
    QHeaderView* header = list->header();
    const std::vector<int> widths = ColumnWidthsTwips(layout, listTwips);
    for (std::size_t i = 0; i < widths.size() && static_cast<int>(i) < list->columnCount(); ++i) {
        const int column = static_cast<int>(i);
        const int pixels = TwipsToPixels(widths[i], dpi);
        header->setSectionHidden(column, pixels == 0);
        if (pixels > 0) {
            // The hint is the heading's text with the style's margins.
            list->setColumnWidth(column, std::max(pixels, header->sectionSizeHint(column)));
        }
    }
}
