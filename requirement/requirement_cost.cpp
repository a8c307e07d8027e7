/*
 * Prices a menu-requirement, either as the sum of a working copy for all its eaters or as one
 * eater's daily ration for each type of eaters in a stored requirement. The day menu's row is read
 * first, and a missing menu, method or needed date becomes a failure text in place of a number.
 * Last receipt prices are left to the category cost functions, which also name the products
 * without a price. The planned methods walk the day menu's dish lines and price each through
 * DishLineCost, or through PlannedDishCosts when a whole working copy goes by product prices. A
 * jet::Error is caught in the public functions and becomes the failure text too.
 */
#include "requirement/requirement_cost.h"

#include <map>
#include <set>
#include <tuple>

#include "calc/requirement_plan_cost.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "requirement/category_cost.h"
#include "store/document_rows.h"

namespace {

const QString kNoDayMenu = QStringLiteral("Меню на день не найдено.");
const QString kNoMethod = QStringLiteral("для меню на день не выбран способ расчета стоимости.");
const QString kNoDate = QStringLiteral("у меню на день не указана дата.");

// The day menu's date and the cost method its filtr chooses.
struct DayMenuCosting {
    // Can be invalid. The planned methods work without a date, so it is tested only where the last
    // receipt prices need it.
    QDate date;
    std::optional<CostBasis> method;
};

// filtr is the day menu's position in its price-basis list; null chooses no basis.
std::optional<CostBasis> BasisOf(const jet::Value& filtr, bool storeAccounting) {
    // Null has to stay apart from the numbered positions, because CostingProblem reports it as no
    // method chosen.
    if (filtr.isNull()) {
        return std::nullopt;
    }
    // The position is read together with the store accounting switch, so filtr alone does not tell
    // which basis is meant.
    return CostBasisAt(filtr.toInt(), storeAccounting);
}

// Why the day menu cannot be costed by its method; empty when it can.
QString CostingProblem(const std::optional<DayMenuCosting>& costing) {
    // This test comes first because the next one dereferences costing.
    if (!costing) {
        return kNoDayMenu;
    }
    if (!costing->method) {
        return kNoMethod;
    }
    // An empty text is the go-ahead: after it the callers dereference both costing and
    // costing->method without testing them again.
    return {};
}

// Nothing when the day menu is not there.
std::optional<DayMenuCosting> ReadDayMenuCosting(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select ddate, filtr from day_menu where id=?"),
                               {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        return std::nullopt;
    }
    return DayMenuCosting{row.value(QStringLiteral("ddate")).toDate(),
                          BasisOf(row.value(QStringLiteral("filtr")), StoreAccountingOn(database))};
}

// One eater's cost of a dish line by planned prices: the dish's lines of the line's meal
// (0 for none) and those without a meal.
double DishLineCost(jet::Database& database, CostBasis method, const RequirementDishLines& lines,
                    std::int32_t mealId) {
    // The callers turn LastReceipt aside before they get here, so past this test the method is
    // PlanCardCost and the price comes from card_recipes.
    if (method == CostBasis::PlanProductPrices) {
        return CalcRequirementPlanCost(database, lines, mealId);
    }
    // Working and stored lines live in different tables with different key columns, idm1 and idm.
    // Table and key are both chosen by the same flag and have to change together.
    const QString table =
        lines.workingCopy ? QStringLiteral("menutr_point1") : QStringLiteral("menutr_point");
    // A dish has a line per product, and those lines repeat the dish's output, so distinct is what
    // keeps the dish from being charged once per product. Three lines with output 200 come back as
    // one row, while outputs 200 and 150 come back as two and are both charged.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select distinct output, cost from ") + table +
            QStringLiteral(", card_recipes where ") +
            (lines.workingCopy ? QStringLiteral("idm1") : QStringLiteral("idm")) +
            QStringLiteral("=? and ") + table +
            QStringLiteral(".id_card=card_recipes.id and id_card=? and id_type_eating=? and "
                           "(id_eating=? or id_eating is null)"),
        {jet::Value(lines.requirementId), jet::Value(lines.cardId), jet::Value(lines.typeEatingId),
         jet::Value(mealId)},
        jet::RecordsetType::Snapshot);
    double cost = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value output = rows.value(QStringLiteral("output"));
        const jet::Value cardCost = rows.value(QStringLiteral("cost"));
        // A line without output, or a card without cost, adds nothing.
        if (!output.isNull() && !cardCost.isNull()) {
            // The card's cost is for 100 of output: output 200 at cost 35 adds 200 * 35 / 100 =
            // 70. Nothing is rounded here, so CalcRequirementSum can round its total once.
            cost += output.toDouble() * cardCost.toDouble() / 100;
        }
    }
    return cost;
}

