#include "reference/list_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/jet/value.h"

std::vector<int> ColumnWidthsTwips(const ListLayout& layout, int listTwips) {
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

int TwipsToPixels(double twips, int dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

int PixelsToTwips(int pixels, int dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch)) : 0;
}

int StoredFilterPosition(const QString& stored, int itemCount) {
    // "0-1" reads as 0, so a stored "-1" chooses the first item again.
    int position = static_cast<int>(std::rint(jet::Val(QStringLiteral("0") + stored)));
    if (position > itemCount - 1) {
        position = itemCount - 1;
    }
    if (itemCount > 0 && position < 0) {
        position = 0;
    }
    return std::max(position, -1);
}

QString FilterPositionKey(int mode) {
    return QStringLiteral("DG") + QString::number(mode);
}
