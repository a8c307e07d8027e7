/*
 * Computes the lines of a menu requirement in memory and writes them only at the end. Each dish
 * and type of eaters of the day menu is expanded into products, whose quantities are rounded and
 * collected together with the set of products that need a store balance. The Computation object
 * remembers units and expanded dishes for one run, so a product used in many dishes is read once.
 * The balances are fetched after the loop, when that set is complete. Only then does a transaction
 * open, allocate the working copy and insert the lines. Errors of the database layer and units
 * without grams end as the failure text of the result.
 */
#include "requirement/requirement_calc.h"

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "calc/card_expansion.h"
#include "calc/season_loss.h"
#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "common/rule_rounding.h"
#include "requirement/approved_requirement.h"
#include "requirement/requirement_balances.h"
#include "requirement/working_copy_allocation.h"

namespace {

// The loop over the menu rows swaps these two texts, so the status bar changes with each row it
// works on.
const QString kCalculating = QStringLiteral("Идет расчет данных для меню-требования...");
const QString kWaiting = QStringLiteral("Идет расчет данных для меню-требования... Подождите...");

// A product's rounding and unit, read once per computation.
struct ProductUnit {
    // The defaults serve a product whose row is not found together with its unit: three decimals,
    // and a factor of 1 that leaves totals in grams.
    int decimals = 3;
    std::int32_t factor = 1;
};

// A product line of one dish for one type of eaters, per portion.
struct PortionProduct {
    std::int32_t productId = 0;
    // Gross grams as the card gives them. The seasonal loss is not in this figure; it is added per
    // line, so the remembered list stays free of the date.
    double brutto = 0;
    double netto = 0;
};

// A product whose unit weighs no whole gram: no quantity in the unit can be computed.
struct UnitWithoutGrams {
    // Goes unchanged into the failure text of the result, so it has to be readable on its own.
    QString description;
};

// One row of the working copy, held until every line is computed. kol and kolN are grams per
// eater, kolv and kolNv are the quantities for all eaters in the product's unit.
struct Line {
    std::int32_t productId = 0;
    std::int32_t eaterTypeId = 0;
    // Keeps its default value unless the status of the menu type is 2; see where the line is
    // filled.
    jet::Value mealId;
    std::int32_t cardId = 0;
    double kol = 0;
    double kolN = 0;
    double kolv = 0;
    double kolNv = 0;
    int output = 0;
    // Not stored with the line. It is carried along so that the balance can be rounded by the same
    // rule when the line is written.
    int decimals = 3;
};

// Remembers units and product lists for one run. Its methods return references into the maps,
// which stay valid while further entries are added, because neither kind of map moves its elements
// on insertion.
class Computation {
public:
    explicit Computation(jet::Database& database) : database_(database) {}

    // The rule's decimals and the whole-number factor of the product's unit. A factor that
    // rounds to 0 cannot divide: thrown as UnitWithoutGrams.
    const ProductUnit& Unit(std::int32_t productId) {
        const auto known = units_.find(productId);
        if (known != units_.end()) {
            return known->second;
        }
        ProductUnit unit;
        jet::Recordset row = database_.OpenRecordset(
            QStringLiteral("select rule_okr, koef, ename, pname from products,ed_izmer where "
                           "products.id_ed_izmer=ed_izmer.id and products.id=?"),
            {jet::Value(productId)}, jet::RecordsetType::Snapshot);
        if (!row.EOF_()) {
            const int rule = row.value(QStringLiteral("rule_okr")).toInt();
            // Rule 0 stands for three decimals, other rules for one less than their number: 1
            // gives 0 decimals, 3 gives 2.
            unit.decimals = rule == 0 ? 3 : rule - 1;
            // Half to even means that a factor of 0.5 becomes 0 and is refused below, while 1.5
            // and 2.5 both become 2.
            unit.factor = static_cast<std::int32_t>(
                jet::RoundHalfEven(row.value(QStringLiteral("koef")).toDouble()));
            if (unit.factor == 0) {
                // Thrown before the product is remembered. One such product ends the whole
                // computation, not just its own line.
                throw UnitWithoutGrams{QStringLiteral("у единицы измерения \"") +
                                       row.value(QStringLiteral("ename")).toString() +
                                       QStringLiteral("\" продукта \"") +
                                       row.value(QStringLiteral("pname")).toString() +
                                       QStringLiteral("\" не задан вес в граммах.")};
            }
        }
        return units_.emplace(productId, unit).first->second;
    }