// Turns a Null meal into 0, the value both costing routes take for a dish line without a meal.
// With it the lines that have no meal still match, and those of a numbered meal do not.
std::int32_t MealOf(const jet::Value& meal) {
    return meal.isNull() ? 0 : meal.toInt();
}

// One eater's planned-price cost of each dish, type of eaters and meal of a working copy, from
// one reading of all its lines: the cost CalcRequirementPlanCost gives line by line, where each
// distinct product, output and gross grams of the meal's lines and of those without a meal costs
// its grams at the planned price per gram, rounded to StoredRoundingDigits, and the sum is rounded
// again.
class PlannedDishCosts {
public:
    PlannedDishCosts(jet::Database& database, std::int32_t workId) {
        // All reading happens here; Cost works from memory, so an object shows the copy as it was
        // when constructed and must be built anew after the lines change. The inner joins drop a
        // line whose product or unit row is missing, which therefore costs nothing.
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select distinct m.id_card, m.id_type_eating, m.id_eating, "
                           "m.id_product, m.output, m.kol, p.plpris, e.koef from menutr_point1 "
                           "as m, products as p, ed_izmer as e where p.id=m.id_product and "
                           "e.id=p.id_ed_izmer and m.idm1=?"),
            {jet::Value(workId)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const jet::Value meal = rows.value(QStringLiteral("id_eating"));
            Line line{rows.value(QStringLiteral("id_product")).toInt(),
                      rows.value(QStringLiteral("output")), rows.value(QStringLiteral("kol")),
                      LineCost(rows.value(QStringLiteral("plpris")),
                               rows.value(QStringLiteral("koef")),
                               rows.value(QStringLiteral("kol")), digits_)};
            // The key leaves the meal out because a line without a meal counts for whichever meal
            // is asked for. The meal is kept beside the line instead, and Cost filters on it.
            lines_[{rows.value(QStringLiteral("id_card")).toInt(),
                    rows.value(QStringLiteral("id_type_eating")).toInt()}]
                .push_back({meal.isNull() ? std::optional<std::int32_t>() : meal.toInt(), line});
        }
    }

    double Cost(std::int32_t cardId, std::int32_t typeEatingId, std::int32_t mealId) {
        const auto key = std::make_tuple(cardId, typeEatingId, mealId);
        // The same dish, type and meal can stand on several dish lines of the day menu. A
        // remembered cost stays right because lines_ does not change after construction.
        if (const auto known = costs_.find(key); known != costs_.end()) {
            return known->second;
        }
        // The lines of the meal and those without one, each distinct line once.
        std::set<std::tuple<std::int32_t, QString, QString>> seen;
        double sum = 0;
        bool any = false;
        if (const auto found = lines_.find({cardId, typeEatingId}); found != lines_.end()) {
            for (const auto& [meal, line] : found->second) {
                // An empty meal passes for any mealId. For meal 2, a line of meal 2 costing 12.34
                // and one without a meal costing 3.10 give 15.44, and a line of meal 3 is skipped.
                if (meal && *meal != mealId) {
                    continue;
                }
                // The query's distinct also compares the meal, so equal lines, one of this meal
                // and one without a meal, arrive as two rows. The set merges them: product 7 with
                // output 200 and gross 50 is charged once even if it stands under both.
                if (!seen.insert({line.product, Key(line.output), Key(line.gross)}).second) {
                    continue;
                }
                sum += line.cost;
                any = true;
            }
        }
        // The addends are already rounded to digits_, so this clears what binary addition leaves
        // behind, as when 0.1 + 0.2 gives 0.30000000000000004.
        const double cost = any ? jet::RoundHalfEven(sum, digits_) : 0;
        costs_.emplace(key, cost);
        return cost;
    }

private:
    struct Line {
        std::int32_t product = 0;
        // Output and gross stay jet::Value rather than double so that Key can still tell Null from
        // 0.
        jet::Value output;
        jet::Value gross;
        double cost = 0;
    };

    // Null, or a unit without grams, costs nothing.
    static double LineCost(const jet::Value& price, const jet::Value& unitGrams,
                           const jet::Value& gross, int digits) {
        // The zero test guards the division below. A product with no planned price adds 0 silently
        // here and is not listed as unpriced.
        if (price.isNull() || unitGrams.isNull() || gross.isNull() || unitGrams.toDouble() == 0) {
            return 0;
        }
        // Price per unit over grams per unit gives the price of a gram: 80 for a unit of 1000 g
        // and a gross of 150 g make 80 / 1000 * 150 = 12.
        return jet::RoundHalfEven(price.toDouble() / unitGrams.toDouble() * gross.toDouble(),
                                  digits);
    }
    // A value as the distinct lines tell values apart, Null apart from every number.
    static QString Key(const jet::Value& value) {
        // Seventeen significant digits are enough to tell any two different doubles apart, so
        // close but unequal quantities are not merged.
        return value.isNull() ? QStringLiteral("null") : QString::number(value.toDouble(), 'g', 17);
    }

    std::map<std::pair<std::int32_t, std::int32_t>,
             std::vector<std::pair<std::optional<std::int32_t>, Line>>>
        lines_;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, double> costs_;
    // Set by this initializer before the constructor's body runs, which already rounds with it.
    const int digits_ = StoredRoundingDigits();
};

