#include "common/unpriced_note.h"

#include "common/message_box.h"

QString UnpricedNote(const QStringList& products) {
    if (products.isEmpty()) {
        return {};
    }
    return QStringLiteral("Без цены, в сумму не вошли: ") + products.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

void TellUnpricedCosts(const QStringList& products) {
    if (!products.isEmpty()) {
        ui::MsgBox(QStringLiteral("Фактическая стоимость рассчитана не полностью. ") +
                       UnpricedNote(products),
                   ui::Icon::Warning);
    }
}
