#include "common/list_column_layout.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <numeric>

namespace {

int DotsPerInch(const QWidget* list) {
    return list->logicalDpiX() > 0 ? list->logicalDpiX() : 96;
}

}  // namespace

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
    const int dpi = DotsPerInch(list);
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

namespace {

// The width the widest value of a column needs. The few texts longest in characters stand for
// the widest: asking the view for every row's width would cost more than filling the list.
int WidestValueWidth(const QTreeWidget* list, int column) {
    constexpr std::size_t kCandidates = 4;
    std::array<std::pair<qsizetype, int>, kCandidates> longest{};  // (length, row), longest first
    longest.fill({-1, -1});
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const qsizetype length = list->topLevelItem(row)->text(column).size();
        if (length > longest.back().first) {
            longest.back() = {length, row};
            std::sort(longest.begin(), longest.end(), std::greater<>());
        }
    }
    int width = 0;
    for (const auto& [length, row] : longest) {
        if (row >= 0) {
            width = std::max(width, list->sizeHintForIndex(list->model()->index(row, column)).width());
        }
    }
    return width;
}

// Per column of the layout, the width in pixels its values, heading and minimum need; 0 for a
// column the layout does not show.
std::vector<int> ValueWidths(const QTreeWidget* list, const ListColumnLayout& layout) {
    const int dpi = DotsPerInch(list);
    std::vector<int> widths;
    for (std::size_t i = 0; i < layout.size() && static_cast<int>(i) < list->columnCount(); ++i) {
        const int column = static_cast<int>(i);
        widths.push_back(layout[i].hidden()
                             ? 0
                             : std::max({TwipsToPixels(layout[i].minTwips, dpi),
                                         list->header()->sectionSizeHint(column),
                                         WidestValueWidth(list, column)}));
    }
    return widths;
}

}  // namespace

void FitListColumnWidths(QTreeWidget* list, const ListColumnLayout& layout, int listTwips) {
    ApplyListColumnWidths(list, layout, listTwips);
    const int dpi = DotsPerInch(list);
    const int listWidth = TwipsToPixels(listTwips, dpi);
    const std::vector<int> least = ValueWidths(list, layout);
    int given = 0;
    for (std::size_t i = 0; i < least.size(); ++i) {
        if (!list->header()->isSectionHidden(static_cast<int>(i))) {
            given += std::max(list->columnWidth(static_cast<int>(i)), least[i]);
        }
    }
    if (given <= listWidth) {
        for (std::size_t i = 0; i < least.size(); ++i) {
            const int column = static_cast<int>(i);
            list->setColumnWidth(column, std::max(list->columnWidth(column), least[i]));
        }
        return;
    }
    double shares = 0;
    int needed = 0;
    for (std::size_t i = 0; i < least.size(); ++i) {
        needed += least[i];
        if (least[i] > 0 && layout[i].divisor > 0) {
            shares += 1.0 / layout[i].divisor;
        }
    }
    const int left = std::max(0, listWidth - needed);
    for (std::size_t i = 0; i < least.size(); ++i) {
        if (least[i] == 0) {
            continue;
        }
        const double share = layout[i].divisor > 0 && shares > 0
                                 ? 1.0 / layout[i].divisor / shares
                                 : 0;
        list->setColumnWidth(static_cast<int>(i),
                             least[i] + static_cast<int>(std::floor(left * share)));
    }
}

void ApplyListColumnWidthsShowingValues(QTreeWidget* list, const ListColumnLayout& layout,
                                        int listTwips) {
    ApplyListColumnWidths(list, layout, listTwips);
    const std::vector<int> least = ValueWidths(list, layout);
    std::vector<int> widths(least.size(), 0);
    int missing = 0;
    int spare = 0;
    int used = 0;
    for (std::size_t i = 0; i < least.size(); ++i) {
        const int column = static_cast<int>(i);
        if (least[i] == 0 || list->header()->isSectionHidden(column)) {
            continue;
        }
        widths[i] = list->columnWidth(column);
        used += widths[i];
        if (least[i] > widths[i]) {
            missing += least[i] - widths[i];
        } else {
            spare += widths[i] - least[i];
        }
    }
    if (missing == 0) {
        return;
    }
    // The list's free room first, then what other columns hold beyond their values.
    const int free = std::max(0, TwipsToPixels(listTwips, DotsPerInch(list)) - used);
    const int taken = std::clamp(missing - free, 0, spare);
    for (std::size_t i = 0; i < least.size(); ++i) {
        if (widths[i] == 0) {
            continue;
        }
        const int column = static_cast<int>(i);
        if (least[i] > widths[i]) {
            list->setColumnWidth(column, least[i]);
        } else if (taken > 0) {
            const int own = widths[i] - least[i];
            list->setColumnWidth(column, widths[i] - static_cast<int>(
                                                         static_cast<long long>(own) * taken / spare));
        }
    }
}

int ListColumnsValueWidth(const QTreeWidget* list, const ListColumnLayout& layout) {
    const std::vector<int> widths = ValueWidths(list, layout);
    return std::accumulate(widths.begin(), widths.end(), 0);
}

int TwipsToPixels(double twips, int dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

int PixelsToTwips(int pixels, int dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch)) : 0;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    const int dpi = widget->logicalDpiX();
    const QSize size(TwipsToPixels(width, dpi), TwipsToPixels(height, dpi));
    // A window's designed corner is the screen's: placed there, a dialog would open over the
    // main window's menu bar instead of centred over its owner.
    if (widget->isWindow()) {
        widget->resize(size);
        return;
    }
    widget->setGeometry(QRect(QPoint(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi)), size));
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
    const int dpi = DotsPerInch(list);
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
