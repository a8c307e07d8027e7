/*
 * Fills two work tables from the plan menu, each in two stages: first the products a dish lists
 * itself, then those of the cards nested in it. For the second stage the nested card lines of the
 * dishes are listed, WalkNestedCards follows each one down, and its callback receives the cards
 * reached. AddPlanQuantities carries a weight along the walk and appends its rows, so emptying
 * vremTablAnaliz is left to the caller. FillPlanDishProducts needs no weights, gathers the cards
 * in a set and replaces the whole of VREMANPROD.
 */
#include "analysis/plan_quantities.h"

#include <set>
#include <vector>

#include "analysis/nested_card_walk.h"

namespace {

// The number of digits a product's weight is rounded to, as SQL text: rule_okr 3 gives 2 digits, 1
// gives 0, and 0 or null gives 3. It is spliced into statements, so products must have the alias p
// there.
const QString kDigits = QStringLiteral("iif(p.rule_okr>0,p.rule_okr-1,3)");

// The plan rows of a menu type for one type of eaters: the joins both the direct products and
// the nested cards are read through.
const QString kPlanRowsWhere = QStringLiteral(
    " r.iscomment<>-1 and r.isvariant<>-1 and t.status=-1 and r.id_card_recipes = "
    "pm.id_card_recipes and pm.id_card_recipes = c.id and pm.id_day = d.id and o.id_card_recipe "
    "= c.id and type_menu.id = t.id_type_menu and d.id_type_menu = type_menu.id and "
    "o.id_type_eating = t.id and t.id = ? and type_menu.id = ?");

// The filter is joined on as SQL text after " and ", so the statement must already end in a WHERE
// condition, and the filter must be valid in each of the three statements of AddPlanQuantities
// that take it.
QString DayCondition(const QString& dayFilter) {
    return dayFilter.isEmpty() ? QString() : QStringLiteral(" and ") + dayFilter;
}

// A nested card line of a planned dish with its weight in one portion for the type of eaters.
struct NestedDishLine {
    std::int32_t dishId = 0;
    // Comes from id_product of the recipe line, which holds a card id instead of a product id when
    // iscard is -1.
    std::int32_t cardId = 0;
    // Already scaled by the dish's output for the type of eaters: netto 40 with output 200 gives
    // 80.
    float grams = 0;
};

// Lists each nested card line once, however many days the dish is planned on. The recipe line id
// is part of the DISTINCT, so two lines of a dish that lead to the same card both stay and both
// weights count. Here p stands for the card, not a product, so kDigits does not apply and the
// weight is rounded to 4 digits. The lines are returned as a vector, so no recordset is open while
// the caller inserts.
std::vector<NestedDishLine> NestedDishLines(jet::Database& database, std::int32_t menuTypeId,
                                            std::int32_t eaterTypeId, const QString& dayFilter) {
    std::vector<NestedDishLine> lines;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select distinct r.id, pm.id_card_recipes as dish, r.id_product, "
                       "round((r.netto*o.output1/100),4) as w FROM card_recipes AS p, recipes AS "
                       "r, plan_menu AS pm, type_eating AS t, card_recipes AS c, days AS d, "
                       "[output] AS o, type_menu Where r.iscard=-1 and r.id_product = p.id and") +
            kPlanRowsWhere + DayCondition(dayFilter) + QStringLiteral(" order by 2, 1"),
        {jet::Value(eaterTypeId), jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(QStringLiteral("dish")).toInt(),
                         rows.value(QStringLiteral("id_product")).toInt(),
                         static_cast<float>(rows.value(QStringLiteral("w")).toDouble())});
    }
    return lines;
}

}  // namespace

