#include "planmenu/tablet_hint.h"

#include "common/figure_text.h"
#include "common/skipped_error.h"
#include "planmenu/tablet_numbers.h"
#include "platform/jet/value.h"

int IngredientLineCount(int length) {
    constexpr int kLineCharacters = 27;
    if (length <= kLineCharacters) {
        return 1;
    }
    return 1 + static_cast<int>(jet::RoundHalfEven(static_cast<double>(length) / kLineCharacters));
}

IngredientHint DishIngredientHint(jet::Database& database, std::int32_t cardId,
                                  std::int32_t eaterTypeId) {
    IngredientHint hint{QStringLiteral("Ингредиенты:"), 1};
    const QString nestedName = QStringLiteral(
        "c.cname & \" №\" & c.[number] & iif(isnull(c.numrec), \"\", \" (\" & c.numrec & \")\")");
    QString sql;
    std::vector<jet::Value> parameters;
    if (eaterTypeId != 0) {
        sql = QStringLiteral(
                  "SELECT p.pname, round(netto*output1/100,2) as net FROM recipes AS r, products "
                  "AS p, output as o Where r.id_product = p.id and o.id_card_recipe = "
                  "r.id_card_recipes and r.id_card_recipes = ? and o.id_type_eating=? And "
                  "iscard=0 and isvariant=0 and iscomment=0 union all SELECT ") +
              nestedName +
              QStringLiteral(
                  " as pname, round(netto*output1/100,2) as net FROM recipes AS r, card_recipes "
                  "AS c, output as o Where r.id_product = c.id and o.id_card_recipe = "
                  "r.id_card_recipes and r.id_card_recipes = ? and o.id_type_eating=? And "
                  "iscard=-1 and isvariant=0 and iscomment=0");
        parameters = {jet::Value(cardId), jet::Value(eaterTypeId), jet::Value(cardId),
                      jet::Value(eaterTypeId)};
    } else {
        sql = QStringLiteral(
                  "SELECT p.pname, netto as net FROM recipes AS r, products AS p Where "
                  "r.id_product = p.id and r.id_card_recipes = ? And iscard=0 and isvariant=0 "
                  "and iscomment=0 union all SELECT ") +
              nestedName +
              QStringLiteral(
                  " as pname, netto as net FROM recipes AS r, card_recipes AS c Where "
                  "r.id_product = c.id and r.id_card_recipes = ? And iscard=-1 and isvariant=0 "
                  "and iscomment=0");
        parameters = {jet::Value(cardId), jet::Value(cardId)};
    }
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const QString line =
                rows.value(QStringLiteral("pname")).toString() + QStringLiteral(" - ") +
                FigureText(rows.value(QStringLiteral("net")).toDouble()) + QStringLiteral(" г");
            hint.text += QStringLiteral("\r\n") + line;
            hint.lines += IngredientLineCount(static_cast<int>(line.size()));
        }
    });
    return hint;
}
