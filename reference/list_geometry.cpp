#include "reference/list_geometry.h"

#include <algorithm>
#include <cmath>

#include "common/setting_number.h"

int StoredFilterPosition(const QString& stored, int itemCount) {
    // "0-1" reads as 0, so a stored "-1" chooses the first item again. Clamped before it is
    // made whole, as a hand-edited number may lie past any int.
    double position = std::rint(SettingNumber(QStringLiteral("0") + stored).value_or(0));
    if (position > itemCount - 1) {
        position = itemCount - 1;
    }
    if (itemCount > 0 && position < 0) {
        position = 0;
    }
    return static_cast<int>(std::max(position, -1.0));
}

QString FilterPositionKey(int mode) {
    return QStringLiteral("DG") + QString::number(mode);
}
