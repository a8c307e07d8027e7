/*
 * Reads from the database what a requirement printout shows: the categories that have eaters, the
 * dish rows, the products and the quantity where a row meets a product. The dish rows carry the
 * group, dish and type ids by which PrintQuantities::Find later looks up its sums, so both must be
 * built with the same `byCategory`. With it set, rows are grouped by the recipe's meal type and
 * the meal drops out of the lookup keys, 0 standing in its place. Portions come from the day menu
 * in either case, while products and quantities come from the requirement's stored lines.
 */
#include "requirement_printouts/print_data.h"

#include <map>
#include <set>
#include <tuple>

#include "platform/jet/recordset.h"

namespace {

// Builds the tail of an "order by" from column names, which go into the SQL as they are, so pass
// only fixed text. Ordering by name keeps the dish id next, so that two dishes of the same name do
// not mix their types.
QString OrderOf(DishOrder order, const QString& dish, const QString& name, const QString& type) {
    switch (order) {
        case DishOrder::TypeThenDish:
            return type + QLatin1String(", ") + dish;
        case DishOrder::DishThenType:
            return dish + QLatin1String(", ") + type;
        case DishOrder::DishNameThenType:
            return name + QLatin1String(", ") + dish + QLatin1String(", ") + type;
    }
    return dish;
}

// Gives each row the most eaters of its type on the day menu's lines of its dish (of its meal
// unless `byCategory`), Null where there is none: read in one pass over the day's lines, not
// once per row.
void SetPortions(jet::Database& database, std::int32_t dayMenuId, bool byCategory,
                 std::vector<PrintDishRow>& rows) {
    // Goes into both the select list and the "group by", so the fourth column exists only when
    // rows are kept per meal; the reading loop below must not touch it otherwise.
    const QString meal = byCategory ? QString() : QStringLiteral(", d.id_eating");
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select max(q.quantity), q.id_type_eating, d.id_card_recipe") + meal +
            QStringLiteral(" from quantity_eating as q, day_menu_point as d where "
                           "d.id=q.id_day_menu_point and d.id_day_menu=? group by "
                           "q.id_type_eating, d.id_card_recipe") +
            meal,
        {jet::Value(dayMenuId)});
    // Keyed by type, dish and meal, in the order of the selected columns. By category the meal is
    // 0, because a row's `groupId` is then a meal type's id and would not match `id_eating`.
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, jet::Value> most;
    for (; !rs.EOF_(); rs.MoveNext()) {
        most.emplace(std::tuple{rs.value(1).toInt(), rs.value(2).toInt(),
                                byCategory ? 0 : rs.value(3).toInt()},
                     rs.value(0));
    }
    // The greatest count is taken, not the sum: a dish on two lines with 20 and 25 eaters of one
    // type gets 25.
    for (PrintDishRow& row : rows) {
        const auto found = most.find({row.typeId, row.dishId, byCategory ? 0 : row.groupId});
        row.portions = found == most.end() ? jet::Value() : found->second;
    }
}

}  // namespace

std::vector<PrintCategory> CountedCategories(jet::Database& database, std::int32_t dayMenuId) {
    // A type is listed once, however many lines count it, and a type whose quantities are all zero
    // is left out.
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select distinct t.id, t.shname from quantity_eating as q, "
                       "day_menu_point as dm, type_eating as t where dm.id=q.id_day_menu_point "
                       "and dm.id_day_menu=? and q.quantity>0 and t.id=q.id_type_eating "
                       "order by t.id"),
        {jet::Value(dayMenuId)});
    std::vector<PrintCategory> categories;
    for (; !rs.EOF_(); rs.MoveNext()) {
        categories.push_back({rs.value(0).toInt(), rs.value(1).toString()});
    }
    return categories;
}

std::vector<PrintDishRow> DishRows(jet::Database& database, std::int32_t dayMenuId,
                                   std::int32_t requirementId, bool byCategory, DishOrder order) {
    QString sql;
    std::int32_t id = 0;
    if (byCategory) {
        // Lines with no eaters are dropped, and so is a dish that has no `output` row for the
        // type, since the tables are joined on both.
        sql = QStringLiteral(
                  "select e.id, e.tname, c.id, c.cname, t.id, t.shname, o.output1 from "
                  "day_menu_point as dmp, card_recipes as c, type_meal as e, type_eating as t, "
                  "quantity_eating as qe, output as o where o.id_card_recipe=c.id and "
                  "o.id_type_eating=t.id and qe.quantity<>0 and qe.id_type_eating=t.id and "
                  "e.id=c.id_type_meal and c.id=dmp.id_card_recipe and "
                  "dmp.id=qe.id_day_menu_point and dmp.id_day_menu=? order by e.id, ") +
              OrderOf(order, QStringLiteral("c.id"), QStringLiteral("c.cname"),
                      QStringLiteral("t.id")) +
              QStringLiteral(", dmp.id");
        // The two queries bind different ids to their single parameter: the day menu's here, the
        // requirement's in the other branch.
        id = dayMenuId;
    } else {
        // The last stored line of a dish, type and meal gives the row its output.
        sql = QStringLiteral(
                  "select e.id, e.ename, c.id, c.cname, t.id, t.shname, m.output from "
                  "menutr_point as m, card_recipes as c, eating as e, type_eating as t where "
                  "m.id_card=c.id and m.id_eating=e.id and m.id_type_eating=t.id and m.idm=? "
                  "order by e.id, ") +
              OrderOf(order, QStringLiteral("c.id"), QStringLiteral("c.cname"),
                      QStringLiteral("t.id")) +
              QStringLiteral(", m.idmp desc");
        id = requirementId;
    }
    jet::Recordset rs = database.OpenRecordset(sql, {jet::Value(id)});
    std::vector<PrintDishRow> rows;
    // The requirement keeps a line per product, so one dish comes back many times. The first row
    // of each group, dish and type wins, which makes the last sort key of the query decide whose
    // output is printed.
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> seen;
    for (; !rs.EOF_(); rs.MoveNext()) {
        PrintDishRow row;
        row.groupId = rs.value(0).toInt();
        row.groupName = rs.value(1).toString();
        row.dishId = rs.value(2).toInt();
        row.dishName = rs.value(3).toString();
        row.typeId = rs.value(4).toInt();
        row.typeShortName = rs.value(5).toString();
        row.output = rs.value(6);
        // A dish on several lines of one group prints once for each type.
        if (seen.emplace(row.groupId, row.dishId, row.typeId).second) {
            rows.push_back(std::move(row));
        }
    }
    // Done once the list is complete, so that a single query serves all rows; the day menu is
    // asked even where the rows came from the requirement.
    SetPortions(database, dayMenuId, byCategory, rows);
    return rows;
}

