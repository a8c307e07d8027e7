#include "platform/sheet/cell_text.h"

#include <QtGlobal>

namespace sheet {

QString CellTextWithinLimit(const QString& text, const QString& address) {
    if (text.size() <= kMaxCellText) {
        return text;
    }
    qWarning("Текст ячейки %s сокращен до %lld символов из %lld", qUtf8Printable(address),
             static_cast<long long>(kMaxCellText), static_cast<long long>(text.size()));
    return text.left(text[kMaxCellText - 1].isHighSurrogate() ? kMaxCellText - 1 : kMaxCellText);
}

}  // namespace sheet
