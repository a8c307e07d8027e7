#include "common/unpriced_note.h"

QString UnpricedNote(const QStringList& products) {
    if (products.isEmpty()) {
        return {};
    }
    return QStringLiteral("Без цены, в сумму не вошли: ") + products.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}