    // The products of a dish for a type of eaters, in the order of their names; the grams per
    // portion do not depend on the number of eaters, so each dish and type is expanded once.
    const std::vector<PortionProduct>& Products(std::int32_t cardId, std::int32_t eaterTypeId,
                                                double eaters) {
        // The number of eaters is not part of the key. A later call with another number gets the
        // list of the first call, so the caller has to multiply by its own eaters.
        const auto key = std::make_pair(cardId, eaterTypeId);
        const auto known = products_.find(key);
        if (known != products_.end()) {
            return known->second;
        }
        std::vector<PortionProduct> products;
        jet::Recordset rows = database_.OpenRecordset(
            CardProductsSql(database_, cardId, eaterTypeId, static_cast<float>(eaters)),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            products.push_back({rows.value(QStringLiteral("id")).toInt(),
                                rows.value(QStringLiteral("ww")).toDouble(),
                                rows.value(QStringLiteral("nn")).toDouble()});
        }
        return products_.emplace(key, std::move(products)).first->second;
    }

    // The dish's output for a type of eaters, rounded half to even to a whole number, so 12.5 is
    // stored as 12. Without a row for the pair it is 0.
    int Output(std::int32_t cardId, std::int32_t eaterTypeId) {
        jet::Recordset row = database_.OpenRecordset(
            QStringLiteral("select output1 from output where id_card_recipe=? and "
                           "id_type_eating=?"),
            {jet::Value(cardId), jet::Value(eaterTypeId)}, jet::RecordsetType::Snapshot);
        return row.EOF_() ? 0
                          : static_cast<int>(jet::RoundHalfEven(
                                row.value(QStringLiteral("output1")).toDouble()));
    }

private:
    jet::Database& database_;
    std::unordered_map<std::int32_t, ProductUnit> units_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<PortionProduct>> products_;
};

// Types of eaters that count: a type switched off (status 0 or empty) takes no part in the
// balance lookup, though its lines are made.
std::set<std::int32_t> CountedEaterTypes(jet::Database& database) {
    std::set<std::int32_t> types;
    // With an empty status the condition yields Null instead of true, so the row drops out just as
    // it does with 0.
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select id from type_eating where not status=0"),
                               jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        types.insert(rows.value(QStringLiteral("id")).toInt());
    }
    return types;
}

// A menu type that is not found counts as 0, and the lines then carry no meal.
int MenuTypeStatusOf(jet::Database& database, const jet::Value& menuTypeId) {
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select status from type_menu where id=?"),
                               {menuTypeId}, jet::RecordsetType::Snapshot);
    return row.EOF_() ? 0 : row.value(QStringLiteral("status")).toInt();
}

// Needs the caller's open transaction: an insert that fails throws, and the lines inserted before
// it can only be taken back by the rollback. The lines go in as they were computed, which gives
// the copy its order.
void WriteCalculatedLines(jet::Database& database, std::int32_t copyId,
                          const std::vector<Line>& lines,
                          const std::unordered_map<std::int32_t, double>& balances,
                          const std::set<std::int32_t>& balancedProducts) {
    const QString insert = QStringLiteral(
        "insert into menutr_point1 (idm1, id_product, id_type_eating, id_eating, id_card, kol, "
        "kolN, kolv, kolNv, output, ost) values (?,?,?,?,?,?,?,?,?,?,?)");
    for (const Line& line : lines) {
        double balance = 0;
        const auto found = balances.find(line.productId);
        // The test is by product and not by line. A product used by both a counted and an
        // uncounted type of eaters shows its balance on the lines of both.
        if (found != balances.end() && balancedProducts.contains(line.productId)) {
            // Decimals below 0 arise from a negative rule, and the balance is then stored
            // unrounded. Otherwise half to even applies: 2.5 with 0 decimals becomes 2.
            balance = line.decimals < 0 ? found->second
                                        : jet::RoundHalfEven(found->second, line.decimals);
        }
        database.Execute(insert,
                         {jet::Value(copyId), jet::Value(line.productId),
                          jet::Value(line.eaterTypeId), line.mealId, jet::Value(line.cardId),
                          jet::Value(line.kol), jet::Value(line.kolN), jet::Value(line.kolv),
                          jet::Value(line.kolNv), jet::Value(line.output), jet::Value(balance)},
                         jet::ExecuteOption::FailOnError);
    }
}

}  // namespace