RequirementCost Failed(const QString& failure) {
    return {std::nullopt, failure, {}, {}};
}

// The basis as the day menu's price-basis list words it; lot prices name their store.
QString BasisText(jet::Database& database, CostBasis method, std::int32_t storeId) {
    switch (method) {
        case CostBasis::PlanProductPrices:
            return QStringLiteral("По плановой цене продуктов");
        case CostBasis::PlanCardCost:
            return QStringLiteral("По плановой цене тех.карт");
        case CostBasis::LastReceipt:
            break;
    }
    // Only the last receipt basis gets this far. The planned ones have returned without looking at
    // storeId, and 0 stands for every store, so it has no name to look up.
    const QString lots = QStringLiteral("По последней поставке");
    if (storeId == 0) {
        return lots + QStringLiteral(", все склады");
    }
    const jet::Value store =
        LookupValue(database, QStringLiteral("select name from storages where IDSS=?"), {storeId},
                    QStringLiteral("name"));
    return lots + QStringLiteral(", склад ") + store.toString().trimmed();
}

RequirementCost CostByCategory(jet::Database& database, std::int32_t dayMenuId, std::int32_t workId,
                               std::int32_t storeId, const QDate& date) {
    // Grouping gives a type once however many dish lines count it. There is no condition on the
    // quantity, so a type entered with 0 eaters is still passed on.
    jet::Recordset types = database.OpenRecordset(
        QStringLiteral("select t.id from type_eating as t, quantity_eating as qe, "
                       "day_menu_point as dmp where qe.id_type_eating=t.id and dmp.id_day_menu=? "
                       "and dmp.id=qe.id_day_menu_point group by t.id order by t.id"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    std::vector<std::int32_t> typeIds;
    for (; !types.EOF_(); types.MoveNext()) {
        typeIds.push_back(types.value(QStringLiteral("id")).toInt());
    }
    double total = 0;
    QStringList unpriced;
    for (const CategoryCost& category :
         CalcCategoryCostsConv(database, {0, workId, true}, typeIds, date, storeId)) {
        // The costs are added unrounded and the total is rounded once below, so rounding
        // differences do not pile up per type.
        total += category.cost;
        unpriced += category.unpriced;
    }
    // A product without a price is reported by each type that uses it, so the joined list can name
    // it several times.
    unpriced.removeDuplicates();
    unpriced.sort(Qt::CaseInsensitive);
    return {jet::RoundHalfEven(total, StoredRoundingDigits()),
            {},
            unpriced,
            BasisText(database, CostBasis::LastReceipt, storeId)};
}

}  // namespace

// Unlike CalcRequirementSum, this does not test the day menu's method: a menu with none chosen, or
// with a planned one, is still priced by last receipts, and the basis text says so.
RequirementCost CalcCostByCategory(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t workId, std::int32_t storeId) {
    try {
        const std::optional<DayMenuCosting> costing = ReadDayMenuCosting(database, dayMenuId);
        if (!costing) {
            return Failed(kNoDayMenu);
        }
        if (!costing->date.isValid()) {
            return Failed(kNoDate);
        }
        return CostByCategory(database, dayMenuId, workId, storeId, costing->date);
    } catch (const jet::Error& error) {
        return Failed(error.description());
    }
}

RequirementCost CalcEaterCost(jet::Database& database, std::int32_t dayMenuId,
                              std::int32_t typeEatingId, const QDate& onDate,
                              std::int32_t requirementId, std::int32_t storeId) {
    // Taking front() relies on CalcEaterCosts giving one result per type asked for, on its failure
    // paths as well.
    return CalcEaterCosts(database, dayMenuId, {typeEatingId}, onDate, requirementId, storeId)
        .front();
}

std::vector<RequirementCost> CalcEaterCosts(jet::Database& database, std::int32_t dayMenuId,
                                            const std::vector<std::int32_t>& typeEatingIds,
                                            const QDate& onDate, std::int32_t requirementId,
                                            std::int32_t storeId) {
    std::vector<RequirementCost> costs;
    try {
        const std::optional<DayMenuCosting> costing = ReadDayMenuCosting(database, dayMenuId);
        if (const QString problem = CostingProblem(costing); !problem.isEmpty()) {
            // The failure is repeated for each type so that results still match typeEatingIds by
            // position.
            return std::vector<RequirementCost>(typeEatingIds.size(), Failed(problem));
        }
        if (*costing->method == CostBasis::LastReceipt) {
            // The caller's date is the one tested and used here; the day menu's own date plays no
            // part in a ration's cost.
            if (!onDate.isValid()) {
                return std::vector<RequirementCost>(typeEatingIds.size(), Failed(kNoDate));
            }
            // Worded once before the loop, since naming the store takes a query.
            const QString basis = BasisText(database, CostBasis::LastReceipt, storeId);
            for (const CategoryCost& ration : CalcCategoryCosts(database, {0, requirementId, false},
                                                                typeEatingIds, onDate, storeId)) {
                costs.push_back({jet::RoundHalfEven(ration.cost, StoredRoundingDigits()),
                                 {},
                                 ration.unpriced,
                                 basis});
            }
            return costs;
        }
        const QString basis = BasisText(database, *costing->method, storeId);
        for (const std::int32_t typeEatingId : typeEatingIds) {
            // The method comes from dayMenuId, but the dish lines come from the day menus that
            // menutm links to the requirement. The recordset is opened anew for each type because
            // the loop below walks it to its end.
            jet::Recordset dishes = database.OpenRecordset(
                QStringLiteral("select dmp.id_eating, dmp.id_card_recipe from menutm, "
                               "day_menu_point as dmp where menutm.id_day_menu=dmp.id_day_menu "
                               "and menutm.idm=?"),
                {jet::Value(requirementId)}, jet::RecordsetType::Snapshot);
            double total = 0;
            for (; !dishes.EOF_(); dishes.MoveNext()) {
                // The false flag sends DishLineCost to the stored lines, matching the requirement
                // id given with it.
                total += DishLineCost(
                    database, *costing->method,
                    {requirementId, false, dishes.value(QStringLiteral("id_card_recipe")).toInt(),
                     typeEatingId},
                    MealOf(dishes.value(QStringLiteral("id_eating"))));
            }
            costs.push_back({total, {}, {}, basis});
        }
        return costs;
    } catch (const jet::Error& error) {
        // Costs gathered before the error are dropped, so the caller never gets a list in which
        // only the first types are priced.
        return std::vector<RequirementCost>(typeEatingIds.size(), Failed(error.description()));
    }
}

RequirementCost CalcRequirementSum(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t workId, std::int32_t storeId) {
    try {
        const std::optional<DayMenuCosting> costing = ReadDayMenuCosting(database, dayMenuId);
        if (const QString problem = CostingProblem(costing); !problem.isEmpty()) {
            return Failed(problem);
        }
        if (*costing->method == CostBasis::LastReceipt) {
            if (!costing->date.isValid()) {
                return Failed(kNoDate);
            }
            return CostByCategory(database, dayMenuId, workId, storeId, costing->date);
        }
        // Each dish line of the day menu with its own eaters of each type.
        jet::Recordset eaters = database.OpenRecordset(
            QStringLiteral("select dmp.id_eating, dmp.id_card_recipe, qe.id_type_eating, "
                           "qe.quantity from menutm1, day_menu_point as dmp, quantity_eating as "
                           "qe where menutm1.id_day_menu=dmp.id_day_menu and "
                           "qe.id_day_menu_point=dmp.id and menutm1.idm1=?"),
            {jet::Value(workId)}, jet::RecordsetType::Snapshot);
        // Planned product prices: every line of the copy read once, not once per dish line.
        std::optional<PlannedDishCosts> planned;
        if (*costing->method == CostBasis::PlanProductPrices) {
            // Built only for product prices; planned still being empty is what sends the card
            // costs through DishLineCost below.
            planned.emplace(database, workId);
        }
        double total = 0;
        for (; !eaters.EOF_(); eaters.MoveNext()) {
            const double count = eaters.value(QStringLiteral("quantity")).toDouble();
            // Skipped before pricing, because a line nobody eats would otherwise still cost a
            // query or a search.
            if (count == 0) {
                continue;
            }
            const std::int32_t card = eaters.value(QStringLiteral("id_card_recipe")).toInt();
            const std::int32_t type = eaters.value(QStringLiteral("id_type_eating")).toInt();
            const std::int32_t meal = MealOf(eaters.value(QStringLiteral("id_eating")));
            // Eaters are counted per dish line, not per day: 20 eaters at 35.5 and 5 at 42 add 710
            // + 210 = 920. Both routes must price a line alike, so a change to the rules of one
            // has to be made in the other.
            total += count * (planned ? planned->Cost(card, type, meal)
                                      : DishLineCost(database, *costing->method,
                                                     {workId, true, card, type}, meal));
        }
        return {jet::RoundHalfEven(total, StoredRoundingDigits()),
                {},
                {},
                BasisText(database, *costing->method, storeId)};
    } catch (const jet::Error& error) {
        return Failed(error.description());
    }
}