jet::Value DishPortions(jet::Database& database, std::int32_t dayMenuId, std::int32_t dishId,
                        std::int32_t mealId, bool byCategory) {
    // Adds up the eaters of all types and lines, unlike the portions of a dish row: 20 of one type
    // and 5 of another give 25.
    QString sql = QStringLiteral(
        "select sum(q.quantity) from quantity_eating as q, day_menu_point as d where "
        "d.id=q.id_day_menu_point and d.id_day_menu=? and d.id_card_recipe=?");
    // Values must follow the order of the question marks in the text, so the meal is appended
    // together with its condition; by category `mealId` is ignored.
    std::vector<jet::Value> parameters{dayMenuId, dishId};
    if (!byCategory) {
        sql += QStringLiteral(" and d.id_eating=?");
        parameters.emplace_back(mealId);
    }
    jet::Recordset rs = database.OpenRecordset(sql, parameters);
    // A sum over no matching lines still gives one row, holding Null, so the caller must expect
    // Null as well as a number.
    return rs.EOF_() ? jet::Value() : rs.value(0);
}

std::vector<PrintProduct> RequirementProducts(jet::Database& database, std::int32_t requirementId,
                                              bool byCode) {
    // The unit's id is selected without joining its table, so a product with no unit stays in the
    // list. The product's id comes last in the order to settle equal names.
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select distinct p.id, trim(p.pname) as pnam, trim(p.schif) as sch, "
                       "p.id_ed_izmer from menutr_point as m, products as p where m.idm=? and "
                       "p.id=m.id_product order by ") +
            (byCode ? QStringLiteral("sch, pnam") : QStringLiteral("pnam")) +
            QStringLiteral(", p.id"),
        {jet::Value(requirementId)});
    std::vector<PrintProduct> products;
    // Runs parallel to `products`: entry k is the unit id of product k, so both must grow
    // together.
    std::vector<jet::Value> units;
    for (; !rs.EOF_(); rs.MoveNext()) {
        products.push_back(
            {rs.value(0).toInt(), rs.value(1).toString(), QString(), rs.value(2).toString()});
        units.push_back(rs.value(3));
    }
    std::map<std::int32_t, QString> unitNames;
    jet::Recordset unitRows =
        database.OpenRecordset(QStringLiteral("select id, trim(ename) from ed_izmer"));
    for (; !unitRows.EOF_(); unitRows.MoveNext()) {
        unitNames[unitRows.value(0).toInt()] = unitRows.value(1).toString();
    }
    // A product whose unit is Null or not found keeps the empty unit text it was created with.
    for (std::size_t k = 0; k < products.size(); ++k) {
        if (!units[k].isNull()) {
            if (const auto unit = unitNames.find(units[k].toInt()); unit != unitNames.end()) {
                products[k].unit = unit->second;
            }
        }
    }
    return products;
}

PrintQuantities::PrintQuantities(jet::Database& database, std::int32_t requirementId,
                                 bool byCategory, bool brutto)
    : byCategory_(byCategory) {
    // Both queries return their columns in the same order, so the loop below reads gross and net
    // amounts alike.
    jet::Recordset rs = database.OpenRecordset(
        brutto ? QStringLiteral("select id_eating, id_card, id_type_eating, id_product, kol, kolv "
                                "from menutr_point where idm=?")
               : QStringLiteral("select id_eating, id_card, id_type_eating, id_product, kolN, "
                                "kolNv from menutr_point where idm=?"),
        {jet::Value(requirementId)});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Key key{byCategory ? 0 : rs.value(0).toInt(), rs.value(1).toInt(),
                      rs.value(2).toInt(), rs.value(3).toInt()};
        // Stored lines that share a key add up: 0.05 and 0.02 per portion make 0.07.
        PrintQuantity& cell = cells_[key];
        cell.perPortion += rs.value(4).toDouble();
        cell.allPortions += rs.value(5).toDouble();
    }
}

// Answers a copy of the sums, or nothing where no line was stored for the product, which lets the
// caller tell that from a stored zero.
std::optional<PrintQuantity> PrintQuantities::Find(const PrintDishRow& row,
                                                   std::int32_t product) const {
    const auto cell =
        cells_.find(Key{byCategory_ ? 0 : row.groupId, row.dishId, row.typeId, product});
    return cell == cells_.end() ? std::nullopt : std::optional<PrintQuantity>(cell->second);
}
