#include "printforms/eater_outputs.h"

#include "common/figure_text.h"
#include "platform/jet/recordset.h"
#include "printforms/form_sheet.h"

std::vector<EaterOutput> CardEaterOutputs(jet::Database& database, std::int32_t cardId) {
    std::vector<EaterOutput> outputs;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT t.id, t.ename, t.shname, o.output1 FROM type_eating AS t INNER "
                       "JOIN output AS o ON o.id_type_eating=t.id WHERE o.id_card_recipe=? AND "
                       "t.status=-1 AND o.output1>0 ORDER BY t.id, o.id"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const std::int32_t type = rows.value(QStringLiteral("id")).toInt();
        // A second output row of the same type is a stray copy; the first one counts.
        if (!outputs.empty() && outputs.back().eaterTypeId == type) {
            continue;
        }
        QString name = rows.value(QStringLiteral("shname")).toString().trimmed();
        if (name.isEmpty()) {
            name = rows.value(QStringLiteral("ename")).toString();
        }
        outputs.push_back({type, name, rows.value(QStringLiteral("output1")).toDouble()});
    }
    return outputs;
}

QString EaterOutputCaption(const EaterOutput& output) {
    return output.shortName + QStringLiteral(", выход ") + FigureText(output.grams, kGramDecimals) +
           QStringLiteral(" г");
}