void AddPlanQuantities(jet::Database& database, std::int32_t menuTypeId,
                       std::int32_t eaterTypeId, const QString& dayFilter) {
    // The dish's own products: iscard=0 leaves the nested card lines to the walk below, so nothing
    // is counted in both stages. With netto 12.34, output 150 and rule_okr 2 the weight is 18.51,
    // stored as 18.5.
    database.Execute(
        QStringLiteral("INSERT INTO vremTablAnaliz (tid, pid, pname, plano, dname, shname, "
                       "id_eating, tname, did) SELECT t.id, p.id, p.pname, "
                       "round((r.netto*o.output1/100),") +
            kDigits +
            QStringLiteral("), d.dname, t.shname, pm.id_eating, type_menu.tname, d.id FROM "
                           "((((((type_menu INNER JOIN days AS d ON d.id_type_menu = type_menu.id) "
                           "INNER JOIN plan_menu AS pm ON pm.id_day = d.id) INNER JOIN "
                           "card_recipes AS c ON c.id = pm.id_card_recipes) INNER JOIN [output] "
                           "AS o ON o.id_card_recipe = pm.id_card_recipes) INNER JOIN type_eating "
                           "AS t ON t.id = o.id_type_eating) INNER JOIN recipes AS r ON "
                           "r.id_card_recipes = pm.id_card_recipes) INNER JOIN products AS p ON "
                           "p.id = r.id_product Where r.iscard=0 and r.iscomment<>-1 and "
                           "r.isvariant<>-1 and t.status=-1 and type_menu.id = t.id_type_menu "
                           "and t.id = ? and type_menu.id = ?") +
            DayCondition(dayFilter),
        {jet::Value(eaterTypeId), jet::Value(menuTypeId)});

    // The products of a card reached from a dish line, on every plan row of the dish: a nested
    // card's rows carry meal 0 for a plan row without a meal. A line's weight is the same on
    // every plan row, so the lines are weighed once (the DISTINCT keeps them apart from the plan
    // rows) and the rows go in by plan row, then line, as the plain join gives them.
    const QString insertNested =
        QStringLiteral("INSERT INTO vremTablAnaliz (tid, pid, pname, plano, dname, shname, "
                       "id_eating, tname, did) SELECT t.id, x.pid, x.pname, x.plano, d.dname, "
                       "t.shname, iif(pm.id_eating is null, 0, pm.id_eating), type_menu.tname, "
                       "d.id FROM (SELECT DISTINCT r.id, p.id as pid, p.pname, "
                       "round(round(r.netto/100,") +
        kDigits + QStringLiteral(")*?,") + kDigits +
        QStringLiteral(") as plano FROM products AS p, recipes AS r Where r.iscomment<>-1 and "
                       "r.iscard=0 and r.isvariant<>-1 and r.id_product = p.id and "
                       "r.id_card_recipes=?) AS x, plan_menu AS pm, type_eating AS t, days AS d, "
                       "type_menu Where pm.id_card_recipes=? and pm.id_day = d.id and "
                       "d.id_type_menu = type_menu.id and type_menu.id = t.id_type_menu and "
                       "t.id = ? and type_menu.id = ?") +
        DayCondition(dayFilter) + QStringLiteral(" ORDER BY pm.id, x.id");
    // Gives the cards one level down with their weights. The first parameter is the weight of the
    // card above, the second its id: under a card of 80, a line with netto 25 weighs 0.25 × 80 =
    // 20. The result is the weight the next level is multiplied by, so it keeps 4 digits whatever
    // the products' own rounding is.
    const QString deeper = QStringLiteral(
        "SELECT id_product, round(round(netto/100,4)*?,4) as nettto FROM recipes Where "
        "id_card_recipes = ? and iscard=-1 and iscomment=0 and isvariant=0 order by id");
    for (const NestedDishLine& line :
         NestedDishLines(database, menuTypeId, eaterTypeId, dayFilter)) {
        // The path starts afresh for each line with the dish already entered, since the walk
        // itself begins one level below the dish.
        ExpansionPath path;
        path.Enter(line.dishId);
        WalkNestedCards(database, line.cardId, line.grams, deeper, path,
                        [&](std::int32_t cardId, float grams) {
                            // The values follow the order of the question marks in the text:
                            // weight and card for the inner select, then dish, type of eaters and
                            // menu type. The share per gram is rounded before it is multiplied,
                            // which shows in the result: netto 12.345 at 2 digits in a card of 80
                            // gives 0.12 × 80 = 9.6, not 9.88.
                            database.Execute(insertNested,
                                             {jet::Value(SqlSingle(grams).toDouble()),
                                              jet::Value(cardId), jet::Value(line.dishId),
                                              jet::Value(eaterTypeId), jet::Value(menuTypeId)});
                        });
    }
}

