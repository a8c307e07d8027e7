#include "refprint/card_chemistry.h"

#include <cstdint>
#include <vector>

#include "calc/card_nutrition.h"

CardRecalcTally RecalcAllCardChemistry(jet::Database& database,
                                       const std::function<void(int)>& progress) {
    std::vector<std::int32_t> cards;
    for (jet::Recordset rows =
             database.OpenRecordset(QStringLiteral("select id from card_recipes order by id"),
                                    jet::RecordsetType::Snapshot);
         !rows.EOF_(); rows.MoveNext()) {
        cards.push_back(rows.value(0).toInt());
    }
    CardRecalcTally tally;
    for (const std::int32_t card : cards) {
        if (RecalcCardNutritionValue(database, card)) {
            ++tally.recalculated;
            progress(tally.recalculated);
        } else {
            ++tally.failed;
        }
    }
    return tally;
}

void IncludeEveryVitamin(jet::Database& database) {
    database.Execute(QStringLiteral("update vitamin set ispCard=-1"));
}
