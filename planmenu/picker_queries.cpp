#include "planmenu/picker_queries.h"

#include <array>

#include "calc/sql_values.h"
#include "common/list_cell_text.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"

namespace {

const QString kCard = QStringLiteral(
    "card_recipes.cname & \" - \" & card_recipes.[number] & iif(\"\" & card_recipes.numrec "
    "=\"\",\"\", \" (\" & card_recipes.numrec & \")\") as card, card_recipes.id as idcard");

// The four nutrients, per 100 g or scaled to `grams` (a field or a number).
QString Nutrients(const QString& grams) {
    const auto one = [&](const char* field, const char* alias) {
        const QString value = QStringLiteral("card_recipes.") + QLatin1String(field);
        return grams.isEmpty() ? value + QStringLiteral(" AS ") + QLatin1String(alias)
                               : QStringLiteral("round((") + grams + QLatin1Char('*') + value +
                                     QStringLiteral("/100),2) AS ") + QLatin1String(alias);
    };
    return one("calories", "cal") + QStringLiteral(", ") + one("protein", "pp") +
           QStringLiteral(", ") + one("fat", "ff") + QStringLiteral(", ") + one("carbohyd", "car");
}

}  // namespace

DishCardQuery QueryDishCards(DishCardQueryMode mode, std::int32_t eaterTypeId, std::int32_t cardId,
                             std::int32_t output, const QString& searchText,
                             DishSearchField field) {
    const bool byProduct = mode == DishCardQueryMode::Search && field == DishSearchField::Product;
    const bool withOutput = eaterTypeId != 0;
    QString grams;
    if (withOutput) {
        grams =
            mode == DishCardQueryMode::ChosenAtOutput ? SqlId(output) : QStringLiteral("output1");
    }
    QString source = QStringLiteral("card_recipes");
    if (withOutput) {
        source = QStringLiteral(
                     "card_recipes left join (select * from output where "
                     "id_type_eating = ") +
                 SqlId(eaterTypeId) +
                 QStringLiteral(") as d on card_recipes.id = d.id_card_recipe");
    }
    if (byProduct) {
        if (withOutput) {
            source = QLatin1Char('(') + source + QLatin1Char(')');
        }
        source = QLatin1Char('(') + source +
                 QStringLiteral(
                     " left join recipes on card_recipes.id= recipes.id_card_recipes) "
                     "left join products on recipes.id_product = products.id");
    }
    DishCardQuery query;
    // The fields are named: the layer expands no "*" over a join with a derived table. The
    // search by product lists each card once and has no output field.
    query.sql = (byProduct ? QStringLiteral("SELECT distinct ") : QStringLiteral("SELECT ")) +
                QStringLiteral("card_recipes.cname, ") + kCard + QStringLiteral(", ") +
                Nutrients(grams) +
                (withOutput && !byProduct ? QStringLiteral(", d.output1") : QString()) +
                QStringLiteral(" From ") + source;
    switch (mode) {
        case DishCardQueryMode::ChosenDish:
        case DishCardQueryMode::ChosenAtOutput:
            query.sql += QStringLiteral(" where card_recipes.ID = ") + SqlId(cardId);
            break;
        case DishCardQueryMode::EveryCard:
            break;
        case DishCardQueryMode::Search:
            query.sql += byProduct ? QStringLiteral(" where lcase(pname) like ?")
                                   : QStringLiteral(" where lcase(cname) like ?");
            query.parameters.emplace_back(QLatin1Char('*') + searchText.toLower() +
                                          QLatin1Char('*'));
            break;
    }
    query.sql += QStringLiteral(" order by cname;");
    return query;
}

std::vector<QStringList> ReadDishCardRows(jet::Database& database, const DishCardQuery& query,
                                          std::int32_t outputOverride) {
    static const std::array<QString, kDishColumnCount> kFields = {
        QStringLiteral("card"),  QStringLiteral("pp"),  QStringLiteral("ff"),
        QStringLiteral("car"),   QStringLiteral("cal"), QStringLiteral("output1"),
        QStringLiteral("idcard")};
    std::vector<QStringList> rows;
    SkipAndLogErrors([&] {
        jet::Recordset set =
            database.OpenRecordset(query.sql, query.parameters, jet::RecordsetType::Snapshot);
        std::array<int, kDishColumnCount> indexes{};
        for (int column = 0; column < kDishColumnCount; ++column) {
            indexes[static_cast<std::size_t>(column)] =
                set.fieldIndex(kFields[static_cast<std::size_t>(column)]);
        }
        for (; !set.EOF_(); set.MoveNext()) {
            QStringList row;
            for (int column = 0; column < kDishColumnCount; ++column) {
                const int index = indexes[static_cast<std::size_t>(column)];
                if (column == kDishOutput && outputOverride >= 0) {
                    row << QString::number(outputOverride);
                } else {
                    row << (index < 0 ? QString() : CellText(set.value(index)));
                }
            }
            rows.push_back(row);
        }
    });
    return rows;
}
