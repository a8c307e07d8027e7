#include "common/list_column_layout.h"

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

int TwipsToPixels(double twips, int dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

int PixelsToTwips(int pixels, int dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch)) : 0;
}