void FillPlanDishProducts(jet::Database& database, std::int32_t menuTypeId) {
    // The rows are replaced together, and written at one commit.
    jet::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM VREMANPROD"));
    // The dish's own lines carry 0 in cidpr, which ProductDishRows reads as "no nested card".
    // DISTINCT leaves one row when a product stands on two lines of a dish or the dish is planned
    // twice on a day.
    database.Execute(
        QStringLiteral("INSERT INTO VREMANPROD (pid, pname, did, cid, cidpr) SELECT DISTINCT "
                       "p.id, p.pname, d.id, c.id, 0 FROM (((days AS d INNER JOIN plan_menu AS "
                       "pm ON pm.id_day = d.id) INNER JOIN card_recipes AS c ON c.id = "
                       "pm.id_card_recipes) INNER JOIN recipes AS r ON r.id_card_recipes = c.id) "
                       "INNER JOIN products AS p ON p.id = r.id_product Where r.iscomment<>-1 "
                       "and r.iscard=0 and r.isvariant<>-1 and d.id_type_menu = ?"),
        {jet::Value(menuTypeId)});
    // Read out in full before the walks and inserts start. DISTINCT is on dish and card, without
    // the line id, because weights play no part here and a second line to the same card would add
    // nothing.
    std::vector<std::pair<std::int32_t, std::int32_t>> dishLines;  // dish, nested card
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct pm.id_card_recipes as dish, r.id_product FROM "
                           "recipes AS r, plan_menu AS pm, card_recipes AS p, days AS d Where "
                           "r.iscomment<>-1 and r.iscard=-1 and r.isvariant<>-1 and "
                           "r.id_product = p.id and r.id_card_recipes = pm.id_card_recipes and "
                           "pm.id_day = d.id and d.id_type_menu = ? order by 1, 2"),
            {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            dishLines.emplace_back(rows.value(QStringLiteral("dish")).toInt(),
                                   rows.value(QStringLiteral("id_product")).toInt());
        }
    }
    // Every card a dish reaches counts once, however many of its lines lead there.
    std::set<std::pair<std::int32_t, std::int32_t>> reached;  // dish, card
    // Keeps the columns and the parameter order of the query in AddPlanQuantities, as both are
    // handed to the same walk. The weight is passed through unchanged, so it stays at the 0 the
    // walk starts with.
    const QString deeper = QStringLiteral(
        "SELECT id_product, ? as nettto FROM recipes Where id_card_recipes = ? and iscard=-1 and "
        "iscomment=0 and isvariant=0");
    // A dish 5 with nested cards 8 and 9 that both contain card 12 leaves the pairs (5, 8), (5, 9)
    // and (5, 12).
    for (const auto& [dishId, cardId] : dishLines) {
        ExpansionPath path;
        path.Enter(dishId);
        WalkNestedCards(database, cardId, 0.0F, deeper, path,
                        [&](std::int32_t card, float) { reached.emplace(dishId, card); });
    }
    const QString insertNested = QStringLiteral(
        "INSERT INTO VREMANPROD (pid, pname, did, cid, cidpr) SELECT DISTINCT p.id, p.pname, "
        "d.id, ?, ? FROM ((days AS d INNER JOIN plan_menu AS pm ON pm.id_day = d.id) INNER JOIN "
        "recipes AS r ON r.id_card_recipes = ?) INNER JOIN products AS p ON p.id = r.id_product "
        "Where r.iscomment<>-1 and r.iscard=0 and r.isvariant<>-1 and pm.id_card_recipes = ? and "
        "d.id_type_menu = ?");
    for (const auto& [dishId, cardId] : reached) {
        // Card and dish are each bound twice: first as the values stored in cid and cidpr, then as
        // the conditions that pick the card's lines and the dish's plan rows.
        database.Execute(insertNested, {jet::Value(cardId), jet::Value(dishId), jet::Value(cardId),
                                        jet::Value(dishId), jet::Value(menuTypeId)});
    }
    transaction.Commit();
}