WorkingCopyResult ComputeRequirement(jet::Database& database,
                                     const ComputeRequirementRequest& request) {
    const std::int32_t dayMenuId = request.dayMenuId.get();
    const bool quiet = request.quiet;
    WorkingCopyResult result;
    const auto show = [quiet](const QString& text) {
        if (!quiet) {
            CurrentMainWindowPort().SetStatusText(text);
        }
    };
    try {
        // Read once, so that all lines of a run are computed with the same setting.
        const bool seasonal = SeasonalLossesOn(database);
        show(kCalculating);
        jet::Recordset day =
            database.OpenRecordset(QStringLiteral("select * from day_menu where id=?"),
                                   {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            result.failure = kDayMenuNotFound;
            return result;
        }
        WorkingCopyHeader header;
        header.date = day.value(QStringLiteral("ddate")).toDate();
        header.cost = day.value(QStringLiteral("sum"));
        // The requirement starts with the date of the day menu, which is also the date for the
        // seasonal loss and the balances.
        header.requirementDate = header.date;
        header.number = day.value(QStringLiteral("nom"));
        show(kWaiting);
        const int menuTypeStatus =
            MenuTypeStatusOf(database, day.value(QStringLiteral("id_type_menu")));
        // The expense of this day menu's own approved requirement stays out of the subtraction.
        // Otherwise the stock it took would be missing from the balance when the same day menu is
        // computed again.
        const std::int32_t excluded = ApprovedRequirementExpense(database, dayMenuId);
        show(kCalculating);

        const std::set<std::int32_t> countedTypes = CountedEaterTypes(database);
        const int digits = StoredRoundingDigits();  // once for every line's whole units
        Computation computation(database);
        std::vector<Line> lines;
        // Must not reach the balance lookup empty, because an empty product list there means every
        // product. The lookup is skipped in that case.
        std::set<std::int32_t> balancedProducts;
        // Gives one row per dish and type of eaters; a quantity of 0 or an empty one is left out.
        // Two dishes with two types each and five products per dish make 2 x 2 x 5 = 20 lines, in
        // the order of the menu.
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select d.id_card_recipe, d.id_eating, q.id_type_eating, q.quantity "
                           "from day_menu_point as d,quantity_eating as q where "
                           "q.id_day_menu_point=d.id and d.id_day_menu=? and quantity>0 order by "
                           "d.id, q.id"),
            {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
        bool waiting = true;
        for (; !rows.EOF_(); rows.MoveNext()) {
            const double eaters = rows.value(QStringLiteral("quantity")).toDouble();
            show(waiting ? kWaiting : kCalculating);
            waiting = !waiting;
            const std::int32_t cardId = rows.value(QStringLiteral("id_card_recipe")).toInt();
            const std::int32_t eaterTypeId = rows.value(QStringLiteral("id_type_eating")).toInt();
            const int output = computation.Output(cardId, eaterTypeId);
            for (const PortionProduct& product :
                 computation.Products(cardId, eaterTypeId, eaters)) {
                const ProductUnit& unit = computation.Unit(product.productId);
                // The loss changes the gross figure only; the net quantities below use the card's
                // value as it is.
                const double brutto = seasonal ? ApplySeasonLoss(database, header.date,
                                                                 product.productId, product.brutto)
                                               : product.brutto;
                Line line;
                line.productId = product.productId;
                line.eaterTypeId = eaterTypeId;
                // Only this status groups the dishes by meals, so only then does a line keep the
                // meal it belongs to.
                if (menuTypeStatus == 2) {
                    line.mealId = rows.value(QStringLiteral("id_eating"));
                }
                line.cardId = cardId;
                line.kol = RoundByRule(brutto, unit.decimals, digits);
                line.kolN = RoundByRule(product.netto, unit.decimals, digits);
                // The total starts from the unrounded grams and not from kol, so the rounding of
                // one portion is not multiplied by the eaters. With 12.34 g, 100 eaters and a
                // factor of 1000, kol is rounded from 12.34 and kolv from 1.234.
                line.kolv = RoundByRule(brutto * eaters / unit.factor, unit.decimals, digits);
                line.kolNv =
                    RoundByRule(product.netto * eaters / unit.factor, unit.decimals, digits);
                line.output = output;
                line.decimals = unit.decimals;
                lines.push_back(line);
                if (countedTypes.contains(eaterTypeId)) {
                    balancedProducts.insert(product.productId);
                }
            }
        }

        // Only the balances of the products that show one are read: on a file of years the
        // other products' lots are most of the file.
        const std::unordered_map<std::int32_t, double> balances =
            balancedProducts.empty()
                ? std::unordered_map<std::int32_t, double>()
                : RequirementBalances(database,
                                      {QStringLiteral("_MND"), header.date, 0, excluded, false,
                                       std::vector<std::int32_t>(balancedProducts.begin(),
                                                                 balancedProducts.end())});
        // Opened after all the reading, so the transaction spans only the allocation and the
        // inserts. The copy and its lines appear together or not at all.
        jet::Transaction transaction(database);
        const std::int32_t copyId = AllocateWorkingCopy(database, header, dayMenuId, 0);
        WriteCalculatedLines(database, copyId, lines, balances, balancedProducts);
        transaction.Commit();
        // Filled in only after the commit, so a failed result names no copy that does not exist.
        result.workingCopyId = copyId;
        result.isNew = true;
        result.excludedExpenseId = excluded;
        result.menuTypeStatus = menuTypeStatus;
    } catch (const jet::Error& error) {
        // Both handlers turn the error into text for the caller. Exceptions of other types pass
        // through.
        result.failure = error.description();
    } catch (const UnitWithoutGrams& unit) {
        result.failure = unit.description;
    }
    return result;
}
