#include "packages/collection_nutrition.h"

#include "calc/card_nutrition.h"
#include "common/message_box.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"

namespace packages {

QStringList ComputeCardNutrition(jet::Database& database,
                                 const std::vector<std::int32_t>& cardIds) {
    QStringList failed;
    for (const std::int32_t cardId : cardIds) {
        bool computed = false;
        try {
            computed = RecalcCardNutritionValue(database, cardId).has_value();
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
        if (!computed) {
            jet::Recordset card = database.OpenRecordset(
                QStringLiteral("select cname from card_recipes where id = ?"), {cardId});
            failed << (card.EOF_() ? QString::number(cardId)
                                   : card.value(QStringLiteral("cname")).toString());
        }
    }
    return failed;
}

void ReportUncomputedCards(const QStringList& cardNames) {
    if (cardNames.isEmpty()) {
        return;
    }
    ui::MsgBox(QStringLiteral("Не удалось рассчитать пищевую ценность технологических карт:\n") +
                   cardNames.join(u'\n'),
               ui::Icon::Warning);
}

}  // namespace packages
