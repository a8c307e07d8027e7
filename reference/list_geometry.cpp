#include "reference/list_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/jet/value.h"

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
